#include "platform/HostSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class CardFolderReportTest : public testing::Test {
protected:
    CardFolderReportTest() { fs::create_directories(root); }
    ~CardFolderReportTest() override { fs::remove_all(root); }

    std::string reportFor(const fs::path& folder) {
        testing::internal::CaptureStderr();
        reportUnusableCardFolder(folder);
        return testing::internal::GetCapturedStderr();
    }

    const fs::path root = fs::temp_directory_path() / ("ostravel-card-report-" + std::to_string(getpid()));
};

TEST_F(CardFolderReportTest, AFolderThatIsAFileOrLiesUnderOneIsNamedWithTheReason) {
    std::ofstream(root / "file") << "not a folder";
    for (const fs::path& folder : {root / "file", root / "file/card"}) {
        EXPECT_EQ(reportFor(folder), "The memory card folder " + folder.string() +
                                         " cannot be used (Not a directory): nothing can be saved. Set OSTRAVEL_CARD "
                                         "to a folder that you may write to.\n");
    }
}

TEST_F(CardFolderReportTest, ALinkThatLeadsNowhereOrANameTooLongIsNamedWithTheReason) {
    fs::create_symlink(root / "gone", root / "link");
    const std::string nowhere =
        (root / "link").string() + " is a link to " + (root / "gone").string() + ", which is not there";
    const std::string reasons[][2] = {
        {root / "link", nowhere},
        {root / "link/card", nowhere},
        {root / std::string(300, 'x') / "card", "File name too long"},
        {root / std::string(5000, 'y'), "File name too long"},
    };
    for (const auto& [folder, reason] : reasons) {
        EXPECT_EQ(reportFor(folder), "The memory card folder " + folder + " cannot be used (" + reason +
                                         "): nothing can be saved. Set OSTRAVEL_CARD to a folder that you may write "
                                         "to.\n")
            << folder.size();
    }
}

TEST_F(CardFolderReportTest, AFolderThatIsThereOrCanBeMadeSaysNothing) {
    fs::create_directories(root / "card");
    EXPECT_EQ(reportFor(root / "card"), "");
    EXPECT_EQ(reportFor(root / "new/card"), "") << "the first save makes it";
}

}  // namespace
}  // namespace platform
