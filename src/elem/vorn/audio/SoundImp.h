// The implementation of sound handles. Sound.cpp keeps their pool.
#pragma once

#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/Circular.h"
#include "elem/kesh/util/FixedVector.h"
#include "elem/kesh/util/Flags.h"
#include "elem/vorn/audio/Sound.h"

#include <cstdint>
#include <optional>

namespace vorn {

class SoundChannel;

/// The data of the sounds that have started in this tick. When it is full, the others wait for the next.
using StartedSounds = kesh::FixedVector<const plim::SoundDataResource*, 20>;

class SoundImp final : public kesh::Circular, public Sound, public kesh::HeapObject {
public:
    ~SoundImp() override;

    void init(const plim::SoundDataResource* data, unsigned makeFlags, AudioBus* bus);
    /// Passes what has been asked of the handle on to its channel. True when the handle has no more use for its data.
    bool updateSound(float seconds, StartedSounds& started);

    /// Takes the sound from its owner, who may go on calling the handle, to no effect, and must still release it.
    void revoke() { flags.set(Flag::Revoked); }
    bool isReleased() const { return flags.has(Flag::Released); }
    const plim::SoundDataResource* getData() const { return data; }

    void setEnvelope(float attack, float decay, float sustain, float release) override;
    kesh::Vec4f getEnvelope() const override { return settings.envelope; }
    void setVolume(float decibels) override;
    float getVolume() const override { return settings.volume; }
    void adjustPitch(float octaves) override;
    void setPan(float pan) override;
    void setMinDistance(float distance) override;
    void setMaxDistance(float distance) override;
    void setFadeInTime(float seconds) override { settings.fadeInTime = seconds; }
    void setFadeOutTime(float seconds) override { settings.fadeOutTime = seconds; }
    void setPosition(const kesh::Vec3f& position) override;
    void setVelocity(const kesh::Vec3f& velocity) override { settings.velocity = velocity; }
    void play() override;
    void play(float delaySeconds) override;
    void stop() override;
    bool isPlaying() const override;
    void pause() override;
    void resume() override { flags.clear(Flag::Paused); }
    bool isPaused() const override { return flags.has(Flag::Paused); }
    bool isLooping() const override { return flags.has(Flag::Looping); }
    bool is3D() const override { return flags.has(Flag::Positioned); }
    void release() override { flags.set(Flag::Released); }

private:
    /// What has changed since the channel was last told.
    enum class Dirty : std::uint8_t {
        Envelope = 1 << 0,
        Volume = 1 << 1,
        Pitch = 1 << 2,
        Pan = 1 << 3,
        MinDistance = 1 << 4,
        MaxDistance = 1 << 5,
        Position = 1 << 6,
        Always = Envelope | Volume | Pitch,
        Flat = Always | Pan,
        Positioned = Always | MinDistance | MaxDistance | Position,
    };
    enum class Flag : std::uint8_t {
        Positioned = 1 << 0,
        Looping = 1 << 1,
        Started = 1 << 2,  ///< it counts as sounding, with or without a channel
        Paused = 1 << 3,
        Released = 1 << 4,
        Revoked = 1 << 5,
    };
    enum class Request : std::uint8_t { None, Play, Stop };

    struct Settings {
        kesh::Vec4f envelope;
        float volume = 0;
        float pitch = 0;
        float pan = 0;
        kesh::Vec3f position;
        kesh::Vec3f velocity;
        float minDistance = 15;
        float maxDistance = 100;
        float fadeInTime = 0.25f;
        float fadeOutTime = 1;
    };

    void ask(Request newRequest, std::optional<float> newDelay);
    bool takeRequests(float seconds, StartedSounds& started);
    bool start(StartedSounds& started);
    void updateStarted(float seconds);
    void updateFade(float seconds);
    void keyOnChannel();
    void pushSettings(kesh::Flags<Dirty> which);
    void keyOffChannel();
    void end();
    bool isInRange() const;

    const plim::SoundDataResource* data = nullptr;
    AudioBus* bus = nullptr;
    SoundChannel* channel = nullptr;
    kesh::Flags<Flag> flags;
    kesh::Flags<Dirty> dirty;
    Request request = Request::None;
    std::optional<float> delay;
    Settings settings;
    float fadeLevel = 1;  ///< a gain, which follows a 3D sound into and out of range
};

}  // namespace vorn
