#include "elem/kesh/math/Euler.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIBase.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenAttack.h"
#include "main/ai/HenchmenReactions.h"
#include "main/ai/ThrowerAttackMission.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/items/Invention.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/nav/Path.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

constexpr char kSpecies[] = R"(species = {
    guard = {resourceName = "guard", baseCollisionRadius = 0.5, runSpeed = 3, turnSpeed = 180, hitPoints = 3},
    thrower = {resourceName = "guard", baseCollisionRadius = 0.5, hitPoints = 3, quitDistance = 5},
    hasty = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 3, detectDistance = 10,
             quitDistance = 5},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    pitcher = {resourceName = "guard", baseCollisionRadius = 0.5, throwTime = 0.3, missileFX = "shots/fx_rock"},
    dud = {resourceName = "guard", baseCollisionRadius = 0.5, throwTime = 0.3},
    miscast = {resourceName = "guard", baseCollisionRadius = 0.5, throwTime = 0.3, missileFX = "shots/fx_none"},
})";

/// A weapon whose effect is a real graph, so that the throw has something to launch.
class Rock : public Invention {
public:
    using Invention::Invention;
    void onInput(kesh::ControllerState&) override {}
    bool isActive() override { return false; }
    bool canActivate() override { return true; }
};

InventionRegistration<Rock> rockName("test_rock");

class TestThrower : public ThrowerAttackMission {
public:
    using ThrowerAttackMission::calculateLaunchDirection;
    using ThrowerAttackMission::ThrowerAttackMission;

protected:
    float calculateThrowDistance() const override { return 5; }
};

class AttackTest : public GuardWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "inventions/test_rock/fx_test_rock", {"transform", "root"}}
                     file:graph{name = "shots/fx_rock", {"transform", "root"}})");
        lua.run(R"(projectiles = {["shots/fx_rock"] = {damage = 1}})");
        ProjectileData::init();
        defineSpecies(kSpecies);
        addFloor(0);
    }
    void TearDown() override { Projectile::cleanup(); }

    /// Starts the mission on a thread of its own, as a handler or a behaviour would.
    void start(Critter& critter, AIMission* mission) { dispatchOf(critter).spawn(mission); }

    static bool isFinite(const Vec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(AttackTest, AHenchmanWhoseAttackEndsAtOnceTriesAgainOnlyInTheNextTick) {
    // No "detect", and the child is seen at 7 but given up beyond 5: each attack ends as it starts.
    TestPath route("route", {{1, 1, 1}, {5, 1, 1}});
    Critter& henchman = spawnWith("hasty", "butler_patrol route", {1, 1, 1});
    spawnChild({1, 8, 1});
    tick(5);
    EXPECT_FALSE(henchman.attacking);
    EXPECT_GE(threadCount(henchman), 1);
}

TEST_F(AttackTest, TheSmartPursuitReplansOnlyWhenTheChildEntersAnotherCell) {
    setupGrid({"0000"});
    Critter& henchman = spawnWith("guard", nullptr, {1, 1, 1});
    henchman.enableNavigation(1);
    henchman.findCurrentNavCell();
    Critter& child = spawnChild({7.5f, 0.5f, 1});
    child.enableNavigation(1);
    child.findCurrentNavCell();

    start(henchman, new SmartHenchmenAttackMission(&henchman));
    tick();
    const nav::Path& path = *henchman.getNavPath();
    ASSERT_TRUE(path.isBuilt());
    EXPECT_EQ(path.goal, Vec3f(7.5f, 0.5f, 1));

    // Within the lower right half of the last square, the old plan stands; in its upper left half, a new one.
    child.warp({7.8f, 0.3f, 1}, child.getOrient(), nullptr);
    tick(40);
    EXPECT_EQ(path.goal, Vec3f(7.5f, 0.5f, 1));
    child.warp({6.3f, 1.7f, 1}, child.getOrient(), nullptr);
    tick(40);
    EXPECT_EQ(path.goal, Vec3f(6.3f, 1.7f, 1));
}

TEST_F(AttackTest, AHenchmanRunningIntoAWallStopsAndIdlesFacingTheChild) {
    // East of the small level's wall (x from 0.25 to 1.75), the child west of it, no mesh to plan a way round.
    loadSmallLevel();
    Critter& henchman = spawnWith("guard", nullptr, {3, 0, 1}, vorn::coords::orient(0.5f, 0, 0));
    spawnChild({-1, 0, 1});
    start(henchman, new SmartHenchmenAttackMission(&henchman));
    std::vector<int> anims;
    for (int i = 0; i < 90; ++i) {
        tick();
        if (anims.empty() || anims.back() != henchman.getAnimId())
            anims.push_back(henchman.getAnimId());
    }
    EXPECT_GT(henchman.getPosition().x, 1.75f);
    ASSERT_GE(anims.size(), 2u);
    EXPECT_EQ(anims[0], critteranim::Run);
    // Blocked, it plays an idle while it turns to the child, and each new try is blocked at once.
    for (std::size_t i = 1; i < anims.size(); ++i)
        EXPECT_TRUE(AIBase::isGroupedAnim(anims[i], static_cast<unsigned>(AnimKind::Idle))) << anims[i];
    EXPECT_LT(henchman.getOrient().transform({0, 1, 0}).x, -0.99f) << "facing west, at the child";
    EXPECT_TRUE(childDamage().empty());
}

TEST_F(AttackTest, TheSwingSparesAnInvulnerableChildAndTheChaseNeverSwings) {
    // The child stands within the attack distance, right where the weapon marker swings.
    const Vec3f childAt{0, 1.2f, 1};
    struct Case {
        bool chase;
        bool shortWindow;  // the safety of the child's own attack, beside the longer one
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        const bool chase = c.chase;
        SCOPED_TRACE(chase ? "chase" : c.shortWindow ? "attack on a child in its window" : "attack");
        Critter& henchman = spawnWith("guard", nullptr, {0, 0, 1});
        Critter& child = spawnChild(childAt);
        bool& hold = c.shortWindow ? child.tempInvulnerable : child.invulnerable;
        hold = true;
        if (chase)
            start(henchman, new HenchmenChaseMission(&henchman));
        else
            start(henchman, new HenchmenAttackMission(&henchman));
        std::set<int> anims;
        for (int i = 0; i < 200; ++i) {
            tick();
            anims.insert(henchman.getAnimId());
        }
        EXPECT_TRUE(childDamage().empty());
        EXPECT_EQ(anims.contains(critteranim::Attack), !chase);
        EXPECT_EQ(anims.contains(critteranim::Idle2), chase);
        EXPECT_EQ(anims.contains(critteranim::Detect), chase);

        // Once it can be hurt, the attack hits it and the chase still does not.
        hold = false;
        tick(60);
        EXPECT_EQ(childDamage().empty(), chase);
        removeCritters();
    }
}

TEST_F(AttackTest, TheThrowerIsAlertForItsLifeAndAimsOnlyWithinItsAngle) {
    Critter& thrower = spawnWith("guard", nullptr, {0, 0, 1});
    {
        TestThrower mission(&thrower);
        mission.setDispatch(&dispatchOf(thrower));
        EXPECT_TRUE(thrower.attacking);
        // 30 degrees off its heading the child is not aimed at; 0.1 radians off, it is.
        Critter& child = spawnChild({-2.5f, 4.330127f, 1});
        const Vec3f ahead = mission.calculateLaunchDirection(0.2f);
        EXPECT_EQ(ahead, Vec3f(0, 1, 0));
        child.warp({-0.5f, 5, 1}, child.getOrient(), nullptr);
        const Vec3f aimed = mission.calculateLaunchDirection(0.2f);
        EXPECT_NEAR(aimed.x, -0.0995037f, 1e-5f);
        EXPECT_NEAR(aimed.y, 0.9950372f, 1e-5f);
    }
    EXPECT_FALSE(thrower.attacking);
}

TEST_F(AttackTest, TheThrowerGivesUpInItsPauseOnlyWhenItHasAQuitDistance) {
    spawnChild({0, 10, 1});
    Critter& quitter = spawnWith("thrower", nullptr, {0, 0, 1});
    Critter& stayer = spawnWith("guard", nullptr, {2, 0, 1});
    start(quitter, new TestThrower(&quitter));
    start(stayer, new TestThrower(&stayer));
    // The throw ("attack" or "attack_1", at most 1 s) ends before its missile would leave, at 1.8 s; then the pause.
    tick(45);
    EXPECT_EQ(threadCount(quitter), 0);
    tick(150);
    EXPECT_EQ(threadCount(stayer), 1);
    EXPECT_FALSE(stayer.getHeldThing());
}

TEST_F(AttackTest, TheThrowLaunchesTheWeaponInHandOnlyAsAKnownMissile) {
    spawnChild({0, 10, 1});
    for (const auto& [species, launched] : {std::pair{"pitcher", 1}, std::pair{"dud", 0}, std::pair{"miscast", 0}}) {
        SCOPED_TRACE(species);
        Critter& thrower = spawnWith(species, nullptr, {0, 0, 1});
        thrower.activateInvention("test_rock");
        ASSERT_NE(thrower.getHeldThing(), nullptr);
        start(thrower, new TestThrower(&thrower));
        tick(15);
        EXPECT_EQ(thrower.getHeldThing(), nullptr) << "the weapon leaves the hand 0.3 s into the throw";
        EXPECT_EQ(Projectile::liveCount(), launched);
        thrower.destroyThing();
        Projectile::cleanup();
        tick();
    }
}

TEST_F(AttackTest, AKnockBackFromItsOwnPositionKeepsTheCritterWhereItIs) {
    const kesh::Quat4f facing = vorn::coords::orient(1.0f, 0, 0);
    Critter& guard = spawnWith("guard", "idle", {3, 3, 1}, facing);
    {
        kesh::Dispatcher& dispatcher = dispatchOf(guard).getDispatcher();
        kesh::Dispatcher::ScopedSpawn scope(&dispatcher);
        dispatcher.suspendAllThreads();
        knockbackMission(&dispatchOf(guard), guard.getPosition(), 1);
    }
    tick(20);
    EXPECT_TRUE(isFinite(guard.getPosition()));
    EXPECT_TRUE(isFinite(guard.getVelocity()));
    EXPECT_NEAR(vorn::coords::heading(guard.getOrient()), 1.0f, 1e-5f) << "no way to face, so it keeps its heading";
}

}  // namespace
}  // namespace game
