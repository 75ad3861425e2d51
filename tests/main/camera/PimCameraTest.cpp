/*
 * Checks how the camera that accompanies Pim finds its place: an offset in the frame of her path,
 * a lead in the direction she faces, and boxes that block its movement. The first update puts the
 * camera in place at once, while later ones ease the lead, so a test that needs an unsmoothed
 * result uses a fresh camera. The path system, the camera settings and the pad are shared, and
 * tests set them before they call update. The last test covers the path direction on its own.
 */
#include "main/camera/PimCamera.h"

#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "main/nav/PimNavigationSystem.h"
#include "support/game/CritterWorld.h"

#include <cmath>

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

void expectNear(const kesh::Vec3f& actual, const kesh::Vec3f& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(distance(actual, expected), 0, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

/// Pim on a straight path along +y, with the camera's tunables as they are at start-up.
class PimCameraTest : public testing::Test, public support::CritterWorld {
protected:
    PimCameraTest() {
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}})");
        addPath({{0, -40, 0}, {0, 40, 0}});
        // The map is built from the paths added so far, so it comes after addPath.
        gPimNavSystem.buildMap();
        camera.warp({0, 0, 0}, {0, 0, 0, 1}, nullptr);
    }
    ~PimCameraTest() override {
        gPimNavSystem.reset();
        // The settings outlive the test; a path mode of 0 or a changed offset would otherwise
        // carry over to the next one.
        PimCameraSettings& settings = pimCameraSettings();
        settings.offsetX = PimCamera::OFFSET.x;
        settings.offsetY = PimCamera::OFFSET.y;
        settings.offsetZ = PimCamera::OFFSET.z;
        settings.lookAheadAutomatic = 1;
        settings.pathMode = 1;
    }

    void addPath(std::vector<kesh::Vec3f> points) {
        // The path asks pathOn through this function, so a test can switch it off later without
        // building the map again. It captures the fixture, which is why the destructor resets the
        // system.
        gPimNavSystem.addPath(std::make_unique<PimNavigationPath>(std::move(points), [this] { return pathOn; }));
    }
    /// Moves the start field to surround `centre`.
    void blockAt(const kesh::Vec3f& centre) {
        PimCameraSettings& settings = pimCameraSettings();
        for (int axis = 0; axis < 3; ++axis) {
            settings.blockerPos[0][axis] = centre[axis];
            // The size counts from the centre to each face, so the box spans 2 along each axis.
            settings.blockerSize[0][axis] = 1;
        }
    }

    bool pathOn = true;
    PimCamera camera;
};

TEST_F(PimCameraTest, TheFirstUpdatePlacesTheCameraBesideHerLeadingWhereSheFaces) {
    Critter& pim = spawnPlayer("hench", {0, 3, 0});
    const kesh::Vec3f at = pim.getPos();
    camera.update(kSecondsPerTick);
    // The path's frame is unturned: the offset is (7, 0, 2), and the lead 2 along her facing (+y).
    expectNear(camera.getPos(), at + kesh::Vec3f(7, 2, 2));
    const kesh::Vec3f forward = camera.getOrient().transformYAxis();
    // The lead shifts the camera but not its aim: the view runs from the place without the lead to
    // her, along (-7, 0, -2).
    expectNear(forward, (at - (at + kesh::Vec3f(7, 0, 2))).normalized());
}

TEST_F(PimCameraTest, ZeroOffsetsMeanTheDefaultAndAPausedFrameOnlyRefreshesTheOffset) {
    spawnPlayer("hench");
    PimCameraSettings& settings = pimCameraSettings();
    // Only when all three are zero does the default apply. Once y is -3 below, the zeros in x and
    // z are taken as they stand.
    settings.offsetX = 0;
    settings.offsetY = 0;
    settings.offsetZ = 0;
    camera.update(0);
    EXPECT_EQ(camera.offset, PimCamera::OFFSET);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f::zero) << "paused";

    camera.setYOffset(-3);
    camera.update(0);
    EXPECT_EQ(camera.offset, kesh::Vec3f(0, -3, 0)) << "the node's offsets go to every Pim camera";
}

TEST_F(PimCameraTest, TurningHerAroundSwingsTheLeadSmoothlyAndDisablingItDampsItAway) {
    Critter& pim = spawnPlayer("hench");
    const kesh::Vec3f at = pim.getPos();
    camera.update(kSecondsPerTick);
    // Turned by half a circle, she faces -y, so the lead's target jumps from +2 to -2. One update
    // covers a sixteenth of those 4, leaving 1.75.
    pim.warp(at, vorn::coords::orient(kPi, 0, 0), pim.getCell());
    camera.update(kSecondsPerTick);
    // A sixteenth of the way from +2 to -2 along y.
    EXPECT_NEAR(camera.getPos().y - at.y, 2 - 4.0f / 16, 1e-3f);

    pim.warp(at, {0, 0, 0, 1}, pim.getCell());
    pimCameraSettings().disableLookAhead = 1;
    // 300 ticks, ten seconds, give the lead time to fade to under a thousandth.
    for (int i = 0; i < 300; ++i)
        camera.update(kSecondsPerTick);
    EXPECT_NEAR(camera.getPos().y, at.y, 1e-3f);
    pimCameraSettings().disableLookAhead = 0;
}

TEST_F(PimCameraTest, AManualLookAheadFollowsTheCStick) {
    Critter& pim = spawnPlayer("hench");
    pimCameraSettings().lookAheadAutomatic = -1;
    camera.update(kSecondsPerTick);
    // In manual mode a stick at rest gives no lead, although she faces +y.
    expectNear(camera.getPos(), pim.getPos() + kesh::Vec3f(7, 0, 2));

    PimCamera fresh;
    getGameController().cStick = {0, 1};
    fresh.update(kSecondsPerTick);
    getGameController().cStick = {};
    // The stick pushed up adds its lead to the height, not along the path: 2 * 0.75 = 1.5, so the
    // camera is 3.5 above her.
    expectNear(fresh.getPos(), pim.getPos() + kesh::Vec3f(7, 0, 2 + 2 * 0.75f));
}

TEST_F(PimCameraTest, AtABlockerTheCameraOnlyRisesAndFalls) {
    Critter& pim = spawnPlayer("hench");
    const kesh::Vec3f at = pim.getPos();
    camera.update(kSecondsPerTick);
    const kesh::Vec3f placed = camera.getPos();
    const kesh::Quat4f view = camera.getOrient();

    // The box covers 2 to 4 in y. With her one unit on, the look point is at 1 + 2 = 3, inside it,
    // so x, y and the view freeze while the height still follows her by 0.5.
    blockAt(at + kesh::Vec3f(7, 3, 2));
    pim.warp(at + kesh::Vec3f(0, 1, 0.5f), {0, 0, 0, 1}, pim.getCell());
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getPos().x, placed.x);
    EXPECT_EQ(camera.getPos().y, placed.y);
    EXPECT_NEAR(camera.getPos().z, placed.z + 0.5f, 1e-4f);
    EXPECT_EQ(camera.getOrient(), view);

    // Four units on, the look point is at 4 + 2 = 6, beyond the box's face at 4.
    pim.warp(at + kesh::Vec3f(0, 4, 0), {0, 0, 0, 1}, pim.getCell());
    camera.update(kSecondsPerTick);
    EXPECT_NEAR(camera.getPos().y, at.y + 4 + 2, 1e-4f) << "free once the look point has left the box";
}

TEST_F(PimCameraTest, TheFirstPlacementLeavesTheStartFieldAlongThePath) {
    Critter& pim = spawnPlayer("hench");
    const kesh::Vec3f look = pim.getPos() + kesh::Vec3f(7, 2, 2);
    // The box is centred on the very place that the camera would take, so it cannot be placed
    // without being pushed out.
    blockAt(look);
    camera.update(kSecondsPerTick);
    EXPECT_GT(camera.getPos().y, look.y + 1) << "pushed past the field's far face";
    // The face is 1 from the centre, so the push may overshoot it by less than 0.2.
    EXPECT_LT(camera.getPos().y, look.y + 1.2f);
}

TEST_F(PimCameraTest, WithoutAPathDirectionThePushGivesUp) {
    Critter& pim = spawnPlayer("hench");
    // In this mode there is no path direction to push along, so the camera keeps the x and y of
    // the origin, where the fixture put it.
    pimCameraSettings().pathMode = 0;
    const kesh::Vec3f look = pim.getPos() + kesh::Vec3f(7, 2, 2);
    blockAt(look);
    camera.update(kSecondsPerTick);
    // Blocked from the start: the camera has only taken the height of its base.
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(0, 0, look.z));
}

TEST_F(PimCameraTest, ACameraWithoutPimHoldsStill) {
    vorn::Thing stranger;
    // The focus is a thing but not a critter, and later there is none at all; the camera must stay
    // at the origin both times.
    sim.playerFocus = &stranger;
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f::zero);
    // The stranger lives on the stack, so the sim has to let go of it before the test returns.
    sim.playerFocus = nullptr;
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f::zero);
}

TEST_F(PimCameraTest, HerForwardDirectionRunsAlongTheNearestEnabledPath) {
    // The fixture's straight path has to go, or it would compete for being the nearest.
    gPimNavSystem.reset();
    addPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    gPimNavSystem.buildMap();
    Critter& pim = spawn("hench", {1, 1, 0}, vorn::coords::orient(kPi, 0, 0));
    // She faces -y but is 1 away from the stretch along x and 9 from the other, so the answer is
    // +x: the path counts, not her facing.
    expectNear(findPimFwdDirection(pim), {1, 0, 0});
    pim.warp({10, 11, 0}, pim.getOrient(), pim.getCell());
    expectNear(findPimFwdDirection(pim), {0, 1, 0});  // at the last point, along the last stretch
    pathOn = false;
    expectNear(findPimFwdDirection(pim), pim.getOrient().transformYAxis());  // her facing
}

}  // namespace
}  // namespace game
