#include "platform/Dvd.h"

#include "support/TempDisc.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
