/*
 * Writes one CSV row of timings and draw counters per frame, and does nothing when no file was
 * opened: a null `file` is the off state that the frame methods test first. For each frame the
 * caller runs `beginUpdate`, `beginDraw` and `endFrame` in that order, because a row is built from
 * the two stored start times and the counters gathered since `beginUpdate`. The destructor turns
 * driver timing off again and closes the file.
 */
#include "main/framework/FrameStats.h"

#include "platform/OutputFile.h"
#include "platform/gx/Graphics.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace game {
namespace {

long long microseconds(std::chrono::nanoseconds duration) {
    return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
}

}  // namespace

FrameStats::FrameStats(const std::string& path) : path(path) {
    if (path.empty())
        return;
    const platform::OutputFile opened = platform::openOutputFile(path);
    file = opened.stream;
    if (!file) {
        std::fprintf(stderr, "Cannot write the frame statistics to %s (%s); check OSTRAVEL_STATS.\n", path.c_str(),
                     opened.failure.c_str());
        return;
    }
    // A line a frame, so that a run that is watched or cut short still has every frame it drew.
    std::setvbuf(file, nullptr, _IOLBF, 0);
    platform::gx::timeDriver(true);
    std::fputs("frame,update_us,draw_us,driver_us,draw_calls,triangles\n", file);
    warnOnFailedWrite();
}

void FrameStats::warnOnFailedWrite() {
    // `ferror` stays set after the first failure, so `writeFailed` is what keeps the warning from
    // repeating on later frames.
    if (std::ferror(file) && !std::exchange(writeFailed, true))
        std::fprintf(stderr, "Warning: the frame statistics cannot be written to %s (%s).\n", path.c_str(),
                     std::strerror(errno));
}

FrameStats::~FrameStats() {
    if (!file)
        return;
    platform::gx::timeDriver(false);
    std::fclose(file);
}

void FrameStats::beginUpdate() {
    if (!file)
        return;
    platform::gx::resetCounters();
    updateStart = Clock::now();
}

void FrameStats::beginDraw() {
    if (file)
        drawStart = Clock::now();
}

void FrameStats::endFrame(int frame) {
    if (!file)
        return;
    // Taken before the row is formatted, so that the cost of writing it stays out of `draw_us`.
    // With 9,000 us since `drawStart` and 2,500 us of driver time, the row gets 6500 and 2500.
    const Clock::time_point end = Clock::now();
    const platform::gx::Counters& counters = platform::gx::counters();
    std::fprintf(file, "%d,%lld,%lld,%lld,%llu,%llu\n", frame, microseconds(drawStart - updateStart),
                 microseconds(end - drawStart - counters.driverTime), microseconds(counters.driverTime),
                 static_cast<unsigned long long>(counters.drawCalls),
                 static_cast<unsigned long long>(counters.triangles));
    warnOnFailedWrite();
}

}  // namespace game
