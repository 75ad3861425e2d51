/*
 * Checks the tool that writes sound records, from the notes in a description to the bytes on the
 * disc. Synthesised audio is measured directly, or is encoded and then decoded with the platform's
 * own decoder. Records are compared byte for byte or read back through the game's types, so the
 * writer and the reader have to agree. The last test feeds in descriptions that must be refused
 * with a message that names the cause.
 */
#include "mkdisc/SoundWriter.h"

#include "elem/records/MusicResource.h"
#include "elem/records/SoundDataResource.h"
#include "mkdisc/AdpcmEncoder.h"
#include "mkdisc/DiscBuilder.h"
#include "mkdisc/Error.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mkdisc {
namespace {

using namespace platform::audio;

// Takes the first channel alone and scales it to -1 up to just below 1. The audio's rate is not
// passed on, so times asked of the signal rest on the signal's own rate.
support::Signal signalOf(const Audio& audio) {
    support::Signal signal;
    for (const std::int16_t sample : audio.channels.front())
        signal.samples.push_back(sample / 32768.0f);
    return signal;
}

TEST(SoundRecords, AreLaidOutAsStored) {
    ResourceWriter file;
    const Audio audio{8000, {{0x100, 0x200, 0x300}, {0x400, 0x500, 0x600}}};
    addSound(file, "s", audio, {SampleFormat::Pcm16, SoundOptions::Loop{1, 2}});
    addMusic(file, "m", audio, SampleFormat::Pcm8);

    // Numbers are stored with the high byte first: 0x1F, 0x40 is the rate of 8000. The first word,
    // 152, leads to the name, which comes after the 144 bytes of the record and 8 more.
    Bytes sound = {0, 0, 0,    152,  1, 2, 1, 0,                                                  // name, format, loop
                   0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // no lip-sync track
                   0, 0, 0x1F, 0x40, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2};             // rate and offsets
    sound.resize(144);
    sound.insert(sound.end(), {0, 0, 0, 0, 0, 0, 0, 32, 's', 0});
    EXPECT_THAT(file.bytesOf("s", plim::SoundDataResource::kTypeCode), testing::ElementsAreArray(sound));

    Bytes music = {0, 0, 0, 2, 0, 0, 0x1F, 0x40, 0, 0, 0, 6, 0, 0, 0x10, 0};
    music.resize(108);
    EXPECT_THAT(file.bytesOf("m", plim::MusicResource::kTypeCode), testing::ElementsAreArray(music));
}

// Compares the power of the signal with that of the coding error. The bounds differ because the
// coder predicts a sample from those before it: a sine must stay 50 dB above its error, noise only
// 18.
TEST(AdpcmEncoder, StaysCloseToWhatItIsGiven) {
    for (const auto& [wave, pitch, decibels] : {std::tuple{Waveform::Sine, 110.0, 50},
                                                {Waveform::Bell, 1200, 30},
                                                {Waveform::Square, 220, 22},
                                                {Waveform::Noise, 8000, 18}}) {
        const auto samples = synthesise({{{.wave = wave, .pitch = pitch, .seconds = 0.1, .volume = 1}}}).channels[0];
        const Bytes data = encodeAdpcm(samples);
        double signal = 0, noise = 0;
        AdpcmContext context;
        for (std::uint32_t i = 0; i < samples.size(); ++i) {
            // A block of 8 bytes holds 14 samples and begins with its header, so sample 30 uses
            // byte 30 / 14 * 8 = 16. The header must be in place before decode(), and the samples
            // must be taken in order, since the context carries the history from one to the next.
            context.predictorScale = data[i / 14 * 8];
            signal += std::pow(samples[i], 2);
            noise += std::pow(
                context.decode(adpcmCodeAt(data.data(), adpcmNibbleAddress(i)), kAdpcmCoefficients) - samples[i], 2);
        }
        EXPECT_GT(10 * std::log10(signal / noise), decibels) << pitch;
    }
}

TEST(Synthesiser, PlaysNotesChordsAndRestsInTime) {
    const support::Signal tune =
        signalOf(synthesise({{{.volume = 0.25, .notes = "A4 -:0.5 | Bb3+E5:2", .tempo = 120}}}));
    // At a tempo of 120 a beat lasts 0.5 s. One beat, half a beat of rest and a chord of two beats
    // make 1.75 s, or 56000 samples at 32000 a second; the bar line takes no time.
    ASSERT_EQ(tune.samples.size(), 56000u);
    EXPECT_NEAR(tune.during(0, 0.5).pitch(), 440, 0.5);
    EXPECT_LT(tune.during(0.5, 0.75).level(), -100);
    EXPECT_NEAR(tune.during(0.75, 1.75).levelAt(233.08), -12.04, 0.1);
    EXPECT_NEAR(tune.during(0.75, 1.75).levelAt(659.26), -12.04, 0.1);

    // The slide is even in octaves: from 200 Hz to four times that, the middle is 400 and not 500.
    // The decay is a halving time, so at 0.5 s two halvings have taken 12.04 dB off.
    const support::Signal sweep = signalOf(synthesise({{{.pitch = 200, .slide = 4, .seconds = 1, .decay = 0.25}}}));
    EXPECT_NEAR(sweep.during(0.48, 0.52).pitch(), 400, 2);
    EXPECT_NEAR(sweep.during(0.48, 0.52).level(), -6.02 - 12.04, 0.2);
}

TEST(SoundWriter, SpeechComesWithALipSyncTrackThatFollowsItsSyllables) {
    support::TestDisc disc;
    disc.load(R"(file:sound{name = "line", speech = "Oh, no"})");
    const plim::LipSyncData& track = vorn::findResource<plim::SoundDataResource>("line")->lipSync;
    EXPECT_NEAR(track.duration, 0.48, 0.001);
    EXPECT_FLOAT_EQ(track.interval, 0.02f);
    // 0.48 s at one sample each 0.02 s makes 24. Sample 12, at 0.24 s, falls in the pause between
    // the two words.
    ASSERT_EQ(track.count, 24);
    EXPECT_GT(track.samples[3], track.peak * 0.9);
    EXPECT_EQ(track.samples[12], 0);
    EXPECT_GT(track.samples[20], track.peak * 0.9);
}

TEST(SoundWriter, SaysWhatIsWrongWithADescription) {
    // The fields are spliced into the table of one sound. The braces around "pich" make it a part
    // of that sound, so names are checked in nested tables too.
    const std::pair<std::string, const char*> cases[] = {
        {"notes = 'C4 H4'", "\"H4\" is not a note"},
        {"notes = 'C4:0'", "has no length"},
        {"{pich = 3}", "pich"},
        {"seconds = 0", "above 0"},
        {"loop = {0, 9}", "does not lie within"},
        {"rate = 100", "must be from 4000"},
    };
    for (const auto& [fields, reason] : cases) {
        EXPECT_THAT([&] { buildDescription("disc.resources('a.res'):sound{name = 's', " + fields + "}"); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(reason)));
    }
}

}  // namespace
}  // namespace mkdisc
