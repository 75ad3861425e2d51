/*
 * Checks which camera is active as cameras enter and leave the stack, and what the stack notes
 * about each change. The fixture points sim.cameraStack at its own stack, so activate() and
 * deactivate() on a camera act on that one. The heading and tick count are static and shared
 * between tests, so they are set afresh for each.
 */
#include "main/camera/WendleCamStack.h"

#include "elem/vorn/world/Coords.h"
#include "main/camera/BlendCamera.h"
#include "main/camera/WendleCamera.h"
#include "support/World.h"

namespace game {
namespace {

/// A world whose stack is the game's, with the level's camera as its default.
class WendleCamStackTest : public support::WorldTest {
protected:
    WendleCamStackTest() {
        sim.cameraStack = &stack;
        // Starts away from zero, so that a change that resets the count can be told from one that
        // leaves it alone.
        WendleCamStack::sTicksSinceChange = 5;
        WendleCamStack::sPrevHeading = 0;
    }
    ~WendleCamStackTest() override { sim.cameraStack = &cameraStack; }

    static WendleCamera* facing(WendleCamera& camera, float heading) {
        camera.warp({}, vorn::coords::orient(heading, 0, 0), nullptr);
        return &camera;
    }

    WendleCamera level;
    WendleCamera cutscene;
    WendleCamStack stack;  ///< goes first, and lets go of the cameras
};

TEST_F(WendleCamStackTest, TheDefaultCameraTakesOverWhenTheStackRunsEmpty) {
    stack.setDefaultCamera(&level);
    stack.update();
    EXPECT_EQ(stack.getActiveCamera(), &level);
    cutscene.activate();
    EXPECT_EQ(stack.getActiveCamera(), &cutscene);
    // The default leaves from beneath the cutscene camera, which stays active. Leaving also ends
    // its role as default, so nothing takes over once the cutscene camera goes too.
    level.deactivate();
    cutscene.deactivate();
    EXPECT_EQ(stack.getActiveCamera(), nullptr) << "the default left the stack and is no longer the default";
    EXPECT_EQ(stack.getDefaultCamera(), nullptr);

    stack.setDefaultCamera(&level);
    cutscene.activate();
    // No update follows, so the default has to be active as soon as this call returns.
    cutscene.deactivate();
    EXPECT_EQ(stack.getActiveCamera(), &level);
}

TEST_F(WendleCamStackTest, WithoutADefaultAnEmptyStackStaysEmpty) {
    stack.update();
    cutscene.activate();
    cutscene.deactivate();
    // The camera has already left; taking it out a second time must change nothing.
    stack.deactivateCamera(&cutscene);
    stack.update();
    EXPECT_EQ(stack.getActiveCamera(), nullptr);
}

TEST_F(WendleCamStackTest, AChangeRecordsTheOldHeadingAndRestartsTheCount) {
    facing(level, 1.0f)->activate();
    EXPECT_EQ(WendleCamStack::sPrevHeading, 0.0f) << "nothing was active before";
    EXPECT_EQ(WendleCamStack::sTicksSinceChange, 0);
    stack.update();
    stack.update();
    EXPECT_EQ(WendleCamStack::sTicksSinceChange, 2);

    facing(cutscene, -2.0f)->activate();
    // The heading noted is that of the camera being replaced, 1, and not the -2 of the new one.
    EXPECT_NEAR(WendleCamStack::sPrevHeading, 1.0f, 1e-5f);
    stack.update();
    level.deactivate();
    EXPECT_EQ(WendleCamStack::sTicksSinceChange, 0) << "also for a camera that was not on top";
    // The heading is still 1, not the -2 of the camera on top.
    EXPECT_NEAR(WendleCamStack::sPrevHeading, 1.0f, 1e-5f);
}

TEST_F(WendleCamStackTest, DestroyingTheBlendCameraBringsBackTheDefault) {
    stack.setDefaultCamera(&level);
    BlendCamera::destroyAll();
    EXPECT_EQ(s_BlendCamera, nullptr) << "without a blend camera there is nothing to destroy";

    // The new camera registers itself in s_BlendCamera. destroyAll() disposes of it, so the test
    // has no delete and must not follow the pointer afterwards.
    auto* blend = new BlendCamera;
    EXPECT_EQ(s_BlendCamera, blend);
    blend->activate();
    EXPECT_EQ(stack.getActiveCamera(), blend);
    BlendCamera::destroyAll();
    EXPECT_EQ(s_BlendCamera, nullptr);
    EXPECT_EQ(stack.getActiveCamera(), &level);
}

}  // namespace
}  // namespace game
