/*
 * Plays one sound per animation and cross-hands it to a fading slot when the next animation
 * starts. Two pointers carry the state, each holding a reference that is released once, and one
 * gain serves the fading slot. Starting fills the slots; the tick update then fades, moves and
 * finally releases what they hold.
 */
#include "main/critter/AnimSounds.h"

#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

namespace game {
namespace {

/// A sound that an animation leaves behind falls silent over this time.
constexpr float kFadeSeconds = 1.5f;

void stopAndRelease(vorn::Sound*& sound) {
    if (!sound)
        return;
    sound->stop();
    sound->release();
    sound = nullptr;
}

void follow(vorn::Sound& sound, const Critter& critter) {
    if (!sound.is3D())
        return;
    sound.setPosition(critter.getPosition());
    sound.setVelocity(critter.getVelocity());
}

}  // namespace

AnimSounds::~AnimSounds() {
    stopAndRelease(fadingAnimSound);
    if (animSound) {
        if (animSound->isLooping())
            animSound->stop();
        animSound->release();
    }
}

void AnimSounds::start(const Critter& critter, const plim::SoundDataResource* data, bool looping, unsigned soundFlags) {
    // There is only one fading slot, so a sound still fading from an earlier change is cut off
    // here. The handover comes before the early return below, so an animation without a sound
    // still fades out the last one.
    stopAndRelease(fadingAnimSound);
    fadingAnimSound = std::exchange(animSound, nullptr);
    fadeGain = 1;
    const vorn::Camera* camera = vorn::activeCamera();
    if (!data || !camera)
        return;
    // The critter that the camera follows is heard without a position. This is settled once per
    // sound, so a later change of focus does not alter a sound already playing.
    const bool positioned = camera->getFocus() != &critter;
    unsigned flags = soundFlags & vorn::Sound::kChannelMask;
    if (looping)
        flags |= vorn::Sound::kLooping;
    if (positioned)
        flags |= vorn::Sound::kPositioned;
    // Null without a sound system: the animation plays in silence.
    animSound = vorn::Sound::make(data, flags);
    if (!animSound)
        return;
    if (positioned) {
        const Species& species = critter.getSpecies();
        animSound->setMinDistance(species.soundMinDist);
        animSound->setMaxDistance(species.soundMaxDist);
        animSound->setPosition(critter.getPosition());
    }
    animSound->play();
}

bool AnimSounds::update(const Critter& critter) {
    updateFade(critter);
    if (!animSound)
        return false;
    if (!animSound->isPlaying()) {
        // Read before the release, which sets the pointer to null.
        const bool looping = animSound->isLooping();
        stopAndRelease(animSound);
        return looping;
    }
    follow(*animSound, critter);
    return false;
}

void AnimSounds::updateFade(const Critter& critter) {
    if (!fadingAnimSound)
        return;
    // The gain falls in a straight line, and the sound takes it in decibels.
    fadeGain -= critter.tickSeconds() / kFadeSeconds;
    // Tested before the conversion below, since a gain of zero has no finite decibel value. From
    // 1, ticks of 0.05 s take off 1/30 each, so the fade lasts about 30 ticks.
    if (fadeGain <= 0 || !fadingAnimSound->isPlaying()) {
        stopAndRelease(fadingAnimSound);
        return;
    }
    follow(*fadingAnimSound, critter);
    fadingAnimSound->setVolume(vorn::gainToDecibels(fadeGain));
}

}  // namespace game
