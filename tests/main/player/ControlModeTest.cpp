#include "main/player/ControlMode.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Platform.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/player/FallMode.h"
#include "main/player/GroundControlMode.h"
#include "main/player/InvulnerabilityTask.h"
#include "main/player/LadderClimbMode.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerModes.h"
#include "main/player/PlayerOuchMode.h"
#include "main/player/Targeter.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace game {
namespace {

TEST(ControlModeSoftMove, EasesByTheFractionOfTheDistanceAndNeverOvershoots) {
    struct Case {
        float rate, dt, expectedX;
    };
    const kesh::Vec3f from{0, 0, 0}, to{10, 0, 0};
    for (const Case& c : {Case{6, 0.1f, 6}, Case{20, 0.1f, 10}, Case{0, 0.1f, 0}, Case{-5, 0.1f, 0}}) {
        const kesh::Vec3f moved = ControlMode::softMove(from, to, c.rate, c.dt);
        EXPECT_FLOAT_EQ(moved.x, c.expectedX) << c.rate;
        EXPECT_EQ(moved.y, 0);
    }
    EXPECT_EQ(ControlMode::softMove(to, to, 6, 0.1f), to);
}

TEST(GroundControlStick, SpeedRisesThroughTheWalkAndRunBands) {
    struct Case {
        float length, expected;
    };
    // Walk speed 2, run speed 8: each band starts at three quarters of its speed.
    for (const Case& c : {Case{0.19f, 0}, Case{0.2f, 1.5f}, Case{0.35f, 1.75f}, Case{0.5f, 6}, Case{1, 8}})
        EXPECT_NEAR(GroundControlBase::stickSpeed(c.length, 2, 8), c.expected, 1e-5f) << c.length;
}

/// A child under the pad on a floor at height 0, whose player dispatch runs only the modes that a test starts.
class ControlModeTest : public support::CritterWorldTest {
protected:
    ControlModeTest() {
        defineSpecies(R"(
            species = {
                maren = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, runSpeed = 5},
            })");
        addFloor();
        child = &spawnPlayer("maren", {0, 0, 1});
        std::unique_ptr<CritterControl> previous(child->getControl());
        control = new PlayerDispatch(nullptr);
        child->setControl(control);
        CritterInit init;
        init.missions = "none";
        control->initCritter(child, init);
        start([this] { fallMode(control, false); });
        tick(60);
        rest = child->getPosition();
        globals.maxGroupHealth = 10;
        globals.setGroupHealth(10);
    }
    ~ControlModeTest() override { pad() = {}; }

    Critter& maren() const { return *child; }
    PlayerDispatch& dispatch() const { return *control; }
    static kesh::ControllerState& pad() { return getGameController(); }
    /// Runs a factory as a mode of a new thread of the dispatch would.
    void start(const std::function<void()>& factory) {
        kesh::Dispatcher::ScopedSpawn scope(&control->getDispatcher());
        factory();
    }
    void press(kesh::Button button) {
        pad().buttons[button] = 1;
        pad().acknowledged[button] = false;
    }
    void release(kesh::Button button) {
        pad().buttons[button] = 0;
        pad().acknowledged[button] = false;
    }

    Critter* child = nullptr;
    PlayerDispatch* control = nullptr;
    kesh::Vec3f rest;
};

TEST_F(ControlModeTest, AFallLandsWithTheFeetOnTheFloorAndStopsTheDescent) {
    maren().warp({0, 0, 4}, maren().getOrient(), nullptr);
    dispatch().setVelocity({1, 0, 0});
    start([this] { fallMode(control, false); });
    float lowest = 4;
    for (int i = 0; i < 60; ++i) {
        tick();
        lowest = std::min(lowest, maren().getPosition().z);
    }
    EXPECT_NEAR(maren().getPosition().z, rest.z, 2e-3f);
    EXPECT_GT(lowest, rest.z - 0.01f) << "never sinks into the floor";
    EXPECT_GT(maren().getPosition().x, 0.3f) << "without the stick the horizontal speed is kept";
}

TEST_F(ControlModeTest, AFallSteersWithTheStickAtTheAirControlRate) {
    maren().warp({0, 0, 30}, maren().getOrient(), nullptr);
    dispatch().setVelocity({0, 0, 0});
    start([this] { fallMode(control, false); });
    pad().mainStick = {1, 0};
    tick();
    // One tick of a 3-per-second approach to the walk speed, 2, along the stick (no camera: world x).
    const float dt = maren().tickSeconds();
    EXPECT_NEAR(dispatch().getVelocity().x, 2 * 3 * dt, 1e-3f);
    EXPECT_NEAR(dispatch().heading, vorn::coords::heading(kesh::Vec3f{1, 0, 0}), 1e-5f);
}

TEST_F(ControlModeTest, OnTheLadderTheStickMovesNothingAndAJumpDropsHer) {
    maren().warp({0, 0, 3}, maren().getOrient(), nullptr);
    dispatch().setVelocity({});
    start([this] { control->push(new LadderClimbMode); });
    pad().mainStick = {1, 0};
    tick(20);
    EXPECT_NEAR((maren().getPosition() - kesh::Vec3f{0, 0, 3}).length(), 0, 1e-5f);
    pad().mainStick = {};
    press(BUTTON_JUMP);
    tick(60);
    EXPECT_NEAR(maren().getPosition().z, rest.z, 2e-3f) << "the jump off ends in a fall to the floor";
    release(BUTTON_JUMP);
}

TEST_F(ControlModeTest, AClimbStartsAtTheHangPointFacingTheCentreOfTheLaddersBox) {
    // The ladder stands at (0, 4) turned a quarter left, so its local y runs along world -x. Its box lies off to one
    // side of its origin: local (1, -0.5, 0) to (3, 0.5, 3), whose centre (2, 0, 1.5) is at world (0, 6, 1.5).
    disc.load(R"(file:collision{name = "ladder", surfaces = {{boxes = {{{1, -0.5, 0}, {3, 0.5, 3}}}}}})");
    vorn::Platform ladder(vorn::PlatformInit{.collision = vorn::findResource<plim::CollisionSectionResource>("ladder"),
                                             .allocator = sim.highPriAllocator});
    ladder.setMatrix(kesh::Mat4f::fromAxes(kesh::Vec3f::unitY, -kesh::Vec3f::unitX, kesh::Vec3f::unitZ, {0, 4, 0}));
    Targeter::getGlobalTargeter()->actionTarget = &ladder;
    const float height = maren().getPosition().z;
    start([this] { ladderClimbMode(control); });
    Targeter::getGlobalTargeter()->actionTarget = nullptr;

    // The hang point, local (0, 0.3, 0), is world (-0.3, 4); from there the centre lies along (0.3, 2).
    EXPECT_NEAR(maren().getPosition().x, -0.3f, 1e-5f);
    EXPECT_NEAR(maren().getPosition().y, 4, 1e-5f);
    EXPECT_NEAR(maren().getPosition().z, height, 1e-5f) << "she keeps her height";
    EXPECT_NEAR(vorn::coords::heading(maren().getOrient()), std::atan2(-0.3f, 2.0f), 1e-5f);
}

TEST_F(ControlModeTest, TheCheatFlightClimbsByJumpPressesAndEndsWhenTheButtonIsLet_go) {
    // High enough that the move's snap to the ground finds none.
    maren().warp({0, 0, 5}, maren().getOrient(), nullptr);
    press(BUTTON_CHEAT_FLY);
    start([this] { cheatMode(control); });
    press(BUTTON_JUMP);
    tick(29);
    // One step up, half a unit a second, for the second before it decays.
    EXPECT_NEAR(maren().getPosition().z, 5.0f + 0.5f * 29 * maren().tickSeconds(), 1e-3f);
    release(BUTTON_JUMP);
    release(BUTTON_CHEAT_FLY);
    tick(90);
    EXPECT_NEAR(maren().getPosition().z, rest.z, 2e-3f) << "a fall that cannot kill takes her down";
}

TEST_F(ControlModeTest, ALaunchFliesUnsteeredUntilItsAnimationEndsAndThenFallsAFallThatCanKill) {
    // A drop of more than a unit kills from here on.
    lua.run("FALL_DEATH_HEIGHT = 1");
    dispatch().setVelocity({0, 0, 12});
    start([this] { launchMode(control); });
    pad().mainStick = {0, 1};
    tick();
    const float dt = maren().tickSeconds();
    EXPECT_EQ(maren().getAnimId(), critteranim::Fall);
    EXPECT_NEAR(dispatch().getVelocity().z, 12 - 20 * dt, 1e-3f) << "gravity 20";
    // Through the launch's half-second animation the stick steers nothing. Each tick takes 20 dt off the speed and
    // then moves by it: after n ticks she is 12 n dt - 20 dt^2 n (n + 1) / 2 up.
    tick(13);
    EXPECT_NEAR(maren().getPosition().y, 0, 1e-5f);
    const float n = 14;
    EXPECT_NEAR(maren().getPosition().z, rest.z + 12 * n * dt - 10 * dt * dt * n * (n + 1), 1e-3f);
    tick(40);
    EXPECT_GT(maren().getPosition().y, 0.1f) << "the fall that follows has air control";
    EXPECT_EQ(globals.getGroupHealth(), 0) << "coming down, the drop of more than a unit killed";
    lua.run("FALL_DEATH_HEIGHT = nil");
}

TEST_F(ControlModeTest, TheInvulnerabilityTaskEndsOnTimeAndQuietlyAfterItsCritterHasGone) {
    kesh::Scheduler* scheduler = maren().getScheduler();
    new InvulnerabilityTask(scheduler, &maren(), 0.5f);
    EXPECT_TRUE(maren().invulnerable);
    EXPECT_FALSE(maren().targetable);
    tick(10);
    EXPECT_TRUE(maren().invulnerable);
    tick(10);
    EXPECT_FALSE(maren().invulnerable);
    EXPECT_TRUE(maren().targetable);

    new InvulnerabilityTask(scheduler, &maren(), 0);
    tick();
    EXPECT_FALSE(maren().invulnerable) << "no time at all ends on the first update";

    Critter& stranger = spawn("maren", {3, 0, 1});
    new InvulnerabilityTask(scheduler, &stranger, 0.2f);
    stranger.destroyThing();
    tick(20);  // under the sanitizer a touch of the freed critter would show
}

TEST_F(ControlModeTest, AHitWithoutAStateMachineTakesHealthAndGivesThreeSecondsOfSafety) {
    playerOuchMode(&dispatch(), 3, {1, 0, 0});
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 7);
    tick();
    EXPECT_TRUE(maren().invulnerable);
    const int ticks = static_cast<int>(3.0f * maren().getScheduler()->getScaledFrameRate());
    tick(ticks - 3);
    EXPECT_TRUE(maren().invulnerable);
    tick(4);
    EXPECT_FALSE(maren().invulnerable);
    EXPECT_TRUE(maren().targetable);
}

TEST_F(ControlModeTest, AHitWhileTheLevelSwitchesChangesNothing) {
    static const vorn::LevelSwitchRequest request{};
    vorn::g_sim->signals.pendingLevelSwitch = &request;
    playerOuchMode(&dispatch(), 3, {1, 0, 0});
    vorn::g_sim->signals.pendingLevelSwitch = nullptr;
    tick();
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 10);
    EXPECT_FALSE(maren().invulnerable);
}

TEST_F(ControlModeTest, AKnockBackWithoutAHorizontalDirectionThrowsHerBackFromHerFacing) {
    struct Case {
        kesh::Vec3f direction, expected;
    };
    // She faces +y; an upward blow throws her back along -y, a level one along itself.
    for (const Case& c : {Case{{0, 0, 1}, {0, -1, 0}}, Case{{1, 0, 0}, {1, 0, 0}}}) {
        maren().warp(rest, kesh::Quat4f::identity, nullptr);
        dispatch().setVelocity({});
        start([&] { pimKnockBack(control, c.direction); });
        tick(20);
        const kesh::Vec3f moved = maren().getPosition() - rest;
        EXPECT_GT(moved.x * c.expected.x + moved.y * c.expected.y, 0.2f) << c.direction.x << " " << c.direction.z;
        EXPECT_NEAR(moved.x * c.expected.y - moved.y * c.expected.x, 0, 1e-3f);
        EXPECT_NEAR(maren().getPosition().z, rest.z, 2e-3f);
    }
}

TEST_F(ControlModeTest, ABrakeImpulseSlowsAlongTheVelocityAndStopsWhatIsSlower) {
    dispatch().setVelocity({3, 4, 0});
    applyBrakeImpulse(&dispatch(), 2);
    EXPECT_NEAR(dispatch().getVelocity().x, 1.8f, 1e-5f);
    EXPECT_NEAR(dispatch().getVelocity().y, 2.4f, 1e-5f);
    applyBrakeImpulse(&dispatch(), 5);
    EXPECT_EQ(dispatch().getVelocity(), kesh::Vec3f::zero);
}

}  // namespace
}  // namespace game
