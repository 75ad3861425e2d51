/*
 * Checks fatal errors, resets, the reset button, the interrupt lock and the settings read from the
 * environment. Whatever ends the process runs as a death test in a child process, which is judged
 * by its exit code and standard error; the rest runs in the test process itself and has to undo
 * the callbacks it sets.
 */
#include "platform/Os.h"
#include "platform/HostSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace platform {
namespace {

TEST(OsDeathTest, AFatalErrorIsPrintedThenShownAndExitsWith70) {
    const auto fail = [] {
        setFatalDisplay([](const char* message) { OSReport("box: %s", message); });
        // The percent sign must come out unchanged, so the message may not be taken for a format
        // string.
        OSFatal("100% lost");
    };
    EXPECT_EXIT(fail(), testing::ExitedWithCode(70), "^100% lost\nbox: 100% lost$");
}

TEST(OsDeathTest, AnInterruptOrARequestToEndClosesTheFatalBoxWith70) {
    for (const int signal : {SIGINT, SIGTERM}) {
        static int s_signal;
        s_signal = signal;
        const auto fail = [] {
            setFatalDisplay([](const char*) {
                std::raise(s_signal);
                // Reached only if the signal did not end the process; the child would then die by
                // SIGABRT and not exit with 70.
                std::abort();
            });
            OSFatal("stuck");
        };
        EXPECT_EXIT(fail(), testing::ExitedWithCode(70), "^stuck\n$") << strsignal(signal);
    }
}

TEST(OsDeathTest, APanicNamesItsPlace) {
    EXPECT_EXIT(OSPanic("list.cpp", 157, "%d links", 3), testing::ExitedWithCode(70), "^list.cpp:157: 3 links\n$");
}

TEST(OsDeathTest, AResetIsAnOrderlyExit) {
    const auto reset = [] {
        // Handlers given to atexit run on a normal exit but not on an abrupt one, so "tidied"
        // proves that the reset takes the orderly way.
        std::atexit([] { OSReport("tidied"); });
        OSResetSystem(ResetKind::HotReset, 0, true);
    };
    EXPECT_EXIT(reset(), testing::ExitedWithCode(0), "tidied");
}

TEST(Os, TheResetCallbackSeesEachPressOnce) {
    static int s_presses;
    s_presses = 0;
    // A call made while the button reads as down adds 1, any other adds 100. The five states below
    // hold two presses, as the repeated true is no new one, so the sum must be exactly 2.
    OSSetResetCallback([] { s_presses += OSGetResetButtonState() ? 1 : 100; });
    for (const bool down : {true, true, false, true, false})
        setResetButton(down);
    OSSetResetCallback(nullptr);
    EXPECT_EQ(s_presses, 2);
    EXPECT_FALSE(OSGetResetButtonState());
}

TEST(Os, InterruptsWaitForTheOutermostLock) {
    std::atomic<bool> interrupted = false;
    std::thread device;
    {
        const InterruptLock outer;
        { const InterruptLock inner; }
        // The inner lock has come and gone by now, and its release must not have let go of the
        // outer one.
        device = std::thread([&] {
            const InterruptLock lock;
            interrupted = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(interrupted);
    }
    // Joined only after the outer lock's scope has ended; inside it, this thread would wait for
    // one that waits for the lock.
    device.join();
    EXPECT_TRUE(interrupted);
}

TEST(HostSettings, ComeFromTheEnvironmentWithDefaults) {
    // An empty value counts as none, so the default is expected below.
    setenv("OSTRAVEL_DISC", "", true);
    unsetenv("OSTRAVEL_CARD");
    unsetenv("OSTRAVEL_DRIVE");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/pim", true);
    const HostSettings defaults = HostSettings::fromEnvironment();
    EXPECT_TRUE(defaults.discFolder.ends_with("/disc"));
    // Swapping the last part of the path for the test program's name must give an existing file,
    // which shows that the default disc folder lies beside the program.
    EXPECT_TRUE(exists(std::filesystem::path(defaults.discFolder).replace_filename("test_platform")));
    EXPECT_EQ(defaults.cardFolder, "/home/pim/.local/share/ostravel/card");
    EXPECT_FALSE(defaults.isUnattended());

    setenv("XDG_DATA_HOME", "/data", true);
    setenv("OSTRAVEL_DISC", "/media/disc", true);
    setenv("OSTRAVEL_DRIVE", "walk.drive", true);
    const HostSettings given = HostSettings::fromEnvironment();
    EXPECT_EQ(given.cardFolder, "/data/ostravel/card");
    EXPECT_EQ(given.discFolder, "/media/disc");
    EXPECT_TRUE(given.isUnattended());
    unsetenv("OSTRAVEL_DISC");
    unsetenv("OSTRAVEL_DRIVE");
}

}  // namespace
}  // namespace platform
