#include "elem/records/SoundDataResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/resource/FindResource.h"
#include "main/critter/AudioPuppetTask.h"
#include "main/critter/Critter.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace game {
namespace {

constexpr char kLines[] = R"(
file:sound{name = "loc/dialog/english/hello", seconds = 1, pitch = 200, lipSync = true}
file:sound{name = "loc/dialog/english/hum", seconds = 1, pitch = 200, lipSync = false}
)";

class CritterSpeechTest : public support::CritterWorldTest {
protected:
    void SetUp() override {
        disc.load(kLines);
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}, ghost = {resourceName = "nobody"}})");
    }

    /// How far the jaw has turned from its rest pose, in degrees, about its first axis.
    static float jawDegrees(const vorn::Bone& jaw) {
        const kesh::Vec3f up = jaw.local.row(1);
        return std::atan2(up.z, up.y) * 57.29578f;
    }
};

TEST_F(CritterSpeechTest, ALineOpensTheJawAndLetsItGoAtItsEnd) {
    Critter& speaker = spawn("hench");
    vorn::Bone& jaw = *speaker.getBody()->getBone("jaw");
    speaker.talkCritter("hello");
    tick(15);
    EXPECT_TRUE(jaw.locked);
    // The tone is at full strength, and the smoothing has all but caught up: the jaw opens downwards by 40 degrees.
    EXPECT_NEAR(jawDegrees(jaw), -40.0f, 1.0f);
    EXPECT_EQ(jaw.local.row(0), kesh::Vec3f(1, 0, 0));
    tick(30);
    EXPECT_FALSE(jaw.locked);
}

TEST_F(CritterSpeechTest, ALineWithoutATrackOrASoundLeavesTheJawAlone) {
    Critter& speaker = spawn("hench");
    vorn::Bone& jaw = *speaker.getBody()->getBone("jaw");
    for (const char* line : {"hum", "nothing"}) {
        speaker.talkCritter(line);
        tick(10);
        EXPECT_FALSE(jaw.locked) << line;
        EXPECT_NEAR(jawDegrees(jaw), 0.0f, 1e-4f) << line;
    }
}

TEST_F(CritterSpeechTest, ALineCutShortOrWithABrokenTrackLetsTheJawGo) {
    Critter& speaker = spawn("hench");
    vorn::Bone& jaw = *speaker.getBody()->getBone("jaw");
    auto task = std::make_unique<AudioPuppetTask>(&speaker, "hello");
    tick(5);
    EXPECT_TRUE(jaw.locked);
    task.reset();
    EXPECT_FALSE(jaw.locked);

    // A track whose loudest sample or spacing is 0 counts as none.
    auto* hello = vorn::findResource<plim::SoundDataResource>("loc/dialog/english/hello");
    ASSERT_NE(hello, nullptr);
    for (const auto& [peak, interval] : {std::pair{0u, 0.02f}, std::pair{255u, 0.0f}}) {
        hello->lipSync.peak = peak;
        hello->lipSync.interval = interval;
        const float before = jawDegrees(jaw);
        speaker.talkCritter("hello");
        tick(10);
        EXPECT_FALSE(jaw.locked);
        EXPECT_EQ(jawDegrees(jaw), before);
    }
}

TEST_F(CritterSpeechTest, ACritterWithoutABodyStillSpeaks) {
    Critter& speaker = spawn("ghost");
    ASSERT_EQ(speaker.getBody(), nullptr);
    AudioPuppetTask task(&speaker, "hello");
    tick(40);
    EXPECT_TRUE(task.isDone());
}

TEST_F(CritterSpeechTest, ATaskWhoseSpeakerHasGoneIsDone) {
    Critter& speaker = spawn("hench");
    AudioPuppetTask task(&speaker, "hello");
    EXPECT_FALSE(task.isDone());
    speaker.destroyThing();
    tick(2);
    EXPECT_TRUE(task.isDone());
    EXPECT_TRUE(AudioPuppetTask(&spawn("hench"), "nothing").isDone());
}

TEST_F(CritterSpeechTest, TheTrackIsReadBetweenItsSamples) {
    static const std::uint8_t samples[] = {0, 100, 200};
    // Laid out by hand: the samples lie beyond the record, and the offset counts from its field.
    alignas(4) std::uint8_t bytes[sizeof(plim::LipSyncData) + 4] = {};
    auto& track = *new (bytes) plim::LipSyncData();
    track.duration = 0.3f;
    track.interval = 0.1f;
    track.peak = 255;
    track.count = 3;
    std::copy(std::begin(samples), std::end(samples), bytes + sizeof(plim::LipSyncData));
    track.samples.set(bytes + sizeof(plim::LipSyncData));
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(0, track), 0);
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(0.05f, track), 50);
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(0.15f, track), 150);
    // The last interval gives its sample as it is, and so does a time past the end.
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(0.25f, track), 200);
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(9, track), 200);

    // The samples of the shortest interval are all over at once, and the longest line still starts at its first.
    track.interval = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(0, track), 0);
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(0.15f, track), 200);
    track.interval = 0.1f;
    track.duration = std::numeric_limits<float>::max();
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(0.05f, track), 50);
    EXPECT_EQ(AudioPuppetTask::GetInterpAmplitude(1e30f, track), 200);
}

}  // namespace
}  // namespace game
