/*
 * Logs numbered messages, wrapped to a fixed width. Of a run with the same number only the first
 * is printed; the rest are counted, and the count comes out at 500 repeats or when another number
 * arrives.
 */
#include "elem/gorel/Device.h"

#include "platform/Os.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace gorel {
namespace {

using platform::OSReport;

constexpr int kRepeatsPerNotice = 500;
constexpr int kLeastMargin = 60;
constexpr int kWidthPastMargin = 20;

std::optional<int> s_lastNumber;
int s_repeats = 0;

void reportRepeats() {
    if (s_repeats > 0)
        OSReport("   ... %d duplicate%s suppressed\n", s_repeats, s_repeats > 1 ? "s" : "");
    s_repeats = 0;
}

const char* levelName(int level) {
    constexpr const char* kNames[] = {"NONE", "SEVERE", "MEDIUM", "ALL"};
    return level >= 0 && level < std::ssize(kNames) ? kNames[level] : "<unknown>";
}

}  // namespace

void verifyCallback(int level, int number, const char* message) {
    if (s_lastNumber == number) {
        if (++s_repeats == kRepeatsPerNotice)
            reportRepeats();
        return;
    }
    reportRepeats();
    s_lastNumber = number;

    char prefix[48];
    const int indent = std::snprintf(prefix, sizeof prefix, "GXvf/%d %s: ", number, levelName(level));
    // Prefix and text share 80 columns: after the 16 characters of "GXvf/12 SEVERE: " there is
    // room for 64. Continuation lines start at that same column.
    const int room = std::max(indent, kLeastMargin) + kWidthPastMargin - indent;
    OSReport("%s%.*s\n", prefix, room, message);
    for (int start = room, length = std::string_view(message).size(); start < length; start += room)
        OSReport("%*s%.*s\n", indent, "", room, message + start);
}

}  // namespace gorel
