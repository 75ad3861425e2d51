/*
 * Checks how a save slot packs the states of many levels into one fixed area. Each level gets a
 * blob sized by its first save, and levelOffsets marks where each blob ends and the next begins.
 * The fake level writes a chosen number of equal bytes and records what it is handed back, so the
 * tests can see which save each byte came from.
 */
#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/StringUtil.h"
#include "main/levels/BaseLevel.h"
#include "main/save/SaveGame.h"
#include "support/World.h"

#include <gmock/gmock.h>

#include <cstring>

namespace game {
namespace {

/// A level that saves `stateSize` bytes of `fill` and remembers what it is given back.
class StateLevel : public BaseLevel {
public:
    StateLevel(bool keepsState) : BaseLevel("levels/test"), keepsState(keepsState) {}

    void render(float) override {}
    // Only whether the answer is null matters to the save file.
    GameLevel* isGameLevel() override { return keepsState ? reinterpret_cast<GameLevel*>(this) : nullptr; }
    // A null packer means there is nothing to write to; the call is still recorded, as false.
    void save(kesh::BitPacker* packer) override {
        saves.push_back(packer != nullptr);
        const std::vector<std::uint8_t> state(stateSize, fill);
        if (packer)
            packer->writeBytes(state.data(), state.size());
    }
    void load(kesh::BitUnpacker* unpacker) override {
        // Cleared even when there is no unpacker, so bytes of an earlier load can't pass for new
        // ones.
        loaded.clear();
        if (unpacker)
            while (unpacker->remaining() > 0) {
                std::uint8_t byte = 0;
                unpacker->readBytes(&byte, 1);
                loaded.push_back(byte);
            }
        loads.push_back(unpacker != nullptr);
    }

    const bool keepsState;
    int stateSize = 0;
    std::uint8_t fill = 0;
    std::vector<bool> saves, loads;
    std::vector<std::uint8_t> loaded;
};

class LevelStateTest : public support::WorldTest {
protected:
    // A value other than 0 would stop saves from recording the level to resume, so each test
    // starts from 0.
    LevelStateTest() { g_fromFEndPageID = 0; }

    bool save(const char* name, int size, std::uint8_t fill) {
        level.stateSize = size;
        level.fill = fill;
        return slot.saveNodegraphData(name);
    }

    SaveGameStruct slot;
    StateLevel level{true};
};

TEST_F(LevelStateTest, LevelsKeepTheBlobsOfTheirFirstSave) {
    EXPECT_TRUE(save("levels/a", 10, 0xA));
    EXPECT_TRUE(save("levels/b", 20, 0xB));
    // Names are matched without regard to case, so this goes into the first level's blob. Its 8
    // bytes fit in the 10 reserved there, and no offset moves.
    EXPECT_TRUE(save("LEVELS/A", 8, 0xC));
    EXPECT_EQ(slot.levelOffsets[1], 10);
    EXPECT_EQ(slot.levelOffsets[2], 30);
    EXPECT_STREQ(slot.levelPath, "LEVELS/A");

    EXPECT_TRUE(slot.loadNodegraphData("levels/a"));
    // The whole 10-byte blob comes back: 8 bytes of the new save, then 2 left over from the first.
    EXPECT_EQ(level.loaded, (std::vector<std::uint8_t>{0xC, 0xC, 0xC, 0xC, 0xC, 0xC, 0xC, 0xC, 0xA, 0xA}));
    // For an unknown name the level is still called, but with a null unpacker.
    EXPECT_FALSE(slot.loadNodegraphData("levels/never"));
    EXPECT_THAT(level.loads, testing::ElementsAre(true, false));
}

TEST_F(LevelStateTest, AStateWithoutRoomChangesNoLevelsState) {
    ASSERT_TRUE(save("levels/a", 10, 0xA));
    ASSERT_TRUE(save("levels/b", 20, 0xB));
    SaveGameStruct before = slot;

    EXPECT_FALSE(save("levels/a", 11, 0xD)) << "larger than its blob";
    // The two blobs take 10 + 20 = 30 bytes, so this asks for one byte more than is left.
    EXPECT_FALSE(save("levels/c", kLevelStateAreaSize - 29, 0xD)) << "larger than what is left";
    EXPECT_EQ(slot.findLevelSlot("levels/c", false), -1);
    EXPECT_STREQ(slot.levelPath, "levels/c") << "the level to resume is still recorded";
    // The path is the one field allowed to differ, so it is copied over before the comparison. All
    // the names used are equally long, so no stray bytes follow the terminator.
    std::strcpy(before.levelPath, slot.levelPath);
    EXPECT_EQ(std::memcmp(&before, &slot, sizeof slot), 0);

    EXPECT_TRUE(save("levels/c", kLevelStateAreaSize - 30, 0xE)) << "what fits exactly";
}

TEST_F(LevelStateTest, ASixtyFirstLevelFindsNoEntry) {
    // One byte each keeps the area nearly empty, so it is the entries that run out and not the
    // room.
    for (int j = 0; j < kMaxSavedLevels; ++j)
        ASSERT_TRUE(save(kesh::stringprintf("levels/%d", j).c_str(), 1, 1));
    const SaveGameStruct before = slot;
    EXPECT_FALSE(save("levels/one more", 1, 2));
    // Only states and offsets are compared, because the failed save may still record the level's
    // path.
    EXPECT_EQ(std::memcmp(before.levelStates, slot.levelStates, sizeof slot.levelStates), 0);
    EXPECT_EQ(std::memcmp(before.levelOffsets, slot.levelOffsets, sizeof slot.levelOffsets), 0);
}

TEST_F(LevelStateTest, OffsetsFromADamagedCardMeanNoState) {
    ASSERT_TRUE(save("levels/a", 10, 0xA));
    // The blob now seems to end beyond the area. Both directions refuse it, even a save of 4
    // bytes, which the first size of 10 would have held.
    slot.levelOffsets[1] = kLevelStateAreaSize + 5;
    EXPECT_FALSE(slot.loadNodegraphData("levels/a"));
    EXPECT_FALSE(save("levels/a", 4, 0xB));
}

TEST_F(LevelStateTest, ALevelWithoutStateIsGivenNoWriter) {
    // Declaring this level is enough for the slot to call it in place of the fixture's own.
    StateLevel menu(false);
    EXPECT_FALSE(slot.saveNodegraphData("levels/menu"));
    EXPECT_THAT(menu.saves, testing::ElementsAre(false));
    EXPECT_EQ(slot.findLevelSlot("levels/menu", false), -1);
}

TEST_F(LevelStateTest, TheExtrasLeaveTheLevelToResumeAlone) {
    std::strcpy(slot.levelPath, "levels/resume");
    // With a page set, the state is saved as usual but levelPath is left alone.
    g_fromFEndPageID = 3;
    EXPECT_TRUE(save("levels/extra", 1, 1));
    EXPECT_STREQ(slot.levelPath, "levels/resume");
    g_fromFEndPageID = 0;
}

}  // namespace
}  // namespace game
