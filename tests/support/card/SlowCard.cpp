// A slow memory card for tests that run copies of the game on one card folder. Loaded into the game with LD_PRELOAD,
// it makes each of the game's syncs to the disk, and each write of a file's image (a write of 4 kB or more), last
// SLOW_CARD_MS milliseconds longer. Before each it appends "sync" or "write" to the file SLOW_CARD_LOG names, if any,
// so that a test can tell when a copy is in the middle of a save.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr std::size_t kImageWrite = 4096;

void slowDown(const char* what) {
    if (const char* log = std::getenv("SLOW_CARD_LOG")) {
        if (const int logFile = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644); logFile >= 0) {
            const std::size_t length = std::strlen(what);
            [[maybe_unused]] ssize_t written = write(logFile, what, length);
            written = write(logFile, "\n", 1);
            close(logFile);
        }
    }
    if (const char* milliseconds = std::getenv("SLOW_CARD_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(milliseconds)));
}

}  // namespace

extern "C" int fsync(int file) {
    static const auto s_fsync = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    slowDown("sync");
    return s_fsync(file);
}

extern "C" ssize_t write(int file, const void* bytes, std::size_t count) {
    static const auto s_write = reinterpret_cast<ssize_t (*)(int, const void*, std::size_t)>(dlsym(RTLD_NEXT, "write"));
    if (count >= kImageWrite)
        slowDown("write");
    return s_write(file, bytes, count);
}
