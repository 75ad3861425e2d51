/*
 * Throws barrels through a simulated world at 30 ticks a second and checks their flight, bounces,
 * end and effects. Each throw goes through the fixture, which starts the barrel with the data of a
 * Lua projectile entry and keeps a weak pointer to it. The tests then tick the world and read the
 * barrel's state, or look at the weak pointer to learn whether it has ended.
 */
#include "main/objects/BouncingBarrel.h"

#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/world/Sim.h"
#include "main/items/ProjectileData.h"
#include "support/GraphTest.h"
#include "support/Near.h"
#include "support/game/Dummy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;
using support::isNear;

/// The top face of the floor lies at z = 0.
support::Dummy floor() {
    return support::Dummy({{-50, -50, -1}, {50, 50, 0}});
}

class BouncingBarrelTest : public support::GraphTest {
protected:
    // The Lua table must be in place before ProjectileData::init, and the entry must be known
    // before a barrel looks it up by name.
    BouncingBarrelTest() {
        addGraph("fx_barrel", R"({"transform", "root"})");
        addGraph("fx_dust", R"({"transform", "root"})");
        lua.run(R"(projectiles = { fx_barrel = {damage = 2, wallhit = "fx_dust"} })");
        ProjectileData::init();
        gameScheduler.setFrameTiming(kSecondsPerTick, kTicksPerSecond);
    }
    // Runs before the base fixture is torn down, so barrels still flying go while the world
    // exists.
    ~BouncingBarrelTest() override { Projectile::cleanup(); }

    // The returned pointer is good only while the barrel lives. A new throw takes over the weak
    // pointer, so an earlier barrel is no longer watched.
    BouncingBarrel* throwBarrel(const Vec3f& from, const Vec3f& velocity, vorn::Thing* owner = nullptr,
                                float spinRate = 0.0f) {
        // The acceleration slot gets a target far below: the barrel's own gravity must not add to it.
        BouncingBarrel* barrel =
            makeBouncingBarrel(from, plim::CellID::INVALID, velocity, {0, 0, -1000}, owner, spinRate);
        weak = barrel;
        barrel->initWithEffectHandle(nullptr, ProjectileData::find("fx_barrel"), kProjectileEffectFlags, 0);
        return barrel;
    }

    const kesh::Mat4f& origin(const BouncingBarrel& barrel) const {
        return barrel.effect->getNodeGraph()->getEffectOrigin();
    }

    kesh::WeakPtr<vorn::EffectDriver> weak;
};

TEST_F(BouncingBarrelTest, FallsUnderItsOwnGravityNoFasterThanTwentyUnitsASecond) {
    // Gravity takes 20 / 30 off the speed each tick: 15 ticks give -10, and 30 more would give -30
    // but for the limit.
    BouncingBarrel* barrel = throwBarrel({}, {3, 0, 0});
    tick(15);
    EXPECT_NEAR(barrel->velocity.z, -10.0f, 1e-3f);
    EXPECT_NEAR(barrel->position.x, 1.5f, 1e-3f);
    tick(30);
    EXPECT_FLOAT_EQ(barrel->velocity.z, -20.0f);

    // The limit applies before the move, so even the first tick covers no more than 20 / 30.
    BouncingBarrel* fast = throwBarrel({}, {0, 0, -50});
    tick();
    EXPECT_FLOAT_EQ(fast->velocity.z, -20.0f);
    EXPECT_NEAR(fast->position.z, -20.0f / 30, 1e-4f);
}

TEST_F(BouncingBarrelTest, BouncesOffTheGroundWithEightyPerCentOfItsFallRisingLowerEachTime) {
    const support::Dummy ground = floor();
    BouncingBarrel* barrel = throwBarrel({0, 0, 3}, {});
    std::vector<float> peaks;
    float peak = 3.0f;
    int bounces = 0;
    for (int i = 0; i < 200 && bounces < 3; ++i) {
        // The fall speed at impact includes this tick's gravity, which is added before the bounce.
        const float fallBefore = barrel->velocity.z - 20.0f / 30;
        tick();
        ASSERT_TRUE(weak);
        if (barrel->velocity.z > 0.0f && fallBefore < 0.0f) {
            ++bounces;
            EXPECT_NEAR(barrel->velocity.z, -0.8f * fallBefore, 1e-4f);
            // The barrel leaves z = 0 with a full tick's rise, whatever part of the tick was left
            // at the impact.
            EXPECT_NEAR(barrel->position.z, barrel->velocity.z / 30, 1e-4f);
            // The first peak is the drop height of 3; the later ones are the tops reached after a
            // bounce.
            peaks.push_back(peak);
            peak = 0.0f;
        }
        peak = std::max(peak, barrel->position.z);
        EXPECT_GE(barrel->position.z, 0.0f);
    }
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_LT(peaks[1], peaks[0]);
    EXPECT_LT(peaks[2], peaks[1]);
}

TEST_F(BouncingBarrelTest, EndsOnAWallOrASlopeOfNormalZUpToPointSix) {
    const struct {
        float normalZ;
        bool ends;
    } cases[] = {{0.0f, true}, {0.6f, true}, {0.61f, false}};
    for (const auto& [normalZ, ends] : cases) {
        // Makes the normal unit length: a z of 0.6 gives 0.8 across.
        const float across = std::sqrt(1 - normalZ * normalZ);
        const support::Dummy slope({{1.5f, -5, -5}, {1.6f, 5, 5}}, Vec3f{-across, 0, normalZ});
        // The barrel covers 1 unit a tick, so it meets the slab, a mere 0.1 thick, between two
        // positions during the second tick.
        throwBarrel({}, {30, 0, 0});
        tick(2);
        EXPECT_EQ(!weak, ends) << normalZ;
        if (!ends) {
            const auto* barrel = static_cast<const BouncingBarrel*>(weak.get());
            EXPECT_GT(barrel->velocity.z, 0.0f) << "it bounced";
        }
        // A barrel that bounced is still alive and must be gone before the next slope is tried.
        Projectile::cleanup();
        tick();
    }
}

TEST_F(BouncingBarrelTest, PassesThroughItsThrower) {
    support::Dummy thrower({{0.5f, -1, -1}, {1.5f, 1, 1}});
    BouncingBarrel* barrel = throwBarrel({}, {30, 0, 0}, &thrower);
    tick(3);
    ASSERT_TRUE(weak);
    EXPECT_NEAR(barrel->position.x, 3.0f, 1e-4f);
    EXPECT_TRUE(thrower.damages.empty());

    // Without an owner the same box stops the barrel and takes the entry's damage of 2.
    throwBarrel({}, {30, 0, 0});
    tick(3);
    EXPECT_FALSE(weak);
    ASSERT_EQ(thrower.damages.size(), 1u);
    EXPECT_EQ(thrower.damages[0].amount, 2);
}

TEST_F(BouncingBarrelTest, FacesAlongItsVelocityAndRollsAboutItsOwnXAxis) {
    BouncingBarrel* still = throwBarrel({}, {0, 10, 0});
    tick();
    // A copy taken after one tick. When the rolling barrel has flown its one tick, this one has
    // flown two and points lower, but the copy still matches.
    const Vec3f forward = still->velocity.normalized();
    EXPECT_EQ(still->spinAngle, 0.0f);
    EXPECT_THAT(origin(*still).row(1), isNear(forward));
    EXPECT_THAT(origin(*still).translation(), isNear(still->position));

    // A quarter turn in one tick: the local forward axis has turned up, so the up axis points backwards.
    BouncingBarrel* rolling = throwBarrel({}, {0, 10, 0}, nullptr, 15 * std::numbers::pi_v<float>);
    tick();
    EXPECT_NEAR(rolling->spinAngle, std::numbers::pi_v<float> / 2, 1e-5f);
    EXPECT_THAT(origin(*rolling).row(0), isNear(origin(*still).row(0)));
    EXPECT_THAT(origin(*rolling).row(2), isNear(-forward));
}

TEST_F(BouncingBarrelTest, ItsHitEffectStartsOnTheFloorBelowIt) {
    const support::Dummy ground = floor();
    const struct {
        Vec3f at, effectAt;
    } cases[] = {{{1, 2, 1.5f}, {1, 2, 0}}, {{1, 2, 5}, {1, 2, 5}}};  // the floor lies within 2 units, or not
    for (const auto& [at, effectAt] : cases) {
        BouncingBarrel* barrel = throwBarrel(at, {});
        // Counted after the throw, so that just the graph of the hit effect makes the difference.
        const std::size_t before = sim.effectGraphs.size();
        barrel->createWallHitEffect({1, 0, 0});
        ASSERT_EQ(sim.effectGraphs.size(), before + 1) << at.z;
        EXPECT_THAT(sim.effectGraphs.back()->getEffectOrigin().translation(), isNear(effectAt)) << at.z;
    }
}

}  // namespace
}  // namespace game
