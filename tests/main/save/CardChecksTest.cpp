/*
 * Runs the card checks, saving and loading against a simulated memory card. Saving and loading
 * both start with a call that returns a status at once, and end with a poll once the card has
 * answered. Tests often wipe or alter the save file in memory between the two, so that what they
 * read afterwards shows whether it came from the card. The save file, the last digest and the
 * title options are globals that these steps share.
 */
#include "main/save/CardChecks.h"

#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/frontend/TitleOptions.h"
#include "main/save/CardLoad.h"
#include "main/save/SaveGame.h"
#include "platform/Card.h"
#include "support/Card.h"
#include "support/LuaState.h"
#include "support/TestDisc.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using platform::CardCondition;

class CardChecksTest : public testing::Test {
protected:
    // These globals outlive a test, so each test starts from an empty save file, default options
    // and no write under way.
    CardChecksTest() {
        gameSaveFile = SaveGameFile();
        g_TitleOptions = TitleOptions();
        g_writingToMemCard = 0;
    }

    /// Saves slot `slot` under `name` and waits for the write.
    static CardStatus saveAs(int slot, const char* name) {
        std::strcpy(getSaveStruct(slot)->startLocator, name);
        bool done = false;
        const CardStatus started = saveGame(slot, false, &done);
        EXPECT_EQ(done, false) << "a card answers no earlier than the next frame";
        // The poll can only finish the save once the card has its result, so the wait comes first.
        vorn::mc::getResultBlocking();
        EXPECT_EQ(pollSaveGame(&done), CardStatus::Finished);
        EXPECT_TRUE(done);
        EXPECT_EQ(g_writingToMemCard, 0);
        // The returned status is that of the start, where success is Ok; Finished comes only from
        // the poll above.
        return started;
    }

    static CardStatus load() { return loadFromCard(); }

    std::filesystem::path saveFile() const { return card.imagePath("VESKGE"); }

    support::Card card;
    support::LuaState lua;
};

TEST_F(CardChecksTest, EachKindOfCardHasItsStatus) {
    const struct {
        CardCondition condition;
        CardStatus saving, loading;
    } cases[] = {
        {CardCondition::Present, CardStatus::NoFile, CardStatus::NoFile},
        {CardCondition::Absent, CardStatus::NoCard, CardStatus::NoCard},
        {CardCondition::WrongDevice, CardStatus::WrongDevice, CardStatus::WrongDevice},
        {CardCondition::Full, CardStatus::NoRoom, CardStatus::NoRoom},
        {CardCondition::Broken, CardStatus::NeedsFormat, CardStatus::NeedsFormat},
        {CardCondition::Foreign, CardStatus::OtherEncoding, CardStatus::OtherEncoding},
        {CardCondition::Failing, CardStatus::IoError, CardStatus::IoError},
    };
    // No game is ever written here, which is why even a card in good order answers NoFile in both
    // directions.
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.condition));
        platform::setCardCondition(expected.condition);
        EXPECT_EQ(checkCardsForSaving(true, true, false), expected.saving);
        EXPECT_EQ(checkCardsForLoading(), expected.loading);
    }
}

TEST_F(CardChecksTest, ASavedGameLoadsBackWithItsStamp) {
    ASSERT_EQ(saveAs(1, "Hall"), CardStatus::Ok);
    // The digest left by the write is also the stamp kept in the save file, so the two 16-byte
    // values must agree.
    const auto written = gLastDigest;
    EXPECT_EQ(std::memcmp(gameSaveFile.stamp, written.data(), 16), 0);
    EXPECT_EQ(std::filesystem::file_size(saveFile()) / 8192,
              std::uintmax_t(vorn::mc::blocksNeededFor(saveFileDescription())));

    // Memory and digest are wiped, so everything found after the load must have come from the
    // card.
    gameSaveFile = SaveGameFile();
    gLastDigest = {};
    EXPECT_EQ(load(), CardStatus::Finished);
    EXPECT_STREQ(gameSaveFile.slots[1].startLocator, "Hall");
    EXPECT_EQ(gameSaveFile.slots[1].inUse, 1u);
    EXPECT_EQ(gLastDigest, written);
}

TEST_F(CardChecksTest, AFailedLoadLeavesTheSaveFileAsItWas) {
    ASSERT_EQ(saveAs(0, "Card"), CardStatus::Ok);
    {
        // One byte is changed directly in the card's file. The inner scope closes the stream, so
        // the change is on disk before the load reads it.
        std::fstream file(saveFile(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(512 + 40);
        file.put('X');
    }
    // Memory now differs from the card, so a load that copied its data before checking it would
    // show as "Card".
    std::strcpy(gameSaveFile.slots[0].startLocator, "Memory");
    bool done = false;
    // For a load, Busy is the answer that means it has started.
    ASSERT_EQ(checkCardsForLoading(), CardStatus::Busy);
    vorn::mc::getResultBlocking();
    EXPECT_EQ(pollLoadGame(&done), CardStatus::Damaged);
    // A failed load is over too: done is set, and the failure is told only by the status.
    EXPECT_TRUE(done);
    EXPECT_STREQ(gameSaveFile.slots[0].startLocator, "Memory");
}

TEST_F(CardChecksTest, TextsThatFillTheirFieldsOnTheCardEndWithinThem) {
    const auto image = std::make_unique<SaveGameFile>();
    for (SaveGameStruct& slot : image->slots) {
        slot.inUse = 1;
        // The fields are filled to their last byte, so none has a terminating zero. Whoever reads
        // the card must put one in the last place, leaving one character less than the field's
        // length.
        std::memset(slot.name, 'n', sizeof slot.name);
        std::memset(slot.levelPath, 'p', sizeof slot.levelPath);
        std::memset(slot.startLocator, 'l', sizeof slot.startLocator);
        std::memset(slot.levelNames[59], 'v', sizeof slot.levelNames[59]);
    }
    // The file is written straight through the card layer, because saveGame would only write slots
    // it had filled itself.
    vorn::mc::writeFile(vorn::mc::SlotIdentifier::A, GAMENAME,
                        {.section1 = image.get(),
                         .section1Length = sizeof *image,
                         .section2 = image->stamp,
                         .section2Length = sizeof image->stamp});
    ASSERT_EQ(vorn::mc::getResultBlocking(), vorn::mc::Result::Success);

    const auto expectEnded = [](const SaveGameStruct& slot) {
        EXPECT_EQ(std::string(slot.name), std::string(kSaveNameLength - 1, 'n'));
        EXPECT_EQ(std::string(slot.levelPath), std::string(kSavePathLength - 1, 'p'));
        EXPECT_EQ(std::string(slot.startLocator), std::string(kSavePathLength - 1, 'l'));
        EXPECT_EQ(std::string(slot.levelNames[59]), std::string(kSavePathLength - 1, 'v'));
    };
    ASSERT_EQ(load(), CardStatus::Finished);
    expectEnded(gameSaveFile.slots[2]);
    // Wiped again so that the second check sees what the merge brings in and not what the load
    // left behind.
    gameSaveFile = SaveGameFile();
    ASSERT_EQ(checkCardsForSaving(true, false, false), CardStatus::Ok) << "the merge before a save";
    expectEnded(gameSaveFile.slots[0]);
}

TEST_F(CardChecksTest, AMergeTakesTheCardsOtherSlots) {
    // The slot is marked as used but its locator is left empty. Saving slot 2 writes the whole
    // file, so the card's slot 0 holds that empty text.
    getSaveStruct(0)->inUse = 1;
    ASSERT_EQ(saveAs(2, "Card two"), CardStatus::Ok);
    std::strcpy(gameSaveFile.slots[0].startLocator, "Kept");
    std::strcpy(gameSaveFile.slots[2].startLocator, "Memory two");
    // The merge spares the slot about to be saved. Slot 2 therefore keeps "Memory two", while slot
    // 0 loses "Kept" to the card's empty text.
    g_TitleOptions.saveSlot = 2;

    EXPECT_EQ(checkCardsForSaving(true, false, true), CardStatus::Ok);
    EXPECT_STREQ(gameSaveFile.slots[0].startLocator, "");
    EXPECT_STREQ(gameSaveFile.slots[2].startLocator, "Memory two");
    // The card already has a game in slot 2, and this flag reports that.
    EXPECT_EQ(g_slotOnNewCardContainsGame, 1);
}

TEST_F(CardChecksTest, ASaveOverAnotherConsolesGameIsRefused) {
    ASSERT_EQ(saveAs(0, "Mine"), CardStatus::Ok);
    bool same = false;
    EXPECT_EQ(verifySummary(0, &same), CardStatus::Ok);
    EXPECT_TRUE(same);

    // One flipped bit makes the remembered digest differ from the one on the card, as if another
    // console had saved there.
    gLastDigest[0] ^= 1;
    g_slotOnNewCardContainsGame = 1;
    bool done = false;
    EXPECT_EQ(saveGame(0, true, &done), CardStatus::OtherCard);
    // Ok only says that the card could be read; the comparison's answer is in the flag, which was
    // true before this call.
    EXPECT_EQ(verifySummary(0, &same), CardStatus::Ok);
    EXPECT_FALSE(same);
}

TEST_F(CardChecksTest, TheRoomCheckCountsTheBannerAndIconThatTheWriteAdds) {
    support::TestDisc disc;
    disc.describe(R"(assert(loadstring(disc.read("memcard.lua")))())");
    // The pictures have to be loaded before the size is asked for, as they account for the
    // eighteenth block.
    wendle::loadResFile("memcard.res", wendle::Cache::Startup);
    ASSERT_EQ(vorn::mc::blocksNeededFor(saveFileDescription()), 18) << "17 for the data and one for the pictures";

    // A file of one section of n blocks less its container's 1,040 bytes takes exactly n blocks of the card's 251.
    const auto fillCardLeaving = [](int freeBlocks) {
        // The old filler goes first, or its blocks would count against the new one.
        vorn::mc::deleteFile(vorn::mc::SlotIdentifier::A, "filler");
        vorn::mc::getResultBlocking();
        // To leave 17 blocks, for example, it takes 251 - 17 = 234 blocks: 234 * 8192 - 1040 =
        // 1,915,888 bytes.
        const std::vector<char> filler((platform::kCardCapacityBlocks - freeBlocks) * 8192 - 1040);
        vorn::mc::writeFile(vorn::mc::SlotIdentifier::A, "filler",
                            {.section1 = filler.data(), .section1Length = int(filler.size())});
        ASSERT_EQ(vorn::mc::getResultBlocking(), vorn::mc::Result::Success);
    };
    // Enough for the data alone but one block short with the pictures.
    fillCardLeaving(17);
    EXPECT_EQ(checkCardsForSaving(false, false, false), CardStatus::NoRoom);
    EXPECT_EQ(checkCardsForLoading(), CardStatus::NoRoom);
    vorn::mc::Result result{};
    // The result stays Success because the card call itself worked; false alone says that there is
    // too little room.
    EXPECT_FALSE(checkForEnoughFreeSpace(0, result));
    EXPECT_EQ(result, vorn::mc::Result::Success);

    // Exactly enough, so the check moves on and reports that there is no save yet.
    fillCardLeaving(18);
    EXPECT_EQ(checkCardsForSaving(false, false, false), CardStatus::NoFile);
    EXPECT_EQ(saveAs(0, "Pictured"), CardStatus::Ok);
    EXPECT_EQ(std::filesystem::file_size(saveFile()), 18u * 8192);
}

TEST_F(CardChecksTest, AGameThatDoesNotFitTheSlotIsNotSaved) {
    // Each name is 6 + 70 = 76 characters long, so the names alone come to 30,400 characters, too
    // much for one slot.
    for (int i = 0; i < 400; ++i)
        vorn::SharedValue::findOrCreate(kesh::stringprintf("value_%070d", i).c_str());
    bool done = false;
    // The game is refused at the start: the slot isn't marked as used and no file appears on the
    // card.
    EXPECT_EQ(saveGame(0, false, &done), CardStatus::OtherError);
    EXPECT_EQ(gameSaveFile.slots[0].inUse, 0u);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

TEST_F(CardChecksTest, AWriteThatFailsIsReportedAndKeepsTheOldSave) {
    ASSERT_EQ(saveAs(0, "Old"), CardStatus::Ok);
    // Each round makes a later card call fail, so the save is broken off once at every step it
    // has.
    for (int step = 0;; ++step) {
        std::strcpy(gameSaveFile.slots[0].startLocator, "New");
        platform::failCardCall(step);
        bool done = false;
        // The start succeeds even with a fault waiting; the failure shows only in the poll.
        ASSERT_EQ(saveGame(0, false, &done), CardStatus::Ok);
        vorn::mc::getResultBlocking();
        const CardStatus status = pollSaveGame(&done);
        // A fault still pending means that the save needed fewer calls than this step. Every call
        // has then been tried, and this save went through.
        if (platform::isCardFaultPending()) {
            EXPECT_EQ(status, CardStatus::Finished);
            break;
        }
        EXPECT_NE(status, CardStatus::Finished) << step;
        // Memory holds "New" at this point, so it is wiped before the load shows that the card
        // still has "Old".
        gameSaveFile = SaveGameFile();
        ASSERT_EQ(load(), CardStatus::Finished) << step;
        EXPECT_STREQ(gameSaveFile.slots[0].startLocator, "Old") << step;
    }
    // The unused fault must be taken back, or the load below could run into it.
    platform::failCardCall(-1);
    gameSaveFile = SaveGameFile();
    EXPECT_EQ(load(), CardStatus::Finished);
    EXPECT_STREQ(gameSaveFile.slots[0].startLocator, "New");
}

}  // namespace
}  // namespace game
