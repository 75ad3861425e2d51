/*
 * Checks the named values that handles, scripts and save data share through one table. A handle
 * binds to its entry by name and is told when the value changes. Names that begin with '*' are
 * tunables, which the packed save leaves out and a reset keeps; the rest is progress. The table is
 * static and outlives each test, so the fixture's constructor resets it first. The packed form
 * loads over the table, while the FILE form replaces it.
 */
#include "elem/vorn/script/SharedValue.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/GameStateVar.h"
#include "support/LuaState.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

namespace vorn {
namespace {

using namespace std::string_literals;

// A handle that counts its notifications. The count starts at 0 even if the constructor writes a
// value, since a virtual call made while the base is under construction does not reach this
// override.
struct Watcher : GameStateVar {
    using GameStateVar::GameStateVar;

    void sharedValueChanged() override {
        ++changes;
        onChange();
    }

    int changes = 0;
    // Does nothing by default, because calling an empty std::function throws.
    std::function<void()> onChange = [] {};
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

void loadStream(const std::string& bytes) {
    kesh::BitUnpacker unpacker(bytes.data(), bytes.size());
    SharedValue::loadTable(&unpacker);
}

// Takes the bytes by value because fmemopen wants a writable buffer. The stream is a temporary, so
// it closes before that buffer goes.
void loadFile(std::string bytes) {
    SharedValue::loadTable(File(fmemopen(bytes.data(), bytes.size(), "rb"), std::fclose).get());
}

// Drops the tunables, which survive a reset and may be left from earlier tests, so that a test can
// compare the whole list.
std::vector<std::string> progressNames() {
    kesh::StackArray<const char*> all;
    SharedValue::getSharedNames(&all);
    std::vector<std::string> names(all.begin(), all.end());
    std::erase_if(names, [](const std::string& name) { return name.starts_with('*'); });
    return names;
}

// The s suffix keeps the zero bytes; a plain literal would end at the first one and leave the
// string empty.
const std::string kVersion = "\0\0\0\1"s;
// 0x40400000, which is 3.0f as a big-endian IEEE float.
const std::string kThree = "\x40\x40\0\0"s;

class SharedValueTest : public testing::Test {
protected:
    SharedValueTest() { SharedValue::resetTable(); }

    support::LuaState lua;
};

TEST_F(SharedValueTest, ASaveHoldsProgressOnlyAndLoadsOverTheTable) {
    const std::string saved = kVersion + "\x04goal" + kThree + "\xff\xff\xff\xff\xfe";
    GameStateVar::set("goal", 3);
    GameStateVar::set("* fade", 2);
    char buffer[64];
    kesh::BitPacker packer(buffer, sizeof buffer);
    SharedValue::saveTable(&packer);
    EXPECT_EQ(std::string(buffer, packer.size()), saved);

    // Starting at 0 overwrites the 3 set above, so the load counts as a change.
    Watcher goal("goal", 0);
    GameStateVar other("other", 5);
    // One byte more than the 18 saved, to show that loading leaves what follows for the next
    // reader.
    const std::string followed = saved + "!";
    kesh::BitUnpacker unpacker(followed.data(), followed.size());
    SharedValue::loadTable(&unpacker);
    EXPECT_EQ(goal.get(), 3);
    EXPECT_EQ(goal.changes, 1);
    EXPECT_EQ(other.get(), 5);
    EXPECT_EQ(unpacker.remaining(), 1u);
}

TEST_F(SharedValueTest, LoadingStopsAtADamagedRecord) {
    const std::string longName(200, 'n');
    // In turn: no record, a name of 5 with 2 bytes left, half a value, and a complete record whose
    // name of 200 is too long.
    for (const std::string& tail : {""s, "\5ab"s, "\1b\x40\x40"s, "\xc8" + longName + kThree}) {
        SharedValue::resetTable();
        loadStream(kVersion + "\1a" + kThree + tail);
        EXPECT_THAT(progressNames(), testing::ElementsAre("a"));
    }
    // The FILE form has four-byte lengths, so a cut can also fall inside the length.
    for (const std::string& tail : {"\0\0"s, "\0\0\0\1b\x40"s, "\0\0\0\xc8"s + longName + kThree}) {
        SharedValue::resetTable();
        loadFile(kVersion + "\0\0\0\1a"s + kThree + tail);
        EXPECT_THAT(progressNames(), testing::ElementsAre("a"));
    }
}

TEST_F(SharedValueTest, TheFileFormHoldsTunablesAndReplacesTheTable) {
    GameStateVar tunable("* fade", 2);
    const File file(std::tmpfile(), std::fclose);
    SharedValue::saveTable(file.get());
    // Saving leaves the position at the end of the file.
    std::rewind(file.get());

    tunable = 9;
    // Made after the save, so the file lacks it: loading sets it to 0 and tells its watcher.
    Watcher later("later", 5);
    SharedValue::loadTable(file.get());
    EXPECT_EQ(tunable.get(), 2);
    EXPECT_EQ(later.get(), 0);
    EXPECT_EQ(later.changes, 1);
}

TEST_F(SharedValueTest, AResetDeletesProgressAndHandlesBindAgainAtZero) {
    Watcher progress("goal", 3);
    GameStateVar tunable("* fade", 2);
    SharedValue::resetTable();
    EXPECT_EQ(SharedValue::find("goal"), nullptr);
    EXPECT_EQ(tunable.get(), 2);

    // Must come after the find above, because this read binds the handle to a new entry at 0. The
    // one change counted below is the step to 4; the reset adds none.
    EXPECT_EQ(progress.get(), 0);
    GameStateVar::set("goal", 4);
    EXPECT_EQ(progress.changes, 1);
    EXPECT_EQ(progress.get(), 4);
}

TEST_F(SharedValueTest, ConstructionOverwritesAndInitDoesNot) {
    GameStateVar first("constructed", 1);
    const GameStateVar second("constructed", 2);
    EXPECT_EQ(first.get(), 2);

    GameStateVar early, late;
    early.init("defaulted", 1);
    late.init("defaulted", 2);
    EXPECT_EQ(late.get(), 1);
}

// Names keep 79 characters. The lookup cuts its argument too, so the full 100 still find the
// entry.
TEST_F(SharedValueTest, LongNamesAreCut) {
    const std::string name(100, 'n');
    EXPECT_EQ(SharedValue::findOrCreate(name.c_str())->getName(), name.substr(0, 79));
    EXPECT_NE(SharedValue::find(name.c_str()), nullptr);
    EXPECT_STREQ(SharedValue().getName(), "<unknown>");
}

TEST_F(SharedValueTest, AListenerMayDestroyTheNextOne) {
    Watcher first("goal");
    auto second = std::make_unique<Watcher>("goal");
    const Watcher third("goal");
    // Destroys a listener while the change is still being announced; the third must get its call
    // all the same.
    first.onChange = [&] { second.reset(); };
    GameStateVar::set("goal", 1);
    EXPECT_EQ(third.changes, 1);
}

TEST_F(SharedValueTest, ScriptsReachThemThroughGamestate) {
    Watcher goal("goal");
    // Reading an unknown name creates it at 0, hence 0 + 2.
    lua.run("gamestate.goal = gamestate.fresh + 2");
    EXPECT_EQ(goal.get(), 2);
    EXPECT_EQ(goal.changes, 1);
    EXPECT_NE(SharedValue::find("fresh"), nullptr);

    lua.run("gamestate.goal = 'text'; gamestate[true] = 6");
    EXPECT_EQ(goal.get(), 0);
    EXPECT_EQ(lua.eval("gamestate['']"), "6");
}

TEST_F(SharedValueTest, ScriptsReachDebugOptions) {
    const kesh::DebugOption option("test/level", 1, 0, 5);
    // 1 + 1.9 is 2.9, of which the option keeps 2.
    lua.run("options['test/level'] = options['test/level'] + 1.9");
    EXPECT_EQ(option.get(), 2);
    EXPECT_EQ(lua.eval("options.unheard_of or options[{}]"), "nil");
    EXPECT_THAT(lua.errorOf("options.unheard_of = 1"),
                testing::EndsWith("attempt to set unknown debug option 'unheard_of'"));
}

}  // namespace
}  // namespace vorn
