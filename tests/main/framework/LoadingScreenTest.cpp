/*
 * Draws the loading screen and finds its parts in the finished picture by colour. Positions are
 * measured in pixels from the middle of the screen and compared with values worked out from the
 * eye's size and the camera's distance. The eye is moved by the system scheduler and drawn by
 * loadingLevelProgress, so a test runs system frames and then draws again to see the movement.
 */
#include "main/framework/LoadingScreen.h"

#include "elem/kesh/task/Scheduler.h"
#include "support/GraphTest.h"
#include "support/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

using support::looksLike;
using support::Rgba8;

constexpr Rgba8 kPupil{13, 13, 13};
constexpr Rgba8 kEyeBall{242, 237, 224};
constexpr Rgba8 kText{97, 87, 59};

/// The camera is 5 units from the eye, and the bounds of its view are tan 30 degrees at unit distance.
constexpr double kPixelsPerUnit = 320 / (5 * 0.57735);
// About 17.7 pixels, at 110.85 pixels to a unit.
constexpr double kPupilOffset = 0.16 * kPixelsPerUnit;
// The edge of the ball lies 5.2 units from the camera instead of 5, so it looks smaller by 5 /
// 5.2: about 83 pixels.
constexpr double kEyeBallHalfWidth = 0.78 * kPixelsPerUnit * 5 / 5.2;

constexpr int kWidth = support::Screen::kWidth;
constexpr int kHeight = support::Screen::kHeight;

// The left and right bounds start beyond the opposite edges, so the first pixel found replaces
// both. With none found, count stays 0 and the bounds mean nothing.
struct Spot {
    int count = 0;
    double x = 0;
    double y = 0;  ///< up from the middle of the screen
    double left = kWidth;
    double right = -kWidth;
};

class LoadingScreenTest : public support::GraphTest, public support::Screen {
protected:
    // The eye outlives a call to the loading screen, so it is removed before the graphics support
    // of the base classes goes.
    ~LoadingScreenTest() override { destroyLoadingEye(); }

    /// Where the pixels of that colour lie in the last frame, as offsets from the middle.
    Spot find(Rgba8 color, int top = 0, int bottom = kHeight) const {
        const support::Image image = display();
        Spot spot;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (looksLike(image.at(x, y), color, 12)) {
                    // Half a pixel is added to measure from pixel centres. Rows count downwards in
                    // the image, so y is turned round to point up.
                    ++spot.count;
                    spot.left = std::min(spot.left, x + 0.5 - kWidth / 2);
                    spot.right = std::max(spot.right, x + 0.5 - kWidth / 2);
                    spot.x += x + 0.5 - kWidth / 2;
                    spot.y += kHeight / 2 - (y + 0.5);
                }
        if (spot.count > 0)
            spot.x /= spot.count, spot.y /= spot.count;
        return spot;
    }

    static void runSystemFrames(int count) {
        for (int i = 0; i < count; ++i)
            kesh::getSystemScheduler().runFrame();
    }
};

TEST_F(LoadingScreenTest, TheEyeLooksRoundBelowTheWordAndKeepsMovingWhileTheLoadWaits) {
    disc.load(R"(require "loading_eye" (file))");
    loadingLevelProgress(true);
    save("/tmp/ostravel-loading-eye.png");
    EXPECT_GT(find(kText, 0, 200).count, 100) << "the word above the eye";
    const Spot ball = find(kEyeBall);
    EXPECT_NEAR(ball.left, -kEyeBallHalfWidth, 2);
    EXPECT_NEAR(ball.right, kEyeBallHalfWidth, 2);
    Spot pupil = find(kPupil, 140, 340);
    // The centre is an average, so enough pixels are needed before it means anything.
    ASSERT_GT(pupil.count, 300);
    EXPECT_NEAR(pupil.x, kPupilOffset, 1.5);
    EXPECT_NEAR(pupil.y, 0, 1.5);

    // A quarter turn takes half a second.
    const int frames = static_cast<int>(std::lround(0.5 * kesh::getSystemScheduler().getFrameRate()));
    // Nothing is drawn during these frames, so the turn can't come from the calls that report
    // progress.
    runSystemFrames(frames + 1);
    loadingLevelProgress(true);
    pupil = find(kPupil, 140, 340);
    EXPECT_NEAR(std::hypot(pupil.x, pupil.y), kPupilOffset, 1.5);
    // The absolute value accepts a pupil straight up or straight down, whichever way the eye
    // turns.
    EXPECT_NEAR(std::abs(std::atan2(pupil.y, pupil.x)), std::numbers::pi / 2, 0.1);
}

TEST_F(LoadingScreenTest, WithoutTheEyesGraphOnlyTheWordIsShown) {
    // No graph is loaded here, so the full screen has to show the same as the one with text only.
    for (const auto screen : {loadingLevelProgress, loadingLevelProgressTextOnly}) {
        screen(true);
        EXPECT_GT(find(kText, 0, 200).count, 100);
        EXPECT_EQ(find(kText, 200, kHeight).count, 0);
        EXPECT_EQ(find(kEyeBall).count, 0);
    }
}

}  // namespace
}  // namespace game
