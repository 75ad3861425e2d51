/*
 * Checks the report about an unusable memory card folder and the choice of that folder from
 * environment variables. The report tests capture standard error and compare the whole message, so
 * any change of wording shows here. The environment test sets its variables through a scoped
 * object, which puts the earlier values back, so that the cases do not affect each other.
 */
#include "platform/HostSettings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class CardFolderReportTest : public testing::Test {
protected:
    std::string reportFor(const fs::path& folder) {
        testing::internal::CaptureStderr();
        reportUnusableCardFolder(folder);
        return testing::internal::GetCapturedStderr();
    }

    const support::TempFolder temp{"ostravel-card-report"};
    // Must stay below temp, since members are initialised in the order of their declaration and
    // this one reads temp's path.
    const fs::path root = temp.path();
};

TEST_F(CardFolderReportTest, AFolderThatIsAFileOrLiesUnderOneIsNamedWithTheReason) {
    std::ofstream(root / "file") << "not a folder";
    // The second folder lies under a regular file, so the system gives the same reason, "Not a
    // directory", for both.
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
    // The link is named as the cause even when the card folder would lie beneath it. The last two
    // rows pass different limits of Linux: 300 characters are too many for one name (255), and
    // 5000 too many for a whole path (4096).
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

TEST_F(CardFolderReportTest, NoFolderAtAllSaysSoAndHowToGiveOne) {
    EXPECT_EQ(reportFor(""),
              "The memory card has no folder, since neither XDG_DATA_HOME nor HOME is set to an absolute "
              "path: nothing can be saved. Set OSTRAVEL_CARD to a folder that you may write to.\n");
}

TEST_F(CardFolderReportTest, AFolderThatIsThereOrCanBeMadeSaysNothing) {
    fs::create_directories(root / "card");
    EXPECT_EQ(reportFor(root / "card"), "");
    EXPECT_EQ(reportFor(root / "new/card"), "") << "the first save makes it";
}

/// Sets the variable, or with null unsets it, for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not outlive a change to the variable.
        if (const char* old = std::getenv(name))
            before = old;
        value ? setenv(name, value, true) : unsetenv(name);
    }
    // A variable that was unset before is unset again rather than left empty; the optional keeps
    // these two apart.
    ~ScopedVariable() { before ? setenv(name, before->c_str(), true) : unsetenv(name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::optional<std::string> before;
};

TEST(HostSettings, TheCardFolderComesOnlyFromAnAbsoluteDataOrHomeFolder) {
    struct Case {
        const char* data;
        const char* home;
        const char* card;
    };
    // A data folder that is relative, empty or unset falls back to the home folder, and a home
    // folder that is no better gives no card folder at all. "~" counts as relative, since no shell
    // expands it here.
    const Case cases[] = {
        {"/data", "/home/pim", "/data/ostravel/card"},
        {"data", "/home/pim", "/home/pim/.local/share/ostravel/card"},
        {"", "/home/pim", "/home/pim/.local/share/ostravel/card"},
        {nullptr, "/home/pim", "/home/pim/.local/share/ostravel/card"},
        {"/data", nullptr, "/data/ostravel/card"},
        {nullptr, nullptr, ""},
        {"data", "home/pim", ""},
        {"", "", ""},
        {"./data", "~", ""},
    };
    const ScopedVariable card("OSTRAVEL_CARD", nullptr);
    for (const auto& [data, home, expected] : cases) {
        const ScopedVariable dataFolder("XDG_DATA_HOME", data);
        const ScopedVariable homeFolder("HOME", home);
        EXPECT_EQ(HostSettings::fromEnvironment().cardFolder, expected)
            << "XDG_DATA_HOME " << (data ? data : "unset") << ", HOME " << (home ? home : "unset");
    }
    // Objects are destroyed in reverse order, so this one first unsets OSTRAVEL_CARD again, and
    // `card` above then restores the value from before the test.
    const ScopedVariable given("OSTRAVEL_CARD", "saves/card");
    const ScopedVariable homeFolder("HOME", nullptr);
    EXPECT_EQ(HostSettings::fromEnvironment().cardFolder, "saves/card") << "a folder given is taken as it is";
}

}  // namespace
}  // namespace platform
