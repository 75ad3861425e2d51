// The console's operating system: time base, reports, the fatal stop, interrupt masking, the memory arena, the reset
// button and the system settings. Its threads are in Thread.h.
#pragma once

#include "platform/Clock.h"

#include <cstdint>

namespace platform {

/// The 64-bit time base, kTicksPerSecond counts a second.
inline Ticks OSGetTime() {
    return Clock::now();
}

/// Writes to the development console, which is standard error. No newline is added.
[[gnu::format(printf, 1, 2)]] void OSReport(const char* format, ...);

inline constexpr int kFatalExitStatus = 70;

/// Writes the message to standard error, shows it through the fatal display if there is one, and ends the program at
/// once with kFatalExitStatus.
[[noreturn]] void OSFatal(const char* message);

/// The stop of a failed check in library code: OSFatal with the place and a printf-style message.
[[noreturn, gnu::format(printf, 3, 4)]] void OSPanic(const char* file, int line, const char* format, ...);

/// Lets the window show the fatal message in a box; null removes it.
void setFatalDisplay(void (*show)(const char* message));

/// Disables interrupts for a scope. Whatever stands for an interrupt here (alarms, the audio frame, transfer
/// completions, the reset button) runs under this same lock, which one thread may take many times over.
class InterruptLock {
public:
    InterruptLock();
    ~InterruptLock();
    InterruptLock(const InterruptLock&) = delete;
    InterruptLock& operator=(const InterruptLock&) = delete;
};

/// The bounds of the main memory that nobody has claimed yet. Memory is claimed by raising the low bound.
void* OSGetArenaLo();
void* OSGetArenaHi();
void OSSetArenaLo(void* low);

using ResetCallback = void (*)();

/// The callback runs as an interrupt each time the button goes down. Returns the previous one.
ResetCallback OSSetResetCallback(ResetCallback callback);
/// True while the reset button is down.
bool OSGetResetButtonState();
/// The host's side of the button: its key, or a drive script.
void setResetButton(bool down);

enum class ResetKind { Restart = 0, HotReset = 1 };

/// A restart ends the program as an exit does and then starts it again from power-on, as the same process, with the
/// arguments and environment it was first given. The system menu and a hot reset, which has no disc to go back to,
/// are an orderly exit with status 0; so is every reset once the user has asked the program to end, and every reset of
/// a run under a drive script, whose end it is.
[[noreturn]] void OSResetSystem(ResetKind kind, std::uint32_t resetCode, bool toSystemMenu);

/// The reset code of a program that was restarted by software.
inline constexpr std::uint32_t kResetCodeRestart = 0x8000'0000;

/// Always 0: no reset code survives a restart here, and the one setting that it decides, progressive scan, is off at
/// every start anyway.
std::uint32_t OSGetResetCode();

/// The console's progressive-scan setting; off at start.
bool OSGetProgressiveMode();
void OSSetProgressiveMode(bool on);

enum class ConsoleLanguage { English = 0, German = 1, French = 2, Spanish = 3, Italian = 4, Dutch = 5 };

/// The console's language setting, which is English here.
ConsoleLanguage OSGetLanguage();

}  // namespace platform
