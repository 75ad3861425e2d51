#include "elem/kesh/memory/MonitoredMemoryRange.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/NeverDestroyed.h"

namespace kesh {
namespace {

using State = MonitoredMemoryRange::State;

/// Steps the ranges whose unloading is unfinished, and lies dormant while there are none.
class UnloaderTask : public Task {
public:
    UnloaderTask() : Task(&getSystemScheduler(), kPriority) {}

    void add(CircularLink<MonitoredMemoryRange>& range) {
        pendingUnloads.pushBack(range);
        if (!isScheduled())
            scheduleIn(1);
    }

    void updateTask() override {
        // A listener may destroy or activate any range, so the ones still to be stepped wait in a list of their own.
        CircularList<CircularLink<MonitoredMemoryRange>> waiting;
        for (auto& range : pendingUnloads)
            waiting.pushBack(range);
        while (auto* range = waiting.first()) {
            pendingUnloads.pushBack(*range);
            range->owner->doSomeUnloading();
        }
        if (!pendingUnloads.empty())
            scheduleIn(1);
    }

private:
    static constexpr int kPriority = 12;

    CircularList<CircularLink<MonitoredMemoryRange>> pendingUnloads;
};

UnloaderTask& unloader() {
    static NeverDestroyed<UnloaderTask> s_unloaderTask;
    return *s_unloaderTask;
}

CircularList<MemoryListener>& globalListeners() {
    static NeverDestroyed<CircularList<MemoryListener>> s_globalListeners;
    return *s_globalListeners;
}

/// Listeners destroy themselves and each other and unload other ranges as they let go. So a walk keeps its place with a
/// listener of its own, which answers any nested walk as one with nothing to do.
template <class Visit>
void visitListeners(CircularList<MemoryListener>& listeners, Visit visit) {
    MemoryListener bookmark;
    listeners.pushFront(bookmark);
    while (MemoryListener* listener = listeners.after(bookmark)) {
        listener->insertNext(&bookmark);
        visit(*listener);
    }
}

State targetOf(UnloadSpeed speed) {
    switch (speed) {
    case UnloadSpeed::Slow: return State::SlowUnloading;
    case UnloadSpeed::Fast: return State::FastUnloading;
    case UnloadSpeed::Immediate: return State::Unloaded;
    }
    return State::Active;
}

}  // namespace

void MemoryListener::addGlobalListener(MemoryListener* listener) {
    globalListeners().pushBack(*listener);
}

template <class Visit>
void MonitoredMemoryRange::forEachListener(Visit visit) {
    visitListeners(listeners, visit);
    visitListeners(globalListeners(), visit);
}

void MonitoredMemoryRange::activate() {
    if (isActive())
        return;
    pendingLink.removeNode();
    state = State::Active;
    forEachListener([this](MemoryListener& listener) { listener.onActivation(this); });
}

bool MonitoredMemoryRange::unload(UnloadSpeed speed) {
    if (const State target = targetOf(speed); state < target) {
        state = target;
        fastUnloadFrame.reset();
        doSomeUnloading();
        if (!isUnloaded())
            unloader().add(pendingLink);
    }
    return isUnloaded();
}

void MonitoredMemoryRange::doSomeUnloading() {
    if (state == State::SlowUnloading && allListenersFinish(&MemoryListener::onSlowUnload)) {
        state = State::FastUnloading;
        fastUnloadFrame.reset();
    }
    if (state == State::FastUnloading && finishFastUnload())
        state = State::Unloaded;
    if (state == State::Unloaded) {
        pendingLink.removeNode();
        forEachListener([this](MemoryListener& listener) { listener.onImmediateUnload(this); });
    }
}

/// Asks every listener, also after one has said no.
bool MonitoredMemoryRange::allListenersFinish(bool (MemoryListener::*step)(MonitoredMemoryRange*)) {
    bool finished = true;
    forEachListener([&](MemoryListener& listener) { finished &= (listener.*step)(this); });
    return finished;
}

/// The listeners must be finished in two different frames, so that the frame being drawn is done with the memory too.
bool MonitoredMemoryRange::finishFastUnload() {
    if (!allListenersFinish(&MemoryListener::onFastUnload)) {
        fastUnloadFrame.reset();
        return false;
    }
    const std::uint32_t frame = getSystemScheduler().getCurrentFrame();
    if (!fastUnloadFrame)
        fastUnloadFrame = frame;
    return *fastUnloadFrame != frame;
}

}  // namespace kesh
