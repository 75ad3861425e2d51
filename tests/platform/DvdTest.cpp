/*
 * Looks up paths on a temporary disc folder, starts the drive without a folder, and makes a host
 * read fail. The lookups compare entry numbers with kNoDiscEntry, while the read error is followed
 * through the callback's result and then the drive's status.
 */
#include "platform/Dvd.h"

#include "platform/Os.h"
#include "support/TempDisc.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace platform {
namespace {

TEST(Dvd, FindsFilesInAnyCaseAndOnlyInsideTheDisc) {
    const support::TempDisc outside;
    outside.write("secret", "x");
    const support::TempDisc disc;
    disc.write("Levels/Hall.res", "x");
    std::filesystem::create_symlink(outside.folder() / "secret", disc.folder() / "link");

    const int entry = DVDConvertPathToEntrynum("Levels/Hall.res");
    EXPECT_NE(entry, kNoDiscEntry);
    EXPECT_EQ(DVDConvertPathToEntrynum("LEVELS/hall.RES"), entry);

    // Some of these name something real and must still be refused: "levels" is a folder, the path
    // with ".." leads back to the hall, and "link" stands on the disc but points outside it.
    const std::string refused[] = {
        "",
        "levels",
        "levels/cellar.res",
        "levels/hall.res/more",
        "levels/../levels/hall.res",
        "../" + outside.folder().filename().string() + "/secret",
        "/Levels/Hall.res",
        disc.folder() / "Levels/Hall.res",
        "link",
    };
    for (const std::string& path : refused)
        EXPECT_EQ(DVDConvertPathToEntrynum(path.c_str()), kNoDiscEntry) << path;
}

TEST(DvdDeathTest, StartingWithoutADiscFolderSaysWhereItLooked) {
    const std::string missing = (std::filesystem::temp_directory_path() / "ostravel-no-such-disc").string();
    // EXPECT_EXIT runs DVDInit in a child process, so the missing folder is set beforehand and the
    // old one put back here afterwards.
    const std::string previous = std::exchange(hostSettings().discFolder, missing);
    EXPECT_EXIT(DVDInit(), testing::ExitedWithCode(kFatalExitStatus),
                "no disc folder at \"" + missing + "\".*OSTRAVEL_DISC");
    hostSettings().discFolder = previous;
}

TEST(Dvd, AHostReadErrorLeavesTheDriveInItsFatalState) {
    const support::TempDisc disc;
    disc.write("data.bin", std::string(64, 'x'));
    // Open for writing only, the file refuses to be read.
    DVDFileInfo file{64, open((disc.folder() / "data.bin").c_str(), O_WRONLY)};
    ASSERT_GE(file.descriptor, 0);
    // Static, so that the lambda can reach it without a capture and still serve as a plain
    // callback.
    static int s_result = 0;
    alignas(32) char bytes[64];
    DVDReadAsyncPrio(
        &file, bytes, sizeof bytes, 0, [](int result, DVDFileInfo*) { s_result = result; }, 2);
    EXPECT_LT(s_result, 0);
    EXPECT_EQ(DVDGetDriveStatus(), DriveState::FatalError);
    // Closing the cover must not clear the fatal state.
    setDiscCoverOpen(false);
    EXPECT_EQ(DVDGetDriveStatus(), DriveState::FatalError);
    close(file.descriptor);
}

}  // namespace
}  // namespace platform
