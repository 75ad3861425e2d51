/*
 * Hands out sound handles and drives them from one task. `make` takes a handle from the idle list,
 * or allocates one, and puts it on the active list; the updater then runs `updateSound` on it each
 * tick and moves it to the idle list once that returns true. When no handle is active, the updater
 * stops scheduling itself and the memory listener is taken off, until the next `make` brings both
 * back. Stopping, pausing and the range queries walk only the active list.
 */
#include "elem/vorn/audio/Sound.h"

#include "elem/kesh/gamecube/Hardware.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/kesh/util/Timer.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/SoundImp.h"
#include "elem/vorn/audio/SoundSystem.h"

#include <algorithm>
#include <cstdint>

namespace vorn {
namespace {

constexpr int kUpdaterPriority = 17;

using Handles = kesh::CircularList<SoundImp>;

class SoundHandleUpdater : public kesh::Task {
public:
    SoundHandleUpdater() : Task(&kesh::getSystemScheduler(), kUpdaterPriority) {}

    /// The time that the updater lay idle must not count towards anybody's delay.
    void wake() {
        timer.start();
        scheduleSoon();
    }

    void updateTask() override;

private:
    kesh::Timer timer;
};

/// Stops the sounds whose memory is about to go.
class SoundMemoryListener : public kesh::MemoryListener {
public:
    bool onFastUnload(kesh::MonitoredMemoryRange* range) override;
};

/// The updater and the listener are at work exactly while there are active handles.
struct SoundHandleManager {
    SoundImp& activate() {
        // Has to be tested before the handle is added, which makes the list non-empty.
        if (active.empty()) {
            updater.wake();
            kesh::MemoryListener::addGlobalListener(&listener);
        }
        // An idle handle that its owner still holds is passed over, or that owner would be
        // steering somebody else's sound.
        const auto reusable = std::ranges::find_if(idle, &SoundImp::isReleased);
        // Handles outlive the sound they are made for, so they do not come from whatever heap the
        // caller is using.
        const kesh::ScopedHeap heap(kesh::kSystemHeap);
        SoundImp& handle = reusable != idle.end() ? *reusable : *new SoundImp;
        active.pushBack(handle);
        return handle;
    }

    Handles active;
    Handles idle;  ///< without data: free, but for the revoked ones that their owners have yet to release
    SoundHandleUpdater updater;
    SoundMemoryListener listener;
};

SoundHandleManager& manager() {
    static kesh::NeverDestroyed<SoundHandleManager> s_manager;
    return *s_manager;
}

void SoundHandleUpdater::updateTask() {
    // The timer restarts right after it is read, so the time spent on the handles below counts
    // towards the next tick.
    const float seconds = timer.getElapsedTime();
    timer.start();

    StartedSounds soundsStartedThisTick;
    for (SoundImp& handle : manager().active) {
        if (handle.updateSound(seconds, soundsStartedThisTick))
            manager().idle.pushBack(handle);
    }

    if (manager().active.empty())
        manager().listener.removeNode();
    else
        scheduleIn(1);
}

// False says that sounds were still playing from the range. Their stop reaches the voices only at
// the next tick, so the data may still be read after this call.
bool SoundMemoryListener::onFastUnload(kesh::MonitoredMemoryRange* range) {
    bool done = true;
    for (SoundImp& handle : manager().active) {
        if (range->contains(handle.getData()) && handle.isPlaying()) {
            const kesh::Vec4f envelope = handle.getEnvelope();
            // Only the release changes, to 0, so that no tail goes on reading the data after the
            // stop.
            handle.setEnvelope(envelope.x, envelope.y, envelope.z, 0);
            handle.stop();
            done = false;
        }
    }
    return done;
}

// Only the address where the data starts counts. The subtraction is unsigned, so an address below
// the range wraps round to a huge offset and one comparison covers both ends. With a start of
// 0x1000 and a size of 0x100, 0x10FF has offset 0xFF and is in, while 0x1100 and 0x0FFF are out. A
// negative size would become huge in the cast, hence the test before it.
bool usesRange(const SoundImp& handle, const void* start, int size) {
    const auto offset = reinterpret_cast<std::uintptr_t>(handle.getData()) - reinterpret_cast<std::uintptr_t>(start);
    return size > 0 && offset < static_cast<std::uintptr_t>(size);
}

}  // namespace

Sound* Sound::make(const plim::SoundDataResource* data, unsigned flags, AudioBus* bus) {
    if (!soundSystemInitialized() || !data || ((flags & kPositioned) && data->channelCount != 1))
        return nullptr;
    SoundImp& handle = manager().activate();
    // The low four bits pick the channel: flags of 0x13 mean a looping sound on channel 3.
    handle.init(data, flags, bus ? bus : AudioBus::getMixingChannelBus(plim::MixingChannel{flags & kChannelMask}));
    return &handle;
}

Sound* Sound::play(const plim::SoundDataResource* data, unsigned flags, AudioBus* bus, const kesh::Vec3f& position) {
    Sound* sound = make(data, flags, bus);
    if (!sound)
        return nullptr;
    if (sound->is3D())
        sound->setPosition(position);
    // Position and start are both just stored in the handle, so the next tick sees them together.
    sound->play();
    return sound;
}

bool Sound::playAndRelease(const plim::SoundDataResource* data, unsigned flags, AudioBus* bus,
                           const kesh::Vec3f& position) {
    Sound* sound = play(data, flags, bus, position);
    // Once released, the handle may be reused for another sound, so the caller learns only whether
    // there was one.
    if (sound)
        sound->release();
    return sound != nullptr;
}

void stopAllSounds(bool andRelease) {
    for (SoundImp& handle : manager().active) {
        handle.stop();
        if (andRelease)
            handle.revoke();
    }
}

void pauseAllSounds() {
    for (SoundImp& handle : manager().active)
        handle.pause();
}

void resumeAllSounds() {
    for (SoundImp& handle : manager().active)
        handle.resume();
}

void releaseAllSoundsInRange(const void* start, int size) {
    for (SoundImp& handle : manager().active) {
        if (usesRange(handle, start, size)) {
            handle.resume();
            handle.stop();
            handle.revoke();
        }
    }
    // Without this wait the caller could free the data while a voice still reads it. It is made
    // even when no sound matched.
    kesh::waitForNextFrame();
}

bool queryAnySoundUsing(const void* start, int size) {
    return std::ranges::any_of(manager().active,
                               [=](const SoundImp& handle) { return usesRange(handle, start, size); });
}

void verifyNoSoundsUsing(const void* start, int size) {
    if (queryAnySoundUsing(start, size))
        kesh::die("That is bad.");
}

// Pointers given out by `make` are dead after this, so owners must let go of theirs beforehand: an
// `OwnedSound` destroyed later would call into a deleted handle.
void releaseAllSoundHandles() {
    for (Handles* handles : {&manager().active, &manager().idle}) {
        for (SoundImp& handle : *handles)
            delete &handle;
    }
}

void getSoundHandleStats(SoundHandleStats& stats) {
    stats = {};
    // Idle handles are left out, so the sum can be less than the number allocated.
    for (const SoundImp& handle : manager().active)
        ++(handle.is3D() ? stats.num3dHandles : stats.numNon3dHandles);
}

}  // namespace vorn
