// Sound channels: one playing instance of a sound, on one voice or a pair. The game uses them through `Sound`.
#pragma once

#include "elem/kesh/math/Vec.h"

namespace plim {
struct SoundDataResource;
}

namespace vorn {

class AudioBus;

/// Volume, pitch and position reach the voice at key-on and then once a tick.
class SoundChannel {
public:
    /// Null without a sound system, or when no channel or voice is to be had. Looping sounds take voices from
    /// one-shots. In 3D only the data's first channel is played.
    static SoundChannel* get(const plim::SoundDataResource* data, AudioBus* bus, bool looping, bool is3D);

    /// Seconds, but for `sustain`, which is decibels.
    virtual void setEnvelope(float attack, float decay, float sustain, float release) = 0;
    /// Does nothing once the channel has lost its voice.
    virtual void keyOn() = 0;
    /// The sound plays on through the envelope's release.
    virtual void keyOff() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;

    virtual void setVolume(float decibels) = 0;
    /// -1 is left and 1 is right.
    virtual void setPan(float pan) = 0;
    virtual void setVolume(float leftDecibels, float rightDecibels) = 0;
    virtual void adjustPitch(float octaves) = 0;
    /// These three are fatal for a stereo channel.
    virtual void setPosition(const kesh::Vec3f& position) = 0;
    virtual void setMinDistance(float distance) = 0;
    virtual void setMaxDistance(float distance) = 0;

    /// Gives the channel up. It returns to the pool when it has stopped playing.
    virtual void release() = 0;

protected:
    virtual ~SoundChannel() = default;
};

/// Takes over the two channels and pans them to their sides.
SoundChannel* makeStereoSoundChannel(SoundChannel* left, SoundChannel* right);

}  // namespace vorn
