/*
 * Plays a movie's sound by streaming it through two looping rings, one for each side. `make`
 * reserves the rings and points a voice at each; `supply` then has to be called often enough to
 * keep decoded samples ahead of the voices. Both sides share one count of samples written, while
 * the left voice's place and the elapsed time tell how many were played.
 */
#include "platform/movie/MovieSound.h"

#include "platform/AuxMemory.h"
#include "platform/BigEndian.h"
#include "platform/Os.h"
#include "platform/movie/MovieDecoder.h"

#include <algorithm>

namespace platform {
namespace {

constexpr auto kFormat = audio::SampleFormat::Pcm16;
/// About a second.
constexpr int kRingSamples = 32768;
constexpr std::uint32_t kRingBytes = audio::toBytes(kRingSamples, kFormat);
constexpr int kPieceSamples = 1024;
static_assert(kRingSamples % kPieceSamples == 0, "no piece may cross the end of a ring");

}  // namespace

// On failure the half-made object is destroyed, so the destructor copes with missing voices and
// rings.
std::unique_ptr<MovieSound> MovieSound::make(const Movie::SoundMemory& memory) {
    std::unique_ptr<MovieSound> sound(new MovieSound(memory));
    if (!sound->rings)
        return nullptr;

    const InterruptLock lock;
    for (const Side side : {Left, Right}) {
        // Nothing outranks these voices, so they are never dropped.
        audio::Voice* voice = sound->voices[side] = audio::acquireVoice(audio::kHighestPriority, nullptr, nullptr);
        if (!voice)
            return nullptr;
        const std::uint32_t start = audio::toVoiceUnits(sound->ringAddress(side), kFormat);
        // The end address is that of the last sample itself, hence the - 1.
        voice->setAddresses({true, kFormat, start, start + kRingSamples - 1, start});
    }
    return sound;
}

MovieSound::MovieSound(const Movie::SoundMemory& memory) : memory(memory), rings(memory.allocate(2 * kRingBytes)) {}

MovieSound::~MovieSound() {
    // The voices go first, as they play from the memory that is freed next.
    for (audio::Voice* voice : voices) {
        if (voice)
            audio::freeVoice(voice);
    }
    if (rings)
        memory.free(rings);
}

std::uint32_t MovieSound::ringAddress(Side side) const {
    return rings + side * kRingBytes;
}

/// The voice tells its place in the ring, and the time how many laps it has made.
std::int64_t MovieSound::samplesPlayed(Ticks elapsed) const {
    const InterruptLock lock;
    const audio::VoiceAddresses& addresses = voices[Left]->getAddresses();
    const std::int64_t place = addresses.current - addresses.loop;
    const std::int64_t expected = elapsed * audio::kSampleRate / kTicksPerSecond;
    // Rounds to the lap nearest the expected time, so clock and voice may differ by up to half a
    // ring. At place 100 with 32700 expected, (32600 + 16384) / 32768 is 1 lap, giving 32868.
    return place + (expected - place + kRingSamples / 2) / kRingSamples * kRingSamples;
}

void MovieSound::supply(MovieDecoder& decoder, Ticks elapsed) {
    // A sample may be overwritten only once it has been played. At the start this lets in 32
    // pieces, a full ring; after 1500 samples played, one more fits.
    const std::int64_t limit = samplesPlayed(elapsed) + kRingSamples;
    for (; samplesWritten + kPieceSamples <= limit; samplesWritten += kPieceSamples) {
        std::array<audio::StereoSample, kPieceSamples> piece;
        decoder.readSound(piece);
        write(Left, piece);
        // Both sides are written at `samplesWritten`, so it may advance only after the second.
        write(Right, piece);
    }
}

void MovieSound::write(Side side, std::span<const audio::StereoSample> samples) {
    std::array<Be<std::int16_t>, kPieceSamples> stored;
    std::ranges::transform(samples, stored.begin(),
                           side == Left ? &audio::StereoSample::left : &audio::StereoSample::right);
    ARQRequest request{.source = stored.data(),
                       .address = ringAddress(side) + audio::toBytes(samplesWritten % kRingSamples, kFormat),
                       .length = sizeof stored};
    ARQPostRequest(&request);
}

void MovieSound::setRunning(bool running) {
    // One lock covers both voices, so no interrupt falls between them and they stay in step.
    const InterruptLock lock;
    for (audio::Voice* voice : voices)
        running ? voice->run() : voice->stop();
}

void MovieSound::setVolume(int level) {
    static_assert(Movie::kFullVolume == audio::kUnityLevel);
    const InterruptLock lock;
    // Each voice feeds its own side only; the other level is zero.
    voices[Left]->setMix({level}, {});
    voices[Right]->setMix({}, {level});
}

}  // namespace platform
