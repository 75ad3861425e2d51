/*
 * Checks a mission that speaks a line of dialog: it shows the help text, moves the jaw with the
 * sound's track, may play an animation, and hides the text when it ends. The sim owns a log in
 * place of its help texts, and each test reads from it what was shown and hidden, and in which
 * order. Lengths are counted in ticks, with ranges that allow for the ticks in which tasks start
 * and end.
 */
#include "main/ai/AudioPuppetMission.h"

#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// "hello" and "hi" have a track for the jaw and differ in length; "hum" is as long as "hi" but has
// no track.
constexpr char kLines[] = R"(
file:sound{name = "loc/dialog/english/hello", seconds = 1, pitch = 200, lipSync = true}
file:sound{name = "loc/dialog/english/hi", seconds = 0.3, pitch = 200, lipSync = true}
file:sound{name = "loc/dialog/english/hum", seconds = 0.3, pitch = 200, lipSync = false}
)";

/// Keeps what the mission asks of the help texts, in order.
struct TextLog : vorn::HelpTextManager {
    // The button follows the name directly, so "+hello-1" is one call, with button -1, while
    // "-hello" is a call of disable.
    void enable(const char* name, int button) override { calls += "+" + std::string(name) + std::to_string(button); }
    void disable(const char* name) override { calls += "-" + std::string(name); }
    std::string calls;
};

class AudioPuppetMissionTest : public GuardWorldTest {
protected:
    void SetUp() override {
        disc.load(kLines);
        defineSpecies(R"(species = {guard = {resourceName = "guard", baseCollisionRadius = 0.5}})");
        addFloor(0);
        log = new TextLog;
        // The sim owns the log from here on; the member is only a way to read it.
        sim.helpText.reset(log);
        speaker = &spawnWith("guard", nullptr, {0, 0, 1});
    }
    void TearDown() override {
        // The critters go first, so that missions ending with them still find the help texts.
        removeCritters();
        sim.helpText.reset();
    }

    void talk(const char* dialog, const char* anim = nullptr, bool loopAnim = false, bool waitAnim = false) {
        // Without an animation the mission gets kNoAnim, and the two flags are passed on all the
        // same.
        const int id = anim ? speaker->getSpecies().findAnim(anim) : AudioPuppetMission::kNoAnim;
        dispatchOf(*speaker).spawn(new AudioPuppetMission(dialog, id, loopAnim, waitAnim));
    }

    /// The ticks until the speaker has no mission left, at most 100.
    int ticksToEnd() {
        int ticks = 0;
        // The limit keeps a mission that never ends from hanging the test; the upper bounds below
        // then fail.
        while (threadCount(*speaker) > 0 && ticks < 100) {
            tick();
            ++ticks;
        }
        return ticks;
    }

    TextLog* log = nullptr;
    Critter* speaker = nullptr;
};

TEST_F(AudioPuppetMissionTest, TheLineShowsItsTextMovesTheJawAndEndsWithTheTrack) {
    vorn::Bone& jaw = *speaker->getBody()->getBone("jaw");
    talk("hello");
    tick(15);
    EXPECT_EQ(log->calls, "+hello-1");
    EXPECT_TRUE(jaw.locked);
    const int rest = ticksToEnd();
    // One second of track at 29.97 ticks a second, half of it already gone.
    EXPECT_GE(rest, 14);
    EXPECT_LE(rest, 18);
    EXPECT_EQ(log->calls, "+hello-1-hello");
    EXPECT_FALSE(jaw.locked);
}

TEST_F(AudioPuppetMissionTest, ALineWithoutSoundShowsAndHidesItsTextOnConsecutiveTicks) {
    // There is no sound by this name in the list above, so nothing but the text is left to do.
    talk("nothing");
    tick();
    EXPECT_EQ(log->calls, "+nothing-1");
    tick();
    EXPECT_EQ(log->calls, "+nothing-1-nothing");
    EXPECT_EQ(threadCount(*speaker), 0);
}

TEST_F(AudioPuppetMissionTest, ALineWithoutATrackEndsOnceItsTaskHasRunAndLeavesTheJawAlone) {
    vorn::Bone& jaw = *speaker->getBody()->getBone("jaw");
    // A copy, because the jaw itself may change while the line is spoken.
    const kesh::Mat4f rest = jaw.local;
    talk("hum");
    // The task starts the sound on the tick after the mission's first; the mission sees it done a tick later at most.
    EXPECT_LE(ticksToEnd(), 3);
    EXPECT_EQ(log->calls, "+hum-1-hum");
    EXPECT_FALSE(jaw.locked);
    EXPECT_EQ(jaw.local.row(1), rest.row(1));
}

TEST_F(AudioPuppetMissionTest, OnlyASinglePlayAnimationThatIsWaitedForOutlastsTheLine) {
    // "hi" is 0.3 s long (about 9 ticks); "defeat" 1 s (about 30).
    struct Case {
        const char* anim;
        bool loopAnim, waitAnim;
        int leastTicks, mostTicks;
    };
    // The line takes 0.3 x 29.97, about 9 ticks, and "defeat" about 30. Only the third case may
    // last as long as the animation: the first has none to wait for, the second does not wait, and
    // the looping walk has no end to wait for.
    for (const Case& c : {Case{nullptr, false, true, 9, 12}, Case{"defeat", false, false, 9, 12},
                          Case{"defeat", false, true, 29, 33}, Case{"walk", true, true, 9, 12}}) {
        SCOPED_TRACE(std::string(c.anim ? c.anim : "no animation") + (c.loopAnim ? " loop" : "") +
                     (c.waitAnim ? " wait" : ""));
        talk("hi", c.anim, c.loopAnim, c.waitAnim);
        tick();
        if (c.anim) {
            EXPECT_EQ(speaker->getAnimId(), speaker->getSpecies().findAnim(c.anim));
        }
        // Adds the tick spent above before looking at the animation.
        const int ticks = ticksToEnd() + 1;
        EXPECT_GE(ticks, c.leastTicks);
        EXPECT_LE(ticks, c.mostTicks);
        // Back to the idle, so that the next case does not begin with the animation of this one
        // still playing.
        speaker->setAnim(critteranim::Idle, AnimFlag::Loop);
        tick();
    }
}

TEST_F(AudioPuppetMissionTest, AMissionThatEndsEarlyLetsTheJawGo) {
    vorn::Bone& jaw = *speaker->getBody()->getBone("jaw");
    talk("hello");
    // Well within the one second of the track, so the jaw is still held when the mission is cut
    // off.
    tick(5);
    ASSERT_TRUE(jaw.locked);
    // Called from outside any mission, so the speaker's thread is among those killed; the jaw must
    // be free at once, without another tick.
    dispatchOf(*speaker).getDispatcher().killOtherThreads();
    EXPECT_FALSE(jaw.locked);
}

}  // namespace
}  // namespace game
