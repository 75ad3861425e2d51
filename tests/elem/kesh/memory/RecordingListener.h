/*
 * Lets tests read listener calls as a string and script the answers: the flags say whether an
 * unload stage has finished, and a hook runs code in the middle of an immediate unload.
 */
#pragma once

#include "elem/kesh/memory/MonitoredMemoryRange.h"

#include <functional>
#include <string>
#include <utility>

namespace kesh {

/// Notes each call as a letter: Activation, Slow, Fast, Immediate.
struct RecordingListener : MemoryListener {
    void onActivation(MonitoredMemoryRange*) override { calls += 'A'; }
    bool onSlowUnload(MonitoredMemoryRange*) override {
        calls += 'S';
        return slowFinished;
    }
    bool onFastUnload(MonitoredMemoryRange*) override {
        calls += 'F';
        return fastFinished;
    }
    void onImmediateUnload(MonitoredMemoryRange*) override {
        calls += 'I';
        if (whenGone)
            whenGone();
    }

    // Empties the log too, so the next check sees only later calls.
    std::string takeCalls() { return std::exchange(calls, {}); }

    std::string calls;
    bool slowFinished = true;
    bool fastFinished = true;
    std::function<void()> whenGone;
};

}  // namespace kesh
