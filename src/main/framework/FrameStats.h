// OSTRAVEL_STATS: one line of timings per frame, for finding where a frame's time goes.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace game {

/// Writes `frame,update_us,draw_us,driver_us,draw_calls,triangles`. `driver_us` is the time spent inside OpenGL, which
/// `draw_us` leaves out.
class FrameStats {
public:
    /// An empty path writes nothing; a file that cannot be made, or whose writes fail, is reported once.
    explicit FrameStats(const std::string& path);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    bool isOn() const { return file != nullptr; }
    void beginUpdate();
    void beginDraw();
    void endFrame(int frame);

private:
    using Clock = std::chrono::steady_clock;

    void warnOnFailedWrite();

    std::string path;
    std::FILE* file = nullptr;
    bool writeFailed = false;
    Clock::time_point updateStart;
    Clock::time_point drawStart;
};

}  // namespace game
