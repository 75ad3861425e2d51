#include "main/critter/AudioPuppetTask.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/math/Damper.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr int kPriority = 9;
constexpr char kFallbackJaw[] = "head_jaw";
/// The jaw turns down this far when the line is at its loudest.
constexpr float kFullOpeningRadians = -40.0f * 0.017453292f;
constexpr float kOpeningRate = 0.5f;
/// The debug sphere floats this far above the speaker and swells with the opening.
constexpr float kDebugSphereRise = 2.0f;

kesh::DebugOption dbg_showLipsync("show lipsync debug", 0, 0, 2);

/// Eases `value` towards `target` in proportion to the gap, and lands on it when it is close.
float smartDamper(float value, float target, float rate) {
    const float gap = std::abs(value - target);
    if (gap < 0.001f)
        return target;
    kesh::integrate_damper(&value, target, rate * gap, 1.0f);
    return value;
}

/// Whether the line has a loudness track that can be read.
bool hasTrack(const plim::LipSyncData& track) {
    return track.count.get() > 0 && track.interval.get() > 0 && track.peak.get() > 0 && track.samples;
}

}  // namespace

AudioPuppetTask::AudioPuppetTask(Critter* speaker, const char* dialog, const char* joint, float scale)
    : Task(speaker->getScheduler(), kPriority), critter(speaker),
      sound(vorn::findResource<plim::SoundDataResource>(
          kesh::PathString::formatted("loc/dialog/english/%s", dialog ? dialog : ""))),
      scale(scale) {
    if (!sound) {
        done = true;
        return;
    }
    if (vorn::Body* body = speaker->getBody()) {
        jaw = body->getBone(joint);
        if (!jaw)
            jaw = body->getBone(kFallbackJaw);
    }
    scheduleIn(1);
}

AudioPuppetTask::~AudioPuppetTask() {
    finish();
}

int AudioPuppetTask::GetInterpAmplitude(float seconds, const plim::LipSyncData& track) {
    const float duration = track.duration.get();
    const float interval = track.interval.get();
    const int last = track.count.get() - 1;
    const float t = std::clamp(seconds, 0.0f, duration);
    // An interval too short for the time to be counted in it puts the time past the last sample.
    const auto sampleAt = [&](float time) {
        return std::clamp(kesh::truncateTo(std::floor(time / interval)), 0, last);
    };
    const int first = sampleAt(t);
    const std::uint8_t* samples = track.samples.get();
    if (t + interval > duration)
        return samples[first];
    const int second = sampleAt(t + interval);
    const float f = std::fmod(t, interval);
    const float blended = (samples[first] * (interval - f) + samples[second] * f) / interval;
    return static_cast<int>(blended) & 0xff;
}

void AudioPuppetTask::updateTask() {
    Critter* speaker = critter.get();
    if (!speaker)
        done = true;
    if (done) {
        finish();
        return;
    }
    if (jaw)
        jaw->locked = true;
    if (!started) {
        vorn::Sound::playAndRelease(sound, plim::DialogChannel);
        started = true;
    }
    const plim::LipSyncData& track = sound->lipSync;
    if (!hasTrack(track)) {
        finish();
        return;
    }
    elapsed += getScheduler()->getFrameTime();
    if (elapsed > track.duration.get())
        done = true;
    const float target = static_cast<float>(GetInterpAmplitude(elapsed, track)) / static_cast<float>(track.peak.get()) *
                         speaker->getSpecies().lipsyncMuteFactor;
    opening = smartDamper(opening, target, kOpeningRate);
    if (dbg_showLipsync)
        gorel::queueDebugSphere(speaker->getPosition() + kesh::Vec3f{0, 0, kDebugSphereRise},
                                opening * 0.5f + 0.125f, kesh::Color4f::RED);
    moveJaw();
    if (done)
        finish();
    else
        scheduleIn(1);
}

void AudioPuppetTask::moveJaw() {
    if (!jaw)
        return;
    const kesh::Vec3f axis = jaw->local.row(0).normalized();
    const kesh::Vec3f translation = jaw->local.translation();
    jaw->local = kesh::Mat4f::fromRotation(axis, opening * kFullOpeningRadians);
    jaw->local.setTranslation(translation);
    jaw->locked = true;
}

void AudioPuppetTask::finish() {
    done = true;
    // The jaw goes back to the animation however the line ended.
    if (jaw && critter)
        jaw->locked = false;
    jaw = critter ? jaw : nullptr;
}

}  // namespace game
