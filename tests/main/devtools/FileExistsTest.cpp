#include "main/devtools/FileExists.h"

#include "elem/kesh/gamecube/Disk.h"
#include "support/TempDisc.h"

#include <gtest/gtest.h>

namespace wendle {
namespace {

TEST(FileExists, AnswersForTheDiscInAnyCaseAndLeavesNoFileOpen) {
    support::TempDisc disc;
    disc.write("levels/yard.res", "data");
    // More probes than the drive has files to open: each one closes what it opened.
    for (int probe = 0; probe < 2 * kesh::disk::kMaxOpenFiles; ++probe) {
        EXPECT_TRUE(fileExists("levels/yard.res"));
        EXPECT_TRUE(fileExists("LEVELS/Yard.res"));
        EXPECT_FALSE(fileExists("levels/none.res"));
        EXPECT_FALSE(fileExists("../yard.res"));
    }
}

}  // namespace
}  // namespace wendle
