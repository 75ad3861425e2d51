/*
 * Plays whole encounters with swordsmen: guarding, patrolling, swinging at the player, being
 * struck, and dying. Most tests spawn one on a floor, advance time in seconds converted to ticks,
 * and judge him by the animations he went through. Blows arrive as damage messages sent straight
 * to the critter. Where animations cannot tell enough, a test reads his patrol state from the
 * dispatch frames, or his flags, health and thread count.
 */
#include "elem/kesh/task/Dispatcher.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Message.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/EnemyWorld.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

// The swordsman sees the player within 6 units. The other two have a detect distance of 0, so that
// sight does not start a fight in the tests about blows and alerts, and of these the listener
// alone has a hearing distance.
constexpr char kSwordsmen[] = R"(
    swordsman = {resourceName = "foe", baseCollisionRadius = 0.5, specialAI = "swordmen", hitPoints = 3,
                 walkSpeed = 2, walkAnimSpeed = 2, runSpeed = 4, turnSpeed = 720, detectDistance = 6,
                 attackDistance = 0.5, deathFadeTime = 1},
    listener = {resourceName = "foe", baseCollisionRadius = 0.5, specialAI = "swordmen", hitPoints = 3,
                detectDistance = 0, hearingDistance = 8},
    deaf = {resourceName = "foe", baseCollisionRadius = 0.5, specialAI = "swordmen", hitPoints = 3,
            detectDistance = 0},
)";

class SwordsmanTest : public EnemyWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "characters/rat/fx_ratstars", {"transform", "root"}})");
        defineFoes(kSwordsmen);
    }

    // Rounds down to whole ticks, so the time covered can fall short of the request by part of a
    // tick.
    int ticksOf(float seconds) const { return static_cast<int>(seconds / gameScheduler.getFrameTime()); }
    static std::string animName(const Critter& critter) { return critteranim::info(critter.getAnimId()).name.c_str(); }

    // Samples once after each tick and drops repeats in a row, so neighbouring names always
    // differ. An animation that restarts itself shows as one entry, and one that comes back later
    // is listed again.
    std::vector<std::string> animsOver(const Critter& critter, float seconds) {
        std::vector<std::string> names;
        for (int i = 0; i < ticksOf(seconds); ++i) {
            tick();
            if (names.empty() || names.back() != animName(critter))
                names.push_back(animName(critter));
        }
        return names;
    }

    // Without an id, a blow is not taken for a repeat of an earlier one.
    static void hit(Critter& target, int id = vorn::DamageMessage::kNoId) {
        target.onMessage(WendleDamageMessage(nullptr, target.getPosition(), 1, DamageType::Shot, {}, id));
    }
};

TEST_F(SwordsmanTest, AGuardPushedFromHisPostWalksBackAndIdlesThere) {
    addFloor(0);
    setupGrid({"00000", "00000", "00000"});
    Critter& guard = spawnWith("swordsman", "sword_idle", {2, 2, 1});
    tick(ticksOf(1));
    guard.warp({6, 2, 1}, guard.getOrient(), nullptr);
    tick(ticksOf(5));
    // He was moved 4 units off, so this passes only if he came back. The limit is about the square
    // root of 3, so he need not stand exactly on his post.
    EXPECT_LT((guard.getPosition() - Vec3f{2, 2, 1}).xy().length(), 1.7321f);
    EXPECT_EQ(animName(guard), "sword_idle");
}

TEST_F(SwordsmanTest, APatrollingSwordsmanIdlesOnceAtEachStop) {
    addFloor(0);
    setupGrid({"00000", "00000"});
    TestPath beat("beat", {{1, 1, 1}, {7, 1, 1}});
    Critter& swordsman = spawnWith("swordsman", "sword_patrol beat nosword", {1, 1, 1});
    std::vector<std::string> anims = animsOver(swordsman, 12);
    auto idle = std::find(anims.begin(), anims.end(), "sword_idle_1");
    ASSERT_NE(idle, anims.end());
    // Guards the dereference below, as the idle could be the last animation seen.
    ASSERT_NE(idle + 1, anims.end());
    EXPECT_EQ(*(idle + 1), "sword_walk") << "one idle, then the walk";
}

TEST_F(SwordsmanTest, UpAgainAfterABlowHeStartsHisPatrolOver) {
    addFloor(0);
    setupGrid({"00000", "00000"});
    TestPath beat("beat", {{1, 1, 1}, {7, 1, 1}});
    Critter& swordsman = spawnWith("swordsman", "sword_patrol beat nosword", {1, 1, 1});
    tick(ticksOf(1));
    const HenchmenControl* control = nullptr;
    // Other frames can lie on top of the patrol control, so the first thread is searched from its
    // top frame downward until the cast succeeds.
    for (kesh::DispatchFrame* frame = dispatchOf(swordsman).getDispatcher().getThreads().begin()->getTopFrame();
         frame && !control; frame = frame->getFrameBelow())
        control = dynamic_cast<const HenchmenControl*>(frame);
    ASSERT_NE(control, nullptr);
    // Seeing Patrol here makes a later Start a real return to the beginning and not the state he
    // began in.
    ASSERT_EQ(control->getState(), HenchmenControl::PatrolState::Patrol);
    hit(swordsman);
    std::vector<std::string> anims;
    bool startedOver = false;
    for (int i = 0; i < ticksOf(8) && !startedOver; ++i) {
        tick();
        if (anims.empty() || anims.back() != animName(swordsman))
            anims.push_back(animName(swordsman));
        startedOver = control->getState() == HenchmenControl::PatrolState::Start;
    }
    // The matcher ignores order and tolerates other animations in between.
    EXPECT_THAT(anims, testing::IsSupersetOf({"sword_hit_slump_idle", "sword_hit_getup", "sword_idle_2"}));
    EXPECT_TRUE(startedOver) << "the get-up's \"hurt\" reaches his patrol";
    EXPECT_FALSE(swordsman.invulnerable);
    EXPECT_TRUE(swordsman.targetable);
}

TEST_F(SwordsmanTest, ABladeOnThePlayerHurtsByOneUnlessThePlayerIsInvulnerable) {
    for (bool invulnerable : {false, true}) {
        SCOPED_TRACE(invulnerable);
        addFloor(0);
        setupGrid({"00000", "00000"});
        Critter& child = spawnChild({2, 3, 1});
        child.invulnerable = invulnerable;
        child.enableNavigation(1);
        child.findCurrentNavCell();
        Critter* spawned = &spawnWith("swordsman", "sword_idle", {2, 1.5f, 1});
        const std::vector<std::string> anims = animsOver(*spawned, 6);
        // Expected in both passes: contact ends the swing even when no damage is done.
        EXPECT_THAT(anims, testing::Contains("gloating")) << "a blade that touches the player ends the swing";
        if (invulnerable) {
            EXPECT_THAT(childDamage(), testing::IsEmpty());
        } else {
            // Each(1) also holds for an empty list, so the list must first be shown to have an
            // entry.
            ASSERT_THAT(childDamage(), testing::Not(testing::IsEmpty()));
            EXPECT_THAT(childDamage(), testing::Each(1));
        }
        removeCritters();
    }
}

TEST_F(SwordsmanTest, KnockedIntoAWallHeFacesAwayFromTheBlowAndSlumps) {
    loadSmallLevel();
    for (auto [childHeading, wall] : {std::pair{-kesh::kPi / 2, true}, std::pair{kesh::kPi / 2, false}}) {
        SCOPED_TRACE(wall);
        // The blow follows the child's facing: east into the wall at x = 0.25, or west into the open.
        Critter& child = spawnChild({-8, 8, 0.5f});
        child.warp(child.getPosition(), vorn::coords::orient(childHeading, 0, 0), nullptr);
        // He cannot notice the child, so the blow alone decides what he does. He stands 1.75 units
        // short of the wall.
        Critter& swordsman = spawnWith("deaf", "sword_idle", {-1.5f, 0, 1});
        tick();
        hit(swordsman);
        std::vector<std::string> anims = animsOver(swordsman, 2.5f);
        if (wall) {
            EXPECT_THAT(anims, testing::Contains("sword_hit_wall"));
            // Thrown east, he ends up with his back to the wall.
            EXPECT_NEAR(vorn::coords::heading(swordsman.getOrient()), kesh::kPi / 2, 0.05f) << "facing west";
        } else {
            EXPECT_THAT(anims, testing::Not(testing::Contains("sword_hit_wall")));
        }
        EXPECT_THAT(anims, testing::Contains(wall ? "sword_hit_slump_idle" : "sword_slump"));
        removeCritters();
    }
}

TEST_F(SwordsmanTest, OneBlowCountsOnceAndAlertsAreHeardOnlyWithinHearingDistance) {
    addFloor(0);
    spawnChild({0, 5, 1});
    Critter& listener = spawnWith("listener", "sword_idle", {0, 0, 1});
    Critter& deaf = spawnWith("deaf", "sword_idle", {3, 0, 1});
    tick();
    // Both get the same message. The player is 5 units from the listener, inside his hearing
    // distance of 8.
    for (Critter* critter : {&listener, &deaf})
        critter->onMessage(vorn::Message(vorn::MessageType::Alert));
    EXPECT_TRUE(listener.attacking);
    EXPECT_FALSE(deaf.attacking) << "no hearing distance";
    // Each blow leaves him invulnerable for a while; that is lifted here, so that only the ids decide.
    struct Blow {
        int id;
        int health;
    };
    // From 3 hit points, id 7 takes one and leaves 2, its repeat takes nothing, and the two blows
    // without an id take one each, down to 0.
    for (Blow blow :
         {Blow{7, 2}, Blow{7, 2}, Blow{vorn::DamageMessage::kNoId, 1}, Blow{vorn::DamageMessage::kNoId, 0}}) {
        deaf.invulnerable = false;
        hit(deaf, blow.id);
        EXPECT_EQ(deaf.getHealth(), blow.health) << blow.id;
    }
}

TEST_F(SwordsmanTest, TheLastBlowFadesHimOutUnderTheStarsAndRemovesHim) {
    addFloor(0);
    // The weak pointer turns null when the critter is destroyed, which lets the test look at him
    // after his removal.
    kesh::WeakPtr<Critter> swordsman = &spawnWith("swordsman", "sword_idle", {0, 0, 1});
    swordsman->setHealth(1);
    tick();
    hit(*swordsman);
    tick();
    EXPECT_EQ(threadCount(*swordsman), 1) << "the defeat ends every other thread";
    // Slumps of 1 s each, then a fade of 1 s.
    tick(ticksOf(2.5f));
    ASSERT_TRUE(swordsman) << "fading";
    // Four seconds have then passed since the blow was handled, more than the slumps and the fade
    // need.
    tick(ticksOf(1.5f));
    EXPECT_FALSE(swordsman);
}

}  // namespace
}  // namespace game
