// Memory that holds loaded data, and the listeners that must let go of it before it is reused or moved.
#pragma once

#include "elem/kesh/util/Circular.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kesh {

class MonitoredMemoryRange;

enum class UnloadSpeed { Slow = 0, Fast = 1, Immediate = 2 };

/// Listens to one range or to all of them, until it is destroyed or its node is removed.
class MemoryListener : public Circular {
public:
    virtual ~MemoryListener() = default;

    /// The range holds valid data again.
    virtual void onActivation(MonitoredMemoryRange*) {}
    /// Both are asked every frame until all listeners answer true: finished.
    virtual bool onSlowUnload(MonitoredMemoryRange*) { return true; }
    virtual bool onFastUnload(MonitoredMemoryRange*) { return true; }
    /// The range is gone now: drop every pointer into it.
    virtual void onImmediateUnload(MonitoredMemoryRange*) {}

    /// Has the listener told about every range, after the range's own listeners.
    static void addGlobalListener(MemoryListener* listener);
};

class MonitoredMemoryRange {
public:
    enum class State { Active = 0, SlowUnloading = 1, FastUnloading = 2, Unloaded = 3 };

    /// A range starts unloaded. Its listeners are not told of its destruction.
    explicit MonitoredMemoryRange(void* base = nullptr, std::size_t size = 0) { setRange(base, size); }

    /// Tells nobody.
    void setRange(void* base, std::size_t size) {
        rangeBase = base;
        rangeSize = size;
    }
    void* getBase() const { return rangeBase; }
    std::size_t getSize() const { return rangeSize; }
    bool contains(const void* address) const {
        return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(rangeBase) < rangeSize;
    }

    State getState() const { return state; }
    bool isActive() const { return state == State::Active; }
    bool isUnloaded() const { return state == State::Unloaded; }

    /// Takes the listener from wherever it was listening.
    void addListener(MemoryListener* listener) { listeners.pushBack(*listener); }

    /// Announces valid data, cancelling any unloading. Does nothing to an active range.
    void activate();

    /// Asks the listeners to let go; a request never slows down an earlier one. Returns whether the range is unloaded,
    /// which only an immediate request achieves at once: the others go on in the frames of the system scheduler, and
    /// the memory must not be reused before they end.
    bool unload(UnloadSpeed speed);

    /// One round of asking the listeners.
    void doSomeUnloading();

private:
    template <class Visit>
    void forEachListener(Visit visit);
    bool allListenersFinish(bool (MemoryListener::*step)(MonitoredMemoryRange*));
    bool finishFastUnload();

    State state = State::Unloaded;
    std::optional<std::uint32_t> fastUnloadFrame;  ///< the system frame since which every listener has been finished
    void* rangeBase;
    std::size_t rangeSize;
    CircularList<MemoryListener> listeners;
    CircularLink<MonitoredMemoryRange> pendingLink{this};
};

}  // namespace kesh
