// What the tests of the loader, the pools and the caches share.
#pragma once

#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/RawDataResource.h"
#include "elem/vorn/resource/SynchronousLoad.h"
#include "mkdisc/RawDataWriter.h"
#include "platform/Dvd.h"

#include <string>

namespace vorn::test {

inline void tick() {
    kesh::getSystemScheduler().runFrame();
}

/// A file with one raw record.
inline mkdisc::ResourceWriter rawFile(std::string_view name, std::string_view text) {
    mkdisc::ResourceWriter file;
    mkdisc::addRawData(file, name, mkdisc::bytesOf(text));
    return file;
}

inline std::string textOf(const void* record) {
    if (!record)
        return "(none)";
    const auto bytes = static_cast<const plim::RawDataResource*>(record)->bytes();
    return {bytes.begin(), bytes.end()};
}

/// Logs the callbacks of blocking waits: L loading, D done, E error, R recovered. It closes the cover at the third E.
struct WaitLog {
    WaitLog() {
        events.clear();
        registerSynchronousLoadingCallback([](bool loading) { events += loading ? 'L' : 'D'; });
        registerSynchronousErrorRecoveredCallback([] { events += 'R'; });
        registerSynchronousErrorCallback([] {
            events += 'E';
            platform::setDiscCoverOpen(!events.ends_with("EEE"));
        });
    }
    ~WaitLog() {
        registerSynchronousLoadingCallback(nullptr);
        registerSynchronousErrorRecoveredCallback(nullptr);
        registerSynchronousErrorCallback(nullptr);
    }

    static inline std::string events;
};

/// Keeps a range from unloading for as long as it is told to.
struct Holder : kesh::MemoryListener {
    bool onFastUnload(kesh::MonitoredMemoryRange*) override { return !holding; }

    bool holding = true;
};

}  // namespace vorn::test
