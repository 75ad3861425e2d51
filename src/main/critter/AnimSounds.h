#pragma once

namespace plim {
struct SoundDataResource;
}

namespace vorn {
class Sound;
}

namespace game {

class Critter;

/// The sound of a critter's animation, and that of the one before while it fades out.
class AnimSounds {
public:
    AnimSounds() = default;
    AnimSounds(const AnimSounds&) = delete;
    AnimSounds& operator=(const AnimSounds&) = delete;
    /// A current sound that does not loop plays on to its end.
    ~AnimSounds();

    /// Lets the current sound fade and plays `data`, which may be null, at the critter. `soundFlags` is a
    /// `plim::MixingChannel`. Nothing is played without an active camera.
    void start(const Critter& critter, const plim::SoundDataResource* data, bool looping, unsigned soundFlags);
    /// One tick of fading and of following the critter. True when a looping sound has ended and should start again.
    bool update(const Critter& critter);

    vorn::Sound* getCurrent() const { return animSound; }
    vorn::Sound* getFading() const { return fadingAnimSound; }

private:
    void updateFade(const Critter& critter);

    vorn::Sound* animSound = nullptr;
    vorn::Sound* fadingAnimSound = nullptr;
    float fadeGain = 0;
};

}  // namespace game
