/*
 * Checks the queue of transfers into auxiliary memory: the order in which copies and callbacks
 * happen, and the fatal end of a transfer that leaves the memory.
 */
#include "platform/AuxMemory.h"

#include "platform/Os.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string s_events;

TEST(AuxMemory, ATransferPostedFromACallbackWaitsForItsEnd) {
    static const char kFirst[] = "abcd", kSecond[] = "wxyz";
    // Overlaps the last two bytes of the first transfer, so the bytes tell the order: run the
    // other way round, the result would be "abcdyz".
    static ARQRequest second{kSecond, ARGetBaseAddress() + 2, 4, [](ARQRequest*) { s_events += " second"; }};
    ARQRequest first{kFirst, ARGetBaseAddress(), 4, [](ARQRequest*) {
                         // Posted before " first" is noted, so a nested run would log " second
                         // first".
                         ARQPostRequest(&second);
                         s_events += " first";
                     }};
    s_events.clear();
    ARQPostRequest(&first);

    EXPECT_EQ(s_events, " first second");
    const auto written = auxMemory().subspan(ARGetBaseAddress(), 6);
    EXPECT_EQ(std::string(written.begin(), written.end()), "abwxyz");
}

TEST(AuxMemoryDeathTest, ATransferPastTheEndIsFatal) {
    static const char kByte[1] = {};
    ARQRequest request{kByte, ARGetSize(), 1};
    EXPECT_EXIT(ARQPostRequest(&request), testing::ExitedWithCode(kFatalExitStatus), "past the end");
}

}  // namespace
}  // namespace platform
