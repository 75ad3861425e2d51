/*
 * Feeds word lists to readCommandLine in the form that main receives them, then checks the
 * returned outcome, the options and the start values in globals. Arguments owns the characters
 * behind the argument pointers, and the fixture holds the latest one so that they outlive the
 * call. Because globals is shared by the whole program, it is put back around each test, and by
 * hand where one test reads several lines.
 */
#include "main/framework/CommandLine.h"

#include "main/framework/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// An argument vector with writable words, the program name first. No null pointer follows the last
// word, so a reader has to stop at count().
struct Arguments {
    explicit Arguments(std::vector<std::string> words) : storage(std::move(words)) {
        storage.insert(storage.begin(), "ostravel");
        // The pointers are taken only after the insertion, which moves the strings; a short string
        // may keep its characters inside itself, so an earlier pointer would dangle.
        for (std::string& word : storage)
            pointers.push_back(word.data());
    }
    int count() { return static_cast<int>(pointers.size()); }
    char** values() { return pointers.data(); }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override { restore(); }
    // This runs before the fixture's members are destroyed, so globals keeps no pointer into words
    // that are about to be freed.
    void TearDown() override { restore(); }
    static void restore() {
        globals.playerName = "maren";
        globals.startLevel = nullptr;
        globals.startLocator = nullptr;
    }

    // Replaces the words of the previous read, so a pointer kept from that one must no longer be
    // used. The options are not reset in between.
    CommandLine::Outcome read(std::vector<std::string> words) {
        arguments = std::make_unique<Arguments>(std::move(words));
        return readCommandLine(arguments->count(), arguments->values(), options);
    }

    // Turns null into a printable word, since a std::string can't be built from null, and makes
    // the checks compare characters instead of addresses.
    static std::string text(const char* value) { return value ? value : "(none)"; }

    std::unique_ptr<Arguments> arguments;
    CommandLine options;
};

TEST_F(CommandLineTest, PlainArgumentsNameTheLevelWithForwardSlashesAndTheLocator) {
    ASSERT_EQ(read({"levels\\act1\\yard", "plGate", "ignored"}), CommandLine::Outcome::Play);
    EXPECT_EQ(text(globals.startLevel), "levels/act1/yard");
    EXPECT_EQ(text(globals.startLocator), "plGate");
}

TEST_F(CommandLineTest, TheLaterOfLocSwitchAndSecondPlainArgumentWins) {
    struct Case {
        std::vector<std::string> words;
        const char* locator;
    };
    // In the first case "early" belongs to -loc, so "level" is the first plain argument and
    // "plain" the second, which comes later and wins.
    const Case cases[] = {
        {{"-loc", "early", "level", "plain"}, "plain"},
        {{"level", "plain", "-loc", "late"}, "late"},
        {{"level", "-LOC", "upper"}, "upper"},
    };
    for (const Case& c : cases) {
        // Without this, the locator of the case before could satisfy the check.
        restore();
        read(c.words);
        EXPECT_EQ(text(globals.startLocator), c.locator);
    }
}

TEST_F(CommandLineTest, SwitchesIgnoreCaseAndSetTheirOptions) {
    ASSERT_EQ(read({"-NoSound", "-norender", "-no-lock", "-noparticles", "-particlerunup", "12", "-player", "tobrek",
                    "-nomusic", "-nocheat", "-record", "file"}),
              CommandLine::Outcome::Play);
    EXPECT_TRUE(options.noSound);
    EXPECT_TRUE(options.noRender);
    EXPECT_TRUE(options.noParticles);
    EXPECT_EQ(options.lockClock, 0);
    EXPECT_EQ(options.particleRunUp, 12);
    EXPECT_EQ(text(globals.playerName), "tobrek");
    // Had -record not taken "file" with it, that word would be the first plain argument and so the
    // level.
    EXPECT_EQ(globals.startLevel, nullptr) << "the value of -record is not a level";
}

TEST_F(CommandLineTest, AValueSwitchAsTheLastArgumentIsIgnored) {
    ASSERT_EQ(read({"-player"}), CommandLine::Outcome::Play);
    EXPECT_EQ(text(globals.playerName), "maren");
    ASSERT_EQ(read({"-playback"}), CommandLine::Outcome::Play);
}

TEST_F(CommandLineTest, AnUnknownSwitchIsRefusedAndNamed) {
    EXPECT_EQ(read({"level", "-fast"}), CommandLine::Outcome::UnknownSwitch);
    EXPECT_EQ(text(options.unknown), "-fast");
    EXPECT_EQ(read({"-dumpversions"}), CommandLine::Outcome::DumpVersions);
}

TEST(StartLocatorTest, IsCutAtItsFirstShape) {
    // The cut is made in place, so the name has to be a writable array.
    char locator[] = "plDoorShape1Shape";
    trimStartLocator(locator);
    EXPECT_STREQ(locator, "plDoor");
    char plain[] = "plDoor";
    trimStartLocator(plain);
    EXPECT_STREQ(plain, "plDoor");
}

}  // namespace
}  // namespace game
