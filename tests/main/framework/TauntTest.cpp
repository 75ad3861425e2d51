/*
 * Plays taunts from a disc of generated sounds and checks which line comes, when it stops and that
 * its sound is given back. The tests never ask the taunt code for its choice: they look which of
 * the line files is active. A round runs from an update, which may prepare a line, through die()
 * to an end by kill, by another dialog or by playing out.
 */
#include "main/framework/Taunt.h"

#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

// Steps of two from 10 to 60, except that 49 stands in place of 48. The script in the fixture
// repeats this list, and the two must stay equal.
constexpr int kLineNumbers[] = {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34,
                                36, 38, 40, 42, 44, 46, 49, 50, 52, 54, 56, 58, 60};

std::string fileOf(int line) {
    return "taunts/german/wdl_wdingame_" + std::to_string(line) + ".res";
}

int handles() {
    vorn::SoundHandleStats stats;
    vorn::getSoundHandleStats(stats);
    return stats.num3dHandles + stats.numNon3dHandles;
}

class TauntTest : public testing::Test {
protected:
    TauntTest() {
        disc.describe(R"(
            for _, line in ipairs{10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34,
                                  36, 38, 40, 42, 44, 46, 49, 50, 52, 54, 56, 58, 60} do
                local name = "wdl_wdingame_" .. line
                disc.resources("taunts/german/" .. name .. ".res"):sound{
                    name = "loc/dialog/english/" .. name, pitch = 300, seconds = 0.3 }
            end
            disc.resources("other.res"):sound{ name = "other", pitch = 600, seconds = 1 })");
        wendle::loadResFile("other.res", wendle::Cache::Level);
    }
    // The taunt's state is static and outlives a test, so it is cleared here, while the disc and
    // the speakers still exist.
    ~TauntTest() override { Taunt::uninit(); }

    /// The line whose file is loaded for playing; 0 for none, and -1 for more than one.
    static int loadedLine() {
        int loaded = 0;
        // The first active file sets its line; a second turns the result to -1, and it stays there
        // because it is no longer 0.
        for (const int line : kLineNumbers)
            if (wendle::isResFileActive(fileOf(line).c_str()))
                loaded = loaded == 0 ? line : -1;
        return loaded;
    }

    /// Starts the prepared line as a death does, and tells which it is.
    static int die() {
        Taunt::play(0);
        return loadedLine();
    }

    /// Lets the taunt play on for that many ticks of the game.
    void play(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // The speakers go first, so that the update sees what this tick did to the sound.
            speakers.tick();
            Taunt::update();
        }
    }

    support::TestDisc disc;
    support::Speakers speakers;
};

TEST_F(TauntTest, ADeathBeforeTheFirstUpdatePlaysAPreparedLine) {
    EXPECT_GT(die(), 0);
    speakers.tick();
    EXPECT_TRUE(Taunt::isPlaying());
}

TEST_F(TauntTest, EachLineDiffersFromTheLastAndAnyOtherCanCome) {
    std::set<int> seen;
    int last = 0;
    // With 25 other lines equally likely, a given one would be missed by all 400 draws with a
    // chance of about (24/25)^400, less than one in ten million.
    for (int i = 0; i < 400; ++i) {
        Taunt::update();
        const int line = die();
        ASSERT_GT(line, 0) << "one file at a time";
        ASSERT_NE(line, last);
        seen.insert(last = line);
        Taunt::kill();
    }
    EXPECT_EQ(seen.size(), std::size(kLineNumbers));
}

TEST_F(TauntTest, ALineThatEndsOrIsCutOffGivesBackItsSoundAndAnotherIsPrepared) {
    enum class End { PlaysOut, OtherDialog, Killed };
    for (const End end : {End::PlaysOut, End::OtherDialog, End::Killed}) {
        SCOPED_TRACE(static_cast<int>(end));
        Taunt::update();
        const int line = die();
        play(2);
        ASSERT_TRUE(Taunt::isPlaying());
        // Lives for one round only, because the Killed round after it expects no handle at all.
        vorn::OwnedSound other;
        switch (end) {
        case End::PlaysOut: play(15); break;
        case End::OtherDialog:
            other.reset(vorn::Sound::play(vorn::findResource<plim::SoundDataResource>("other"),
                                          plim::MixingChannel::DialogChannel));
            play(2);
            break;
        case End::Killed: Taunt::kill(); play(1);
        }
        EXPECT_FALSE(Taunt::isPlaying());
        // After OtherDialog the one handle left is that of the other sound, which lasts a second;
        // the taunt's own must be gone.
        EXPECT_EQ(handles(), other ? 1 : 0);
        EXPECT_NE(die(), line);
        Taunt::kill();
    }
}

}  // namespace
}  // namespace game
