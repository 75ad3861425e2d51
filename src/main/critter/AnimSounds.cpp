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
    stopAndRelease(fading);
    if (current) {
        if (current->isLooping())
            current->stop();
        current->release();
    }
}

void AnimSounds::start(const Critter& critter, const plim::SoundDataResource* data, bool looping, unsigned soundFlags) {
    stopAndRelease(fading);
    fading = std::exchange(current, nullptr);
    fadeGain = 1;
    const vorn::Camera* camera = vorn::activeCamera();
    if (!data || !camera)
        return;
    const bool positioned = camera->getFocus() != &critter;
    unsigned flags = soundFlags & vorn::Sound::kChannelMask;
    if (looping)
        flags |= vorn::Sound::kLooping;
    if (positioned)
        flags |= vorn::Sound::kPositioned;
    // Null without a sound system: the animation plays in silence.
    current = vorn::Sound::make(data, flags);
    if (!current)
        return;
    if (positioned) {
        const Species& species = critter.getSpecies();
        current->setMinDistance(species.soundMinDist);
        current->setMaxDistance(species.soundMaxDist);
        current->setPosition(critter.getPosition());
    }
    current->play();
}

bool AnimSounds::update(const Critter& critter) {
    updateFade(critter);
    if (!current)
        return false;
    if (!current->isPlaying()) {
        const bool looping = current->isLooping();
        stopAndRelease(current);
        return looping;
    }
    follow(*current, critter);
    return false;
}

void AnimSounds::updateFade(const Critter& critter) {
    if (!fading)
        return;
    // The gain falls in a straight line, and the sound takes it in decibels.
    fadeGain -= critter.tickSeconds() / kFadeSeconds;
    if (fadeGain <= 0 || !fading->isPlaying()) {
        stopAndRelease(fading);
        return;
    }
    follow(*fading, critter);
    fading->setVolume(vorn::gainToDecibels(fadeGain));
}

}  // namespace game
