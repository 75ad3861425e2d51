// Save files damaged at random, their card digests made good again: each is refused or loaded, and what is loaded
// plays. OSTRAVEL_SOAK_SAVES sets the number of files (tools/soak runs ten thousand).
#include "elem/kesh/util/BitPacker.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"
#include "main/save/CardChecks.h"
#include "main/save/CardLoad.h"
#include "main/save/SaveGame.h"
#include "support/Card.h"
#include "support/GraphTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace game {
namespace {

constexpr const char* kLevel = "levels/soak";

/// A level graph with a saved node of each built-in type, and a few that run.
std::string graphOfEveryType() {
    // Each entry is a type name, followed after its first comma by the attributes that type needs
    // here.
    static const char* const kTypes[] = {
        "audioBusManipulator",
        "blendWeighted, inputCount = 1",
        "combiner, combine = \"and\", inputCount = 1",
        "effectControl",
        "expression, source = \"output[0] = input[0] * 2;\"",
        "gameState",
        "helpnode, help = \"h\"",
        "latch",
        "levelSwitch",
        "mathNode",
        "pRenderer",
        "pRendererB",
        "randomNumber",
        "sequencer, rate = 15, segments = {{5, 1, jump = {2}, next = {1}}, {10, 20}, {7, 8, enable = false}}",
        "shader, material = file:material{name = \"soak material\"}",
        "lightning",
        "platform",
        "polyTrail",
        "projector",
        "joint",
        "lod, distances = {10}",
        "locator",
        "body, body = file:body{name = \"soak body\", bones = {{\"root\"}}}",
        "camera",
        "effect, effect = \"none\"",
        "gameSaveControl, savePoint = \"here\"",
        "light",
        "lightningLocator",
        "playerLocation",
        "pSystem",
        "puppetMaster",
        "rumble",
        "sndfx, sound = file:sound{name = \"soak sound\", seconds = 0.1}",
        "worldLocator",
        "pAccelerator",
        "pBodyEmitter",
        "pBoxSink",
        "pBurstEmitter",
        "pEmitter",
        "pGravity",
        "pNull",
        "pPlaneDeflector",
        "pSink",
        "pSphereDeflector",
        "pVortex"};
    // These nodes hold values that differ from a fresh graph's, so the saved state has something
    // to bring back. The soak checks "lamp" by name.
    std::string body = R"(
        {"timer", "clock", stopTime = 40, rate = 30, enable = true, saved = true},
        {"luaScript", "counter", custom = {count = 0}, saved = true, script = [[
            return function(self) while true do self.count = self.count + 1 coroutine.yield(1) end end]]},
        {"toggle", "lamp", saved = true},
        {"damper", "dial", output = 3.25, saved = true},
        {"transform", "gate", translate = {1, 2, 3}, saved = true},)";
    int n = 0;
    for (const std::string type : kTypes) {
        // The generated name and the saved flag go in at the first comma: "lod, distances = {10}"
        // becomes {"lod", "n20", saved = true, distances = {10}}. Without a comma the whole text
        // is the type, as in {"latch", "n7", saved = true}.
        const std::size_t comma = type.find(',');
        body += "{\"" + type.substr(0, comma) + "\", \"n" + std::to_string(n++) + "\", saved = true" +
                (comma == std::string::npos ? "" : type.substr(comma)) + "},\n";
    }
    return body + R"(connections = {{"clock.currentTime", "gate.translateZ"}})";
}

class SaveSoakTest : public support::GraphTest {
protected:
    SaveSoakTest() {
        lua.run("function import_parent() return _G end");
        // The order matters: the graph runs and the lamp is switched on before makeValidFile takes
        // its state, so the saved lamp is on while a fresh one is not.
        start(graphOfEveryType());
        tick(5);
        set("lamp.turnOn", 1);
        tick(2);
        makeValidFile();
    }
    // The checkpoint is global and would otherwise carry over into the next test.
    ~SaveSoakTest() override { globals.checkPoint.clear(); }

    /// A file with one saved game in slot 1: progress, a checkpoint and the level's graph state.
    void makeValidFile() {
        vorn::SharedValue::findOrCreate("mission_objective")->set(12);
        vorn::SharedValue::findOrCreate("doors_open")->set(3);
        globals.checkPoint.name = "plHall";
        globals.puzzlePieceCounts = {1, 2, 3, 4, 5};

        // mutate() aims its regions at slot 1, so the saved game has to be in this slot.
        SaveGameStruct& slot = valid->slots[1];
        slot.inUse = 1;
        std::strcpy(slot.name, "Twelve doors");
        std::strcpy(slot.levelPath, kLevel);
        std::strcpy(slot.startLocator, "startspot");
        kesh::BitPacker shared(slot.sharedValues, sizeof slot.sharedValues);
        vorn::SharedValue::saveTable(&shared);
        kesh::BitPacker checkpoint(slot.checkpoint, sizeof slot.checkpoint);
        globals.checkPoint.write(&checkpoint);
        std::copy(std::begin(globals.puzzlePieceCounts), std::end(globals.puzzlePieceCounts), slot.puzzlePieces);

        const mkdisc::Bytes state = saveState();
        // The state is copied into a field of fixed size below, so a graph that has grown too
        // large must stop here.
        ASSERT_LT(state.size(), sizeof slot.levelStates);
        std::strcpy(slot.levelNames[0], kLevel);
        std::copy(state.begin(), state.end(), slot.levelStates);
        // Entry 0 starts at offset 0 and ends here. The later offsets stay 0, which puts their
        // ends before or at their starts, so the other entries read as empty.
        slot.levelOffsets[1] = static_cast<std::int32_t>(state.size());
        valid->soundEffectsVolume = -10.0f;
        valid->musicVolume = -20.0f;
        valid->rumbleEnabled = 1;
    }

    /// Puts `image` on the card with a container and digest of its own, as the game would have written it.
    static void writeToCard(const SaveGameFile& image) {
        vorn::mc::WriteFileData data;
        data.section1 = &image;
        data.section1Length = sizeof image;
        data.section2 = image.stamp;
        data.section2Length = sizeof image.stamp;
        vorn::mc::writeFile(vorn::mc::SlotIdentifier::A, GAMENAME, data);
        ASSERT_EQ(vorn::mc::getResultBlocking(), vorn::mc::Result::Success);
    }

    static CardStatus load() { return loadFromCard(); }

    /// Resumes each saved game as the front end would: its progress, then its level with the state saved for it.
    void play(SaveGameFile& file) {
        for (SaveGameStruct& slot : file.slots) {
            // Damage can mark any slot as used, so each one is looked at and not just slot 1.
            if (slot.inUse == 0)
                continue;
            loadSavedGame(slot);
            const kesh::Vec3f& place = globals.checkPoint.player.position;
            // Random bits can form a NaN or an infinity. The place matters only if the checkpoint
            // has a player in it.
            EXPECT_TRUE(!globals.checkPoint.hasPlayer() ||
                        (std::isfinite(place.x) && std::isfinite(place.y) && std::isfinite(place.z)))
                << "the level would send the child there";
            // Damaged offsets can give other entries a state as well, and whatever bytes
            // levelState hands out must not break a graph that starts from them.
            for (int j = 0; j < kMaxSavedLevels; ++j) {
                const std::span<const std::uint8_t> state = slot.levelState(j);
                if (!state.empty()) {
                    restart(mkdisc::Bytes(state.begin(), state.end()));
                    tick(2);
                }
            }
        }
    }

    support::Card card;
    // The file is more than 130 KB, so it is kept on the heap. The constructor's body fills it in.
    std::unique_ptr<SaveGameFile> valid = std::make_unique<SaveGameFile>();
};

/// Changes a few bytes, most of them where the file's counts, offsets and texts lie.
void mutate(SaveGameFile& file, std::mt19937& random) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&file);
    const int slotBase = offsetof(SaveGameFile, slots) + sizeof(SaveGameStruct);
    // The size of the third region is read from the file itself, so `file` must be a fresh copy of
    // the valid one: an offset damaged by an earlier call could send the writes outside the image,
    // and a size of 0 would divide by zero.
    const struct {
        int begin, size;
    } regions[] = {
        {0, int(sizeof file)},
        {0, slotBase + 217},
        {slotBase + int(offsetof(SaveGameStruct, levelStates)), file.slots[1].levelOffsets[1]},
        {slotBase + int(offsetof(SaveGameStruct, levelOffsets)), 16},
        {slotBase + int(offsetof(SaveGameStruct, sharedValues)), 100},
        {slotBase + int(offsetof(SaveGameStruct, checkpoint)), kCheckpointRecordSize},
    };
    const int changes = 1 + random() % 8;
    for (int i = 0; i < changes; ++i) {
        // Each region is equally likely whatever its size. One of the 16 offset bytes is therefore
        // hit about once in 96 changes, where a pick over the whole file would hardly ever find
        // it.
        const auto& region = regions[random() % std::size(regions)];
        std::uint8_t& byte = bytes[region.begin + random() % region.size];
        switch (random() % 4) {
        // Numbers are stored high byte first, so flipping the top bit of an offset's first byte
        // makes the offset negative.
        case 0: byte ^= 1u << (random() % 8); break;
        case 1: byte = static_cast<std::uint8_t>(random()); break;
        // A change can write the value that was already there, so now and then a file comes out
        // undamaged.
        case 2: byte = 0xFF; break;
        default: byte = 0; break;
        }
    }
}

int soakCount() {
    const char* count = std::getenv("OSTRAVEL_SOAK_SAVES");
    // Text that is not a number gives 0, and then no file is tried.
    return count ? std::atoi(count) : 150;
}

// If the file that the damage starts from did not load, every refusal in the soak would be
// meaningless, so it is proved first.
TEST_F(SaveSoakTest, TheUndamagedFileLoadsAndPlays) {
    writeToCard(*valid);
    ASSERT_EQ(load(), CardStatus::Finished);
    EXPECT_STREQ(gameSaveFile.slots[1].name, "Twelve doors");
    play(gameSaveFile);
    EXPECT_EQ(vorn::SharedValue::find("doors_open")->value, 3);
    EXPECT_EQ(globals.checkPoint.name, "plHall");
    // Only slot 1 holds a game with a state, so the graph running now is the one play() restarted
    // from it. The lamp was on when that state was taken.
    EXPECT_EQ(get("lamp.output"), 1) << "the level's state came back";
}

TEST_F(SaveSoakTest, EachDamagedFileIsRefusedOrLoaded) {
    // The seed is fixed and mt19937 gives the same numbers everywhere, so a failure comes back at
    // the same file number. All files draw from one sequence, so file i depends on those before
    // it.
    std::mt19937 random(20261228);
    auto image = std::make_unique<SaveGameFile>();
    int loaded = 0;
    const int count = soakCount();
    for (int i = 0; i < count; ++i) {
        *image = *valid;
        mutate(*image, random);
        writeToCard(*image);
        // Memory is cleared so that nothing from the previous file can pass for part of this one.
        gameSaveFile = SaveGameFile();
        const CardStatus status = load();
        // Any other status would mean that the damage was taken for a different card problem, such
        // as a missing card.
        ASSERT_TRUE(status == CardStatus::Finished || status == CardStatus::BadFile || status == CardStatus::Damaged)
            << "file " << i << ": " << static_cast<int>(status);
        if (status != CardStatus::Finished)
            continue;
        ++loaded;
        play(gameSaveFile);
        bool same = false;
        // A file that was accepted must also be recognised afterwards and leave the card ready for
        // the next save, or the player could load but not save.
        EXPECT_EQ(verifySummary(0, &same), CardStatus::Ok) << "file " << i;
        EXPECT_EQ(checkCardsForSaving(true, true, true), CardStatus::Ok) << "file " << i;
    }
    // The count shows whether enough files get past the checks for the playing part to be
    // exercised.
    std::printf("soak: %d of %d damaged files loaded, the rest refused\n", loaded, count);
}

}  // namespace
}  // namespace game
