/*
 * Drives the save menu page by page against a test memory card and checks which page each card
 * state or failed write leads to, and what is left on the card. A test opens the menu with
 * saveData, answers its questions by calling the menu's methods directly, and lets time pass
 * through frame(), settle() or reach(), because a write ends only over several frames. A menu told
 * to close goes away in the next frame, so a test runs one before it expects `that_` to be null or
 * opens another.
 */
#include "main/save/SaveGameMenu.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "main/frontend/TitleOptions.h"
#include "main/levels/GameLevel.h"
#include "main/save/CardChecks.h"
#include "main/save/CardLoad.h"
#include "main/save/SaveGame.h"
#include "platform/Card.h"
#include "platform/CardFolder.h"
#include "platform/Retrace.h"
#include "support/Card.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace game {
namespace {

using platform::CardCondition;

class SaveGameMenuTest : public support::WorldTest {
protected:
    // These globals outlive a test, so each test starts them from their defaults. `level` is a
    // member and is already built when this body runs.
    SaveGameMenuTest() {
        gameSaveFile = SaveGameFile();
        g_TitleOptions = TitleOptions();
        g_writingToMemCard = 0;
        level.setScheduler(&gameScheduler);
    }
    // The members are still alive while this body runs, so the last frames have their card and
    // level. The bound of 600 frames keeps a write that never ends from hanging the run.
    ~SaveGameMenuTest() override {
        // A save still being written would land on the next test's card.
        for (int i = 0; i < 600 && page() == kSavingPage; ++i)
            frame();
        SaveGameMenu::s_previewingPages = false;
    }

    /// Opens the menu and answers "yes" on its first page.
    SaveGameMenu& openAndSave() {
        saveData(false, &done);
        // There must be an active level, or saveData opens nothing and this dereferences null. If
        // a menu is already open, saveData keeps it and the answer goes to that one.
        SaveGameMenu& menu = *SaveGameMenu::that_;
        menu.trySave();
        return menu;
    }
    // With no menu the answer is -1, so the waiting loops need no null check of their own.
    int page() { return SaveGameMenu::that_ ? SaveGameMenu::that_->getCurrentPage() : -1; }

    /// One frame: the retrace, which lets the card answer, and the schedulers; the level retires a finished menu.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The retrace comes first, so that an answer from the card can be seen by the
            // schedulers in the same frame.
            platform::VIWaitForRetrace();
            kesh::getSystemScheduler().runFrame();
            level.runScheduler(1);
            tick();
        }
    }
    /// Runs frames until a save has ended, and answers the page that says how.
    int settle() {
        static const std::set<int> ends = {kSaveFinishedPage, kSaveFailedPage, kSaveBrokenCardPage, kSaveNoSpacePage,
                                           kSaveOverwriteFailedPage};
        // A page outside the set, or no menu at all, uses up the 600 frames and is returned as it
        // is, so the caller's comparison fails instead of the loop hanging.
        for (int i = 0; i < 600 && !ends.contains(page()); ++i)
            frame();
        return page();
    }
    // The page is tested before the first frame, so a page that already shows costs no time, and
    // once more after the loop, so one reached in the very last frame still counts.
    [[nodiscard]] bool reach(int wanted, int limit = 600) {
        for (int i = 0; i < limit && page() != wanted; ++i)
            frame();
        return page() == wanted;
    }

    /// A save file on the card whose slot 0 holds a game called `name`; memory keeps its own.
    void gameOnCard(const char* name) {
        // commitData takes no image of its own and writes the global file, so the global is
        // changed for the write and put back afterwards.
        const SaveGameFile kept = gameSaveFile;
        std::strcpy(gameSaveFile.slots[0].name, name);
        gameSaveFile.slots[0].inUse = 1;
        bool written = true;
        ASSERT_EQ(commitData(0, &written), 1);
        // commitData only starts the write. Once the card's result is in, a single poll must
        // report Finished.
        vorn::mc::getResultBlocking();
        ASSERT_EQ(pollSaveGame(&written), CardStatus::Finished);
        gameSaveFile = kept;
    }

    support::TestDisc disc;
    support::Card card;
    /// A game level that has not loaded: its state is its own, without a node graph.
    GameLevel level{"levels/test/room"};
    bool done = false;
};

TEST_F(SaveGameMenuTest, EachCardConditionLeadsToItsPage) {
    const struct {
        CardCondition condition;
        int page;
    } cases[] = {
        {CardCondition::Absent, kSaveNoCardsPage},     {CardCondition::Full, kSaveNoSpacePage},
        {CardCondition::Broken, kSaveFormatCardPage},  {CardCondition::Foreign, kSaveWrongLanguagePage},
        {CardCondition::Failing, kSaveBrokenCardPage}, {CardCondition::WrongDevice, kSaveStrangeDevicePage},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.condition));
        platform::setCardCondition(expected.condition);
        openAndSave();
        EXPECT_EQ(page(), expected.page);
        // The old menu has to be gone before the next round, or saveData would keep it and the
        // next condition would be tested on the wrong menu.
        SaveGameMenu::that_->noSave();
        frame();
        EXPECT_EQ(SaveGameMenu::that_, nullptr);
        EXPECT_TRUE(done);
    }
    EXPECT_FALSE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(SaveGameMenuTest, ADamagedFileIsDeletedOnlyAfterTheQuestion) {
    gameOnCard("Old");
    {
        // Opening for both input and output changes the file in place without truncating it. The
        // braces close the stream, so the byte is on disk before the menu reads the card.
        std::fstream file(card.imagePath("VESKGE"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(512 + 40);
        file.put('X');
    }
    SaveGameMenu& menu = openAndSave();
    ASSERT_EQ(page(), kSaveBadFilePage);
    menu.deleteConfirmQuery();
    EXPECT_EQ(page(), kSaveDeleteQueryPage);
    // Cancel returns to the page that reported the damage, so the question has to be asked again
    // before deleteFile.
    menu.deleteFileCancel();
    EXPECT_EQ(page(), kSaveBadFilePage);
    EXPECT_TRUE(std::filesystem::exists(card.imagePath("VESKGE")));
    menu.deleteConfirmQuery();
    menu.deleteFile();
    EXPECT_FALSE(std::filesystem::exists(card.imagePath("VESKGE")));
    // After the deletion the same menu offers the save again; the player need not reopen it.
    ASSERT_TRUE(reach(kSaveQueryPage));
}

TEST_F(SaveGameMenuTest, NoClosesAtOnceWithNothingWritten) {
    saveData(false, &done);
    ASSERT_NE(SaveGameMenu::that_, nullptr);
    SaveGameMenu::that_->noSave();
    frame();
    EXPECT_EQ(SaveGameMenu::that_, nullptr);
    EXPECT_TRUE(done);
    EXPECT_FALSE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(SaveGameMenuTest, ASaveOnABlankCardIsWrittenAndTheMenuEnds) {
    setSlotSelection(1);
    g_TitleOptions.musicVolume = -5;
    openAndSave();
    EXPECT_EQ(page(), kSavingPage);
    EXPECT_FALSE(done) << "a write is pending";
    ASSERT_TRUE(reach(kSaveFinishedPage));
    // The finished page goes away without an answer, so the test only lets frames pass.
    for (int i = 0; i < 400 && SaveGameMenu::that_; ++i)
        frame();
    EXPECT_EQ(SaveGameMenu::that_, nullptr);
    EXPECT_TRUE(done);

    // Memory is wiped first, so whatever the checks below find must have come from the card.
    gameSaveFile = SaveGameFile();
    ASSERT_EQ(checkCardsForLoading(), CardStatus::Busy);
    bool loaded = false;
    CardStatus status;
    // A load takes more than one card operation: each Busy means another result has to be waited
    // for before polling again.
    while ((status = pollLoadGame(&loaded)) == CardStatus::Busy)
        vorn::mc::getResultBlocking();
    ASSERT_EQ(status, CardStatus::Finished);
    EXPECT_EQ(gameSaveFile.slots[1].inUse, 1u);
    // The volume was set only in the title options, so this shows that saving copies them into the
    // file.
    EXPECT_EQ(gameSaveFile.musicVolume, -5.0f);
}

TEST_F(SaveGameMenuTest, AnotherConsolesGameInTheSlotIsOverwrittenOnlyOnYes) {
    gameOnCard("Theirs");
    // gameOnCard leaves the digest of its own write here. Forgetting it makes the card's file look
    // like one this console did not write.
    gLastDigest = {};
    SaveGameMenu& menu = openAndSave();
    ASSERT_EQ(page(), kSaveCardChangedPage);
    menu.resetMenu();
    EXPECT_EQ(page(), kSaveQueryPage);
    // trySaveNoVerify goes straight to the saving page, where trySave had stopped at the changed
    // card.
    menu.trySaveNoVerify();
    EXPECT_EQ(page(), kSavingPage);
    EXPECT_EQ(settle(), kSaveFinishedPage);
}

TEST_F(SaveGameMenuTest, AFailedSaveLeavesTheCardKnownAsTheOneSavedTo) {
    gameOnCard("Mine");
    platform::failFolderWrites(0, true);
    SaveGameMenu& menu = openAndSave();
    EXPECT_NE(settle(), kSaveFinishedPage);
    platform::failFolderWrites(-1);

    menu.resetMenu();
    menu.trySave();
    // The failed attempt must not make the player's own card look like a changed one on the retry.
    EXPECT_NE(page(), kSaveCardChangedPage);
    EXPECT_EQ(settle(), kSaveFinishedPage);
}

TEST_F(SaveGameMenuTest, EachHostFailureDuringASaveLeavesTheOldOrTheNewSaveAndThePageSaysWhich) {
    constexpr int kFolderCalls = 12;  // as the card folder's own test counts them
    for (const bool persistent : {false, true}) {
        for (int call = 0; call < kFolderCalls; ++call) {
            SCOPED_TRACE(testing::Message() << (persistent ? "from call " : "call ") << call);
            gameSaveFile = SaveGameFile();
            // The old save is written before the fault is armed; otherwise this write would run
            // into the failing call itself.
            gameOnCard("Old");
            setSlotSelection(1);
            platform::failFolderWrites(call, persistent);
            openAndSave();
            const int shown = settle();
            // The fault must have struck during the save. If a save made fewer calls than
            // kFolderCalls, the last rounds would test nothing, and this would show it.
            EXPECT_FALSE(platform::isFolderFaultPending());
            platform::failFolderWrites(-1);
            if (SaveGameMenu::that_)
                SaveGameMenu::that_->noSave();
            frame();

            gameSaveFile = SaveGameFile();
            ASSERT_EQ(loadFromCard(), CardStatus::Finished);
            // Memory had no game in slot 0 when the save began, so the new file too must keep the
            // card's game there.
            EXPECT_STREQ(gameSaveFile.slots[0].name, "Old");
            // This compares two truths: slot 1 is on the card exactly when the finished page
            // showed, so neither a false success nor a false failure passes.
            EXPECT_EQ(shown == kSaveFinishedPage, gameSaveFile.slots[1].inUse == 1) << "page " << shown;
        }
    }
}

TEST_F(SaveGameMenuTest, ACardPulledDuringTheRecheckLeadsToNoCards) {
    platform::setCardCondition(CardCondition::Absent);
    SaveGameMenu& menu = openAndSave();
    ASSERT_EQ(page(), kSaveNoCardsPage);
    platform::setCardCondition(CardCondition::Present);
    menu.checkMemoryCard();
    EXPECT_EQ(page(), kSaveCheckingCardPage);
    frame(5);
    EXPECT_EQ(page(), kSaveCheckingCardPage) << "the check shows for two seconds";
    // The card goes while the checking page still shows, so the result must come from the card's
    // state at the end of the wait.
    platform::setCardCondition(CardCondition::Absent);
    ASSERT_TRUE(reach(kSaveNoCardsPage, 200));
    EXPECT_FALSE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(SaveGameMenuTest, ACardOfTheOtherEncodingIsFormattedAndThenSaved) {
    platform::setCardCondition(CardCondition::Foreign);
    SaveGameMenu& menu = openAndSave();
    ASSERT_EQ(page(), kSaveWrongLanguagePage);
    menu.formatConfirmQuery();
    EXPECT_EQ(page(), kSaveFormatQueryPage);
    menu.format();
    // Formatting may already be over when format() returns, so either page is right here.
    EXPECT_TRUE(page() == kSaveFormattingPage || page() == kSaveFormatFinishedPage) << page();
    // No further answer is given: the menu goes on from the format to the save, and the limit
    // covers both.
    ASSERT_TRUE(reach(kSaveFinishedPage, 800));
    EXPECT_TRUE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(SaveGameMenuTest, AFormatForACardExchangedForOneWithASaveFormatsNothing) {
    platform::setCardCondition(CardCondition::Broken);
    SaveGameMenu& menu = openAndSave();
    ASSERT_EQ(page(), kSaveFormatCardPage);
    menu.formatConfirmQuery();
    platform::setCardCondition(CardCondition::Present);
    gameOnCard("Someone else's");
    // This must come after gameOnCard, which puts the earlier contents of memory back.
    std::strcpy(gameSaveFile.slots[2].name, "Mine");
    menu.format();
    EXPECT_EQ(page(), kSaveWrongCardPage);
    EXPECT_STREQ(gameSaveFile.slots[2].name, "Mine") << "the save file in memory is untouched";
    EXPECT_TRUE(std::filesystem::exists(card.imagePath("VESKGE")));
}

TEST_F(SaveGameMenuTest, OneMenuAtATimeAndOnlyOverALevel) {
    saveData(false, nullptr);
    SaveGameMenu* first = SaveGameMenu::that_;
    ASSERT_NE(first, nullptr);
    saveData(false, nullptr);
    EXPECT_EQ(SaveGameMenu::that_, first);
    EXPECT_EQ(level.getActiveMenu(), first);
    first->noSave();
    frame();

    {
        // No level is active once the only one has gone.
        GameLevel other("levels/test/other");
    }
    // `level` still exists, but `other` took its place as the active level and did not give it
    // back when it went.
    ASSERT_EQ(BaseLevel::activeLevel(), nullptr);
    saveData(false, nullptr);
    EXPECT_EQ(SaveGameMenu::that_, nullptr);
}

}  // namespace
}  // namespace game
