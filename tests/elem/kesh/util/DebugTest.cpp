/*
 * Checks the fatal-error and assertion reports, the table of named debug options and the store of
 * debug texts. Cases that end the program run as death tests in a child process, so handlers set
 * or tables filled there don't reach other tests. Option records are shared through the whole
 * process, which the tests on them must allow for.
 */
#include "elem/kesh/util/DebugDB.h"
#include "elem/kesh/util/DebugOption.h"
#include "support/Fatal.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

namespace kesh {
namespace {

using testing::ExitedWithCode;

TEST(Die, HandsTheHandlerTheMessageCutTo999Characters) {
    EXPECT_EQ(support::fatalMessage([] { die("bad code: %.4s", "surface"); }), "bad code: surf");
    // The number is padded to 2000 characters with its digit last, so the cut leaves 999 spaces
    // and no digit.
    EXPECT_EQ(support::fatalMessage([] { die("%2000d", 1); }), std::string(999, ' '));
}

TEST(DieDeathTest, HaltsEvenWhenTheHandlerReturns) {
    const auto fail = [] {
        // This handler returns instead of leaving, so die() goes on to print the message itself
        // and exits with 70.
        setDieHandler([](const char* message) { dbg_dprintf("[%s]", message); });
        die("lost %d", 3);
    };
    EXPECT_EXIT(fail(), ExitedWithCode(70), "^\\[lost 3\\]lost 3\n$");
}

TEST(AssertDeathTest, ReportsWhatItWasGivenUnlessAHandlerTakesOver) {
    EXPECT_EXIT(assertMessage(nullptr, "Oops", nullptr, 0), ExitedWithCode(70), "^Oops\n\n$");
    EXPECT_EXIT(assertMessage("a < b", nullptr, "Sim", 12), ExitedWithCode(70),
                "^Failed expression: a < b\nFile: Sim\nLine: 12\n$");

    setAssertHandler([](const char*, const char*, const char*, int line) { return line + 1; });
    EXPECT_EQ(assertMessage("a < b", "Oops", "Sim", 12), 13);
    // The handler was set in the test process itself, not in a child, so it has to be taken out
    // again for later tests.
    setAssertHandler(nullptr);
}

TEST(DebugOption, DeclarationsOfOneNameShareARecordAndRecordsAreListedByName) {
    // Records, and the names that they do not copy, last as long as the program, so each run of the test has names
    // of its own.
    static std::deque<std::string> s_names;
    // Taken before this run adds its three names: 0 / 3 + 1 = 1 in the first run, 3 / 3 + 1 = 2 in
    // the second.
    const std::string run = std::to_string(s_names.size() / 3 + 1);
    const std::string& b = s_names.emplace_back("test/b" + run);
    const std::string& c = s_names.emplace_back("test/c" + run);
    const std::string& capitalB = s_names.emplace_back("test/B" + run);
    const char* const names[] = {"off", "on"};
    DebugOption joined(b.c_str());
    EXPECT_TRUE(joined.isHidden());
    const DebugOption shown(b.c_str(), 1, 0, 2, names, DebugOptionShowBuild::Shown);
    const DebugOption last(b.c_str(), 5, 0, 9);
    EXPECT_EQ(joined.get(), 5);
    EXPECT_FALSE(joined.isHidden());
    // The later declaration gave no value names, and that leaves the earlier ones in place.
    EXPECT_EQ(joined->valueNames, names);
    // Outside the range 0 to 9: set() doesn't clamp, and each option of that name sees the value.
    joined.set(99);
    EXPECT_EQ(shown.get(), 99);

    const DebugOption after(c.c_str()), before(capitalB.c_str());
    // A lookup needs the full name, and a failed one adds no record, as the listing below
    // confirms.
    EXPECT_EQ(DebugOption::findShared("test/"), nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < DebugOption::getSharedCount(); ++i)
        listed.push_back(DebugOption::getShared(i)->name);
    EXPECT_TRUE(std::ranges::is_sorted(listed));
    EXPECT_THAT(listed, testing::IsSupersetOf({capitalB, b, c}));
    EXPECT_THAT(listed, testing::Not(testing::Contains("test/")));
}

TEST(DebugOption, StepsRoundItsRangeAndReportsEachChange) {
    static std::vector<int> s_changes;
    s_changes.clear();
    const DebugOption option("test/steps", 1, 0, 3, [](int value) { s_changes.push_back(value); });
    DebugOptionShared& record = *DebugOption::findShared("test/steps");
    // The upper end is excluded, so the values are 0, 1 and 2. From 1, two steps up give 2 and 0,
    // and two steps down give 2 and 1. The first new range still holds 1 and reports nothing; the
    // second lifts the value to 5.
    ++ ++record;
    -- --record;
    record.setRange(1, 10);
    record.setRange(5, 10);
    EXPECT_THAT(s_changes, testing::ElementsAre(2, 0, 2, 1, 5));
}

TEST(DebugOptionDeathTest, The201stNameIsFatal) {
    const auto overfill = [] {
        std::deque<std::string> names;
        // Starts from the records that already exist, so the last pass always declares number 201.
        for (int count = DebugOption::getSharedCount(); count <= 200; ++count)
            const DebugOption option(names.emplace_back(std::to_string(count + 1)).c_str());
    };
    EXPECT_EXIT(overfill(), ExitedWithCode(70), "Too many debug options.*201");
}

TEST(DebugDB, StoresCutTextsInWorldSpace) {
    DebugDB store;
    store.addText({1, 2, 3}, std::string(100, 'x').c_str(), DebugDB::defaultColor, Mat4f::fromTranslation({10, 0, 0}));
    store.addText({}, nullptr);
    ASSERT_EQ(store.getEntries().size(), 2u);
    EXPECT_EQ(store.getEntries()[0].position, (Vec3f{11, 2, 3}));
    EXPECT_EQ(store.getEntries()[0].text.size(), 79u);
    EXPECT_TRUE(store.getEntries()[1].text.empty());
}

}  // namespace
}  // namespace kesh
