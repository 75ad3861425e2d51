#include "platform/Os.h"

#include "platform/HostSettings.h"
#include "platform/Window.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

/// Several times the console's memory, because objects are larger here. The host commits only what is touched.
constexpr std::size_t kArenaSize = 128 << 20;

struct Arena {
    void* low;
    void* high;
};

Arena mapArena() {
    void* memory = mmap(nullptr, kArenaSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        OSFatal("The host has no room for the memory arena.");
    return {memory, static_cast<std::byte*>(memory) + kArenaSize};
}

Arena& arena() {
    static Arena s_arena = mapArena();
    return s_arena;
}

/// Never destroyed: devices still take it while the program exits.
std::recursive_mutex& interruptMutex() {
    static auto& s_mutex = *new std::recursive_mutex;
    return s_mutex;
}

void (*s_fatalDisplay)(const char*) = nullptr;
ResetCallback s_resetCallback = nullptr;
bool s_resetButtonDown = false;
bool s_progressiveMode = false;

/// Ends a fatal stop that waits in its box.
void endFatalStop(int) {
    std::_Exit(kFatalExitStatus);
}

/// The words of a /proc file of the process, each ended by a null character, as the kernel first gave them.
std::vector<std::string> readNullSeparated(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        words.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return words;
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Runs the program again in this process, which is told that it was restarted. Every file of this run has been closed
/// or flushed by then, and the files that the host libraries keep open are closed on the way.
[[noreturn]] void startAgain() {
    std::vector<std::string> arguments = readNullSeparated("/proc/self/cmdline");
    std::vector<std::string> environment = readNullSeparated("/proc/self/environ");
    if (!hostSettings().restarted)
        environment.push_back(std::string(kRestartedVariable) + "=1");
    std::fflush(nullptr);
    close_range(STDERR_FILENO + 1, ~0u, CLOSE_RANGE_CLOEXEC);
    execve("/proc/self/exe", pointersTo(arguments).data(), pointersTo(environment).data());
    OSReport("The game could not start again (%s). Start it as before.\n", std::strerror(errno));
    std::_Exit(EXIT_FAILURE);
}

bool s_restartAtExit = false;

/// Registered before any device is made, so that it runs after the last of them has been taken down.
[[maybe_unused]] const int s_restartHandler = std::atexit([] {
    if (s_restartAtExit)
        startAgain();
});

}  // namespace

void OSReport(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

void OSFatal(const char* message) {
    OSReport("%s%s", message, std::string_view(message).ends_with('\n') ? "" : "\n");
    std::fflush(nullptr);
    // A box waits for its button; an interrupt from the terminal or a request to end stops the program as the button
    // does.
    std::signal(SIGINT, endFatalStop);
    std::signal(SIGTERM, endFatalStop);
    // Taken out first, so that a failure inside the display cannot come round again.
    if (const auto show = std::exchange(s_fatalDisplay, nullptr))
        show(message);
    std::_Exit(kFatalExitStatus);
}

void OSPanic(const char* file, int line, const char* format, ...) {
    constexpr std::size_t kMessageSize = 1000;
    char message[kMessageSize];
    const int written = std::snprintf(message, sizeof message, "%s:%d: ", file, line);
    const std::size_t place = std::min<std::size_t>(std::max(written, 0), sizeof message - 1);
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message + place, sizeof message - place, format, arguments);
    va_end(arguments);
    OSFatal(message);
}

void setFatalDisplay(void (*show)(const char*)) {
    s_fatalDisplay = show;
}

InterruptLock::InterruptLock() {
    interruptMutex().lock();
}

InterruptLock::~InterruptLock() {
    interruptMutex().unlock();
}

void* OSGetArenaLo() {
    return arena().low;
}

void* OSGetArenaHi() {
    return arena().high;
}

void OSSetArenaLo(void* low) {
    arena().low = low;
}

ResetCallback OSSetResetCallback(ResetCallback callback) {
    const InterruptLock lock;
    return std::exchange(s_resetCallback, callback);
}

bool OSGetResetButtonState() {
    const InterruptLock lock;
    return s_resetButtonDown;
}

void setResetButton(bool down) {
    const InterruptLock lock;
    const bool wasDown = std::exchange(s_resetButtonDown, down);
    if (down && !wasDown && s_resetCallback)
        s_resetCallback();
}

void OSResetSystem(ResetKind kind, std::uint32_t, bool toSystemMenu) {
    s_restartAtExit =
        kind == ResetKind::Restart && !toSystemMenu && !window::closeRequested() && !hostSettings().isUnattended();
    std::exit(EXIT_SUCCESS);
}

std::uint32_t OSGetResetCode() {
    return 0;
}

bool OSGetProgressiveMode() {
    return s_progressiveMode;
}

void OSSetProgressiveMode(bool on) {
    s_progressiveMode = on;
}

ConsoleLanguage OSGetLanguage() {
    return ConsoleLanguage::English;
}

}  // namespace platform
