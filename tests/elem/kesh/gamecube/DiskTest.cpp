/*
 * Runs the asynchronous disc layer against a temporary folder that stands in for a disc. Each test
 * starts with one open file in slot 0, requests reads and ticks the scheduler, which is when a
 * read completes and its callback runs. Opening a file and asking for its length answer within the
 * call. Drive states and fatal errors are driven through the platform layer to see which reads
 * wait, vanish or fail.
 */
#include "elem/kesh/gamecube/Disk.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/task/Scheduler.h"
#include "support/Fatal.h"
#include "support/TempDisc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kesh::disk {
namespace {

using platform::DriveState;

// An empty value means that the callback has not run, which is different from a read that reported
// 0 bytes.
struct Result final : Callback {
    void operator()(int result) override { value = result; }

    std::optional<int> value;
};

class DiskTest : public testing::Test {
protected:
    static constexpr int kLength = 50'000;

    void SetUp() override {
        // The pattern repeats every 251 bytes, a prime, so data misplaced by a power of two
        // differs in every byte. It also never contains 0xFF, the marker for untouched memory.
        for (int i = 0; i < kLength; ++i)
            contents.push_back(static_cast<std::uint8_t>(i % 251));
        disc.write("data.bin", contents);
        file = openFile("data.bin");
    }
    void TearDown() override { close(file, nullptr); }

    static int openFile(const char* path) {
        Result opened;
        open(path, &opened);
        // The callback has to run before open returns: the result is local to this function, and
        // value() throws if it is still empty.
        return opened.value.value();
    }
    static void tick() { getSystemScheduler().runFrame(); }

    support::TempDisc disc;
    std::vector<std::uint8_t> contents;
    int file = kNoFile;
};

TEST_F(DiskTest, ReadsAnyRangeToAnyAddressWithoutTouchingItsSurroundings) {
    constexpr std::uint8_t kUntouched = 0xFF;
    // Reads are cut at the end of the file, so 5000 bytes from 47,000 report 3000. Starting at or
    // past the end, or before the start, reports 0.
    const struct {
        int offset, length, reported;
    } reads[] = {
        {0, 4096, 4096},          {0, 5, 5},       {2, 40'000, 40'000}, {4, 16'389, 16'389}, {0, 1, 1},
        {16'380, 20'000, 20'000},  // finds just four bytes in the buffer that the read before it filled
        {47'000, 5000, 3000},     {49'999, 64, 1}, {kLength, 32, 0},    {60'000, 32, 0},     {-4, 32, 0},
    };
    for (const int misalignment : {0, 1, 4, 18}) {
        for (const auto& [offset, length, reported] : reads) {
            SCOPED_TRACE(testing::Message() << length << " bytes from " << offset << " to +" << misalignment);
            std::vector<std::uint8_t> memory(length + 128, kUntouched);
            // Adding 1 before aligning leaves at least one byte in front to check. The start is at
            // most 32 + 18 bytes in, so the 128 spare bytes also cover the one behind.
            std::uint8_t* destination = alignUp(memory.data() + 1, 32) + misalignment;
            Result result;
            read(file, offset, destination, length, &result);
            // Nothing may complete inside the call, but one tick must finish even 40,000 bytes.
            EXPECT_FALSE(result.value);
            tick();

            ASSERT_EQ(result.value, reported);
            // The comparison is skipped for empty reads because their offsets lie outside the
            // contents.
            EXPECT_TRUE(reported == 0 || std::equal(destination, destination + reported, &contents[offset]));
            EXPECT_EQ(destination[-1], kUntouched);
            EXPECT_EQ(destination[length], kUntouched);
        }
    }
}

TEST_F(DiskTest, OpensFourFilesAndNoMore) {
    Result length;
    getLength(file, &length);
    EXPECT_EQ(length.value, kLength);
    EXPECT_EQ(openFile("missing.bin"), kNoFile);

    // The fixture holds slot 0, so these take the remaining three and the next open is fatal.
    for (const int expected : {1, 2, 3})
        EXPECT_EQ(openFile("data.bin"), expected);
    EXPECT_DIES(openFile("data.bin"), "Too many open files.");
    for (const int other : {1, 2, 3})
        close(other, nullptr);
}

TEST_F(DiskTest, APathThatLeavesTheDiscIsNotFound) {
    disc.write("sub/other.bin", "x");
    // Paths with a parent step are refused even if they would lead back inside, and so are
    // absolute ones.
    const std::string paths[] = {"../data.bin", "sub/../data.bin", "/data.bin", disc.folder() / "data.bin"};
    for (const std::string& path : paths)
        EXPECT_EQ(openFile(path.c_str()), kNoFile) << path;
    // Case does not matter. Getting slot 1 shows that the refused paths used up none.
    EXPECT_EQ(openFile("DATA.BIN"), 1);
    close(1, nullptr);
}

TEST_F(DiskTest, AReadWaitsForTheDriveToWorkAgain) {
    std::uint8_t byte = 0;
    Result result;
    // The read is requested once and stays pending through all four states; it is not repeated by
    // the caller.
    read(file, 7, &byte, 1, &result);
    for (const auto& [state, status] : {std::pair{DriveState::CoverOpen, Status::CoverOpen},
                                        {DriveState::NoDisc, Status::NoDisc},
                                        {DriveState::WrongDisc, Status::WrongDisc},
                                        {DriveState::Retrying, Status::Transient}}) {
        setDriveState(state);
        tick();
        EXPECT_EQ(getStatus(), status);
        EXPECT_FALSE(result.value);
    }
    setDriveState(DriveState::Idle);
    tick();
    EXPECT_EQ(getStatus(), Status::Ready);
    EXPECT_EQ(result.value, 1);
    // The byte at offset 7 of the pattern is 7, so the 0 set at the start has been overwritten.
    EXPECT_EQ(byte, 7);
}

TEST_F(DiskTest, ClosingDropsTheReadsInFlightAndQueued) {
    alignas(32) std::uint8_t bytes[32] = {};
    Result dropped;
    // The open cover keeps both reads from finishing, so one is under way and one waits when the
    // file is closed.
    platform::setDiscCoverOpen(true);
    read(file, 32, bytes, 32, &dropped);
    read(file, 64, bytes, 32, &dropped);
    tick();
    close(file, nullptr);
    // Reopening lets the drive work on a valid file again. A read that had survived would now fill
    // the buffer with 32 or 64 and call back.
    file = openFile("data.bin");
    platform::setDiscCoverOpen(false);
    tick();
    EXPECT_FALSE(dropped.value);
    EXPECT_EQ(bytes[0], 0);
}

TEST_F(DiskTest, AFileThatShrinksUnderAReadIsAFatalDriveError) {
    // The file shrinks after it was opened, so a read of 200 bytes that fitted its length now
    // finds fewer.
    std::filesystem::resize_file(disc.folder() / "data.bin", 100);
    std::uint8_t bytes[200];
    Result result;
    read(file, 1, bytes, sizeof bytes, &result);
    tick();
    EXPECT_FALSE(result.value);
    platform::setDiscCoverOpen(false);
    // Closing the cover does not clear a fatal error, and the read's callback stays uncalled.
    EXPECT_EQ(getStatus(), Status::FatalError);
    EXPECT_TRUE(g_FatalErrorHit);
}

TEST(NativePath, IsRewrittenOnlyOnRequest) {
    const char* path = "Level\\Cellar_ONE.Textures2";
    EXPECT_STREQ(getNativePath(path), path);
    g_convertNativePathsToISO9660 = true;
    // Letters become capitals, backslashes become slashes, and name and extension are cut to 8
    // characters each: CELLAR_ONE to CELLAR_O, TEXTURES2 to TEXTURES.
    EXPECT_STREQ(getNativePath(path), "LEVEL/CELLAR_O.TEXTURES");
    // The flag is global and would rewrite the paths of later tests.
    g_convertNativePathsToISO9660 = false;

    char rewritten[8];
    // With 0 as the last argument the backslash stays and only the case changes.
    makePathISO9660("a\\b/c", rewritten, 0);
    EXPECT_STREQ(rewritten, "A\\B/C");
}

}  // namespace
}  // namespace kesh::disk
