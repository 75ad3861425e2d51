/*
 * Checks how a critter's dispatch ties it to the ground and how it picks and paces animations.
 * Platforms serve as ground that can be moved: a sitting critter lands on one, takes it as its
 * reference frame, and is carried along at the next sit after the platform's matrix has changed.
 * The animation tests call the dispatch directly, without ticks, and compare its answers with the
 * speeds in the species table.
 */
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Features.h"
#include "elem/vorn/world/Platform.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "support/Near.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using namespace critteranim;

// The species differ in one respect each: "frozen" has a walk animation without a speed of its
// own, and "statue" cannot move, as its runSpeed is 0. With a radius of 0.5 and an aspect ratio of
// 2, the centre of a statue is 1 above its feet.
constexpr char kSpecies[] = R"(species = {
    guard = {resourceName = "guard", baseCollisionRadius = 0.5, walkAnimSpeed = 4, runAnimSpeed = 6},
    frozen = {resourceName = "guard", baseCollisionRadius = 0.5, walkAnimSpeed = 0, runAnimSpeed = 6},
    statue = {resourceName = "guard", baseCollisionRadius = 0.5, collisionAspectRatio = 2, runSpeed = 0},
})";

class AIBaseTest : public GuardWorldTest {
protected:
    void SetUp() override { defineSpecies(kSpecies); }

    /// A moving obstacle, as lifts and turntables are.
    std::unique_ptr<vorn::Platform> makePlatform(const kesh::Mat4f& matrix) {
        // The platform borrows the collision of the resource "floor", so the level has to provide
        // one by that name.
        auto platform = std::make_unique<vorn::Platform>(
            vorn::PlatformInit{.collision = vorn::findResource<plim::CollisionSectionResource>("floor"),
                               .allocator = sim.highPriAllocator});
        platform->setMatrix(matrix);
        platform->setFeatures(vorn::feature::kObstacle);
        return platform;
    }

    /// Lets the critter's controller hold it still, on whatever it falls to, for `ticks` ticks.
    void sitFor(Critter& critter, int ticks) {
        AIDispatch& dispatch = dispatchOf(critter);
        for (int i = 0; i < ticks; ++i) {
            // The sit is asked for again before each tick, as a controller would do; a single call
            // would not hold the critter through all of them.
            dispatch.sit(critter.getOrient());
            tick();
        }
    }
};

TEST_F(AIBaseTest, ACritterThatCannotWalkSitsWhereItsPlatformHasGone) {
    Critter& statue = spawnWith("statue", nullptr);
    auto platform = makePlatform(kesh::Mat4f::fromTranslation({5, 5, 2}));
    AIDispatch& dispatch = dispatchOf(statue);
    // The frame is set by hand, so no fall and no tick is needed: the sit alone must place the
    // statue.
    dispatch.setReferenceFrame(platform.get());
    dispatch.sit(statue.getOrient());
    // On the contact point, (0, 0, 0) of the platform, raised by half its height: 0.5 x 2.
    EXPECT_EQ(statue.getPosition(), kesh::Vec3f(5, 5, 3));
}

TEST_F(AIBaseTest, ACritterThatCannotWalkStaysWhereItLandsOnAPlatform) {
    auto platform = makePlatform(kesh::Mat4f::identity);
    platform->setGroundType({plim::collision::kSolid | plim::collision::kAny});
    // The feet start at 1.2 - 1 = 0.2 above the platform, so the statue falls a little before it
    // lands with its centre at 1.
    Critter& statue = spawnWith("statue", nullptr, {3, 4, 1.2f});
    AIDispatch& dispatch = dispatchOf(statue);
    sitFor(statue, 30);
    // The rest means something only if the statue has landed on this platform, hence the
    // assertion.
    ASSERT_EQ(dispatch.getReferenceFrame(), platform.get());
    EXPECT_THAT(statue.getPosition(), support::isNear({3, 4, 1}));

    // The platform carries it from there.
    platform->setMatrix(kesh::Mat4f::fromTranslation({1, 0, 0}));
    // The contact point is kept relative to the platform, so moving the platform by 1 along x
    // takes the statue from x = 3 to x = 4, without a tick.
    dispatch.sit(statue.getOrient());
    EXPECT_THAT(statue.getPosition(), support::isNear({4, 4, 1}));
}

TEST_F(AIBaseTest, ACritterStandsOnASlopeSteeperThanItCouldWalkUp) {
    for (const float degrees : {50.0f, 60.0f}) {
        auto slope = makePlatform(kesh::Mat4f::fromRotation({1, 0, 0}, degrees * kesh::kPi / 180));
        slope->setGroundType({plim::collision::kSolid | plim::collision::kAny});
        Critter& statue = spawnWith("statue", nullptr, {0, 0, 1.2f});
        AIDispatch& dispatch = dispatchOf(statue);
        // Twice as long as on level ground, so that a critter that slides has the time to leave
        // the slope and fail the checks.
        sitFor(statue, 60);
        EXPECT_EQ(dispatch.getReferenceFrame(), slope.get()) << degrees;
        // Its feet, 1 below it, are on the slope where the slope crosses its vertical, at the origin.
        EXPECT_GT(statue.getPosition().z, 0.9f) << degrees;
        // The critter has to go before the slope, which dies at the end of this pass while it is
        // still the critter's reference frame.
        removeCritters();
    }
}

TEST_F(AIBaseTest, ACritterTurnsWithTheGroundItStaysOnAndNotWhenItSteps) {
    Critter& critter = spawnWith("guard", nullptr);
    AIDispatch& dispatch = dispatchOf(critter);
    auto turntable = makePlatform(kesh::Mat4f::identity);
    auto other = makePlatform(kesh::Mat4f::identity);
    dispatch.setReferenceFrame(turntable.get());
    const kesh::Quat4f facing = vorn::coords::orient(0.5f, 0, 0);
    // The result is ignored: this call only makes the dispatch remember how the turntable is
    // turned now, as the base for the next call.
    dispatch.updateOrientForPlatform(facing, turntable.get());

    turntable->setMatrix(vorn::coords::orient(0.25f, 0, 0).toMatrix4({}));
    // The platform has turned by 0.25 since the last call, which is added to the heading passed
    // in: 0.5 + 0.25 = 0.75.
    const kesh::Quat4f turned = dispatch.updateOrientForPlatform(facing, turntable.get());
    EXPECT_NEAR(vorn::coords::heading(turned), 0.75f, 1e-5f);

    // Onto another platform, turned further: the step itself does not turn the critter.
    other->setMatrix(vorn::coords::orient(1.0f, 0, 0).toMatrix4({}));
    // There is no earlier turn of this platform to compare with, so the heading passed in comes
    // back as it is, 0.5 and not 1.5.
    const kesh::Quat4f stepped = dispatch.updateOrientForPlatform(facing, other.get());
    EXPECT_NEAR(vorn::coords::heading(stepped), 0.5f, 1e-5f);
}

TEST_F(AIBaseTest, TheAnimationRateFollowsTheSpeedOfMovingAnimationsOnly) {
    Critter& guard = spawnWith("guard", nullptr);
    Critter& big = spawnWith("guard", nullptr);
    big.setScale(2);
    Critter& frozen = spawnWith("frozen", nullptr);
    // The rate is the speed asked for divided by the animation's own speed times the scale.
    // Walking at 2 with a walkAnimSpeed of 4 gives 0.5, and at scale 2 it gives 2 / (4 x 2) =
    // 0.25. An idle has no speed to follow and plays at 1, and so does the walk of "frozen", where
    // the division would be by 0.
    const struct {
        Critter& critter;
        int anim;
        float speed, rate;
    } cases[] = {
        {guard, Walk, 2, 0.5f},
        {guard, critteranim::Run, 3, 0.5f},
        {guard, Jog, 10, 2},
        {guard, Idle, 9, 1},
        {big, Walk, 2, 0.25f},
        {frozen, Walk, 2, 1},
        {frozen, critteranim::Run, 3, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dispatchOf(c.critter).calcAnimRate(c.anim, c.speed), c.rate) << c.anim;
}

TEST_F(AIBaseTest, PickingAnAnimationNeedsItsGroupExactly) {
    Critter& guard = spawnWith("guard", nullptr);
    AIDispatch& dispatch = dispatchOf(guard);
    constexpr unsigned kIdle = static_cast<unsigned>(AnimKind::Idle);
    // "idle" is also the main idle, so the first that is an idle and nothing else is "idle_1".
    EXPECT_EQ(dispatch.pickAnim(kIdle, Idle, false, false), Idle1);
    // No animation has this additional bit, so the second argument comes back as the fallback.
    EXPECT_EQ(dispatch.pickAnim(kIdle | 0x40000000, Walk, true, false), Walk) << "none qualifies";

    // With the third argument true the choice is random among those that qualify. In 100 even
    // draws, the chance of missing one of the three is negligible.
    std::set<int> picked;
    for (int i = 0; i < 100; ++i)
        picked.insert(dispatch.pickAnim(kIdle, Idle, true, false));
    EXPECT_EQ(picked, (std::set<int>{Idle1, Idle2, findOrAdd("idle_6")}));

    // With the last argument true, a current animation that qualifies is kept instead of drawing a
    // new one.
    dispatch.setAnim(Idle2, 0);
    EXPECT_EQ(dispatch.pickAnim(kIdle, Idle, true, true), Idle2);
}

}  // namespace
}  // namespace game
