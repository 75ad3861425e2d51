/*
 * Checks the save file in memory, without a card: its byte layout, the naming of slots, which slot
 * counts as most recent, the table of saved levels and the reading of bad values. The functions
 * work on the globals gameSaveFile, mostRecentSaveSlot and g_TitleOptions, so the fixture resets
 * all three. setSaveGameName names the slot in g_TitleOptions.saveSlot and takes its text from the
 * Lua help table, so a test fills both before the call.
 */
#include "main/save/SaveGame.h"

#include "elem/kesh/util/StringUtil.h"
#include "main/frontend/TitleOptions.h"
#include "support/LuaState.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>

namespace game {
namespace {

class SaveGameTest : public testing::Test {
protected:
    SaveGameTest() {
        gameSaveFile = SaveGameFile();
        mostRecentSaveSlot = 0;
        g_TitleOptions = TitleOptions();
    }

    static std::string nameOf(int slot) { return gameSaveFile.slots[slot].name; }
    static void name(int slot, const std::string& text) {
        // strncpy fills the rest with zeros, so a shorter name fully replaces a longer one. The
        // last byte is never written and stays the terminator from the fresh file.
        std::strncpy(gameSaveFile.slots[slot].name, text.c_str(), kSaveNameLength - 1);
    }

    support::LuaState lua;
};

TEST_F(SaveGameTest, TheFileIsLaidOutByteForByte) {
    SaveGameFile& file = gameSaveFile;
    for (int i = 0; i < 16; ++i)
        file.stamp[i] = std::uint8_t(0xA0 + i);
    // Numbers are stored high byte first: -10.0f is C1 20 00 00 and -5.0f is C0 A0 00 00 in the
    // header below.
    file.soundEffectsVolume = -10.0f;
    file.musicVolume = -5.0f;
    file.rumbleEnabled = 1;
    file.slots[0].inUse = 1;
    std::strcpy(file.slots[0].name, "Ab");
    std::strcpy(file.slots[0].levelPath, "lv");
    file.slots[0].puzzlePieces[4] = 7;
    std::strcpy(file.slots[0].levelNames[1], "n");
    file.slots[0].levelOffsets[1] = 300;
    file.slots[1].inUse = 1;
    file.slots[2].checkpoint[147] = 0x5A;

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&file);
    const std::uint8_t header[] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB,
                                   0xAC, 0xAD, 0xAE, 0xAF, 0xC1, 0x20, 0x00, 0x00, 0xC0, 0xA0, 0x00, 0x00,
                                   0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 'A',  'b',  0x00};
    EXPECT_EQ(std::memcmp(bytes, header, sizeof header), 0);
    // The slots start at byte 28 and take 45412 bytes each, so slot 1 starts at 45440 and slot 2
    // at 90852. The offset 300 is 0x012C, which puts 0x01 in byte 6 and 0x2C in byte 7 of the
    // offsets. The last mark is the final byte of slot 2.
    const struct {
        int offset;
        std::uint8_t value;
    } marks[] = {
        {28 + 48, 'l'},         {28 + 212 + 4, 7}, {28 + 217 + 80, 'n'},  {28 + 25020 + 7, 0x2C},
        {28 + 25020 + 6, 0x01}, {45440 + 3, 1},    {90852 + 45411, 0x5A},
    };
    for (const auto& mark : marks)
        EXPECT_EQ(bytes[mark.offset], mark.value) << mark.offset;
}

TEST_F(SaveGameTest, ProgressChoosesTheNameKeyBeforeTheFirstHigherThreshold) {
    // A threshold counts as reached when progress equals it: 77.5 still has the earlier key and 78
    // the next. Progress below the first threshold gets the first key, and the numbers in the keys
    // do not rise with progress.
    const std::pair<float, const char*> cases[] = {
        {-3, "save_game_00"},    {0, "save_game_00"},  {0.5f, "save_game_00"}, {14, "save_game_25"},
        {77.5f, "save_game_20"}, {78, "save_game_22"}, {999, "save_game_22"},
    };
    for (const auto& [progress, key] : cases)
        EXPECT_STREQ(saveNameKey(progress), key) << progress;
    // No threshold lies above 1000, so there is no key before it.
    EXPECT_EQ(saveNameKey(1000), nullptr);
}

TEST_F(SaveGameTest, ANameThatClashesGetsTheNextFreeNumber) {
    lua.run("helptext = {generic = {save_game_01 = {text = 'Hall'}}}");
    g_TitleOptions.saveSlot = 2;
    name(1, "Hall");
    setSaveGameName(2);
    EXPECT_EQ(nameOf(2), "Hall (2)");
    EXPECT_EQ(mostRecentSaveSlot, 2);

    // The plain "Hall" still clashes with slot 1, but "Hall (2)" is held only by the slot being
    // named.
    setSaveGameName(2);
    EXPECT_EQ(nameOf(2), "Hall (2)") << "its own name is no clash";

    name(0, "Hall (2)");
    setSaveGameName(2);
    EXPECT_EQ(nameOf(2), "Hall (3)");

    // Progress without a key leaves the old name alone.
    setSaveGameName(1000);
    EXPECT_EQ(nameOf(2), "Hall (3)");
}

TEST_F(SaveGameTest, ALongNameIsShortenedSoThatItsNumberFits) {
    const std::string longest(45, 'w');
    lua.run(kesh::stringprintf("helptext = {generic = {save_game_03 = {text = '%s'}}}", longest.c_str()));
    g_TitleOptions.saveSlot = 0;
    // The 45 letters are cut to 39, which clashes with this name. The four characters of " (2)"
    // then take the place of the last four letters: 35 + 4 = 39.
    name(1, std::string(39, 'w'));
    setSaveGameName(9);
    EXPECT_EQ(nameOf(0), std::string(35, 'w').append(" (2)"));
}

TEST_F(SaveGameTest, AMissingTextNamesTheSlotWithItsKey) {
    setSaveGameName(9);
    EXPECT_EQ(nameOf(0), "save_game_03");
}

TEST_F(SaveGameTest, OnlyChoosingASlotMakesItTheMostRecent) {
    setSlotSelection(2);
    EXPECT_EQ(mostRecentSaveSlot, 2);
    peekSaveStruct(1);
    EXPECT_EQ(mostRecentSaveSlot, 2);
    // -1 asks for the most recent slot. This must run before the next call, which makes slot 0 the
    // most recent.
    EXPECT_EQ(getSaveStruct(-1), &gameSaveFile.slots[2]);
    EXPECT_EQ(getSaveStruct(0), &gameSaveFile.slots[0]);
    EXPECT_EQ(mostRecentSaveSlot, 0);
}

TEST_F(SaveGameTest, DeletingTheMostRecentSlotFallsBackToOneInUse) {
    gameSaveFile.slots[1].inUse = 1;
    // getSaveStruct also makes slot 2 the most recent, which the deletion below depends on.
    getSaveStruct(2)->inUse = 1;
    name(2, "x");
    EXPECT_EQ(deleteSaveGame(2), 1);
    EXPECT_EQ(mostRecentSaveSlot, 1);
    EXPECT_EQ(nameOf(2), "");
    // With no slot left in use the choice falls back to slot 0.
    deleteSaveGame(1);
    EXPECT_EQ(mostRecentSaveSlot, 0);

    newSaveFile();
    EXPECT_STREQ(memoryCardFile.name.c_str(), "VESKGE");
}

TEST_F(SaveGameTest, LevelsTakeTheTableInOrderAndMatchWithoutCase) {
    SaveGameStruct& slot = gameSaveFile.slots[0];
    EXPECT_EQ(slot.findLevelSlot("levels/a", false), -1);
    EXPECT_EQ(slot.findLevelSlot("levels/a", true), 0);
    EXPECT_EQ(slot.findLevelSlot("levels/b", true), 1);
    EXPECT_EQ(slot.findLevelSlot("LEVELS/A", false), 0);
    for (int j = 2; j < kMaxSavedLevels; ++j)
        ASSERT_EQ(slot.findLevelSlot(kesh::stringprintf("levels/%d", j).c_str(), true), j);
    // A full table refuses a new level; it does not give up an older one.
    EXPECT_EQ(slot.findLevelSlot("levels/one too many", true), -1);
}

TEST_F(SaveGameTest, ValuesFromTheCardAreReadWithinTheirFields) {
    SaveGameStruct& slot = gameSaveFile.slots[0];
    // The name fills its whole field and leaves no terminator, as a damaged card might.
    std::memset(slot.levelNames[0], 'x', kSavePathLength);
    std::strcpy(slot.levelNames[1], "b");
    EXPECT_EQ(slot.findLevelSlot("b", false), 1);
    // A comparison running past the first field would read its x's and then the "b" of the next
    // entry, and would match this text.
    EXPECT_EQ(slot.findLevelSlot(std::string(kSavePathLength, 'x').append("b").c_str(), false), -1);

    const struct {
        int begin, end;
        std::size_t size;
    } blobs[] = {{0, 10, 10}, {10, 10, 0}, {-4, 10, 0}, {12, 10, 0}, {19990, 20000, 10}, {19990, 20001, 0}};
    // Level 1's state runs from offset 1 up to, but not including, offset 2. The states field ends
    // at 20000, so 19990..20000 gives 10 bytes, while 20001, a negative start or a start past the
    // end gives none.
    for (const auto& blob : blobs) {
        slot.levelOffsets[1] = blob.begin;
        slot.levelOffsets[2] = blob.end;
        EXPECT_EQ(slot.levelState(1).size(), blob.size) << blob.begin << ".." << blob.end;
    }
    EXPECT_TRUE(slot.levelState(kMaxSavedLevels).empty());
    EXPECT_TRUE(slot.levelState(-1).empty());
}

}  // namespace
}  // namespace game
