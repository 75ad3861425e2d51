/*
 * Saves progress into a slot structure in memory and loads it again, checking game state
 * variables, globals and the checkpoint on the way. The last test goes below that and reads a
 * single damaged checkpoint record from raw bytes.
 */
#include "elem/kesh/util/BitPacker.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"
#include "main/save/SaveGame.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace game {
namespace {

class SaveProgressTest : public testing::Test {
protected:
    // The checkpoint is global and would otherwise carry its name into the next test.
    ~SaveProgressTest() override { globals.checkPoint.clear(); }

    support::LuaState lua;
    std::unique_ptr<SaveGameStruct> save = std::make_unique<SaveGameStruct>();
};

TEST_F(SaveProgressTest, ProgressComesBackFromTheSlot) {
    vorn::GameStateVar::set("doors_open", 3);
    globals.puzzlePieceCounts = {1, 2, 3, 4, 5};
    globals.checkPoint.name = "plHall";
    ASSERT_TRUE(saveGame(*save));

    // The values are wiped so that what is read afterwards can only come from the slot.
    vorn::GameStateVar::set("doors_open", 0);
    globals.puzzlePieceCounts = {};
    globals.checkPoint.name = "";
    loadSavedGame(*save);
    EXPECT_EQ(vorn::GameStateVar("doors_open").get(), 3);
    EXPECT_EQ(globals.puzzlePieceCounts[4], 5);
    EXPECT_STREQ(globals.checkPoint.name.c_str(), "plHall");
}

TEST_F(SaveProgressTest, AFinalSaveResumesAfterTheLastCutScene) {
    vorn::GameStateVar::set("final_save", 1);
    ASSERT_TRUE(saveGame(*save));
    loadSavedGame(*save);
    EXPECT_STREQ(save->startLocator, "plFromCin15e");
    // The mark is used up by the load, so the resumed game does not count as a final save again.
    EXPECT_EQ(vorn::GameStateVar("final_save").get(), 0);
}

TEST_F(SaveProgressTest, ProgressThatDoesNotFitFailsAndLeavesTheSlotAsItWas) {
    vorn::GameStateVar::set("small", 1);
    ASSERT_TRUE(saveGame(*save));
    const auto before = std::make_unique<SaveGameStruct>(*save);

    // Each value takes its name and four more bytes: 600 of 40 characters are more than the area holds.
    for (int i = 0; i < 600; ++i)
        vorn::GameStateVar::set(("a_rather_long_name_for_a_game_state_" + std::to_string(1000 + i)).c_str(), 1);
    // The names and values alone come to 600 * 44 = 26,400 bytes. A failed save must leave the
    // earlier one whole, byte for byte.
    EXPECT_FALSE(saveGame(*save));
    EXPECT_EQ(std::memcmp(save.get(), before.get(), sizeof(SaveGameStruct)), 0);
}

TEST_F(SaveProgressTest, ACheckpointNameWithoutATerminatorIsCutInItsField) {
    std::uint8_t area[148];
    kesh::BitPacker packer(area, sizeof area);
    Globals::CheckPointRecord record;
    record.write(&packer);
    // The name fills bytes 67 to 130 of the record. The rest stays as written, so only the missing
    // terminator is wrong, and reading gives up the last of the 64 characters for one.
    std::memset(area + 67, 'x', 64);
    kesh::BitUnpacker unpacker(area, sizeof area);
    record.read(&unpacker);
    EXPECT_EQ(std::strlen(record.name.c_str()), 63u);
}

}  // namespace
}  // namespace game
