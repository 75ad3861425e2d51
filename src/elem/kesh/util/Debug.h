// Fatal errors, failed assertions and debug output. Every message is cut to 999 characters.
#pragma once

#include <cstdarg>

namespace kesh {

/// Stops the program with a printf-style message, for states that it cannot go on from.
[[noreturn, gnu::format(printf, 1, 2)]] void die(const char* format, ...);
[[noreturn, gnu::format(printf, 1, 0)]] void vdie(const char* format, std::va_list arguments);

using DieHandler = void (*)(const char* message);

/// The handler gets the message before the halt; null removes it. Returns the previous one.
DieHandler setDieHandler(DieHandler handler);

/// Reports a failed assertion, leaving out whichever arguments are null or 0, and stops the program. With an assert
/// handler installed it returns that handler's result instead.
int assertMessage(const char* expression, const char* message, const char* file, int line);

using AssertHandler = int (*)(const char* expression, const char* message, const char* file, int line);

/// Null removes the handler. Returns the previous one.
AssertHandler setAssertHandler(AssertHandler handler);

/// Failed assertions always go to standard error and the fatal display, so this choice changes nothing here.
inline void assertUseDialogBox(bool /*useDialogBox*/) {}

/// Prints to the development console. No newline is added.
[[gnu::format(printf, 1, 2)]] void dbg_dprintf(const char* format, ...);
[[gnu::format(printf, 1, 0)]] void dbg_vdprintf(const char* format, std::va_list arguments);

}  // namespace kesh
