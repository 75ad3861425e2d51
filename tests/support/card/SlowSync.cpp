// A slow memory card for tests that run copies of the game on one card folder. Loaded into the game with LD_PRELOAD,
// it makes each of the game's syncs to the disk last SLOW_SYNC_MS milliseconds longer, and first appends a line to
// the file SLOW_SYNC_LOG names, if any, so that a test can tell when a copy is in the middle of a write.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern "C" int fsync(int file) {
    static const auto s_sync = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (const char* log = std::getenv("SLOW_SYNC_LOG")) {
        if (const int logFile = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644); logFile >= 0) {
            static constexpr char kLine[] = "sync\n";
            [[maybe_unused]] const ssize_t written = write(logFile, kLine, sizeof kLine - 1);
            close(logFile);
        }
    }
    if (const char* milliseconds = std::getenv("SLOW_SYNC_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(milliseconds)));
    return s_sync(file);
}
