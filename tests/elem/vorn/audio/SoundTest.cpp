/*
 * Plays short synthesised tones through the sound system and measures what comes out of the
 * simulated speakers. A test starts sounds from the records that the fixture loads, lets time pass
 * by ticking or listening, and then checks the level, pitch and timing of the recording. Voice,
 * channel and handle counts show whether the resources behind a sound have been given back.
 * Changes to sounds, buses and the listener are checked only after the speakers have run on.
 * Levels are in decibels and are mostly written as an offset from that of an untouched, centred
 * sound.
 */
#include "elem/vorn/audio/Sound.h"

#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/SoundChannel.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/world/Coords.h"
#include "platform/audio/AudioInterface.h"
#include "support/Fatal.h"
#include "support/LuaState.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using plim::SoundDataResource;

/// The tones are at half of full scale, and the game's adjustment takes off 6 dB.
constexpr double kOneSide = -6.02 - 6;
// A centred sound splits its power evenly, so each side has 3.01 dB less than a sound panned hard
// over: -12.02 - 3.01 = -15.03.
constexpr double kCentred = kOneSide - 3.01;
// What level() is expected to give for a stretch with no signal. Some tests compare for equality,
// so this must remain the very number that level() returns.
constexpr double kSilence = -200;

// The looped tones last a whole number of cycles, so that they join without a step: 0.2 s at 500
// Hz is 100 cycles, and the loop inside "inner", from 0.0501 to 0.1501, is 50. A new record needs
// the same care if clicks or pitch are to be measured on it.
class SoundTest : public testing::Test {
protected:
    SoundTest() {
        disc.load(R"(
            for _, format in ipairs{"adpcm", "pcm16", "pcm8"} do
                file:sound{name = format, format = format, rate = 22050, pitch = 500, seconds = 0.2, loop = true}
            end
            file:sound{name = "inner", pitch = 500, seconds = 0.3, loop = {0.0501, 0.1501}}
            file:sound{name = "voice", pitch = 1500, seconds = 0.5}
            file:sound{name = "pair", seconds = 0.2, loop = true, {pitch = 400, pan = -1}, {pitch = 900, pan = 1}})");
        speakers.tick();
    }

    static SoundDataResource* data(const char* name) { return findResource<SoundDataResource>(name); }
    static Sound* loop(const char* name = "pcm16", unsigned flags = 0, const kesh::Vec3f& position = {}) {
        return Sound::play(data(name), flags | Sound::kLooping, nullptr, position);
    }
    // Counts at the master bus, so voices playing on the buses below it are included.
    static int voices() { return AudioBus::getMasterBus()->getActiveVoiceCount(); }
    static int handles() {
        SoundHandleStats stats;
        getSoundHandleStats(stats);
        return stats.num3dHandles + stats.numNon3dHandles;
    }

    // The speakers are declared after the disc and so are destroyed before it, while the records
    // are still there.
    support::TestDisc disc;
    support::Speakers speakers;
};

// The limit on clicks differs by format because the coding itself leaves an error between samples:
// 8-bit samples are the coarsest and are allowed ten times as much as 16-bit ones.
TEST_F(SoundTest, EveryFormatLoopsAtItsPitchAndLevelWithoutAClick) {
    for (const auto& [name, noise] :
         {std::pair{"pcm16", 0.0005}, {"pcm8", 0.005}, {"adpcm", 0.002}, {"inner", 0.002}}) {
        SCOPED_TRACE(name);
        const OwnedSound sound(loop(name));
        speakers.tick(3);
        const support::Recording heard = speakers.listen(1);
        EXPECT_NEAR(heard.left.pitch(), 500, 0.1);
        EXPECT_NEAR(heard.left.level(), kCentred, 0.1);
        EXPECT_NEAR(heard.right.level(), kCentred, 0.1);
        EXPECT_LT(heard.left.largestClick(500), noise);
    }
}

// The volumes on the sound's path add up: -1 for the bus, -2 for its background channel, -4 for
// the master and -8 for the sound make -15. The effects channel at -50 is not on that path. Pitch
// adjustments are in octaves: 1.5 - 0.5 = 1 doubles 500 Hz to 1000.
TEST_F(SoundTest, VolumeAndPitchAddUpAlongTheBusesAndNeverExceedUnity) {
    AudioBus bus(AudioBus::getMixingChannelBus(plim::BackgroundChannel));
    AudioBusManipulator manipulator(&bus);
    manipulator.setVolume(-1);
    manipulator.setPitchAdjust(1.5f);
    setMixingChannelVolume(plim::BackgroundChannel, -2);
    setMixingChannelVolume(plim::EffectsChannel, -50);
    setMasterVolume(-4);
    Sound* sound = Sound::play(data("pcm16"), Sound::kLooping, &bus);
    sound->setVolume(-8);
    sound->adjustPitch(-0.5f);

    const support::Signal heard = speakers.sample().left;
    EXPECT_NEAR(heard.level(), kCentred - 15, 0.1);
    EXPECT_NEAR(heard.pitch(), 1000, 0.2);
    // The sum is now -1 - 2 + 40 - 8 = 29 dB. The limit of 0 dB applies after the game's 6 dB have
    // been taken off, so the tone ends up 6 dB above kCentred and no higher.
    setMasterVolume(40);
    EXPECT_NEAR(speakers.sample().left.level(), kCentred + 6, 0.1);
    // The bus is a local of this test and the sound is still playing on it, so the handles go
    // before the bus does.
    releaseAllSoundHandles();
}

// Pan follows a quarter circle, which keeps the sum of the squares at 1. For -0.5 the angle is
// 22.5 degrees: the cosine 0.924 is -0.69 dB on the left and the sine 0.383 is -8.34 dB on the
// right. A pan of 5 counts as 1.
TEST_F(SoundTest, PanKeepsThePowerAndIsIgnoredInMono) {
    struct Case {
        float pan;
        double left, right;
    };
    Sound* sound = loop();
    for (const Case& c :
         {Case{-1, kOneSide, kSilence}, {5, kSilence, kOneSide}, {-0.5f, kOneSide - 0.69, kOneSide - 8.34}}) {
        sound->setPan(c.pan);
        const support::Recording heard = speakers.sample();
        EXPECT_NEAR(heard.left.level(), c.left, 0.1) << c.pan;
        EXPECT_NEAR(heard.right.level(), c.right, 0.1) << c.pan;
    }

    // The first loop has to end, or it would add to the level of the one played in mono.
    sound->stop();
    platform::OSSetSoundMode(platform::SoundMode::Mono);
    loop()->setPan(-1);
    EXPECT_NEAR(speakers.sample().right.level(), kCentred, 0.1);
}

TEST_F(SoundTest, AStereoSoundKeepsItsSidesAndCannotBePositioned) {
    Sound* sound = loop("pair");
    support::Recording heard = speakers.sample();
    EXPECT_NEAR(heard.left.pitch(), 400, 0.5);
    EXPECT_NEAR(heard.right.pitch(), 900, 0.5);
    EXPECT_NEAR(heard.left.level(), kCentred, 0.1);

    // Panning a stereo sound shifts the balance between its two sides. Hard right silences the 400
    // Hz side and raises the other by 3 dB; the left tone is not moved across.
    sound->setPan(1);
    heard = speakers.sample();
    EXPECT_EQ(heard.left.level(), kSilence);
    EXPECT_NEAR(heard.right.level(), kOneSide, 0.1);

    EXPECT_EQ(Sound::make(data("pair"), Sound::kPositioned), nullptr);
    // Sound::make has already refused the positioned stereo sound by returning null, so the
    // channel is taken directly to reach the check inside setMinDistance.
    SoundChannel* channel = SoundChannel::get(data("pair"), AudioBus::getMasterBus(), false, false);
    EXPECT_DIES(channel->setMinDistance(1), "Stereo sounds can't be 3d positioned.");
    channel->release();
}

// Style 1 loses 20 dB for each tenfold distance, so a minimum of 1 heard from 10 gives -20. Style
// 0 loses nothing within the minimum distance, but 20 dB at three times that distance, where the
// law of style 1 would give 9.5.
TEST_F(SoundTest, APositionedSoundFallsOffWithDistanceAndComesFromItsSide) {
    struct Case {
        int style;
        float minDistance, distance;
        double loss;
    };
    Sound* sound = loop("pcm16", Sound::kPositioned);
    for (const Case& c : {Case{1, 1, 10, -20}, {1, 0, 25, -10}, {0, 20, 10, 0}, {0, 20, 60, -20}}) {
        kesh::DebugOption("3d falloff style").set(c.style);
        sound->setMinDistance(c.minDistance);
        sound->setPosition({0, c.distance, 0});
        EXPECT_NEAR(speakers.sample().left.level(), kCentred + c.loss, 0.15) << c.distance;
    }

    // Facing -X, what lies towards +Y is on the right.
    set3dListener({0, 50, 0}, coords::orient(kesh::kHalfPi, 0, 0), {});
    // The last case left the sound at y = 60 with a minimum distance of 20. The listener at y = 50
    // is 10 away, so nothing is lost to distance and the right side has the full level.
    const support::Recording heard = speakers.sample();
    EXPECT_NEAR(heard.right.level(), kOneSide, 0.15);
    EXPECT_LT(heard.left.level(), -80);
}

// The minimum distance of 1000 rules out any falloff at 200, so the fade comes from the range
// alone. The loop is at half amplitude after about half a second, then holds no voice but still
// counts as playing. It fades in again when the listener returns.
TEST_F(SoundTest, OutOfRangeALoopFadesAndGivesUpItsVoiceButAOneShotIsDropped) {
    Sound* sound = loop("pcm16", Sound::kPositioned);
    sound->setMinDistance(1000);
    speakers.tick();
    set3dListener({0, -200, 0}, {}, {});
    const Sound* oneShot = Sound::play(data("voice"), Sound::kPositioned);
    EXPECT_NEAR(speakers.listen(1.2).left.during(0.45, 0.52).level(), kCentred - 6, 0.5);
    EXPECT_EQ(voices(), 0);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(oneShot->isPlaying());

    set3dListener({}, {}, {});
    const support::Signal back = speakers.listen(0.6).left;
    EXPECT_LT(back.during(0, 0.1).level(), kCentred - 10);
    EXPECT_NEAR(back.during(0.4, 0.6).level(), kCentred, 0.15);
}

// The attack climbs from -50 dB to 0 in 1 s, so it is at -25 halfway. The decay then falls to -10
// in 0.5 s and is near -5 at 1.26 s. The release goes from -10 to -50 in 1 s, passing -30 halfway,
// and then frees the voice.
TEST_F(SoundTest, TheEnvelopeRunsInDecibelsThroughAttackDecaySustainAndRelease) {
    Sound* sound = loop();
    sound->setEnvelope(1, 0.5f, -10, 1);
    const support::Signal held = speakers.listen(2).left;
    EXPECT_NEAR(held.during(0.49, 0.51).level(), kCentred - 25, 0.5);
    EXPECT_NEAR(held.during(0.99, 1.01).level(), kCentred, 0.5);
    EXPECT_NEAR(held.during(1.25, 1.27).level(), kCentred - 5, 0.8);
    EXPECT_NEAR(held.during(1.6, 2).level(), kCentred - 10, 0.1);

    sound->stop();
    const support::Signal released = speakers.listen(1.3).left;
    EXPECT_NEAR(released.during(0.49, 0.51).level(), kCentred - 30, 0.5);
    EXPECT_EQ(released.during(1.1, 1.3).level(), kSilence);
    EXPECT_EQ(voices(), 0);
}

TEST_F(SoundTest, ADelayedOneShotWaitsPlaysOnceAndFreesItself) {
    // The record has a loop, but without kLooping it plays through once. Were it still sounding,
    // the onset measured below would come out at 0 and the channel count would not reach 0.
    Sound::playAndRelease(data("adpcm"));
    speakers.listen(2);
    Sound* sound = Sound::make(data("voice"));
    sound->play(0.5f);
    EXPECT_TRUE(sound->isPlaying());
    const support::Signal heard = speakers.listen(1.3).left;
    EXPECT_NEAR(heard.onset(), 0.5, 0.04);
    EXPECT_NEAR(heard.end() - heard.onset(), 0.5, 0.005);
    EXPECT_FALSE(sound->isPlaying());

    sound->release();
    speakers.tick();
    SoundChannelStats stats;
    getSoundChannelStats(stats);
    EXPECT_EQ(stats.numActiveChannels, 0);
    EXPECT_EQ(handles(), 0);
}

// Of the 0.5 s, 0.2 are heard before the pause, so 0.3 remain. The second spent paused does not
// count, although the voice is given up meanwhile.
TEST_F(SoundTest, APausedSoundGoesOnFromWhereItWas) {
    Sound::playAndRelease(data("voice"));
    speakers.listen(0.2);
    pauseAllSounds();
    EXPECT_EQ(speakers.listen(1).left.level(), kSilence);
    EXPECT_EQ(voices(), 0);
    resumeAllSounds();
    EXPECT_NEAR(speakers.listen(1).left.end(), 0.3, 0.01);
}

// The third "voice" is dropped for good, while the loops are not held to two. The first tick
// starts 2 + 18 = 20 sounds, and the loop left over follows on a later tick, which makes 21.
TEST_F(SoundTest, OneTickStartsTheSameOneShotTwiceAtMostAndTwentySoundsInAll) {
    for (int i = 0; i < 3; ++i)
        Sound::playAndRelease(data("voice"));
    for (int i = 0; i < 19; ++i)
        Sound::playAndRelease(data("pcm16"), Sound::kLooping);
    speakers.tick();
    EXPECT_EQ(voices(), 20);
    speakers.tick(2);
    EXPECT_EQ(voices(), 21);
}

TEST_F(SoundTest, ASoundWhoseVoiceIsTakenEndsAndNoLongerCounts) {
    const Sound* sound = Sound::play(data("voice"), plim::DialogChannel);
    speakers.tick();
    std::vector<platform::audio::Voice*> thieves;
    // Acquiring goes on until no voice is left to take, which includes the one that the dialog
    // sound holds.
    while (auto* voice = platform::audio::acquireVoice(16, nullptr, nullptr))
        thieves.push_back(voice);
    EXPECT_EQ(voices(), 0);

    // Unlike a loop that is out of range, a loop that finds no voice ends.
    const Sound* refused = loop();
    speakers.tick();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FALSE(refused->isPlaying());
    std::ranges::for_each(thieves, platform::audio::freeVoice);
}

// The owner may still call a handle whose sound was taken away, and the calls must do nothing. The
// slot therefore stays reserved: "other" gets a different handle and is untouched by the stop() on
// the old one. Once released, the same address is handed out again.
TEST_F(SoundTest, ARevokedHandleIsInertAndIsNotReusedUntilItsOwnerReleasesIt) {
    const std::function<void()> ways[] = {
        [&] { stopAllSounds(true), speakers.tick(); },
        [] { releaseAllSoundsInRange(data("pcm16"), 1); },
    };
    for (const auto& revoke : ways) {
        Sound* owned = loop();
        speakers.tick();
        // A range of one byte at the record's address is enough to find the sounds that use it.
        EXPECT_DIES(verifyNoSoundsUsing(data("pcm16"), 1), "That is bad.");
        revoke();
        EXPECT_FALSE(queryAnySoundUsing(data("pcm16"), 1));
        EXPECT_EQ(voices(), 0);

        const Sound* other = loop("adpcm");
        owned->play();
        EXPECT_FALSE(owned->isPlaying());
        owned->stop();
        owned->release();
        speakers.tick();
        EXPECT_TRUE(other->isPlaying());
        EXPECT_EQ(Sound::make(data("voice")), owned);
        releaseAllSoundHandles();
    }
}

TEST_F(SoundTest, MemoryThatIsUnloadedSilencesItsSoundsFirstOrIsFatal) {
    kesh::MonitoredMemoryRange range(data("pcm16"), sizeof(SoundDataResource));
    range.activate();
    // The release of 10 s is far longer than the five ticks below, so the unload can finish in
    // time only by cutting it short. The one voice left is that of "adpcm", which lies outside the
    // range.
    loop()->setEnvelope(0, 0, 0, 10);
    loop("adpcm");
    speakers.tick();
    range.unload(kesh::UnloadSpeed::Fast);
    speakers.tick(5);
    EXPECT_TRUE(range.isUnloaded());
    EXPECT_EQ(voices(), 1);

    range.setRange(data("adpcm"), sizeof(SoundDataResource));
    range.activate();
    // An immediate unload leaves no time for the sound to stop, so it is fatal while one plays
    // from the range.
    EXPECT_DIES(range.unload(kesh::UnloadSpeed::Immediate), "sound \"adpcm\" is still playing");

    data("voice")->format = SoundDataResource::Format{3};
    EXPECT_DIES(SoundChannel::get(data("voice"), nullptr, false, false), "Bogus format for SoundData at 0x");
}

TEST_F(SoundTest, DialogDucksEverythingElseAtTheScriptsRates) {
    support::LuaState lua;
    lua.run("set_ducking_parameters(-10, -200, 20)");
    loop();
    speakers.tick(3);
    Sound::playAndRelease(data("voice"), plim::DialogChannel);
    const support::Signal heard = speakers.listen(1.5).left;
    EXPECT_NEAR(heard.during(0.15, 0.45).levelAt(500), kCentred - 10, 0.1);
    EXPECT_NEAR(heard.during(0.15, 0.45).levelAt(1500), kCentred, 0.1);
    EXPECT_NEAR(heard.during(0.75, 0.8).level(), kCentred - 5, 0.8);
    EXPECT_NEAR(heard.during(1.1, 1.5).level(), kCentred, 0.1);

    // A missing name and a missing argument are both let pass. The last call plays the same record
    // outside the dialog channel, so the loop is not ducked.
    lua.run("play_sound('missing') play_sound() play_sound('voice')");
    const support::Signal effect = speakers.sample().left;
    EXPECT_NEAR(effect.levelAt(1500), kCentred, 0.1);
    EXPECT_NEAR(effect.levelAt(500), kCentred, 0.1);
}

}  // namespace
}  // namespace vorn
