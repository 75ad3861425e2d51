/*
 * Steers the first-person cameras with the game's pad and checks the view, the handover on
 * leaving, the conditions for entering and the target under the reticle. A camera takes its base
 * pose from a positioner, fixed or bound to a critter, and turns it by pitch and yaw offsets in
 * degrees that the main stick builds up. handleInput applies the stick for a given time, while
 * update runs a whole frame, the first of which ignores the stick. The pad, s_goFirstPerson, the
 * sim's camera stack and the global targeter are shared, so the fixture or the test puts them
 * back.
 */
#include "main/camera/FirstPersonCamera.h"

#include "elem/vorn/world/Coords.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/BoxSection.h"
#include "elem/vorn/world/Platform.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/objects/WendleCameraNode.h"
#include "main/player/Targeter.h"
#include "support/game/CritterWorld.h"

#include <cmath>

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

// A positioner whose pose stays put, so that a change in the view can only come from the camera.
// Tests rely on the position (1, 2, 3): the wall and the henchman of the reticle test stand on the
// line through x = 1, z = 3.
class FixedPose : public FirstPersonPositioner {
public:
    explicit FixedPose(const kesh::Quat4f& orient = {0, 0, 0, 1}) : orient(orient) {}
    kesh::Vec3f getPosition() const override { return {1, 2, 3}; }
    kesh::Quat4f getOrient() const override { return orient; }
    kesh::Quat4f orient;
};

float degrees(float radians) {
    return radians * 180.0f / kPi;
}

class FirstPersonCameraTest : public testing::Test, public support::CritterWorld {
protected:
    FirstPersonCameraTest() { defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}})"); }
    // The pad belongs to the game and outlives the fixture; a stick left pushed would steer the
    // camera of the next test.
    ~FirstPersonCameraTest() override {
        pad.mainStick = {};
        pad.buttons = {};
        s_goFirstPerson = 0;
    }
    kesh::ControllerState& pad = getGameController();
};

TEST_F(FirstPersonCameraTest, TheStickTurnsTheViewOutsideItsDeadZoneAtThirtyTimesTheScaleADegreeASecond) {
    FirstPersonCamera camera(new FixedPose, false);
    // Full stick turns 30 degrees a second, so 0.1 s gives 3. The dead zone reaches up to 0.1 and
    // the remaining travel is stretched over the full range: 0.55 becomes (0.55 - 0.1) / 0.9 = 0.5
    // and turns by 1.5. Yaw is positive to the left, against the sign of the stick.
    struct Case {
        kesh::Vec2f stick;
        float pitch, yaw;
    } const cases[] = {
        {{0.1f, -0.1f}, 0, 0},
        {{-1, 0}, 0, 3},
        {{0, 1}, 3, 0},
        {{0.55f, 0}, 0, -1.5f},
    };
    for (const Case& c : cases) {
        // The offsets add up over calls, so each case needs a camera that has not turned yet.
        FirstPersonCamera each(new FixedPose, false);
        pad.mainStick = c.stick;
        each.handleInput(0.1f);
        EXPECT_NEAR(each.getPitch(), c.pitch, 1e-4f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(each.getYaw(), c.yaw, 1e-4f) << c.stick.x << ", " << c.stick.y;
    }
    pad.mainStick = {-1, 0};
    camera.handleInput(0.1f);
    EXPECT_NEAR(degrees(vorn::coords::heading(camera.getOrient())), 3, 1e-3f) << "left turns it anticlockwise";
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(1, 2, 3));
}

TEST_F(FirstPersonCameraTest, TheFirstViewIsThePositionersOwnPose) {
    const kesh::Quat4f pose = vorn::coords::orient(1, 0.3f, 0);
    FirstPersonCamera camera(new FixedPose(pose), false);
    // The stick is pushed fully to show that the first update leaves it out of account.
    pad.mainStick = {1, 1};
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getPitch(), 0);
    EXPECT_EQ(camera.getYaw(), 0);
    EXPECT_EQ(camera.getOrient(), pose);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(1, 2, 3));
}

TEST_F(FirstPersonCameraTest, TheOffsetsStopAtTheLimitsOfTheTable) {
    // The table sets no pitch limit, so pitch stops at its default of 90 while yaw stops at the 50
    // given here.
    lua.run("firstPersonCamera = {MAX_FIRST_PERSON_YAW = 50, MAX_FIRST_PERSON_YAW_DELTA = 2}");
    FirstPersonCamera camera(new FixedPose, false);
    pad.mainStick = {1, -1};
    for (int i = 0; i < 100; ++i)
        camera.handleInput(0.1f);
    EXPECT_EQ(camera.getYaw(), -50);
    EXPECT_EQ(camera.getPitch(), -90);
    camera.handleInput(0.0f);
    EXPECT_NEAR(degrees(vorn::coords::pitch(camera.getOrient())), -90, 0.1f);
}

TEST_F(FirstPersonCameraTest, LeavingAfterLookingLeftTurnsTheChildToWhereThePlayerLooked) {
    Critter& child = spawnPlayer("hench", {0, 0, 1});
    FirstPersonCamera camera(new CritterCamPositioner(&child), false);
    camera.activate();
    EXPECT_TRUE(globals.firstPersonCameraActive);
    camera.update(kSecondsPerTick);
    // The eye sits above the child's position by her radius of 0.5 times the aspect ratio of her
    // collision shape.
    EXPECT_EQ(camera.getPos(), child.getPosition() + kesh::Vec3f(0, 0, 0.5f * child.getSpecies().collisionAspectRatio));

    pad.mainStick = {-1, 0.5f};
    // The update above has already used up the first frame, so these 40 ticks at one degree each
    // make exactly 40 degrees.
    for (int i = 0; i < 40; ++i)
        camera.update(kSecondsPerTick);  // 40 degrees to the left, and somewhat up
    pad.mainStick = {};
    ASSERT_NEAR(camera.getYaw(), 40, 1e-3f);
    const kesh::Vec3f stood = child.getPosition();
    // Only the heading goes over to the child: the upward pitch is dropped, so that she stays
    // upright, and she does not move.
    camera.deactivate();
    EXPECT_NEAR(degrees(vorn::coords::heading(child.getOrient())), 40, 1e-2f);
    EXPECT_NEAR(vorn::coords::pitch(child.getOrient()), 0, 1e-5f);
    EXPECT_EQ(child.getPosition(), stood);
    EXPECT_FALSE(globals.firstPersonCameraActive);
    EXPECT_EQ(cameraStack.getActiveCamera(), &camera) << "destroying it takes it off";
}

TEST_F(FirstPersonCameraTest, LeavingPutsThePlayerCameraBehindWhereThePlayerLooked) {
    loadSmallLevel();
    // Declared before the stack and the cameras, so it is destroyed after them: the cameras go
    // while the sim still points to the local stack, and then the old pointer returns, even if an
    // assertion ends the test early.
    struct RestoreStack {
        vorn::Sim& sim;
        vorn::CameraStack* before;
        ~RestoreStack() { sim.cameraStack = before; }
    } restore{sim, sim.cameraStack};
    WendleCamStack stack;
    sim.cameraStack = &stack;
    Critter& child = spawnPlayer("hench", {-5, 0, 1});
    tick(10);
    PlayerCamera behind;
    behind.setFocus(&child);
    behind.resetPosition();
    // As the default of the stack, this is the camera that the player comes back to, so leaving
    // first person has to turn it as well.
    stack.setDefaultCamera(&behind);

    FirstPersonCamera camera(new CritterCamPositioner(&child), false);
    camera.activate();
    camera.update(kSecondsPerTick);
    pad.mainStick = {-1, 0};
    for (int i = 0; i < 40; ++i)
        camera.update(kSecondsPerTick);
    pad.mainStick = {};
    camera.deactivate();
    EXPECT_NEAR(degrees(vorn::coords::heading(behind.getOrient())), 40, 0.5f);
}

TEST_F(FirstPersonCameraTest, TheViewStaysWhereTheChildWasWhenSheGoes) {
    Critter* child = &spawnPlayer("hench", {0, 0, 1});
    FirstPersonCamera camera(new CritterCamPositioner(child), false);
    camera.update(kSecondsPerTick);
    const kesh::Vec3f eye = camera.getPos();
    // The sim must not go on pointing to the child once she is destroyed.
    sim.activePlayer = sim.playerFocus = nullptr;
    child->destroyThing();
    tick();
    // The positioner's critter is gone by now, so the camera has to hold the last eye position it
    // took.
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getPos(), eye);
}

TEST_F(FirstPersonCameraTest, HoldingAResetButtonForMoreThanTenTicksEntersFirstPerson) {
    vorn::GameStateVar::set("AllowFirstPersonCamera", 1);
    pad.buttons[BUTTON_CAMERA_RESET] = 1;
    // Each call counts as one tick of holding: ten answer no and the eleventh yes. A call without
    // the button starts the count again, so the function should be asked once per tick.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(wantFirstPersonCamera()) << i;
    EXPECT_TRUE(wantFirstPersonCamera());
    pad.buttons = {};
    EXPECT_FALSE(wantFirstPersonCamera());

    pad.buttons[BUTTON_CAMERA_RESET2] = 1;
    setNodegraphFPCamAlive(true);
    EXPECT_TRUE(wantFirstPersonCamera()) << "at once beside a node's first-person view";
    setNodegraphFPCamAlive(false);

    // The variable overrides the button: -1 refuses although the second reset button is still
    // held, 1 enters with no button at all, and 0 leaves the choice to the buttons.
    s_goFirstPerson = -1;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(wantFirstPersonCamera());
    pad.buttons = {};
    s_goFirstPerson = 1;
    EXPECT_TRUE(wantFirstPersonCamera());

    s_goFirstPerson = 0;
    // With the level's permission off, even 20 ticks of holding, twice what is needed, have no
    // effect.
    vorn::GameStateVar::set("AllowFirstPersonCamera", 0);
    pad.buttons[BUTTON_CAMERA_RESET] = 1;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(wantFirstPersonCamera()) << "where the level allows no first person";
}

TEST_F(FirstPersonCameraTest, TheReticlePointLiesOnTheNearPlaneAlongTheView) {
    FirstPersonCamera camera(new FixedPose(vorn::coords::orient(kPi / 2, 0, 0)), false);
    camera.handleInput(0);
    // A quarter turn to the left takes the forward axis from +y to -x, and the reticle lies one
    // unit along it.
    const kesh::Vec3f toReticle = camera.getPointToReticleVector(camera.getPos());
    EXPECT_NEAR(distance(toReticle, kesh::Vec3f(-1, 0, 0)), 0, 1e-5f);
}

TEST_F(FirstPersonCameraTest, TheReticleMarksATargetInItsLineOfSight) {
    // The wall is given a pointer to this section, so the section is declared first and outlives
    // it.
    const vorn::BoxSection box{{{-1, -1, -1}, {1, 1, 1}}};
    vorn::Platform wall({.collision = box.get(), .allocator = sim.highPriAllocator});
    wall.setMatrix(kesh::Mat4f::fromTranslation({1, 12, 3}));
    wall.setGroundType({plim::collision::kSolid | plim::collision::kAny});
    FirstPersonCamera camera(new FixedPose, true);
    vorn::EffectIOArray inputs{};

    camera.update(kSecondsPerTick);
    camera.getEffectIOArrayInput(&inputs);
    EXPECT_FALSE(camera.isTargetUnderReticle()) << "a plain wall is no target";
    EXPECT_EQ(inputs[0], 0);

    // The wall moves back to y = 40 and the henchman stands at y = 8 on the same line, so the ray
    // from (1, 2, 3) along +y meets the henchman first.
    wall.setMatrix(kesh::Mat4f::fromTranslation({1, 40, 3}));
    Critter& henchman = spawn("hench", {1, 8, 3});
    camera.update(kSecondsPerTick);
    camera.getEffectIOArrayInput(&inputs);
    EXPECT_EQ(Targeter::getGlobalTargeter()->attackTarget.get(), &henchman) << "the ray runs through the reticle";
    EXPECT_TRUE(camera.isTargetUnderReticle());
    // The first effect input mirrors the result of isTargetUnderReticle as 0 or 1.
    EXPECT_EQ(inputs[0], 1);
    // The targeter is global and would carry the henchman beyond this test.
    Targeter::getGlobalTargeter()->attackTarget = nullptr;
}

TEST_F(FirstPersonCameraTest, TheShootingGalleryMovesTheReticleAndNotTheView) {
    const kesh::Quat4f pose = vorn::coords::orient(1, 0, 0);
    ShootingGalleryCamera camera(new FixedPose(pose), true);
    pad.mainStick = {1, 0};
    camera.handleInput(0.1f);
    EXPECT_EQ(camera.getOrient(), pose);
    const kesh::Vec3f right = camera.getPointToReticleVector(camera.getPos());
    EXPECT_GT(dot(right, pose.transformXAxis()), 0) << "the stick to the right aims to the right";
    // These calls are far more than the reticle needs to reach the edge, so one further call must
    // leave the vector exactly equal.
    for (int i = 0; i < 1000; ++i)
        camera.handleInput(0.1f);
    const kesh::Vec3f edge = camera.getPointToReticleVector(camera.getPos());
    camera.handleInput(0.1f);
    EXPECT_EQ(camera.getPointToReticleVector(camera.getPos()), edge) << "held at the edge of the screen";
}

}  // namespace
}  // namespace game
