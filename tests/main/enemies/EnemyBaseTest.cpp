/*
 * Exercises small pieces that the enemies share: lists of live members, the newest running boss,
 * the attacker count, the reading of mission words, and the boss meter's path in the HUD. Members
 * and bosses enlist when constructed and leave when destroyed, so scopes and resets drive those
 * tests. Pure parsing needs no world, while path lookup and the meter's path get fixtures that
 * supply one. The list, the boss pointer and the HUD are static, so a test must leave them empty
 * for the next.
 */
#include "main/enemies/AttackerCount.h"
#include "main/enemies/BossMeter.h"
#include "main/enemies/EnemyArgs.h"
#include "main/enemies/LinkedListMember.h"
#include "main/enemies/RunningBoss.h"

#include "elem/vorn/script/ConfigTable.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "support/game/GuardWorld.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

namespace game {
namespace {

struct Member : LinkedListMember<Member> {
    explicit Member(int id) : id(id) {}
    int id;
};

std::vector<int> members() {
    std::vector<int> ids;
    for (Member* member = Member::first(); member; member = member->next())
        ids.push_back(member->id);
    return ids;
}

TEST(LinkedListMember, HoldsTheLiveMembersNewestFirstWhicheverLeaves) {
    {
        // Locals die in reverse order, so d and b leave before a, and the oldest member is the one
        // that empties the list.
        Member a(1), b(2);
        auto c = std::make_unique<Member>(3);
        Member d(4);
        EXPECT_THAT(members(), testing::ElementsAre(4, 3, 2, 1));
        // Member 3 stands between 4 and 2, so its leaving has to join two neighbours rather than
        // move the head.
        c.reset();
        EXPECT_THAT(members(), testing::ElementsAre(4, 2, 1));
        EXPECT_EQ(Member::count(), 3);
    }
    EXPECT_EQ(Member::first(), nullptr) << "the last to leave, the oldest, empties the list";
    EXPECT_EQ(Member::count(), 0);
}

struct Boss : RunningBoss<Boss> {};

TEST(RunningBoss, IsTheNewestLiveMissionAndNoneOnceItIsGone) {
    auto first = std::make_unique<Boss>();
    EXPECT_EQ(Boss::running(), first.get());
    auto second = std::make_unique<Boss>();
    // The older boss goes first: clearing the pointer on just any destruction would lose the
    // second, which still runs.
    first.reset();
    EXPECT_EQ(Boss::running(), second.get()) << "an older mission's end leaves the running one";
    second.reset();
    EXPECT_EQ(Boss::running(), nullptr);
}

TEST(AttackerCount, StaysAtZeroWhenAMemberLeavesOnceMore) {
    AttackerCount count;
    count.add();
    count.remove();
    // If the count fell to -1 here, the next add would bring it to 0 instead of 1.
    count.remove();
    EXPECT_EQ(count.get(), 0);
    count.add();
    EXPECT_EQ(count.get(), 1) << "the extra leave freed no second slot";
}

TEST(EnemyArgs, ReadsNumbersAndKeysFromTheWords) {
    MissionArgs args("fast speed=2.5 x=1 speed=9");
    EXPECT_EQ(findKeyValue(args, "speed"), 2.5f) << "the first pair wins";
    EXPECT_EQ(findKeyValue(args, "spee"), std::nullopt) << "a key is matched whole";
    EXPECT_EQ(findKeyValue(args, "fast"), std::nullopt) << "a flag word is no pair";
    struct Case {
        const char* word;
        int number;
    };
    // Halves go up, towards positive infinity: 2.5 gives 3 but -1.5 gives -1, while -1.6 is nearer
    // to -2. A word that is no number counts as 0.
    for (Case c : {Case{"2.5", 3}, Case{"2.49", 2}, Case{"-1.5", -1}, Case{"-1.6", -2}, Case{"junk", 0}})
        EXPECT_EQ(roundedNumber(c.word), c.number) << c.word;
}

TEST(EnemyArgs, ChanceThisTickIsCertainBelowOneTickAndRareOverLongSpans) {
    // 0.01 s at 30 ticks a second is 0.3 of a tick, so the chance is certain and this cannot fail
    // by luck.
    EXPECT_TRUE(chanceThisTick(0.01f, 30));
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
        hits += chanceThisTick(10, 30) ? 1 : 0;
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 30) << "one in 300 over 3000 tries comes about ten times";
}

class EnemyPathTest : public GuardWorldTest {};

TEST_F(EnemyPathTest, TheFirstWordThatNamesAPathIsTaken) {
    TestPath east("east", {{0, 0, 0}, {5, 0, 0}});
    TestPath west("west", {{0, 0, 0}, {-5, 0, 0}});
    // The order of the words decides, not the order in which the paths were made: "nothing" is
    // passed over and "west" comes before "east".
    EXPECT_EQ(findPathWord(MissionArgs("nothing west east")), &west);
    EXPECT_EQ(findPathWord(MissionArgs("nothing at all")), nullptr);
    EXPECT_EQ(findPathWord(MissionArgs("")), nullptr);
}

class BossMeterTest : public support::WorldTest {
protected:
    BossMeterTest() {
        make_Hud();
        init_Hud();
    }
    // The HUD is global, and the last test here asserts that there is none.
    ~BossMeterTest() override { delete_Hud(); }
};

TEST_F(BossMeterTest, ALongPathIsCutToWhatTheFieldHoldsWithItsTerminator) {
    std::string longPath(300, 'p');
    lua.run("species = { boss = { bossHUD = '" + longPath + "' } }");
    vorn::ConfigTable table("species.boss");
    BossMeter::setPath(table, "bossHUD", "menus/hud/fx_boss");
    // A reference to the character's own field, so the second setPath below shows through it too.
    const auto& field = InGame_HUD::getGlobalInGameHUD()->getCharacter()->bossMeterPath;
    // 300 characters go in and 259 stay, which with the terminator fill 260.
    EXPECT_EQ(std::strlen(field.data()), 259u);

    vorn::ConfigTable none("species.other");
    BossMeter::setPath(none, "bossHUD", "menus/hud/fx_boss");
    EXPECT_STREQ(field.data(), "menus/hud/fx_boss") << "the default, and nothing left of the longer path";
}

TEST(BossMeter, EveryCallIsSkippedWithoutAHud) {
    ASSERT_EQ(InGame_HUD::getGlobalInGameHUD(), nullptr);
    BossMeter::show(3, 10);
    BossMeter::update(2, true);
    BossMeter::hide(10);
}

}  // namespace
}  // namespace game
