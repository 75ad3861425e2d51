/*
 * Formats messages into fixed stack buffers and passes them to an installed handler, the
 * platform's fatal display or its console. The variadic functions only forward to their va_list
 * twins. A die handler runs before the halt, whereas an assert handler replaces it.
 */
#include "elem/kesh/util/Debug.h"

#include "platform/Os.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace kesh {
namespace {

constexpr int kMessageSize = 1000;

DieHandler s_dieHandler = nullptr;
AssertHandler s_assertHandler = nullptr;

}  // namespace

void die(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // No va_end follows, since vdie does not return.
    vdie(format, arguments);
}

void vdie(const char* format, std::va_list arguments) {
    char message[kMessageSize];
    std::vsnprintf(message, sizeof message, format, arguments);
    if (s_dieHandler)
        s_dieHandler(message);
    // Reached even when the handler returns, which keeps the noreturn promise.
    platform::OSFatal(message);
}

DieHandler setDieHandler(DieHandler handler) {
    return std::exchange(s_dieHandler, handler);
}

int assertMessage(const char* expression, const char* message, const char* file, int line) {
    if (s_assertHandler)
        return s_assertHandler(expression, message, file, line);

    char report[kMessageSize] = "";
    // Each piece starts on the terminator of the one before and gets only the room that is left,
    // so a long message crowds out later lines.
    const auto append = [&report](const char* format, auto value) {
        const std::size_t length = std::strlen(report);
        if (value)
            std::snprintf(report + length, sizeof report - length, format, value);
    };
    append("%s\n\n", message);
    append("Failed expression: %s\n", expression);
    append("File: %s\n", file);
    append("Line: %d\n", line);
    platform::OSFatal(report);
}

AssertHandler setAssertHandler(AssertHandler handler) {
    return std::exchange(s_assertHandler, handler);
}

void dbg_dprintf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    dbg_vdprintf(format, arguments);
    va_end(arguments);
}

void dbg_vdprintf(const char* format, std::va_list arguments) {
    char text[kMessageSize];
    std::vsnprintf(text, sizeof text, format, arguments);
    platform::OSReport("%s", text);
}

}  // namespace kesh
