/*
 * Plays one channel of a sound's data on one voice. `init` takes the voice and programs it,
 * `keyOn` starts it, and `update` then writes volume, pitch and placement into `sound` each tick
 * and moves the envelope to its next phase once a ramp has reached its target. Two rules hold
 * throughout: a channel that is keyed on has a voice, and its bus counts it just while it is keyed
 * on and not paused. Voice and envelope are changed with interrupts masked, because a callback can
 * take the voice away.
 */
#include "elem/vorn/audio/SoundChannelImp.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/gamecube/AudioMemory.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "platform/Os.h"
#include "platform/audio/AudioInterface.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace vorn {
namespace {

namespace audio = platform::audio;
using platform::InterruptLock;

constexpr int kOneShotPriority = 8;
constexpr int kLoopingPriority = 16;
constexpr float kQuietestVolume = -96;
/// Where an attack begins and a release ends.
constexpr float kEnvelopeFloor = -50;
constexpr float kNearestDistance = 0.01f;

enum FalloffStyle { Linear, Logarithmic };
constexpr const char* kFalloffStyles[] = {"linear", "log"};
// The labels must agree with what `falloff` computes from the two constants below: entry 4, the
// default, is -20 + 4 * -5 = -40 dB.
constexpr const char* kFalloffFinals[] = {"-20dB", "-25dB", "-30dB", "-35dB", "-40dB", "-45dB", "-50dB"};
constexpr float kFirstFalloffFinal = -20;
constexpr float kFalloffFinalStep = -5;

kesh::DebugOption s_falloffStyle("3d falloff style", Linear, 0, std::ssize(kFalloffStyles), kFalloffStyles, nullptr);
kesh::DebugOption s_falloffFinal("3d falloff final", 4, 0, std::ssize(kFalloffFinals), kFalloffFinals, nullptr);
GameStateVar s_volumeAdjust("* audio/sound volume adjust", -6);

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
std::int32_t nearest(double value) {
    return kesh::truncateTo<std::int32_t>(std::round(value));
}

std::int32_t toFixedVolume(double decibels) {
    return nearest(decibels * audio::kVolumePerDecibel);
}

bool isMono() {
    return platform::OSGetSoundMode() == platform::SoundMode::Mono;
}

audio::SampleFormat voiceFormatOf(const plim::SoundDataResource& data) {
    switch (data.format) {
    case plim::SoundDataResource::Format::Adpcm: return audio::SampleFormat::Adpcm;
    case plim::SoundDataResource::Format::Pcm16: return audio::SampleFormat::Pcm16;
    case plim::SoundDataResource::Format::Pcm8: return audio::SampleFormat::Pcm8;
    }
    kesh::die("Bogus format for SoundData at 0x%08zx", reinterpret_cast<std::uintptr_t>(&data));
}

/// Decibels, at a distance from the listener.
float falloff(float distance, float minDistance, float maxDistance) {
    const float atMax = kFirstFalloffFinal + kFalloffFinalStep * static_cast<float>(s_falloffFinal.get());
    if (distance <= minDistance)
        return 0;
    // A maximum at or below the minimum never reaches the divisions, since any distance beyond the
    // minimum is then beyond the maximum too.
    if (distance >= maxDistance)
        return atMax;
    // Between distances of 15 and 100, with -40 dB at the end, the linear style reaches -20 dB at
    // 57.5 and the logarithmic one at about 38.7. A minimum of 0 has no logarithm to offer and
    // falls back to linear.
    if (s_falloffStyle.get() == Logarithmic && minDistance > 0)
        return atMax * std::log(distance / minDistance) / std::log(maxDistance / minDistance);
    return atMax * (distance - minDistance) / (maxDistance - minDistance);
}

}  // namespace

bool SoundChannelImp::init(const plim::SoundDataResource* newData, int dataChannel, AudioBus* newBus, bool looping,
                           bool is3D) {
    const audio::SampleFormat format = voiceFormatOf(*newData);
    data = newData;
    bus = newBus;
    keyedOn = paused = false;
    volume = pitch = 0;
    placement = {};
    envelope = {};

    const InterruptLock lock;
    // Assigning the whole struct also clears the envelope, pan or 3D place left by the last sound
    // on this channel.
    sound = {.voice = audio::acquireVoice(looping ? kLoopingPriority : kOneShotPriority, onVoiceDropped, this),
             .sampleRate = static_cast<std::uint32_t>(data->sampleRate)};
    released = !sound.voice;
    if (released)
        return false;

    programVoice(format, dataChannel, looping);
    if (is3D)
        sound.place = audio::SpatialArticulator{};
    // Added last and under the same lock, so that a half-programmed voice is never serviced.
    audio::addSound(sound);
    return true;
}

void SoundChannelImp::programVoice(audio::SampleFormat format, int dataChannel, bool looping) {
    const std::uint32_t base = audio::toVoiceUnits(data->sampleAddresses[dataChannel], format);
    startAddress = base + data->startOffset;
    endAddress = base + data->endOffset;

    audio::VoiceAddresses addresses{looping, format, startAddress, endAddress, startAddress};
    // A one-shot runs on from its last sample into the block of zeros. A looping sound without
    // loop points repeats from start to end.
    if (!looping) {
        addresses.loop = audio::firstSampleAddress(gamecube::getAudioZeroBufferBlock()->address, format);
    } else if (data->hasLoopPoints) {
        addresses.loop = base + data->loopStartOffset;
        addresses.end = base + data->loopEndOffset;
    }
    sound.voice->setAddresses(addresses);
    sound.voice->setRateRatio(audio::rateRatio(sound.sampleRate));
    if (format == audio::SampleFormat::Adpcm) {
        const plim::ADPCMChannelInfo& info = data->adpcm.channels[dataChannel];
        sound.voice->setDecoder(info.getDecoder());
        sound.voice->setLoopContext(info.loop.get());
    }
}

void SoundChannelImp::onVoiceDropped(void* context) {
    auto& channel = *static_cast<SoundChannelImp*>(context);
    // `silence` still needs the voice pointer, so it comes first. It also clears `keyedOn`, which
    // keeps later calls from using the voice once the pointer is null.
    channel.silence();
    audio::removeSound(channel.sound);
    channel.sound.voice = nullptr;
}

void SoundChannelImp::freeVoice() {
    if (!sound.voice)
        return;
    const InterruptLock lock;
    audio::removeSound(sound);
    audio::freeVoice(sound.voice);
    sound.voice = nullptr;
}

float SoundChannelImp::getPlayedFraction() const {
    const InterruptLock lock;
    if (!sound.voice)
        return 0;
    // With a start of 1000, an end of 3000 and the voice at 1500, the result is 0.25. A voice
    // resting in the zero block gives 1: an address below the start wraps round to a huge number,
    // and one above the end is cut off.
    const float played = static_cast<float>(sound.voice->getAddresses().current - startAddress);
    return kesh::saturate(played / static_cast<float>(std::max(endAddress - startAddress, 1u)));
}

void SoundChannelImp::update(bool listenerMoved) {
    if (!isSounding())
        return;
    // The voice has run out by itself. Rewinding it lets a later `keyOn` begin at the start of the
    // sound.
    if (!sound.voice->isRunning()) {
        silence();
        sound.voice->setCurrentAddress(startAddress);
        return;
    }

    updatePlacement(listenerMoved);
    writeVolumeAndPitch();
    if (sound.envelope.current != sound.envelope.target)
        return;
    switch (phase) {
    case Phase::Attack: return enter(Phase::Decay);
    case Phase::Decay: return enter(Phase::Sustain);
    case Phase::Sustain: return;
    case Phase::Release: return silence();
    }
}

/// A phase too short for one audio frame leads straight on to what follows it.
void SoundChannelImp::enter(Phase next) {
    phase = next;
    switch (phase) {
    case Phase::Attack:
        if (!startRamp(toFixedVolume(kEnvelopeFloor), 0, envelope.attack))
            enter(Phase::Decay);
        break;
    case Phase::Decay:
        if (!startRamp(0, envelope.sustain, envelope.decay))
            enter(Phase::Sustain);
        break;
    case Phase::Sustain:
        sound.envelope = {.target = toFixedVolume(envelope.sustain), .current = toFixedVolume(envelope.sustain)};
        break;
    case Phase::Release:
        // Starts from the present level, so that a key-off in the middle of the attack makes no
        // jump.
        if (!startRamp(sound.envelope.current, kEnvelopeFloor, envelope.release))
            silence();
        break;
    }
}

bool SoundChannelImp::startRamp(std::int32_t from, float toDecibels, float seconds) {
    // Zero, negative and very short times round to no frames and leave the envelope untouched.
    // Going from -500 to 0 in 50 frames takes steps of 10.
    const std::int32_t frames = nearest(seconds * audio::kFramesPerSecond);
    if (frames <= 0)
        return false;
    const std::int32_t target = toFixedVolume(toDecibels);
    sound.envelope = {
        .delta = nearest((static_cast<double>(target) - from) / frames), .target = target, .current = from};
    return true;
}

// A paused channel has already had its voice stopped and its bus count lowered, so only `keyedOn`
// is left to clear.
void SoundChannelImp::silence() {
    if (isSounding()) {
        sound.voice->stop();
        bus->decrementActiveVoiceCount();
    }
    keyedOn = false;
}

void SoundChannelImp::updatePlacement(bool listenerMoved) {
    auto* articulator = std::get_if<audio::SpatialArticulator>(&sound.place);
    if (!articulator || !(listenerMoved || placement.dirty))
        return;

    const kesh::Vec3f offset = placement.position - get3dListenerPosition();
    const float decibels = falloff(offset.length(), placement.minDistance, placement.maxDistance);
    articulator->horizontalAngle = kesh::wrapAngle(coords::heading(get3dListenerOrient()) - coords::heading(offset));
    // Not the real distance, but the one at which the articulator's own loss per unit amounts to
    // the falloff. It is kept above zero.
    articulator->distance = std::max(decibels / audio::SpatialArticulator::kDecibelsPerUnit, kNearestDistance);
    placement.dirty = false;
}

void SoundChannelImp::writeVolumeAndPitch() {
    const float decibels = volume + bus->getFinalVolume() + s_volumeAdjust.get();
    // A volume of 0 on a bus at 0 with an adjustment of -6 gives -6 dB, and sums above 0 are cut
    // to 0. The comparison sends NaN to the quietest volume as well.
    sound.volume = toFixedVolume(decibels > kQuietestVolume ? std::min(decibels, 0.0f) : kQuietestVolume);
    sound.pitch = nearest(static_cast<double>(pitch + bus->getFinalPitchAdjust()) * audio::kPitchPerOctave);
}

// A phase under way keeps its ramp; the new values count from the next phase on.
void SoundChannelImp::setEnvelope(float attack, float decay, float sustain, float release) {
    envelope = {attack, decay, sustain, release};
}

void SoundChannelImp::keyOn() {
    if (!sound.voice || keyedOn)
        return;
    const InterruptLock lock;
    enter(Phase::Attack);
    // Forced, because `update` skips a channel that is not sounding, which may have missed moves
    // of the listener. This and the volume must be written before the voice runs.
    updatePlacement(true);
    writeVolumeAndPitch();
    keyedOn = true;
    if (!paused) {
        sound.voice->run();
        bus->incrementActiveVoiceCount();
    }
}

void SoundChannelImp::keyOff() {
    const InterruptLock lock;
    // A paused channel is dropped at once, without a release.
    if (isSounding())
        enter(Phase::Release);
    else
        keyedOn = false;
}

void SoundChannelImp::stop() {
    if (!keyedOn)
        return;
    const InterruptLock lock;
    silence();
    paused = false;
}

void SoundChannelImp::pause() {
    const InterruptLock lock;
    if (isSounding()) {
        sound.voice->stop();
        bus->decrementActiveVoiceCount();
    }
    paused = true;
}

void SoundChannelImp::resume() {
    if (!std::exchange(paused, false) || !keyedOn)
        return;
    const InterruptLock lock;
    // A one-shot that ended just before the pause rests in the zero block.
    const std::uint32_t address = sound.voice->getAddresses().current;
    if (address >= startAddress && address <= endAddress)
        sound.voice->run();
    // Counted even if the voice was not run: the next `update` then finds it stopped, and
    // `silence` lowers the count again.
    bus->incrementActiveVoiceCount();
}

void SoundChannelImp::setPan(float pan) {
    using Pan = audio::PanArticulator;
    const InterruptLock lock;
    // -1 gives 0, 0 gives the centre, and 1 would give twice the centre, which is capped at
    // `kRight`. In mono the pan is left alone.
    if (auto* articulator = std::get_if<Pan>(&sound.place); articulator && !isMono())
        articulator->pan = std::min(Pan::kCentre + nearest(std::clamp(pan, -1.0f, 1.0f) * Pan::kCentre), Pan::kRight);
}

void SoundChannelImp::setVolume(float leftDecibels, float rightDecibels) {
    if (isMono())
        return setVolume((leftDecibels + rightDecibels) / 2);

    // The inverse of the constant-power pan.
    const float left = decibelsToGain(leftDecibels), right = decibelsToGain(rightDecibels);
    // Equal gains of 1 give an angle of a quarter turn's half, hence pan 0, and a combined gain of
    // about 1.41. With no gain on the right the pan is -1.
    setPan(2 * std::atan2(right, left) / kesh::kHalfPi - 1);
    setVolume(gainToDecibels(std::hypot(left, right)));
}

void SoundChannelImp::setPosition(const kesh::Vec3f& value) {
    placement.position = value;
    placement.dirty = true;
}

void SoundChannelImp::setMinDistance(float distance) {
    placement.minDistance = distance;
    placement.dirty = true;
}

void SoundChannelImp::setMaxDistance(float distance) {
    placement.maxDistance = distance;
    placement.dirty = true;
}

}  // namespace vorn
