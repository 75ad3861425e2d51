/*
 * Checks the enemies that throw barrels and eggs, and the scarper that flees. Patrol tests let a
 * thrower detect the player first and then time his throws by the animations that start. Others
 * spawn an attack mission directly on the critter's dispatch, which skips detection, and inspect
 * the projectile that leaves the hand. Live projectiles are kept in a list shared by all throwers,
 * so a test that repeats its scene clears that list between passes.
 */
#include "main/enemies/EggThrower.h"
#include "main/enemies/HookThrower.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/CritterAnim.h"
#include "main/enemies/EnemyWorld.h"
#include "main/items/Invention.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

// The pick and throw times are seconds into the throw. Two of the kinds have an attack turn speed
// of 0, so they keep facing +Y and the direction of a barrel does not depend on how far the
// thrower has turned.
constexpr char kThrowers[] = R"(
    hooker = {resourceName = "foe", baseCollisionRadius = 0.5, missileFX = "fx/ball", pickTime = 0.1, throwTime = 0.3,
              attackPauseL = 1, attackPauseR = 2, cowerDistance = 3, detectDistance = 20},
    stiff = {resourceName = "foe", baseCollisionRadius = 0.5, missileFX = "fx/ball", pickTime = 0.1, throwTime = 0.3,
             attackTurnSpeed = 0, barrelSpeed = 10, barrelAngle = 30},
    unkind = {resourceName = "foe", baseCollisionRadius = 0.5, missileFX = "fx/puff", pickTime = 0.1,
              throwTime = 0.3, attackTurnSpeed = 0},
    egger = {resourceName = "foe", baseCollisionRadius = 0.5, missileFX = "fx/ball", pickTime = 0.1, throwTime = 0.3},
    eggless = {resourceName = "foe", baseCollisionRadius = 0.5, pickTime = 0.1, throwTime = 0.3},
    scarper = {resourceName = "foe", baseCollisionRadius = 0.5, runSpeed = 4, runAnimSpeed = 4, panicTime = 2,
               trackingDistance = 5},
)";

class ThrowerTest : public EnemyWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "characters/stagehand/fx_eggcarton", {"transform", "root"}})");
        defineFoes(kThrowers);
        addFloor(0);
    }

    /// The throw animations that start over `seconds`, with the second at which each starts.
    std::vector<std::pair<std::string, int>> throwsOver(Critter& thrower, float seconds) {
        std::vector<std::pair<std::string, int>> throws;
        const int ticks = static_cast<int>(seconds / gameScheduler.getFrameTime());
        // Starting from the present animation keeps a throw already under way from being counted
        // as a new one.
        int last = thrower.getAnimId();
        for (int i = 0; i < ticks; ++i) {
            tick();
            int anim = thrower.getAnimId();
            const std::string name = critteranim::info(anim).name.c_str();
            // A throw is counted when its animation replaces another, so two alike in a row need
            // something else between them. The boss's attack_3 lacks "throw" in its name and is
            // matched separately. Times are stored in rounded tenths of a second: a start 2 s in
            // gives 20.
            if (anim != last && (name.find("throw") != std::string::npos || name == "attack_3"))
                throws.emplace_back(name, static_cast<int>(std::lround(i * gameScheduler.getFrameTime() * 10)));
            last = anim;
        }
        return throws;
    }
};

TEST_F(ThrowerTest, ThrowsAlternateFromTheLeftWithTheMatchingPauseAfterEach) {
    spawnChild({0, 8, 1});
    Critter& thrower = spawnWith("hooker", "hook_thrower_patrol", {0, 0, 1});
    // The throws begin at about 1, 3, 6 and 8 s, so 9.5 s takes in the fourth.
    auto throws = throwsOver(thrower, 9.5f);
    // Detect takes 1 s; each throw 1 s, then 1 s after a left throw and 2 s after a right one.
    ASSERT_GE(throws.size(), 4u);
    EXPECT_EQ(throws[0].first, "throw_left");
    EXPECT_EQ(throws[1].first, "throw_right");
    EXPECT_EQ(throws[2].first, "throw_left");
    EXPECT_NEAR(throws[1].second - throws[0].second, 20, 1) << "tenths of a second";
    EXPECT_NEAR(throws[2].second - throws[1].second, 30, 1);
    EXPECT_NEAR(throws[3].second - throws[2].second, 20, 1);
}

TEST_F(ThrowerTest, APlayerWithinCowerDistanceKeepsTheThrowerCrouched) {
    Critter& child = spawnChild({0, 8, 1});
    Critter& thrower = spawnWith("hooker", "hook_thrower_patrol", {0, 0, 1});
    tick(static_cast<int>(2.5f / gameScheduler.getFrameTime()));  // detect and the first throw
    // At 2 units she is inside the cower distance of 3. The pause after the first throw has begun
    // by now and runs out while he crouches.
    child.warp({0, 2, 1}, child.getOrient(), nullptr);
    auto throws = throwsOver(thrower, 4);
    EXPECT_TRUE(throws.empty());
    EXPECT_EQ(thrower.getAnimId(), critteranim::find("crouch"));
    child.warp({0, 8, 1}, child.getOrient(), nullptr);
    throws = throwsOver(thrower, 0.2f);
    ASSERT_EQ(throws.size(), 1u) << "the pause, long over, ends as soon as the player steps back";
    // Crouching does not upset the alternation: the left throw came before it, so the right is
    // next.
    EXPECT_EQ(throws[0].first, "throw_right");
}

TEST_F(ThrowerTest, ABarrelGoesStraightAheadUnlessThePlayerIsWithinTheAimAngle) {
    // Seen from the thrower, who faces +Y, the first place is 45 degrees off his facing and the
    // second about 7, one on either side of the aim angle.
    for (auto [childAt, forward] : {std::pair{Vec3f{6, 6, 1}, true}, std::pair{Vec3f{1, 8, 1}, false}}) {
        spawnChild(childAt);
        Critter& thrower = spawnWith("stiff", nullptr, {0, 0, 1});
        dispatchOf(thrower).spawn(new HookThrowerAttackMission(&thrower));
        for (int i = 0; i < 30 && Projectile::liveCount() == 0; ++i)
            tick();
        ASSERT_EQ(Projectile::liveCount(), 1);
        const Vec3f v = Projectile::live().front()->velocity;
        EXPECT_NEAR(v.z, 5.0f, 1e-3f) << "sin 30 x 10";
        // The horizontal part is 10 x cos 30, whichever way the barrel goes.
        EXPECT_NEAR(v.xy().length(), 8.660254f, 1e-3f);
        if (forward)
            EXPECT_NEAR(v.x, 0, 1e-4f) << "the thrower faces +Y and does not turn";
        else
            EXPECT_NEAR(v.x / v.y, 1.0f / 8.0f, 1e-3f) << "along the horizontal line from the thrower to the player";
        removeCritters();
        // Barrels outlive the thrower, and one left over would end the next pass's wait at once.
        Projectile::cleanup();
    }
}

TEST_F(ThrowerTest, ABarrelOfNoKnownKindStaysInertWhereItLeftTheHook) {
    spawnChild({0, 8, 1});
    Critter& thrower = spawnWith("unkind", nullptr, {0, 0, 1});
    dispatchOf(thrower).spawn(new HookThrowerAttackMission(&thrower));
    for (int i = 0; i < 30 && Projectile::liveCount() == 0; ++i)
        tick();
    ASSERT_EQ(Projectile::liveCount(), 1) << "the effect in the hook has a graph but no projectile kind";
    const Projectile& barrel = *Projectile::live().front();
    const Vec3f launched = barrel.position;
    tick(10);
    EXPECT_EQ(barrel.position, launched);
    EXPECT_EQ(barrel.kind, nullptr);
    EXPECT_EQ(barrel.effect, nullptr) << "the hook's effect was stopped and let go";
}

TEST_F(ThrowerTest, TheBossVariantThrowsAttack3FromTheRightHookWithAlternatingPauses) {
    spawnChild({0, 8, 1});
    Critter& thrower = spawnWith("hooker", nullptr, {0, 0, 1});
    spawnHookBossThrowerAttackMission(&dispatchOf(thrower));
    // This covers the first throw, whose barrel leaves at 0.3 s. The list is then replaced, so its
    // first entry below is the second throw, and the gap after it is 1 s of throwing plus the
    // right pause of 2 s.
    auto throws = throwsOver(thrower, 0.4f);
    ASSERT_EQ(Projectile::liveCount(), 1);
    EXPECT_GT(Projectile::live().front()->position.x, 0.3f) << "from R_hook, 0.5 to the right";
    throws = throwsOver(thrower, 7);
    ASSERT_GE(throws.size(), 2u);
    EXPECT_EQ(throws[0].first, "attack_3");
    EXPECT_EQ(throws[1].first, "attack_3");
    EXPECT_NEAR(throws[1].second - throws[0].second, 30, 1) << "the pause after the second, right-handed throw";
}

TEST_F(ThrowerTest, TheEggThrowerHoldsAnEggFromThePickTimeAndThrowsItAtTheThrowTime) {
    spawnChild({0, 6, 1});
    Critter& thrower = spawnWith("egger", "thrower_patrol", {0, 0, 1});
    ASSERT_NE(thrower.getHeldThing(), nullptr) << "the carton";
    Invention* carton = thrower.getHeldThing();
    // Detect 1 s, then the egg appears at 0.1 s and leaves at 0.3 s.
    tick(static_cast<int>(1.2f / gameScheduler.getFrameTime()));
    // At 1.2 s he is 0.2 s into the throw, past the pick time of 0.1 but short of the throw time
    // of 0.3. The next 0.3 s carries him beyond it.
    EXPECT_EQ(Projectile::liveCount(), 0);
    tick(static_cast<int>(0.3f / gameScheduler.getFrameTime()));
    ASSERT_EQ(Projectile::liveCount(), 1);
    EXPECT_EQ(thrower.getHeldThing(), carton) << "the egg is not the carton";
}

TEST_F(ThrowerTest, AnEggThrowerWithoutMissileHoldsAndThrowsNothing) {
    spawnChild({0, 6, 1});
    Critter& thrower = spawnWith("eggless", nullptr, {0, 0, 1});
    dispatchOf(thrower).spawn(new EggThrowerAttackMission(&thrower));
    // The mission was spawned without detection, so 60 ticks go well past both times.
    tick(60);
    EXPECT_EQ(Projectile::liveCount(), 0);
}

// Makes the distance calculation callable from a test, and inherits the constructors so that it is
// built like the real mission.
class EggDistance : public EggThrowerAttackMission {
public:
    using EggThrowerAttackMission::calculateThrowDistance;
    using EggThrowerAttackMission::EggThrowerAttackMission;
};

TEST_F(ThrowerTest, TheEggIsThrownShortOfThePlayer) {
    Critter& thrower = spawnWith("egger", nullptr, {0, 0, 1});
    Critter& child = spawnChild({0, 3, 1});
    EggDistance mission(&thrower);
    // The mission is never spawned, so it has to be given its dispatch by hand before the
    // calculation is called.
    mission.setDispatch(&dispatchOf(thrower));
    // The results fit the larger of half the distance and the distance less 2: 3 gives 1.5 and 10
    // gives 8, and at 4 both rules give 2.
    for (auto [distance, thrown] : {std::pair{3.0f, 1.5f}, std::pair{4.0f, 2.0f}, std::pair{10.0f, 8.0f}}) {
        // She is 2 units higher than the thrower, and as 3 still gives exactly 1.5, the height
        // does not count.
        child.warp({0, distance, 3}, child.getOrient(), nullptr);
        EXPECT_FLOAT_EQ(mission.calculateThrowDistance(), thrown) << distance;
    }
}

TEST_F(ThrowerTest, TheScarperIdlesUntilScaredFleesForThePanicTimeThenStops) {
    Critter& child = spawnChild({0, 30, 1});
    // Two missions are asked for, so the single thread seen after a tick shows that the scarper
    // ended the other.
    Critter& scarper = spawnWith("scarper", "idle;hook_thrower_scarper", {0, 0, 1});
    tick();
    EXPECT_EQ(threadCount(scarper), 1) << "the other threads end";
    EXPECT_EQ(scarper.getAnimId(), critteranim::Idle1);
    // Now 3 units behind him, inside his tracking distance of 5, so fleeing takes him toward +Y.
    child.warp({0, -3, 1}, child.getOrient(), nullptr);
    tick(30);
    EXPECT_EQ(scarper.getAnimId(), critteranim::find("run_scared"));
    EXPECT_GT(scarper.getPosition().y, 1) << "away from the player";
    // From here nothing scares him any more. He is looked at 1.5 s later, less than the panic time
    // of 2 s, and again at 4.5 s, well after it.
    child.warp({0, -60, 1}, child.getOrient(), nullptr);
    tick(static_cast<int>(1.5f / gameScheduler.getFrameTime()));
    EXPECT_EQ(scarper.getAnimId(), critteranim::find("run_scared")) << "still within the panic time";
    tick(static_cast<int>(3.0f / gameScheduler.getFrameTime()));
    EXPECT_EQ(scarper.getAnimId(), critteranim::Idle1);
}

}  // namespace
}  // namespace game
