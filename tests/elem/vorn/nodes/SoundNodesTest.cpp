/*
 * Plays short test tones through sndfx nodes and listens to the mixed output. Each step runs the
 * graph and then the mixer, so a sound that a node starts is heard in the same step. The tests
 * switch `enable`, then compare `isPlaying`, the number of active voices and the measured pitch.
 */
#include "elem/vorn/audio/AudioBus.h"
#include "support/GraphTest.h"
#include "support/Speakers.h"

namespace vorn {
namespace {

// Two tones of 0.2 s that end by themselves, and a loop that does not.
constexpr const char* kTones = R"(
    file:sound{name = "low", pitch = 500, seconds = 0.2}
    file:sound{name = "hum", pitch = 500, seconds = 0.2, loop = true})";

class SoundNodesTest : public support::GraphTest {
protected:
    // `speakers` is destroyed before the base class, so the level has to be unloaded here, while
    // its sounds still have their output.
    ~SoundNodesTest() override { unloadLevel(); }

    /// The graph and the mixer each run one tick.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            tick();
            speakers.tick();
        }
    }
    static int voices() { return AudioBus::getMasterBus()->getActiveVoiceCount(); }

    support::Speakers speakers;
};

TEST_F(SoundNodesTest, ASoundStartsEachTimeEnableGoesOnAndIsPlayingFollowsItToItsEnd) {
    start(R"({"sndfx", "beep", sound = "low"})", kTones);
    step();
    EXPECT_EQ(voices(), 0);

    set("beep.enable", 1);
    step();
    EXPECT_EQ(get("beep.isPlaying"), 1);
    EXPECT_NEAR(speakers.sample().left.pitch(), 500, 1);

    // 0.2 s is six ticks of 1/30 s, so ten steps outlast the tone.
    step(10);
    EXPECT_EQ(get("beep.isPlaying"), 0);
    step(10);
    EXPECT_EQ(voices(), 0) << "enable stays on, and the sound does not start again";

    set("beep.enable", 0);
    step();
    set("beep.enable", 1);
    step();
    EXPECT_EQ(get("beep.isPlaying"), 1);
}

TEST_F(SoundNodesTest, DisablingStopsALoopButLetsAOneShotPlayToItsEnd) {
    start(R"({"sndfx", "loop", sound = "hum", loop = true, enable = 1},
             {"sndfx", "once", sound = "low", oneShot = true, enable = 1})",
          kTones);
    step();
    EXPECT_EQ(voices(), 2);

    set("loop.enable", 0);
    set("once.enable", 0);
    step();
    EXPECT_EQ(voices(), 1);
    EXPECT_EQ(get("once.isPlaying"), 0) << "the node has let go of the one-shot";
    step(10);
    EXPECT_EQ(voices(), 0);
}

TEST_F(SoundNodesTest, PitchAdjustIsInSemitones) {
    // Twelve semitones are an octave: 500 becomes 1000. The later -12 gives 250, not 500, so the
    // adjustment applies to the sound's own pitch and does not add up.
    start(R"({"sndfx", "hum", sound = "hum", loop = true, enable = 1, pitchAdjust = 12})", kTones);
    step();
    EXPECT_NEAR(speakers.sample().left.pitch(), 1000, 2);
    set("hum.pitchAdjust", -12);
    step();
    EXPECT_NEAR(speakers.sample().left.pitch(), 250, 1);
}

TEST_F(SoundNodesTest, ASoundNamedButNotLoadedDoesNothing) {
    start(R"({"sndfx", "beep", sound = "nowhere", shared = true, enable = 1})");
    step();
    EXPECT_EQ(get("beep.isPlaying"), 0);
    EXPECT_EQ(voices(), 0);
}

}  // namespace
}  // namespace vorn
