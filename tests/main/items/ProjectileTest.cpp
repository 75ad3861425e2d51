/*
 * Flies projectiles through a small simulated world and checks their speed, hits, lifetime and
 * deletion. The fixture writes a Lua table of kinds and has ProjectileData read it; launch and
 * throwSpit then start a shot of one kind, and the tests advance the world tick by tick. The
 * numbers rest on 30 ticks a second, so a speed of 30 is one unit a tick. Shots free themselves,
 * so the tests follow the latest one through a weak pointer and count the rest with liveCount.
 * Walls are dummies that record the damage they receive.
 */
#include "main/items/Projectile.h"

#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/Thing.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/items/ProjectileData.h"
#include "support/GraphTest.h"
#include "support/Near.h"
#include "support/game/Dummy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace game {
namespace {

using kesh::Vec3f;

/// A wall across the X axis, a tenth of a unit thick and 10 wide and high about the origin, its near face at `x`.
support::Dummy wall(float x, std::optional<Vec3f> normal = {}) {
    // A shot at one unit a tick can step from x = 1 to x = 2 with neither end inside wall(1.5f),
    // which spans 1.5 to 1.6.
    return support::Dummy({{x, -5, -5}, {x + 0.1f, 5, 5}}, normal);
}

class ProjectileTest : public support::GraphTest {
protected:
    ProjectileTest() {
        addGraph("shots/fx_pea", R"({"transform", "root"})");
        addGraph("shots/fx_heavy", R"({"transform", "root"})");
        addGraph("shots/fx_goo", R"({"transform", "root"})");
        addGraph("shots/fx_bare_goo", R"({"transform", "root"})");
        addGraph("shots/fx_late", R"({"transform", "root"})");
        // Unlike the other graphs, this one holds its first output at 1 from the start, which is
        // the signal that ends a WhackableProjectile.
        addGraph("shots/fx_whack", R"({"effectControl", "control", fxOut = {1}})");
        // The table also holds two odd entries: a mass of 0, and a key that is a number and not a
        // name, which the reading has to get past.
        lua.run(R"(projectiles = {
            ["shots/fx_pea"] = {damage = 5, size = 0, wallhit = "shots/fx_pea"},
            ["shots/fx_heavy"] = {damage = 2, mass = 2},
            ["shots/fx_late"] = {ignoreCollisionTicks = 3},
            ["shots/fx_goo"] = {size = 1, stickduration = 5, wallhit = "shots/fx_pea"},
            ["shots/fx_bare_goo"] = {size = 1, stickduration = 5},
            ["shots/fx_massless"] = {mass = 0},
            ["shots/fx_whack"] = {damage = 1},
            [7] = {damage = 9},
        })");
        ProjectileData::init();
        gameScheduler.setFrameTiming(kSecondsPerTick, kTicksPerSecond);
    }
    // Several tests end with shots still in flight; they are deleted here, before the base fixture
    // takes its world down.
    ~ProjectileTest() override { Projectile::cleanup(); }

    Projectile* launch(const char* kind, const Vec3f& velocity, int lifetime = 0, vorn::Thing* owner = nullptr,
                       const Vec3f& acceleration = {}) {
        Projectile* shot = Projectile::make({}, plim::CellID::INVALID, velocity, acceleration, owner);
        // Set before the effect starts, so that even a shot which ends during its own launch is
        // followed.
        weak = shot;
        // With no handle passed in, the shot makes its own effect. A lifetime of 0 sets no limit.
        shot->initWithEffectHandle(nullptr, ProjectileData::find(kind), kProjectileEffectFlags, lifetime);
        return shot;
    }

    /// A spit of `kind` thrown at 30 a second along X; it flies, lands and lies for its stick duration.
    Projectile_Goo* throwSpit(const char* kind) {
        // Nothing in the tests deletes the spit: it frees itself, or Projectile::cleanup() does.
        auto* goo = new Projectile_Goo({}, plim::CellID::INVALID, {30, 0, 0}, {}, nullptr);
        weak = goo;
        goo->initWithEffectHandle(nullptr, ProjectileData::find(kind), kProjectileEffectFlags, 0);
        return goo;
    }

    // Follows the shot launched last and turns false once that is deleted; the raw pointer from
    // launch must not be used after that.
    kesh::WeakPtr<vorn::EffectDriver> weak;
};

TEST_F(ProjectileTest, KindsComeFromTheTableByExactName) {
    const ProjectileData* pea = ProjectileData::find("shots/fx_pea");
    ASSERT_NE(pea, nullptr);
    EXPECT_EQ(pea->damage, 5);
    EXPECT_EQ(pea->wallHitEffect, "shots/fx_pea");
    EXPECT_EQ(pea->critterHitEffect, "");
    EXPECT_EQ(pea->mass, 1.0f);
    // A mass of 0 is read as 1, which keeps the launch from dividing the impulse by zero.
    EXPECT_EQ(ProjectileData::find("shots/fx_massless")->mass, 1.0f);
    EXPECT_EQ(ProjectileData::find("SHOTS/FX_PEA"), nullptr);
    EXPECT_EQ(ProjectileData::find(nullptr), nullptr);
}

TEST_F(ProjectileTest, TheLaunchImpulseCarriesOverTheGivenAngle) {
    constexpr float kQuarter = 0.7853982f;
    for (const float gravity : {20.0f, -20.0f}) {
        // At 45 degrees the range is v² / g, so 10 units under a gravity of 20 need v² = 200: a
        // speed of 10√2, which is 10 along and 10 up. The sign of the gravity makes no difference.
        const Vec3f v = Projectile::calcImpulse({}, {10, 0, 0}, kQuarter, gravity);
        EXPECT_NEAR(v.length(), 10 * std::sqrt(2.0f), 1e-3f);
        EXPECT_NEAR(v.x, 10, 1e-3f);
        EXPECT_NEAR(v.z, 10, 1e-3f);
        EXPECT_NEAR(v.y, 0, 1e-3f);
    }
    // Targets it cannot reach so, and no gravity, give no velocity rather than a broken one.
    const struct {
        // At 45 degrees the line of launch has risen only 10 at a distance of 10, so a target 20
        // up is out of reach at any speed.
        Vec3f to;
        float angle, gravity;
    } unreachable[] = {{{10, 0, 20}, kQuarter, 20}, {{0, 0, 0}, kQuarter, 20}, {{10, 0, 0}, kQuarter, 0}};
    for (const auto& [to, angle, gravity] : unreachable)
        EXPECT_EQ(Projectile::calcImpulse({}, to, angle, gravity), Vec3f()) << to.z << " " << gravity;
}

TEST_F(ProjectileTest, FliesUnderItsAccelerationAtTheImpulseOverItsMass) {
    Projectile* heavy = launch("shots/fx_heavy", {0, 10, 0});
    // The impulse of 10 over the mass of 2 leaves a speed of 5.
    EXPECT_EQ(heavy->velocity, Vec3f(0, 5, 0));
    Projectile* falling = launch("shots/fx_pea", {3, 0, 0}, 0, nullptr, {0, 0, -30});
    tick(30);
    EXPECT_NEAR(heavy->position.y, 5, 1e-3f);
    // x = 3 t, z = -15 t² after one second.
    EXPECT_NEAR(falling->position.x, 3, 1e-3f);
    // The step has to include the half of a t² term: adding only the velocity at the start or end
    // of each tick would give -14.5 or -15.5.
    EXPECT_NEAR(falling->position.z, -15, 1e-2f);
}

TEST_F(ProjectileTest, ALifetimeEndsItOnTheTickItRunsOut) {
    launch("shots/fx_pea", {1, 0, 0}, 30);
    tick(30);
    EXPECT_TRUE(weak);
    tick();
    EXPECT_FALSE(weak);
    // Without a limit the shot outlasts 200 ticks.
    launch("shots/fx_pea", {1, 0, 0}, 0);
    tick(200);
    EXPECT_TRUE(weak);
}

TEST_F(ProjectileTest, AHitDamagesTheWallButNeverTheOwner) {
    support::Dummy target = wall(3);
    support::Dummy owner = wall(1);
    // The owner's wall stands at x = 1, in front of the target at x = 3, so the shot has to pass
    // through its owner to hit.
    launch("shots/fx_pea", {30, 0, 0}, 0, &owner);
    tick(5);
    EXPECT_FALSE(weak);
    EXPECT_TRUE(owner.damages.empty());
    ASSERT_EQ(target.damages.size(), 1u);
    EXPECT_EQ(target.damages[0].amount, 5);
    EXPECT_EQ(target.damages[0].sender, &owner);
    // Fired by something that is not one of the children: an enemy's shot.
    EXPECT_EQ(target.damages[0].damageType, DamageType::EnemyProjectile);
    // The kind has size 0, so the point of contact lies on the near face itself.
    EXPECT_NEAR(target.damages[0].point.x, 3, 1e-4f);

    // What nobody fired hits the first wall, as a shot.
    launch("shots/fx_pea", {30, 0, 0});
    tick(5);
    EXPECT_EQ(target.damages.size(), 1u);
    ASSERT_EQ(owner.damages.size(), 1u);
    EXPECT_EQ(owner.damages[0].damageType, DamageType::Shot);
    EXPECT_EQ(owner.damages[0].sender, nullptr);
}

TEST_F(ProjectileTest, SkipsTheCollisionTestsOfItsFirstSteps) {
    support::Dummy target = wall(1.5f);
    launch("shots/fx_late", {30, 0, 0});  // one unit a step: the wall lies within the second
    // The three ignored steps carry the shot past the wall, and the fourth tests only the path
    // from there on.
    tick(4);
    EXPECT_TRUE(weak);
    EXPECT_TRUE(target.damages.empty());
}

TEST_F(ProjectileTest, WithoutAKindItStaysInertAndUnloadDeletesIt) {
    auto* handle = new vorn::EffectHandle;
    handle->init("shots/fx_pea", {}, {}, nullptr, nullptr);
    Projectile* inert = Projectile::make({}, plim::CellID::INVALID, {1, 0, 0}, {}, nullptr);
    inert->initWithEffectHandle(handle, ProjectileData::find("no such kind"), kProjectileEffectFlags, 0);
    tick(2);
    EXPECT_FALSE(inert->isScheduled());
    EXPECT_EQ(inert->position, Vec3f());
    // The handle was given over with its effect already running; that effect is ended although the
    // kind is unknown.
    EXPECT_TRUE(sim.effectGraphs.empty());

    launch("shots/fx_pea", {1, 0, 0});
    // The inert projectile still counts as live until cleanup.
    EXPECT_EQ(Projectile::liveCount(), 2);
    Projectile::cleanup();
    EXPECT_EQ(Projectile::liveCount(), 0);
    // A deleted shot that was still scheduled would be run here.
    tick();
}

TEST_F(ProjectileTest, OneWhoseEffectEndsIsFreedAtItsNextStep) {
    launch("shots/fx_pea", {30, 0, 0});
    // weak moves on to this second shot.
    launch("shots/fx_pea", {30, 0, 0})->effect->stop(true);
    tick();  // the world deletes the ended effect at the end of this tick
    tick();
    EXPECT_FALSE(weak);
    EXPECT_EQ(Projectile::liveCount(), 1) << "the other one flies on";
}

TEST_F(ProjectileTest, AWhackableOneEndsWhenItsEffectSaysSoAndIsDeletedAfterwards) {
    auto* shot = new WhackableProjectile({}, plim::CellID::INVALID, {1, 0, 0}, {}, nullptr);
    weak = shot;
    shot->initWithEffectHandle(nullptr, ProjectileData::find("shots/fx_pea"), kProjectileEffectFlags, 0);
    vorn::EffectIOArray outputs{};
    outputs[0] = 1.0f;
    // The signal comes from the shot's own effect, so it only marks the shot as stopped; the
    // deletion waits for the next tick.
    shot->onEffectOutputChanged(outputs);
    EXPECT_TRUE(weak);
    EXPECT_TRUE(shot->stopped);
    tick();
    EXPECT_FALSE(weak);
}

TEST_F(ProjectileTest, AWhackableOneWhoseEffectEndsItAtOnceOutlivesItsOwnLaunch) {
    auto* shot = new WhackableProjectile({}, plim::CellID::INVALID, {1, 0, 0}, {}, nullptr);
    weak = shot;
    // The graph signals the end during this call, so a shot deleted on the spot would leave the
    // call working on freed memory.
    shot->initWithEffectHandle(nullptr, ProjectileData::find("shots/fx_whack"), kProjectileEffectFlags, 0);
    ASSERT_TRUE(weak);
    tick(2);
    EXPECT_FALSE(weak);
}

TEST_F(ProjectileTest, SpitSlidesDownWallsAndLandsOnWhatIsFlatterThanThem) {
    const struct {
        float normalZ;
        bool lands;
    } cases[] = {{0.6f, false}, {0.61f, true}};
    for (const auto& [normalZ, lands] : cases) {
        // Keeps the normal at unit length: 0.6 up goes with 0.8 across.
        const float across = std::sqrt(1 - normalZ * normalZ);
        const support::Dummy slope = wall(1.5f, Vec3f{-across, 0, normalZ});
        Projectile_Goo* goo = throwSpit("shots/fx_goo");
        tick(2);
        ASSERT_TRUE(weak);
        EXPECT_EQ(goo->landed, lands) << normalZ;
        EXPECT_EQ(goo->velocity.x, 0.0f) << normalZ;
        if (!lands) {  // the speed into the wall turns upward along it
            // For 0.6 this is 1.22 * 30 * 0.8 * 0.6, about 17.57.
            EXPECT_NEAR(goo->velocity.z, 1.22f * 30 * across * normalZ, 1e-3f);
        }
        // The slope ends with this round, so its spit goes first.
        Projectile::cleanup();
        tick();
    }
}

TEST_F(ProjectileTest, LandedSpitEndsWhenItsTimeIsUpAndItsEffectSaysItIsDone) {
    support::Dummy floor = wall(1.5f, Vec3f{0, 0, 1});
    Projectile_Goo* goo = throwSpit("shots/fx_goo");
    tick(2);
    ASSERT_TRUE(goo->landed);
    EXPECT_FALSE(goo->wallStickEffect.empty());
    floor.setBooBounds({});  // as the level's own floor, which the lying spit's query leaves out
    vorn::EffectIOArray inputs{};
    tick(5);
    goo->getEffectIOArrayInput(&inputs);
    // When the stick duration of 5 is over, the spit sets its effect's input 0 to 1 and waits for
    // output 0 to answer; the test gives that answer in the effect's place.
    EXPECT_EQ(inputs[0], 1.0f);
    vorn::EffectIOArray outputs{};
    outputs[0] = 1.0f;
    goo->onEffectOutputChanged(outputs);
    tick(2);
    EXPECT_FALSE(weak);
    EXPECT_EQ(Projectile::liveCount(), 0);
}

TEST_F(ProjectileTest, SpitWithNoEffectLeftToEndItIsFreedOnceItsTimeIsUp) {
    support::Dummy floor = wall(1.5f, Vec3f{0, 0, 1});
    Projectile_Goo* goo = throwSpit("shots/fx_bare_goo");
    tick(2);
    ASSERT_TRUE(goo->landed);
    EXPECT_TRUE(goo->wallStickEffect.empty()) << "its kind has no wall effect";
    floor.setBooBounds({});
    // Two runs of four ticks fall on either side of the stick duration of 5.
    tick(4);
    EXPECT_TRUE(weak) << "it lies for its stick duration";
    tick(4);
    EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace game
