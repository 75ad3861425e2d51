/*
 * Plays a music stream through one looping voice and one ring of auxiliary memory per channel.
 * `init` installs the transfer step and reserves rings; `setup` then sizes the rings for a format
 * and `reset` takes the voices, after which `upload` sends interleaved data through the
 * de-interleaver to `doDMA`. `play` starts the voices, and `streamUpdateSettings` moves their
 * levels frame by frame. The state is shared by these functions and the voice-drop callback, so
 * code that changes voices or rings holds an interrupt lock.
 */
#include "elem/vorn/audio/StreamVoices.h"

#include "elem/kesh/gamecube/StreamDeinterleaver.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/memory/Align.h"
#include "elem/kesh/util/Debug.h"
#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/gamecube/AudioMemory.h"
#include "platform/Os.h"
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace vorn::streaming_lowlevel {
namespace {

namespace audio = platform::audio;
using gamecube::AudioMemoryBlock;
using platform::InterruptLock;

constexpr int kSavedRingBytes = 100800;
constexpr int kMostRingSeconds = 4;
// Shared out among the channels: a stereo stream gets at most 32768 bytes for each ring.
constexpr int kMostBytesOfAllRings = 65536;
constexpr int kTransferAlignment = 32;
constexpr int kLookaheadsPerSecond = 30;
constexpr int kLoudestLevel = audio::kUnityLevel - 1;

/// Spreads a change of level over a few audio frames, so that it does not click.
class Depopper {
public:
    constexpr explicit Depopper(int level) : target(level), current(level) {}

    // Keeps the target, and leaves one frame to reach it, so the next update makes the whole rise
    // from 0.
    void reset() {
        current = 0;
        framesLeft = 1;
    }

    void set(int level) {
        target = level;
        framesLeft = kRampFrames;
    }

    /// Moves on by a frame, and returns the change.
    int update() {
        // Dividing by the frames that remain lets the last step absorb the rounding: from 0 to 100
        // the steps are 33, 33 and 34.
        const int delta = framesLeft > 0 ? (target - current) / framesLeft-- : 0;
        current += delta;
        return delta;
    }

    audio::Level level() const { return {current, 0}; }
    // Braced initialisers run from left to right, so `value` is the level before the step. The
    // change per sample is rounded towards zero, but the next frame starts from the exact level,
    // so the error does not build up.
    audio::Level nextFrame() { return {.value = current, .delta = update() / audio::kFrameSamples}; }

private:
    static constexpr int kRampFrames = 3;

    int target;
    int current;
    int framesLeft = 0;
};

struct Encoding {
    audio::SampleFormat voiceFormat;
    int unitBytes;  ///< of one channel, before the next channel's
    int unitSamples;
};

bool isKnown(Format format) {
    return format == Format::Pcm8 || format == Format::Pcm16 || format == Format::Adpcm;
}

Encoding encodingOf(Format format) {
    switch (format) {
    case Format::Pcm8: return {audio::SampleFormat::Pcm8, 1, 1};
    case Format::Pcm16: return {audio::SampleFormat::Pcm16, 2, 1};
    case Format::Adpcm: return {audio::SampleFormat::Adpcm, audio::kAdpcmFrameBytes, audio::kAdpcmFrameSamples};
    }
    kesh::die("Unsupported music format");
}

/// Of one channel, in whole bytes.
int bytesPerSecond(const Encoding& encoding, int sampleRate) {
    // Multiplies first, to lose nothing before the division. 16-bit samples at 32000 Hz give
    // 64000.
    return sampleRate * encoding.unitBytes / encoding.unitSamples;
}

struct Channel {
    audio::Voice* voice = nullptr;
    AudioMemoryBlock* ring = nullptr;
};

Encoding s_encoding;
int s_nChannels = 0;
int s_samplesPerSecond = 0;
int s_bytesPerSecond = 0;  ///< of one channel
int s_bufSize = 0;         ///< of one channel's ring
plim::ADPCMInfo s_adpcmInfo;
std::array<Channel, plim::kMaxAudioChannels> s_voice;
// Rings that no stream is using. `takeRings` moves them out into `s_voice` and `close` moves them
// back, so a ring has one owner at a time.
std::array<AudioMemoryBlock*, plim::kMaxAudioChannels> s_savedBuffers;
Depopper s_left{audio::kUnityLevel};
Depopper s_right{audio::kUnityLevel};

std::span<Channel> channels() {
    return std::span(s_voice).first(s_nChannels);
}

bool hasAllVoices() {
    // The count is tested because `all_of` is true of an empty span.
    return s_nChannels > 0 && std::ranges::all_of(channels(), &Channel::voice);
}

void freeBlock(AudioMemoryBlock*& block) {
    if (block)
        gamecube::audioMemFree(std::exchange(block, nullptr));
}

// Reuses a saved ring when it is big enough, and otherwise frees it and allocates one. On failure
// the rings already taken stay in `s_voice` for the caller to clear up.
bool takeRings() {
    for (int index = 0; index < s_nChannels; ++index) {
        AudioMemoryBlock*& ring = s_voice[index].ring;
        ring = std::exchange(s_savedBuffers[index], nullptr);
        if (ring && std::cmp_less(ring->size, s_bufSize))
            freeBlock(ring);
        if (!ring)
            ring = gamecube::audioMemAlloc(s_bufSize, false);
        if (!ring)
            return false;
    }
    return true;
}

/// The channels cannot stay in step without it, so the others go back to the start of their rings.
void onVoiceDropped(void* context) {
    // Cleared first, so that the loop passes over the voice that is gone.
    static_cast<Channel*>(context)->voice = nullptr;
    for (const Channel& channel : channels()) {
        if (channel.voice) {
            channel.voice->stop();
            channel.voice->setCurrentAddress(channel.voice->getAddresses().loop);
        }
    }
}

void programVoice(int index) {
    audio::Voice& voice = *s_voice[index].voice;
    const audio::SampleFormat format = s_encoding.voiceFormat;
    // The ring's address is in bytes, but the voice counts in units that depend on the format. The
    // end address is the last one played, hence the 1 taken off.
    const std::uint32_t base = s_voice[index].ring->address;
    const std::uint32_t start = audio::firstSampleAddress(base, format);
    voice.setAddresses({true, format, start, audio::toVoiceUnits(base + s_bufSize, format) - 1, start});
    if (format == audio::SampleFormat::Adpcm)
        voice.setDecoder(s_adpcmInfo.channels[index].getDecoder());
    voice.setRateRatio(audio::rateRatio(s_samplesPerSecond));
    voice.setType(audio::VoiceType::Stream);

    // A mono stream's only channel is both first and last, so it is heard on both sides. In
    // stereo, channel 0 is left and channel 1 is right.
    const bool onLeft = index == 0, onRight = index == s_nChannels - 1;
    voice.setMix({onLeft ? audio::kUnityLevel : 0}, {onRight ? audio::kUnityLevel : 0});
}

// A single voice needs two different levels, which only its mix can give. Stereo voices already
// have a side each from `programVoice`, so one envelope level apiece is enough.
void writeLevels(audio::Level left, audio::Level right) {
    if (s_nChannels == 1) {
        s_voice[0].voice->setMix(left, right);
    } else {
        s_voice[0].voice->setEnvelope(left);
        s_voice[1].voice->setEnvelope(right);
    }
}

/// The de-interleaver's transfer step.
void doDMA(int index, std::uint32_t offset, const void* data, int size) {
    const InterruptLock lock;
    // Offset 0 is where the voice lands when it loops, so the first byte of the data written there
    // is what its decoder needs at that moment. It has to be renewed whenever the start of the
    // ring is overwritten.
    const Channel& channel = s_voice[index];
    // The transfer's completion reuses the data, so the frame header is read first.
    if (offset == 0 && channel.voice)
        channel.voice->setLoopContext({.predictorScale = *static_cast<const std::uint8_t*>(data)});
    gamecube::audioMemUploadAsync(
        channel.ring->address + offset, data, size, [](void*) { kesh::stream_deinterleaver::continueDMA(); }, nullptr);
}

int toLevel(float decibels) {
    // Gains above 1 are cut to the loudest level, and the 0.5 rounds to the nearest.
    return static_cast<int>(kesh::saturate(decibelsToGain(decibels)) * kLoudestLevel + 0.5f);
}

}  // namespace

void init() {
    kesh::stream_deinterleaver::doDMA = doDMA;
    // Gives the rings of a running stream back first, so that the loop fills only slots that are
    // really empty.
    close();
    for (AudioMemoryBlock*& block : s_savedBuffers) {
        if (!block)
            block = gamecube::audioMemAlloc(kSavedRingBytes, false);
    }
}

// `adpcm` is read for every format, so it must not be null, and `channelCount` must be 1 or 2. An
// unknown format dies in `encodingOf` before the old stream is touched.
bool setup(Format format, int channelCount, int sampleRate, const plim::ADPCMInfo* adpcm) {
    const Encoding encoding = encodingOf(format);
    const InterruptLock lock;
    // Must come before the new channel count is stored, since it walks the old channels.
    close();
    s_encoding = encoding;
    s_nChannels = channelCount;
    s_samplesPerSecond = sampleRate;
    s_adpcmInfo = *adpcm;
    s_bytesPerSecond = bytesPerSecond(encoding, sampleRate);
    // Stereo 16-bit at 32000 Hz would want 256000 bytes for four seconds and gets 32768. Mono
    // 8-bit at 8000 Hz gets its full 32000.
    s_bufSize = kesh::alignUp(std::min(kMostRingSeconds * s_bytesPerSecond, kMostBytesOfAllRings / channelCount),
                              kTransferAlignment);

    if (!takeRings()) {
        // `close` hands over the rings that were taken, so the next line frees those too, and a
        // later call allocates afresh.
        close();
        std::ranges::for_each(s_savedBuffers, freeBlock);
        return false;
    }
    // Lacking a voice does not fail the set-up. `getStatus` then says `VoiceLost`, and `reset` can
    // be tried again.
    reset();
    return true;
}

bool reset() {
    const InterruptLock lock;
    for (int index = 0; index < s_nChannels; ++index) {
        Channel& channel = s_voice[index];
        if (channel.voice)
            continue;
        // The callback is given the address of the channel's slot, which is fixed because the
        // array is static. Voices still held are left as they are.
        channel.voice = audio::acquireVoice(audio::kHighestPriority, onVoiceDropped, &channel);
        if (!channel.voice)
            return false;
        programVoice(index);
    }
    return true;
}

void play() {
    const InterruptLock lock;
    if (!hasAllVoices())
        return;
    // The levels are set to 0 before the voices run, and the targets stay, so call `setVolume`
    // first to choose what the sound rises to.
    s_left.reset();
    s_right.reset();
    writeLevels(s_left.level(), s_right.level());
    for (const Channel& channel : channels())
        channel.voice->run();
}

void stop() {
    const InterruptLock lock;
    for (const Channel& channel : channels()) {
        if (channel.voice)
            channel.voice->stop();
    }
}

void close() {
    const InterruptLock lock;
    for (int index = 0; index < s_nChannels; ++index) {
        const Channel channel = std::exchange(s_voice[index], {});
        if (channel.voice)
            audio::freeVoice(channel.voice);
        if (channel.ring)
            s_savedBuffers[index] = channel.ring;
    }
    s_nChannels = 0;
}

Status getStatus() {
    const InterruptLock lock;
    if (!s_voice[0].ring)
        return Status::NoRing;
    if (!hasAllVoices())
        return Status::VoiceLost;
    // The voices are started and stopped together, so the first speaks for all.
    return s_voice[0].voice->isRunning() ? Status::Playing : Status::Stopped;
}

bool getCursors(int* play, int* ahead) {
    const InterruptLock lock;
    *play = *ahead = 0;
    const audio::Voice* voice = s_voice[0].voice;
    if (!voice)
        return false;

    const audio::VoiceAddresses& addresses = voice->getAddresses();
    const auto played = static_cast<int>(audio::toBytes(addresses.current - addresses.loop, addresses.format));
    // Rounded up. At 64000 bytes a second it is 2134, so a stereo stream 32000 bytes into a ring
    // of 32768 looks ahead to 34134, aligned to 34144, which wraps to 1376. The results are then
    // 64000 and 2752.
    const int lookahead = (s_bytesPerSecond + kLookaheadsPerSecond - 1) / kLookaheadsPerSecond;
    *play = played * s_nChannels;
    *ahead =
        voice->isRunning() ? kesh::alignUp(played + lookahead, kTransferAlignment) % s_bufSize * s_nChannels : *play;
    return true;
}

int getBufferSize() {
    return s_nChannels * s_bufSize;
}

int upload(int position, const void* source, int size) {
    // What does not fill a unit of every channel is left out, so the caller must go by the
    // returned size. For 16-bit stereo, 1023 bytes become 1020.
    const int aligned = kesh::alignDown(size, s_nChannels * s_encoding.unitBytes);
    if (aligned <= 0)
        return 0;
    kesh::stream_deinterleaver::upload(position, s_bufSize, source, aligned, s_nChannels, s_encoding.unitBytes);
    return aligned;
}

int uploadSilence(int position, int size) {
    // A null source asks the de-interleaver for silence.
    return upload(position, nullptr, size);
}

bool uploadDone() {
    return kesh::stream_deinterleaver::uploadDone();
}

void setVolume(float leftDecibels, float rightDecibels) {
    const InterruptLock lock;
    s_left.set(toLevel(leftDecibels));
    s_right.set(toLevel(rightDecibels));
}

bool fillsABytePerSecond(Format format, int sampleRate) {
    // An unknown format must not reach `encodingOf`, which would die.
    return !isKnown(format) || bytesPerSecond(encodingOf(format), sampleRate) > 0;
}

int bytesToSamples(int bytes, Format format, int channelCount) {
    const Encoding encoding = encodingOf(format);
    // Counts samples of one channel and drops a part unit: 4003 bytes of 16-bit stereo are 1000
    // samples.
    return bytes / (encoding.unitBytes * channelCount) * encoding.unitSamples;
}

}  // namespace vorn::streaming_lowlevel

void gamecube::streamUpdateSettings() {
    using namespace vorn::streaming_lowlevel;
    // The ramps advance even when a voice is missing, so the levels are up to date when it
    // returns.
    const audio::Level left = s_left.nextFrame(), right = s_right.nextFrame();
    if (hasAllVoices())
        writeLevels(left, right);
}
