#include "main/camera/PlayerCamera.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Platform.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "support/Near.h"
#include "support/game/CritterWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace game {
namespace {

constexpr float kHalfPi = 1.5707964f;
/// The distance from the target to the desired position with the default offsets, 3 behind and 0.5 up.
constexpr float kFull = 3.0413813f;

/// Things in the small level's room besides its wall, each where one test looks past it.
constexpr char kFurniture[] = R"(
disc.resources("furniture.res"):collision{name = "furniture", surfaces = {{boxes = {
    {{-6, -1.7, 0}, {-4, -1.3, 1.4}},        -- a ridge lower than the eye
    {{-5.5, 2.4, 0}, {-4.5, 2.75, 3}},       -- a wall behind an eye at (-5, 3)
    {{-5.5, -9.5, 0}, {-4.5, -8.5, 1.35}},   -- a desk under an eye at (-5, -9)
    {{-8.1, -9, 0}, {-8, 9, 8}},             -- a thin wall, too high to see over
    {{3, 3, 1.2}, {9.5, 9.5, 1.3}},          -- a low roof over (6, 6), 0.2 above a target there at 1
    {{7.1, -3.4, 0}, {7.2, -1.6, 6}},        -- a pocket 1.6 square round (8, -2.5), too high to see out of
    {{8.8, -3.4, 0}, {8.9, -1.6, 6}},
    {{7.1, -3.4, 0}, {8.9, -3.3, 6}},
    {{7.1, -1.7, 0}, {8.9, -1.6, 6}},
}}}})";

/// The small level's wall stands from x = 0.25 to 1.75 and is 3 high; furniture stands about the room. The focus is a
/// bare thing, whose camera target is its own place; the camera sits 3 behind it and 0.5 up, 3.0414 from it.
class PlayerCameraTest : public support::CritterWorldTest {
protected:
    PlayerCameraTest() : focus(false) {
        defineSpecies("species = {}");
        loadSmallLevel();
        disc.describe(kFurniture);
        wendle::loadResFile("furniture.res", wendle::Cache::Level);
        furniture = std::make_unique<vorn::Platform>(
            vorn::PlatformInit{.collision = vorn::findResource<plim::CollisionSectionResource>("furniture"),
                               .allocator = sim.highPriAllocator});
        furniture->setMatrix(kesh::Mat4f::identity);
        furniture->setGroundType({plim::collision::kSolid | plim::collision::kAny});
    }

    /// Puts the focus there, facing along `heading`, and the camera behind it.
    void placeFocus(const kesh::Vec3f& at, float heading, vorn::Cell* in = nullptr) {
        focus.warp(at, vorn::coords::orient(heading, 0, 0), in);
        camera.setFocus(&focus);
        camera.resetPosition();
    }

    /// How far the eye stands from the line through the focus and the desired position.
    float offLine() const {
        const kesh::Vec3f along = (camera.getDesiredPosition() - focus.getPos()).normalized();
        const kesh::Vec3f eye = camera.getEyePos() - focus.getPos();
        return (eye - along * kesh::dot(eye, along)).length();
    }

    std::unique_ptr<vorn::Platform> furniture;
    vorn::EffectCamera focus;
    PlayerCamera camera;
};

TEST_F(PlayerCameraTest, AResetPutsTheEyeBehindAndAboveLookingDownAtTheTarget) {
    placeFocus({-5, 0, 1}, kHalfPi);
    const kesh::Vec3f eye = camera.getEyePos();
    EXPECT_NEAR(eye.x, -2.0408f, 1e-3f);
    EXPECT_NEAR(eye.y, 0, 1e-4f);
    EXPECT_NEAR(eye.z, 1.4932f, 1e-3f);
    EXPECT_NEAR(camera.getRadius(), 3, 1e-4f);
    // It looks at half a unit below the target.
    const kesh::Vec3f forward = camera.getOrient().transformYAxis();
    const kesh::Vec3f expected = (kesh::Vec3f{-5, 0, 0.5f} - eye).normalized();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, expected.y, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
}

/// Where the line of sight is clear, or a lift clears the way over what it meets, the eye stays on the line to the
/// desired position at the radius of the reset, 3, whatever stands near it: the 0.04 that it lacks of the whole
/// distance is within the dead band of the radius's growth.
struct ClearView {
    const char* what;
    kesh::Vec3f focus;
};

/// From the target, 3 along the way to the desired position (0, -3, 0.5) behind it.
constexpr kesh::Vec3f kBehind{0, -2.9591837f, 0.4931973f};

class PlayerCameraClearViewTest : public PlayerCameraTest, public testing::WithParamInterface<ClearView> {};

TEST_P(PlayerCameraClearViewTest, TheEyeStandsAtTheDesiredPosition) {
    // The count of blocked frames, shared by every camera, starts again at a clear view, and a lift is taken.
    placeFocus({5, 0, 1}, 0);
    placeFocus(GetParam().focus, 0);
    EXPECT_NEAR(camera.getRadius(), 3, 1e-4f);
    EXPECT_THAT(camera.getEyePos(), support::isNear(GetParam().focus + kBehind));
}

INSTANTIATE_TEST_SUITE_P(PlayerCamera, PlayerCameraClearViewTest,
                         testing::Values(
                             // The line crosses the ridge, but half a unit up the way over it is clear.
                             ClearView{"OverARidge", {-5, 0, 1}},
                             // A wall 0.25 behind the eye and a desk 0.15 under it cross nothing.
                             ClearView{"BeforeAWall", {-5, 6, 1}}, ClearView{"OverADesk", {-5, -6, 1}}),
                         [](const auto& info) { return std::string(info.param.what); });

/// The line of sight is the way to the desired position scaled by "* camera/radial test scale"; the eye stands as far
/// out as the clear share of it, but never nearer than a fifth of the way.
struct ScaledSight {
    const char* what;
    float scale;
    kesh::Vec3f focus;
    float radius;
    kesh::Vec3f eye;
};

class PlayerCameraScaledSightTest : public PlayerCameraTest, public testing::WithParamInterface<ScaledSight> {
protected:
    ~PlayerCameraScaledSightTest() override { vorn::GameStateVar::set("* camera/radial test scale", 1); }
};

TEST_P(PlayerCameraScaledSightTest, TheClearShareOfTheScaledLineSetsTheRadius) {
    vorn::GameStateVar::set("* camera/radial test scale", GetParam().scale);
    placeFocus(GetParam().focus, -kHalfPi);
    EXPECT_NEAR(camera.getRadius(), GetParam().radius, 1e-3f);
    EXPECT_THAT(camera.getEyePos(), support::isNear(GetParam().eye));
}

INSTANTIATE_TEST_SUITE_P(
    PlayerCamera, PlayerCameraScaledSightTest,
    testing::Values(
        // Doubled, the line reaches the wall 4.5 away at three quarters of its length, beyond the desired position.
        ScaledSight{"DoubledToAFarWall", 2, {6.25f, 0, 1}, 0.75f * kFull, {4, 0, 1.375f}},
        // Five times as long, it meets the wall at a tenth of its length; the eye stays a fifth of the way out, 0.9
        // in front of the wall.
        ScaledSight{"FivefoldHeldToAFifth", 5, {3.25f, 0, 1}, 0.2f * kFull, {2.65f, 0, 1.1f}}),
    [](const auto& info) { return std::string(info.param.what); });

/// Where the line of sight meets a wall (facing +X, its face at `faceX`) that nothing lifts the view over, and the
/// eye would stand on it, behind it, or so near that the near plane reaches through it.
struct BlockedView {
    const char* what;
    kesh::Vec3f focus;
    float heading;
    float faceX;
};

class PlayerCameraBlockedViewTest : public PlayerCameraTest, public testing::WithParamInterface<BlockedView> {};

TEST_P(PlayerCameraBlockedViewTest, TheEyeComesInAlongTheLineUntilItsNearPlaneClearsTheWall) {
    const BlockedView& view = GetParam();
    placeFocus(view.focus, view.heading);
    EXPECT_LT(offLine(), 1e-4f);
    EXPECT_GT(camera.getEyePos().x, view.faceX + 0.005f) << "the eye is in front of the wall, not on it";
    // The picture's near plane: 0.25 ahead, 80 degrees across, 4:3.
    const float halfWidth = 0.25f * std::tan(kesh::degToRad(40));
    float nearest = camera.getEyePos().x;
    for (float across : {-halfWidth, halfWidth}) {
        for (float up : {-0.75f * halfWidth, 0.75f * halfWidth})
            nearest = std::min(nearest, camera.localToWorld({across, 0.25f, up}).x);
    }
    EXPECT_GE(nearest, view.faceX) << "the near plane reaches through the wall";
    EXPECT_LT(nearest, view.faceX + 0.03f) << "the eye came in farther than it had to";
}

INSTANTIATE_TEST_SUITE_P(
    PlayerCamera, PlayerCameraBlockedViewTest,
    testing::Values(
        // Straight at the wall the clear stretch ends on its face 1.25 away, where the eye would stand.
        BlockedView{"OnTheWall", {3, 0, 1}, -kHalfPi, 1.75f},
        // 0.25 from the wall, a fifth of the way would be 0.35 behind its face.
        BlockedView{"BehindTheWall", {2, 0, 1}, -kHalfPi, 1.75f},
        // Along a thin wall at 60 degrees to its normal, the near plane's corners reach out to the side of the eye.
        BlockedView{"AtASlant", {-7, 0, 1}, -kHalfPi / 3, -8}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PlayerCameraTest, AFocusInNoCellLeavesTheCameraWhereItIs) {
    placeFocus({-5, 0, 1}, 0);
    const kesh::Vec3f eye = camera.getEyePos();
    focus.warp({-8, 4, 1}, {0, 0, 0, 1}, nullptr);
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getEyePos(), eye);
}

TEST_F(PlayerCameraTest, ALockOnMessageLocksOnToItsThingAndOtherMessagesDoNothing) {
    vorn::EffectCamera target(false);
    camera.onMessage(vorn::Message(vorn::MessageType::Targeted));
    EXPECT_EQ(camera.getLockOnTarget(), nullptr);
    camera.onMessage(LockOnMessage(nullptr, &target));
    EXPECT_EQ(camera.getLockOnTarget(), &target);
    camera.onMessage(LockOnMessage(nullptr, nullptr));
    EXPECT_EQ(camera.getLockOnTarget(), nullptr);
}

TEST_F(PlayerCameraTest, ArrivalSteeringSlowsNearTheGoalWithinItsLimits) {
    const kesh::Vec3f far = arrivalAccel({10, 0, 0}, {}, {}, 2, 15, 50, 0.1f);
    EXPECT_NEAR(far.x, 50, 1e-3f) << "full speed asks 150, the limit is 50";
    const kesh::Vec3f near = arrivalAccel({1, 0, 0}, {}, {}, 2, 15, 1000, 0.1f);
    EXPECT_NEAR(near.x, 75, 1e-3f) << "half the slow distance, half the speed, in a tenth of a second";
    EXPECT_EQ(arrivalAccel({1, 0, 0}, {1, 0, 0}, {}, 2, 15, 50, 0.1f), kesh::Vec3f::zero);
    EXPECT_NEAR(arrivalAccel(1.0f, 0.0f, 0.0f, 0.2f, 50, 30, 0.1f), 30, 1e-4f);
    EXPECT_NEAR(arrivalAccel(1.0f, 0.9f, 0.0f, 0.2f, 50, 1000, 0.1f), 250, 1e-2f);
}

/// The same with the focus in a cell, so that the camera's frame step runs; "watcher" may be locked on to from 5
/// away, "bystander" never.
class PlayerCameraLockOnTest : public PlayerCameraTest {
protected:
    PlayerCameraLockOnTest() {
        defineSpecies(R"(species = {watcher = {baseCollisionRadius = 0.5, lockOnDistance = 5},
                                    bystander = {baseCollisionRadius = 0.5}})");
        focus.warp({-5, 0, 1}, {0, 0, 0, 1}, &cell);
        camera.setFocus(&focus);
        camera.resetPosition();
    }

    float cameraHeading() const { return vorn::coords::heading(camera.getOrient()); }

    vorn::Cell cell;
};

TEST_F(PlayerCameraLockOnTest, TheNearestCritterWithinItsDistanceIsLockedOnToAndTheViewTurnsToIt) {
    Critter& near = spawn("bystander", {-5, 1, 1});
    Critter& watcher = spawn("watcher", {-8, 2, 1});
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getLockOnTarget(), &watcher) << "one with no lock-on distance is never taken, however near";
    EXPECT_NE(camera.getLockOnTarget(), &near);
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::LockOn);
    // With the default tolerance the view swings straight round to look from the focus towards the watcher.
    const kesh::Vec3f toWatcher = watcher.getBooBounds().center() - kesh::Vec3f{-5, 0, 1};
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading() - vorn::coords::heading(toWatcher)), 0, 1e-3f);

    watcher.warp({-5, 6, 1}, watcher.getOrient(), nullptr);
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getLockOnTarget(), nullptr) << "beyond its distance it is let go";
    // The view goes to the stick, which, centred and not turning, hands it straight back to the automatic steering.
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic);
}

TEST_F(PlayerCameraLockOnTest, AGivenLockOnHoldsAtAnyDistance) {
    Critter& far = spawn("watcher", {-5, 30, 1});
    camera.lockOnThing(&far);
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getLockOnTarget(), &far);
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading() - vorn::coords::heading(kesh::Vec3f{0, 1, 0})), 0, 1e-3f);
}

TEST_F(PlayerCameraLockOnTest, AResetSwingsFromTheCamerasOwnHeading) {
    // The camera looks along +Y from behind the focus; the focus steps 1 to the side, so that the desired position's
    // bearing is 18 degrees off the camera's heading. The first step of a reset turns from the camera's heading.
    focus.warp({5, -6, 1}, {0, 0, 0, 1}, &cell);
    camera.resetPosition();
    ASSERT_NEAR(cameraHeading(), 0, 1e-4f);
    focus.warp({6, -6, 1}, {0, 0, 0, 1}, &cell);
    camera.startCameraReset(0.5f, false);
    camera.update(kSecondsPerTick);
    const float turnRate = 4 * 200 * kSecondsPerTick;
    const kesh::Vec3f toTarget = focus.getPos() - camera.getDesiredPosition();
    EXPECT_NEAR(vorn::coords::heading(toTarget), turnRate * 0.0174533f * kSecondsPerTick, 1e-4f);
}

TEST_F(PlayerCameraLockOnTest, AResetBehindTheWallSwingsRoundAndEnds) {
    focus.warp({2.4f, 0, 1}, vorn::coords::orient(-kHalfPi + 0.6f, 0, 0), &cell);
    camera.resetPosition();
    const float goal = -kHalfPi - 0.6f;
    camera.startCameraReset(goal, false);
    ASSERT_EQ(camera.getMode(), PlayerCamera::Mode::Reset);
    int frames = 0;
    while (camera.getMode() == PlayerCamera::Mode::Reset && frames < 300) {
        camera.update(kSecondsPerTick);
        ++frames;
    }
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic) << "still swinging after " << frames << " frames";
    EXPECT_LT(frames, 60);
    EXPECT_GT(camera.getEyePos().x, 1.75f) << "the eye stays on the focus's side of the wall";
}

TEST_F(PlayerCameraLockOnTest, ASwitchOfChildrenCutsBehindTheChildAsSheFaces) {
    // The level hands the camera its own orientation with the cut; the camera goes behind the child all the same.
    focus.warp({-5, 0, 1}, vorn::coords::orient(kHalfPi, 0, 0), &cell);
    vorn::TeleportSignal cut;
    cut.orientation = vorn::coords::orient(0, 0, 0);
    sim.signals.pendingCameraReset = &cut;
    camera.update(kSecondsPerTick);
    EXPECT_EQ(sim.signals.pendingCameraReset, nullptr);
    EXPECT_THAT(camera.getEyePos(), support::isNear(kesh::Vec3f{-2.0408f, 0, 1.4932f}, 1e-3f));
}

TEST_F(PlayerCameraLockOnTest, AResetBegunWhileTurningAwayTurnsOnBeforeItComesBack) {
    // A second of the stick at full turns the camera at 133 degrees a second; the reset then asks for 1.7 degrees the
    // other way, less than the first step, which still turns away from it.
    kesh::ControllerState& pad = getGameController();
    pad.cStick = {1, 0};
    for (int frame = 0; frame < 20; ++frame)
        camera.update(kSecondsPerTick);
    pad.cStick = {};
    const float goal = cameraHeading() - 0.03f;
    camera.startCameraReset(goal, false);
    camera.update(kSecondsPerTick);
    EXPECT_GT(kesh::wrapAngle(cameraHeading() - goal), 0.05f) << "the step was cut to the goal";
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Reset);
    for (int frame = 0; frame < 30 && camera.getMode() == PlayerCamera::Mode::Reset; ++frame)
        camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic);
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading() - goal), 0, kesh::degToRad(1));
}

TEST_F(PlayerCameraLockOnTest, ALongOcclusionThatALiftSeesOverKeepsTheEyeInFrontOfWhatTheLineMeets) {
    // Behind the focus the line of sight meets the ridge's face 1.3 out, at 0.433 of its length, and half a unit up
    // the way over it is clear. Blocked for more than ten frames with the camera already looking the focus's way, the
    // view keeps that share, and the eye comes in along the line until it and its near plane are in front of the face.
    focus.warp({5, 0, 1}, {0, 0, 0, 1}, &cell);
    camera.resetPosition();
    focus.warp({-5, 0, 1}, {0, 0, 0, 1}, &cell);
    camera.resetPosition();
    for (int frame = 0; frame < 12; ++frame)
        camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic);
    EXPECT_LT(camera.getRadius(), 1.3f / 3 * kFull - 0.005f);
    const float halfWidth = 0.25f * std::tan(kesh::degToRad(40));
    for (float across : {-halfWidth, halfWidth}) {
        for (float up : {-0.75f * halfWidth, 0.75f * halfWidth})
            EXPECT_GE(camera.localToWorld({across, 0.25f, up}).y, -1.3f) << "the near plane reaches into the ridge";
    }
}

TEST_F(PlayerCameraLockOnTest, UnderALowRoofACStickTurnIsKeptAndTheFocusTurnsAlone) {
    // The roof 0.2 over the target holds the eye about a unit out, below half the distance, with the focus in view.
    focus.warp({6, 6, 1}, {0, 0, 0, 1}, &cell);
    camera.resetPosition();
    for (int frame = 0; frame < 15; ++frame)
        camera.update(kSecondsPerTick);
    ASSERT_GT(camera.getRadius(), 0.9f);
    ASSERT_LT(camera.getRadius(), 0.5f * kFull);
    kesh::ControllerState& pad = getGameController();
    pad.cStick = {1, 0};
    for (int frame = 0; frame < 21; ++frame)
        camera.update(kSecondsPerTick);
    pad.cStick = {};
    for (int frame = 0; frame < 30 && camera.getMode() != PlayerCamera::Mode::Automatic; ++frame)
        camera.update(kSecondsPerTick);
    const float turned = cameraHeading();
    ASSERT_GT(turned, kesh::degToRad(60));
    for (int frame = 0; frame < 180; ++frame)
        camera.update(kSecondsPerTick);
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading() - turned), 0, kesh::degToRad(2)) << "the turn was undone";
    focus.warp({6, 6, 1}, vorn::coords::orient(-kHalfPi, 0, 0), &cell);
    for (int frame = 0; frame < 60; ++frame)
        camera.update(kSecondsPerTick);
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading() - turned), 0, kesh::degToRad(2)) << "the camera swung after the focus";
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic);
}

/// A child, 1.5 tall, whose camera target is her middle.
class PlayerCameraChildTest : public PlayerCameraLockOnTest {
protected:
    PlayerCameraChildTest() {
        defineSpecies("species = {child = {baseCollisionRadius = 0.3, collisionAspectRatio = 2.5}}");
        child = &spawn("child");
    }
    ~PlayerCameraChildTest() override { getGameController() = {}; }

    Critter* child = nullptr;
};

TEST_F(PlayerCameraChildTest, ThePressedChildIsSwungRoundBehind) {
    // In the pocket no line has room for her size; the camera, a quarter turn off her heading, is pressed against her.
    child->warp({8, -2.5f, 0.75f}, vorn::coords::orient(kHalfPi, 0, 0), &cell);
    camera.setFocus(child);
    child->warp({8, -2.5f, 0.75f}, vorn::coords::orient(0, 0, 0), &cell);
    for (int frame = 0; frame < 60; ++frame)
        camera.update(kSecondsPerTick);
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading()), 0, kesh::degToRad(6)) << "the camera stays off her heading";
}

/// The child backed up to the small level's wall (its face at x = 1.75) `gap` from it and facing away from it, with
/// the camera behind her on the wall's side.
class PlayerCameraBackedToAWallTest : public PlayerCameraChildTest, public testing::WithParamInterface<float> {
protected:
    PlayerCameraBackedToAWallTest() {
        child->warp({1.75f + GetParam(), 0, 0.75f}, vorn::coords::orient(-kHalfPi + 0.1f, 0, 0), &cell);
        camera.setFocus(child);
    }

    /// While the camera swings round her, or the stick turns it into the wall, the eye may come nearer for a moment;
    /// `tooNear` counts those frames.
    void step() {
        camera.update(kSecondsPerTick);
        const kesh::Vec3f eye = camera.getEyePos();
        tooNear += child->getRenderExtents().distanceToPoint(eye) < 0.15f ||
                   (eye - child->getPosition()).horizontal().length() < 0.75f / (std::tan(kesh::degToRad(40)) * 0.75f);
        ASSERT_GT(eye.x, 1.76f) << "the eye is in the wall";
    }

    int tooNear = 0;
};

TEST_P(PlayerCameraBackedToAWallTest, TheCameraGoesRoundHerEndsItsResetAndTurnsByTheStick) {
    camera.resetPosition();
    kesh::ControllerState& pad = getGameController();
    pad.buttons[BUTTON_CAMERA_RESET] = 1;
    step();
    pad.buttons[BUTTON_CAMERA_RESET] = 0;
    pad.acknowledged[BUTTON_CAMERA_RESET] = false;
    int frames = 1;
    for (; frames < 90 && camera.getMode() != PlayerCamera::Mode::Automatic; ++frames)
        ASSERT_NO_FATAL_FAILURE(step());
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic) << "still in a reset after " << frames << " frames";
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_NO_FATAL_FAILURE(step());
    // A quarter turn at the stick's speed, 150 degrees a second, takes 18 frames.
    EXPECT_LE(tooNear, 20) << "frames with the eye nearer her than her size";

    // One way round she has the wall beside her; the other turns the camera out into the room.
    float most = 0;
    for (float x : {1.0f, -1.0f}) {
        const float before = cameraHeading();
        pad.cStick = {x, 0};
        for (int frame = 0; frame < 30; ++frame)
            ASSERT_NO_FATAL_FAILURE(step());
        pad.cStick = {};
        for (int frame = 0; frame < 30; ++frame)
            ASSERT_NO_FATAL_FAILURE(step());
        most = std::max(most, std::fabs(kesh::wrapAngle(cameraHeading() - before)));
    }
    EXPECT_GT(most, kesh::degToRad(45)) << "the stick does not turn the camera";
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic);
}

INSTANTIATE_TEST_SUITE_P(PlayerCamera, PlayerCameraBackedToAWallTest, testing::Values(0.05f, 0.15f, 0.2f, 0.3f),
                         [](const auto& info) { return "Gap" + std::to_string(static_cast<int>(info.param * 100)); });

}  // namespace
}  // namespace game
