// The sound channel that drives one voice.
#pragma once

#include "elem/kesh/util/Circular.h"
#include "elem/vorn/audio/SoundChannel.h"
#include "platform/audio/Articulation.h"
#include "platform/audio/Voice.h"

#include <cstdint>

namespace vorn {

/// Key-on leads through attack and decay to sustain, and key-off through release to silence. The articulators run each
/// ramp; `update` only notices its end.
class SoundChannelImp final : public kesh::Circular, public SoundChannel {
public:
    /// Takes a voice and programs it with one channel of the data. False when there is none to be had.
    bool init(const plim::SoundDataResource* data, int dataChannel, AudioBus* bus, bool looping, bool is3D);
    /// Once a tick, with interrupts masked.
    void update(bool listenerMoved);
    bool isFinished() const { return released && !keyedOn; }
    void freeVoice();

    const plim::SoundDataResource* getData() const { return data; }
    /// How far the voice is from the sound's start (0) to its end (1).
    float getPlayedFraction() const;

    void setEnvelope(float attack, float decay, float sustain, float release) override;
    void keyOn() override;
    void keyOff() override;
    void stop() override;
    bool isPlaying() const override { return keyedOn; }
    void pause() override;
    void resume() override;
    bool isPaused() const override { return paused; }
    void setVolume(float decibels) override { volume = decibels; }
    void setPan(float pan) override;
    void setVolume(float leftDecibels, float rightDecibels) override;
    void adjustPitch(float octaves) override { pitch = octaves; }
    void setPosition(const kesh::Vec3f& value) override;
    void setMinDistance(float distance) override;
    void setMaxDistance(float distance) override;
    void release() override { released = true; }

private:
    enum class Phase { Attack, Decay, Sustain, Release };

    struct Envelope {
        float attack = 0;
        float decay = 0;
        float sustain = 0;
        float release = 0;
    };

    struct Placement {
        kesh::Vec3f position;
        float minDistance = 1;
        float maxDistance = 100;
        bool dirty = true;
    };

    static void onVoiceDropped(void* channel);

    void programVoice(platform::audio::SampleFormat format, int dataChannel, bool looping);
    bool isSounding() const { return keyedOn && !paused; }
    void silence();
    void enter(Phase next);
    bool startRamp(std::int32_t from, float toDecibels, float seconds);
    void updatePlacement(bool listenerMoved);
    void writeVolumeAndPitch();

    const plim::SoundDataResource* data = nullptr;
    AudioBus* bus = nullptr;
    std::uint32_t startAddress = 0;
    std::uint32_t endAddress = 0;
    bool keyedOn = false;
    bool paused = false;
    bool released = true;
    float volume = 0;
    float pitch = 0;
    Placement placement;
    Envelope envelope;
    Phase phase = Phase::Attack;
    platform::audio::ArticulatedSound sound;  ///< its voice is null once that has been freed or taken away
};

/// The channels that have been taken from the pool, oldest first.
const kesh::CircularList<SoundChannelImp>& getActiveSoundChannels();

}  // namespace vorn
