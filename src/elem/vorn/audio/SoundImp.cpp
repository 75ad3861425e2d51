/*
 * Turns what the game asks of a sound handle into calls on a channel, once a tick. Setters and
 * requests only record settings, dirty bits and at most one pending request; `updateSound` takes
 * the request, then starts, feeds or lets go of the channel. A started looping sound may be
 * without a channel, while it is silent or out of range, and gets a new one when it can be heard
 * again.
 */
#include "elem/vorn/audio/SoundImp.h"

#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/audio/SoundChannel.h"
#include "elem/vorn/audio/SoundSystem.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

/// Of the same one-shot in one tick: more would only be louder.
constexpr int kMostSimultaneousStarts = 2;
/// A fade this short is a jump.
constexpr float kShortestFade = 0.01f;

}  // namespace

SoundImp::~SoundImp() {
    // `end` only gives the channel up, so without this the sound would play on after its handle.
    if (channel)
        channel->stop();
    end();
}

void SoundImp::init(const plim::SoundDataResource* newData, unsigned makeFlags, AudioBus* newBus) {
    data = newData;
    bus = newBus;
    // Must come before `ask`, which ignores a revoked handle and would leave the old request in
    // place.
    flags = {};
    flags.set(Flag::Looping, makeFlags & kLooping);
    flags.set(Flag::Positioned, makeFlags & kPositioned);
    dirty = {};
    ask(Request::None, std::nullopt);
    settings = {};
    fadeLevel = 1;
}

void SoundImp::setEnvelope(float attack, float decay, float sustain, float release) {
    settings.envelope = {attack, decay, sustain, release};
    dirty.set(Dirty::Envelope);
}

void SoundImp::setVolume(float decibels) {
    settings.volume = std::clamp(decibels, kSilentDecibels, 0.0f);
    dirty.set(Dirty::Volume);
}

void SoundImp::adjustPitch(float octaves) {
    settings.pitch = octaves;
    dirty.set(Dirty::Pitch);
}

void SoundImp::setPan(float pan) {
    settings.pan = std::clamp(pan, -1.0f, 1.0f);
    dirty.set(Dirty::Pan);
}

void SoundImp::setMinDistance(float distance) {
    settings.minDistance = std::max(distance, 0.0f);
    dirty.set(Dirty::MinDistance);
}

void SoundImp::setMaxDistance(float distance) {
    settings.maxDistance = std::max(distance, 0.0f);
    dirty.set(Dirty::MaxDistance);
}

void SoundImp::setPosition(const kesh::Vec3f& position) {
    settings.position = position;
    dirty.set(Dirty::Position);
}

// Request and delay are replaced together, so the last call in a tick wins. A play that overrides
// a stop in the same tick lets a started sound carry on without a restart.
void SoundImp::ask(Request newRequest, std::optional<float> newDelay) {
    if (flags.has(Flag::Revoked))
        return;
    request = newRequest;
    delay = newDelay;
}

void SoundImp::play() {
    ask(Request::Play, std::nullopt);
}

void SoundImp::play(float delaySeconds) {
    // A negative delay cancels whatever was pending.
    ask(Request::None, delaySeconds >= 0 ? std::optional(delaySeconds) : std::nullopt);
}

void SoundImp::stop() {
    ask(Request::Stop, std::nullopt);
}

void SoundImp::pause() {
    if (!flags.has(Flag::Revoked))
        flags.set(Flag::Paused);
}

bool SoundImp::isPlaying() const {
    // Answers for what has been asked: a pending stop already counts as silence, and a pending or
    // delayed play as playing.
    return request != Request::Stop && (delay || request == Request::Play || flags.has(Flag::Started));
}

bool SoundImp::isInRange() const {
    return !is3D() || distanceSquared(settings.position, get3dListenerPosition()) < kesh::square(settings.maxDistance);
}

bool SoundImp::updateSound(float seconds, StartedSounds& started) {
    if (!takeRequests(seconds, started))
        return false;
    // A stop taken while paused reaches the channel only after the handle is resumed.
    if (isPaused()) {
        if (channel)
            channel->pause();
        return false;
    }

    if (flags.has(Flag::Started)) {
        updateStarted(seconds);
        return false;
    }
    keyOffChannel();
    // A request that has to wait for the next tick keeps even a released handle alive.
    if (request == Request::Play || !(isReleased() || flags.has(Flag::Revoked)))
        return false;
    data = nullptr;
    return true;
}

/// False when a play request has been refused.
bool SoundImp::takeRequests(float seconds, StartedSounds& started) {
    if (request == Request::Stop) {
        request = Request::None;
        flags.clear(Flag::Started);
    }
    // The countdown stands still during a pause. A delay of 0.04 with ticks of 0.016 leaves 0.024,
    // then 0.008, and plays in the third tick.
    if (delay && !isPaused() && (*delay -= seconds) <= 0)
        play();
    if (request != Request::Play)
        return true;
    if (!flags.has(Flag::Started))
        return start(started);
    request = Request::None;
    return true;
}

bool SoundImp::start(StartedSounds& started) {
    // A sound that starts in range is at full level at once; one that starts outside has to fade
    // in.
    fadeLevel = isInRange() ? 1 : 0;
    if (fadeLevel != 0 && !isLooping() && std::ranges::count(started, data) >= kMostSimultaneousStarts) {
        request = Request::None;
        return false;
    }
    if (started.push_back(data)) {
        flags.set(Flag::Started);
        request = Request::None;
    }
    return true;
}

void SoundImp::updateStarted(float seconds) {
    // A one-shot that cannot be heard is over, while a looping one stays started without a
    // channel. Out of range, this waits until the fade has reached 0.
    if (settings.volume <= kSilentDecibels || (fadeLevel <= 0 && !isInRange())) {
        keyOffChannel();
        flags.set(Flag::Started, isLooping());
    } else if (channel && channel->isPlaying()) {
        if (is3D())
            updateFade(seconds);
        pushSettings(dirty);
        channel->resume();
    } else if (channel && !isLooping()) {
        end();
    } else {
        keyOnChannel();
    }
}

void SoundImp::updateFade(float seconds) {
    const bool inRange = isInRange();
    if (fadeLevel == (inRange ? 1 : 0))
        return;
    const float duration = inRange ? settings.fadeInTime : settings.fadeOutTime;
    // With ticks of 0.05 s, a fade-in of 0.25 s takes steps of 0.2 and is done in five. The lower
    // limit also keeps a zero duration out of the division.
    const float step = duration > kShortestFade ? seconds / duration : 1;
    fadeLevel = kesh::saturate(fadeLevel + (inRange ? step : -step));
    dirty.set(Dirty::Volume);
}

void SoundImp::keyOnChannel() {
    if (!channel)
        channel = SoundChannel::get(data, bus, isLooping(), is3D());
    if (channel) {
        // Pushes every setting that suits the kind of sound, since a new channel knows none of
        // them. `Flat` leaves out the calls that are fatal for a stereo channel.
        pushSettings(is3D() ? Dirty::Positioned : Dirty::Flat);
        channel->resume();
        channel->keyOn();
    }
    // A channel that has lost its voice ignores `keyOn`, so this ends a looping sound too.
    if (!channel || !channel->isPlaying())
        end();
}

void SoundImp::pushSettings(kesh::Flags<Dirty> which) {
    if (which.has(Dirty::Envelope))
        channel->setEnvelope(settings.envelope.x, settings.envelope.y, settings.envelope.z, settings.envelope.w);
    if (which.has(Dirty::Pan))
        channel->setPan(settings.pan);
    if (which.has(Dirty::MinDistance))
        channel->setMinDistance(settings.minDistance);
    if (which.has(Dirty::MaxDistance))
        channel->setMaxDistance(settings.maxDistance);
    if (which.has(Dirty::Position))
        channel->setPosition(settings.position);
    if (which.has(Dirty::Volume))
        channel->setVolume(settings.volume + gainToDecibels(fadeLevel));
    if (which.has(Dirty::Pitch))
        channel->adjustPitch(settings.pitch);
    dirty = {};
}

/// The channel plays out its release on its own.
void SoundImp::keyOffChannel() {
    if (!channel)
        return;
    // `keyOff` on a paused channel would cut it off without its release.
    channel->resume();
    channel->keyOff();
    std::exchange(channel, nullptr)->release();
}

void SoundImp::end() {
    if (channel)
        std::exchange(channel, nullptr)->release();
    flags.clear(Flag::Started);
}

}  // namespace vorn
