/*
 * Checks the stack that decides which camera is active, and the frame, aim and listening point of
 * a single camera. Activating puts a camera on top and tells it which one it took over from;
 * deactivating or destroying it takes it off. An effect camera aims at the player's focus during
 * update, and what it hears follows from that aim.
 */
#include "elem/vorn/world/Camera.h"

#include "support/Near.h"
#include "support/World.h"

#include <numbers>

namespace vorn {
namespace {

// Records each camera it took over from, in order, with null for an empty stack.
struct StackedCamera : EffectCamera {
    explicit StackedCamera(bool fallback = false) : EffectCamera(true), fallback(fallback) {}
    bool isDefault() const override { return fallback; }
    void onActivate(Camera* previous) override { tookOverFrom.push_back(previous); }

    bool fallback;
    std::vector<Camera*> tookOverFrom;
};

using CameraTest = support::WorldTest;
using Cameras = std::vector<Camera*>;

// Activating c while it is on top still tells it, with itself as the previous camera. Taking b out
// from below tells nobody, and doing so twice is harmless; removing c uncovers a, which is told of
// c.
TEST_F(CameraTest, OnlyACameraThatComesOnTopIsTold) {
    StackedCamera a, b, c;
    a.activate();
    b.activate();
    c.activate();
    c.activate();
    b.deactivate();
    b.deactivate();
    c.deactivate();

    EXPECT_EQ(a.tookOverFrom, Cameras({nullptr, &c}));
    EXPECT_EQ(b.tookOverFrom, Cameras({&a}));
    EXPECT_EQ(c.tookOverFrom, Cameras({&b, &c}));
    EXPECT_EQ(cameraStack.getActiveCamera(), &a);
    EXPECT_FALSE(b.isActive());
}

TEST_F(CameraTest, TheStackFallsBackToItsHighestDefaultCamera) {
    StackedCamera low(true), high(true), scripted;
    scripted.activate();
    EXPECT_FALSE(cameraStack.reactivateDefaultCamera());

    // The scripted camera is on the stack already and moves to the top, above both defaults.
    for (Camera* camera : {&low, &high, &scripted})
        camera->activate();
    EXPECT_FALSE(cameraStack.usingDefaultCamera());
    EXPECT_TRUE(cameraStack.reactivateDefaultCamera());
    // A second call succeeds as well but does not tell the active default again, so its record
    // below stays at two.
    EXPECT_TRUE(cameraStack.reactivateDefaultCamera());
    EXPECT_EQ(cameraStack.getActiveCamera(), &high);
    EXPECT_EQ(high.tookOverFrom, Cameras({&low, &scripted}));
}

TEST_F(CameraTest, ADestroyedCameraLeavesTheStack) {
    // The temporary dies at the end of this statement, and the stack must not keep a pointer to
    // it.
    StackedCamera().activate();
    EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
}

TEST_F(CameraTest, ItsFrameAndBoundsFollowAMove) {
    EffectCamera camera(false);
    // The turn takes X to Y and Y to -X, so local (0, 2, 0) lands at 10 - 2 = 8.
    camera.move({10, 0, 0}, kesh::Quat4f::fromAxisAngle(kesh::Vec3f::unitZ, std::numbers::pi_v<float> / 2));
    EXPECT_THAT(camera.localToWorld({0, 2, 0}), support::isNear(kesh::Vec3f(8, 0, 0)));
    EXPECT_THAT(camera.worldToLocal({10, 3, 1}), support::isNear(kesh::Vec3f(3, 0, 1)));
    EXPECT_NEAR(camera.getBooBounds().max.x, 10.2188f, 1e-4f);
}

TEST_F(CameraTest, AnEffectCameraLooksAtThePlayerAndListensFromThere) {
    Thing player;
    sim.playerFocus = &player;
    EffectCamera camera(true);
    camera.lookAtFocus = true;
    camera.move({1, 0, 0}, kesh::Quat4f(0, 0, 1, 0));

    // Only 0.05 away from the camera, which is too near to aim at: the orientation becomes the
    // identity.
    player.warpCellPosition({1.05f, 0, 0}, nullptr);
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getOrient(), kesh::Quat4f::identity);
    EXPECT_TRUE(sim.signals.suppressGUI);

    // From (1, 0, 0) the offset is (3, 0, 4), of length 5, which gives the forward Y axis (0.6, 0,
    // 0.8).
    player.warpCellPosition({4, 0, 4}, nullptr);
    camera.update(kSecondsPerTick);
    kesh::Vec3f listener;
    kesh::Quat4f facing;
    camera.getListenerPosition(&listener, &facing);
    EXPECT_EQ(listener, kesh::Vec3f(4, 0, 4));
    EXPECT_THAT(facing.transformYAxis(), support::isNear(kesh::Vec3f(0.6f, 0, 0.8f)));
    EXPECT_THAT(facing.transformXAxis(), support::isNear(kesh::Vec3f(0, -1, 0)));

    // Takes effect without another update: the listener is back at the camera's own position.
    camera.lookAtFocus = false;
    camera.getListenerPosition(&listener, &facing);
    EXPECT_EQ(listener, kesh::Vec3f(1, 0, 0));
}

}  // namespace
}  // namespace vorn
