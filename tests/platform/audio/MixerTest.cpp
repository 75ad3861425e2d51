/*
 * Plays short hand-made sounds through the voices and compares the mixed samples with numbers
 * worked out by hand. The fixture's play() copies bytes to auxiliary memory, takes a voice, points
 * it at them and runs it; hear() then mixes one frame and returns part of its left channel. Voices
 * keep their state from frame to frame, so successive hear() calls continue the same sound. Other
 * tests cover the taking over of voices, volume envelopes and the sound file written under the
 * virtual clock.
 */
#include "platform/audio/Mixer.h"

#include "platform/AuxMemory.h"
#include "platform/Clock.h"
#include "platform/audio/Articulation.h"
#include "platform/audio/AudioInterface.h"
#include "support/TempDisc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform::audio {
namespace {

using testing::ElementsAre;

constexpr std::uint32_t kBase = 0x10000;
/// The rate converter's delay, in samples.
constexpr int kLatency = 3;

class MixerTest : public testing::Test {
protected:
    MixerTest() {
        initVoices();
        // With this room set aside, take() can append without moving the elements. Comparisons
        // such as take(16) with taken[10] rely on it, as they may hold a reference to the element
        // while take() runs.
        taken.reserve(2 * kVoiceCount);
    }
    ~MixerTest() override { std::ranges::for_each(taken, freeVoice); }

    // The callback counts through `drops` when the voice is taken over, so a voice that may lose
    // its place needs a counter that outlives it.
    Voice* take(int priority, int* drops = nullptr) {
        Voice* voice = acquireVoice(
            priority, [](void* count) { ++*static_cast<int*>(count); }, drops);
        if (voice)
            taken.push_back(voice);
        return voice;
    }

    /// Plays the bytes on the left; the offsets are in the format's units.
    Voice& play(std::vector<std::uint8_t> bytes, SampleFormat format, int first, int last,
                std::optional<int> loop = {}) {
        // Each call writes to the same address, so voices meant to sound together must have the
        // same bytes.
        ARQRequest request{bytes.data(), kBase, static_cast<std::uint32_t>(bytes.size())};
        ARQPostRequest(&request);
        const std::uint32_t base = toVoiceUnits(kBase, format);
        Voice& voice = *take(1);
        voice.setAddresses({loop.has_value(), format, base + loop.value_or(0), base + last, base + first});
        voice.setMix({kUnityLevel}, {});
        voice.run();
        return voice;
    }

    // Mixes a whole frame even when few samples are asked for; the rest is dropped, and the next
    // call starts at the following frame. By default the converter's delay at a voice's start is
    // skipped.
    static std::vector<int> hear(int count, int skipped = kLatency) {
        const Frame frame = mixFrame();
        std::vector<int> samples;
        for (const StereoSample& sample : std::span(frame).subspan(skipped, count))
            samples.push_back(sample.left);
        return samples;
    }

    std::vector<Voice*> taken;
};

TEST_F(MixerTest, PcmPlaysUpToAndIncludingItsEndAndThenStopsOrLoops) {
    // The end offset belongs to the sound: offsets 0 to 2 give 0x1234, 0xFFFE (-2) and 7, and
    // 0x5555 behind them must stay silent.
    const Voice& once = play({0x12, 0x34, 0xFF, 0xFE, 0x00, 0x07, 0x55, 0x55}, SampleFormat::Pcm16, 0, 2);
    EXPECT_THAT(hear(5), ElementsAre(0x1234, -2, 7, 0, 0));
    EXPECT_FALSE(once.isRunning());

    // Bytes become the high half of a sample, so 1 gives 256 and 0x80 gives -32768. The loop
    // returns to offset 1, so the first sample is heard once and the 9 never.
    const Voice& looping = play({1, 2, 0x80, 9}, SampleFormat::Pcm8, 0, 2, 1);
    EXPECT_THAT(hear(6), ElementsAre(256, 512, -32768, 512, -32768, 512));
    EXPECT_TRUE(looping.isRunning());
}

TEST_F(MixerTest, AdpcmLoopsWithItsLoopContextUnlessItIsAStream) {
    // Predictor 1 repeats the last sample, so the codes add up: steps of 16 in the first frame and of 1 in the second.
    const std::vector<std::uint8_t> frames = {0x14, 0, 0, 0, 0, 0, 0, 0x7F, 0x10, 0x28, 0, 0, 0, 0, 0, 0};
    const Decoder decoder{.coefficients = {0, 0, 2048, 0}, .context = {0x14, 100, 0}};
    for (const auto& [type, afterLoop] : {std::pair{VoiceType::Normal, 1112}, {VoiceType::Stream, 302}}) {
        // Offsets count half bytes: 14 and 15 are the codes 7 and -1 in the first frame's last
        // byte, 16 and 17 the second header, and 18 and 19 the codes 2 and -8.
        Voice& voice = play(frames, SampleFormat::Adpcm, 14, 19, 14);
        voice.setDecoder(decoder);
        voice.setLoopContext({0x14, 1000, 0});
        voice.setType(type);
        // From 100 the codes give 100 + 7 * 16 = 212, then 196, 198 and 190. Back at the loop, a
        // normal voice starts from the context's 1000 and gives 1112, while a stream carries on
        // from 190 and gives 302.
        EXPECT_THAT(hear(5), ElementsAre(212, 196, 198, 190, afterLoop));
        voice.stop();
    }
}

TEST_F(MixerTest, HalfTheRatePutsASampleBetweenEachTwo) {
    play({0, 1, 2, 3, 4, 5, 6, 7}, SampleFormat::Pcm8, 0, 7).setRateRatio(rateRatio(16000));
    // At half the rate the delay of 3 samples lasts 6 outputs, and 2 more pass the first sample,
    // so hearing starts at the second, 256. Each value between is a mean: 384 lies halfway from
    // 256 to 512.
    EXPECT_THAT(hear(5, 2 * kLatency + 2), ElementsAre(256, 384, 512, 640, 768));
}

TEST_F(MixerTest, LevelsRampForEachSampleAndTheSumSaturates) {
    Voice& voice = play({0x40}, SampleFormat::Pcm8, 0, 0, 0);
    // This frame takes up the converter's delay, so the next two calls skip nothing.
    mixFrame();
    voice.setEnvelope({1000, 100});
    // The sample is 16384, half of full scale, so the level 1000 sounds as 500 and each step of
    // 100 adds 50.
    EXPECT_THAT(hear(3, 0), ElementsAre(500, 550, 600));
    // After 160 samples the level is 1000 + 160 * 100 = 17000, which sounds as 8500; the ramp ends
    // with its frame and the level holds.
    EXPECT_THAT(hear(2, 0), ElementsAre(8500, 8500));

    play({0x40}, SampleFormat::Pcm8, 0, 0, 0);
    play({0x40}, SampleFormat::Pcm8, 0, 0, 0);
    // The sum would be 8500 + 16384 + 16384 = 41268, so it is held at the largest 16-bit value.
    EXPECT_THAT(hear(1), ElementsAre(32767));
}

TEST_F(MixerTest, AVoiceWithAddressesOutsideTheMemoryStops) {
    const Voice& voice = play({0x40}, SampleFormat::Pcm8, 0, ARGetSize());
    EXPECT_THAT(hear(1), ElementsAre(0));
    EXPECT_FALSE(voice.isRunning());
}

TEST_F(MixerTest, OnlyAHigherPriorityTakesAVoiceAndItTakesTheOldestOfTheLowest) {
    std::array<int, kVoiceCount> drops{};
    for (int i = 0; i < kVoiceCount; ++i)
        ASSERT_TRUE(take(i < 10 ? 16 : 8, &drops[i]));

    // An equal priority is not enough. The next two calls pass over the ten older voices of
    // priority 16 and take numbers 10 and 11, the oldest of priority 8.
    EXPECT_FALSE(take(8));
    EXPECT_EQ(take(16), taken[10]);
    EXPECT_EQ(take(31), taken[11]);
    EXPECT_THAT(std::vector(&drops[9], &drops[13]), ElementsAre(0, 1, 1, 0));
}

TEST_F(MixerTest, AVolumeEnvelopeLandsExactlyOnItsTargetAndWaitsWhileTheVoiceIsStopped) {
    ArticulatedSound sound{&play({0}, SampleFormat::Pcm8, 0, 0, 0), kSampleRate};
    sound.envelope = {.delta = -3, .target = -10};
    addSound(sound);
    std::vector<int> levels;
    for (int frame = 0; frame < 6; ++frame) {
        // The voice is stopped for the third frame only, where the level stays at -6. The last
        // step from -9 would reach -12 and is cut to the target of -10.
        frame == 2 ? sound.voice->stop() : sound.voice->run();
        serviceSounds();
        levels.push_back(sound.envelope.current);
    }
    // The sound is a local that the service updates in place, so it must be taken off before it
    // goes out of scope.
    removeSound(sound);
    EXPECT_THAT(levels, ElementsAre(-3, -6, -6, -9, -10, -10));
}

TEST_F(MixerTest, TheVirtualClockPullsAFrameEveryFiveMillisecondsIntoTheSoundFile) {
    const support::TempDisc folder;
    const std::string path = hostSettings().soundOutFile = folder.folder() / "mix.wav";
    play({0x01}, SampleFormat::Pcm8, 0, 0, 0);
    AIInit();
    // Twelve milliseconds hold two whole frames of five, hence the 2 * 160 samples of 4 bytes
    // expected after the 44-byte header.
    Clock::waitFor(millisecondsToTicks(12));
    AIShutdown();
    hostSettings().soundOutFile.clear();

    std::ifstream file(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    using namespace std::string_literals;
    ASSERT_EQ(bytes.size(), 44u + 2 * 160 * 4);
    // The sizes are little-endian: 0x500 is the 1280 bytes of sound, and 0x524 adds the 36 header
    // bytes after the RIFF size. The suffix s keeps the zero bytes, at which a plain literal would
    // be cut short.
    EXPECT_EQ(bytes.substr(0, 44), "RIFF\x24\x05\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\0\x7D\0\0\0\xF4\x01\0\x04\0\x10\0"
                                   "data\0\x05\0\0"s);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\0\x01\0\0"s);
}

}  // namespace
}  // namespace platform::audio
