// Sound handles: how the game plays its effects, dialog and ambience.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/records/MixingChannel.h"

#include <memory>

namespace plim {
struct SoundDataResource;
}

namespace vorn {

class AudioBus;

/// A handle only stores what is asked of it; the next tick of the system scheduler passes that on to a voice. A
/// looping sound that is silent or out of range gives its voice back and takes one again when it can be heard.
class Sound {
public:
    /// The flags of `make` are a `plim::MixingChannel`, used when no bus is given, and these.
    static constexpr unsigned kChannelMask = 0xF;
    static constexpr unsigned kLooping = 0x10;
    static constexpr unsigned kPositioned = 0x20;  ///< in 3D; mono data only

    /// An idle handle, which the caller must `release`. Null without a sound system, without data, or when data that
    /// is not mono is to be positioned.
    static Sound* make(const plim::SoundDataResource* data, unsigned flags = 0, AudioBus* bus = nullptr);
    /// `make`, placed at `position` when it is 3D, and played.
    static Sound* play(const plim::SoundDataResource* data, unsigned flags = 0, AudioBus* bus = nullptr,
                       const kesh::Vec3f& position = {0, 0, 0});
    /// The same, left to play to its end. False when no handle was made.
    static bool playAndRelease(const plim::SoundDataResource* data, unsigned flags = 0, AudioBus* bus = nullptr,
                               const kesh::Vec3f& position = {0, 0, 0});

    /// Seconds, but for `sustain`, which is decibels.
    virtual void setEnvelope(float attack, float decay, float sustain, float release) = 0;
    virtual kesh::Vec4f getEnvelope() const = 0;
    /// Clamped to -100 (silent) to 0.
    virtual void setVolume(float decibels) = 0;
    virtual float getVolume() const = 0;
    virtual void adjustPitch(float octaves) = 0;
    /// -1 is left and 1 is right. Not for 3D sounds.
    virtual void setPan(float pan) = 0;
    /// A 3D sound has its full volume within this distance of the listener.
    virtual void setMinDistance(float distance) = 0;
    /// A 3D sound fades out beyond this distance, and in again within it.
    virtual void setMaxDistance(float distance) = 0;
    virtual void setFadeInTime(float seconds) = 0;
    virtual void setFadeOutTime(float seconds) = 0;
    /// World space.
    virtual void setPosition(const kesh::Vec3f& position) = 0;
    /// Kept, but not heard: there is no Doppler shift.
    virtual void setVelocity(const kesh::Vec3f& velocity) = 0;

    /// Of `play` and `stop` in one tick, the later call wins.
    virtual void play() = 0;
    virtual void play(float delaySeconds) = 0;
    virtual void stop() = 0;
    /// True from the call of `play` on, delay included.
    virtual bool isPlaying() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    virtual bool isLooping() const = 0;
    virtual bool is3D() const = 0;

    /// Gives the handle up. It goes on sounding, and returns to the pool when it has finished.
    virtual void release() = 0;

protected:
    virtual ~Sound() = default;
};

struct StopAndReleaseSound {
    void operator()(Sound* sound) const {
        sound->stop();
        sound->release();
    }
};

/// For a sound that must not outlast its owner.
using OwnedSound = std::unique_ptr<Sound, StopAndReleaseSound>;

/// With `andRelease`, the handles also let go of their data. One that still has an owner stays valid, and silent
/// whatever is asked of it, until that owner releases it.
void stopAllSounds(bool andRelease);
void pauseAllSounds();
void resumeAllSounds();

/// `stopAllSounds(true)` for the sounds whose data lies in the range. Waits a frame, for their voices to be given back.
void releaseAllSoundsInRange(const void* start, int size);
bool queryAnySoundUsing(const void* start, int size);
/// Fatal when `queryAnySoundUsing`.
void verifyNoSoundsUsing(const void* start, int size);

/// Deletes every handle, owned or not.
void releaseAllSoundHandles();

struct SoundHandleStats {
    int num3dHandles = 0;
    int numNon3dHandles = 0;
};
void getSoundHandleStats(SoundHandleStats& stats);

}  // namespace vorn
