/*
 * Owns the pool of sound channels, the listener and the block of zeros that one-shots run into.
 * `SoundChannel::get` moves channels from the free list to the active one, and a task updates the
 * active ones each tick and returns those that are released and no longer playing. The same task
 * listens for memory being unloaded, so that no channel plays on from data that is going away.
 * `initializeSoundSystem` has to run first; until then `get` returns null.
 */
#include "elem/vorn/audio/SoundSystem.h"

#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/SoundChannelImp.h"
#include "elem/vorn/audio/StreamVoices.h"
#include "elem/vorn/gamecube/AudioMemory.h"
#include "platform/Os.h"
#include "platform/audio/AudioInterface.h"

#include <array>

namespace vorn {
namespace {

// A stereo sound takes two, so 32 of them empty the pool.
constexpr int kChannelCount = 64;
constexpr int kUpdaterPriority = 18;
constexpr int kZeroBufferBytes = 256;

kesh::Vec3f s_3dListenerPosition;
kesh::Quat4f s_3dListenerOrient;
kesh::Vec3f s_3dListenerVelocity;
// Set by `set3dListener` and cleared once the active channels have been updated.
bool s_3dListenerPositionDirty = false;
gamecube::AudioMemoryBlock* s_ZeroBuffer = nullptr;

/// Never destroyed, because the mixer may read the channels' articulators until the very end of the program.
struct ChannelPool {
    ChannelPool() {
        for (SoundChannelImp& channel : channels)
            free.pushBack(channel);
    }

    std::array<SoundChannelImp, kChannelCount> channels;
    kesh::CircularList<SoundChannelImp> free;
    kesh::CircularList<SoundChannelImp> active;
};

ChannelPool& channelPool() {
    static kesh::NeverDestroyed<ChannelPool> s_ChannelPool;
    return *s_ChannelPool;
}

SoundChannel* takeChannel(const plim::SoundDataResource* data, int dataChannel, AudioBus* bus, bool looping,
                          bool is3D) {
    // Only looked at, not taken: if `init` finds no voice, the channel is still in the free list.
    SoundChannelImp* channel = channelPool().free.first();
    if (!channel || !channel->init(data, dataChannel, bus, looping, is3D))
        return nullptr;
    channelPool().active.pushBack(*channel);
    return channel;
}

bool playsFrom(const SoundChannelImp& channel, const kesh::MonitoredMemoryRange& range) {
    return channel.isPlaying() && range.contains(channel.getData());
}

class SoundChannelUpdater : public kesh::Task, public kesh::MemoryListener {
public:
    SoundChannelUpdater() : Task(&kesh::getSystemScheduler(), kUpdaterPriority) {
        addGlobalListener(this);
        scheduleSoon();
    }

    void updateTask() override {
        // `update` needs interrupts masked, and the lock also keeps a voice from being dropped
        // between the steps for one channel.
        const platform::InterruptLock lock;
        for (SoundChannelImp& channel : channelPool().active) {
            channel.update(s_3dListenerPositionDirty);
            // A released channel stays active through its envelope's release. Its voice goes back
            // before the channel does, so that a free channel never holds one.
            if (channel.isFinished()) {
                channel.freeVoice();
                channelPool().free.pushBack(channel);
            }
        }
        // Cleared after the loop, so that every active channel has seen the move.
        s_3dListenerPositionDirty = false;
        scheduleIn(1);
    }

    bool onFastUnload(kesh::MonitoredMemoryRange* range) override {
        bool done = true;
        for (SoundChannelImp& channel : channelPool().active) {
            if (playsFrom(channel, *range)) {
                // Cut off rather than keyed off, because a release would go on playing the data.
                // Paused channels count as playing and are stopped too. False reports that
                // something had to be stopped; a further call that finds nothing playing returns
                // true.
                channel.stop();
                done = false;
            }
        }
        return done;
    }

    void onImmediateUnload(kesh::MonitoredMemoryRange* range) override {
        for (const SoundChannelImp& channel : channelPool().active) {
            // There is no second chance here, so a channel that is still keyed on is fatal.
            if (playsFrom(channel, *range))
                kesh::die("sound \"%s\" is still playing but the memory for it is going away.\n",
                          channel.getData()->name.get());
        }
    }
};

SoundChannelUpdater* s_soundChannelUpdater = nullptr;

void makeZeroBuffer() {
    s_ZeroBuffer = gamecube::audioMemAlloc(kZeroBufferBytes, false);
    if (!s_ZeroBuffer)
        kesh::die("No auxiliary memory is left for the sound system.");
    // Transfers to auxiliary memory need 32-byte alignment. The array is local, so the upload must
    // be done with it on return.
    alignas(32) const std::array<std::byte, kZeroBufferBytes> zeros{};
    gamecube::audioMemUpload(s_ZeroBuffer->address, zeros.data(), kZeroBufferBytes);
}

void onAudioFrame() {
    platform::audio::serviceSounds();
    gamecube::streamUpdateSettings();
}

}  // namespace

void initializeSoundSystem(const char*) {
    if (soundSystemInitialized())
        return;
    platform::AIInit();
    platform::audio::initVoices();
    makeZeroBuffer();
    platform::audio::setFrameCallback(onAudioFrame);
    platform::audio::set3dDistanceScale(1);

    static kesh::NeverDestroyed<SoundChannelUpdater> s_updater;
    // Set last, because `soundSystemInitialized` tests this pointer: no channel can be had before
    // the voices and the zero block are ready.
    s_soundChannelUpdater = &*s_updater;
}

bool soundSystemInitialized() {
    return s_soundChannelUpdater != nullptr;
}

SoundChannel* SoundChannel::get(const plim::SoundDataResource* data, AudioBus* bus, bool looping, bool is3D) {
    if (!soundSystemInitialized())
        return nullptr;
    // A 3D sound is content with one channel even if its data has two. Otherwise data with neither
    // one nor two channels is refused.
    if (is3D || data->channelCount == 1)
        return takeChannel(data, 0, bus, looping, is3D);
    if (data->channelCount != 2)
        return nullptr;

    SoundChannel* left = takeChannel(data, 0, bus, looping, false);
    if (!left)
        return nullptr;
    SoundChannel* right = takeChannel(data, 1, bus, looping, false);
    if (!right) {
        // The left channel is already active but was never keyed on, so the next tick finds it
        // finished and frees its voice.
        left->release();
        return nullptr;
    }
    return makeStereoSoundChannel(left, right);
}

const kesh::CircularList<SoundChannelImp>& getActiveSoundChannels() {
    return channelPool().active;
}

void getSoundChannelStats(SoundChannelStats& stats) {
    // Includes channels that are paused, not yet keyed on or playing out their release.
    stats.numActiveChannels = static_cast<int>(channelPool().active.size());
}

void set3dListener(const kesh::Vec3f& position, const kesh::Quat4f& orientation, const kesh::Vec3f& velocity) {
    s_3dListenerPosition = position;
    s_3dListenerOrient = orientation;
    s_3dListenerVelocity = velocity;
    s_3dListenerPositionDirty = true;
}

const kesh::Vec3f& get3dListenerPosition() {
    return s_3dListenerPosition;
}

const kesh::Quat4f& get3dListenerOrient() {
    return s_3dListenerOrient;
}

const kesh::Vec3f& get3dListenerVelocity() {
    return s_3dListenerVelocity;
}

}  // namespace vorn

// Null until the sound system has been initialized.
gamecube::AudioMemoryBlock* gamecube::getAudioZeroBufferBlock() {
    return vorn::s_ZeroBuffer;
}
