/*
 * Draws a picture with a red top half and a blue bottom half over the whole screen and samples the
 * frame to show which way up it stands.
 */
#include "elem/gorel/Device.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/ui/Screen.h"
#include "main/hud/UIQuad.h"
#include "support/Screen.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct PictureDisc {
    support::TestDisc disc;
};

// Bases are built from left to right, so the disc is in place before the world and the screen. As
// a plain member it would come after them.
class SplashPictureTest : public testing::Test, public PictureDisc, public support::World, public support::Screen {};

TEST_F(SplashPictureTest, AFullScreenPictureStandsTheRightWayUp) {
    disc.load(R"(file:texture{name = "title", width = 8, height = 8, paint = {
                     {"fill", color = {0, 0, 1}}, {"rect", box = {0, 0, 8, 4}, color = {1, 0, 0}}}})");
    // As the splash places its picture: centred, the size of the screen.
    const kesh::Vec2f& size = gorel::getUpdateBufferSize();
    UIQuad picture(-size.x / 2, -size.y / 2, size.x, size.y, "title", 0, {1, 1});
    beginFrame();
    vorn::ui::setupTransform();
    UIQuad::drawFrame();
    const support::Image image = frame();
    // Both samples lie well away from the middle, where the two colours meet.
    EXPECT_TRUE(support::looksLike(image.at(320, 60), {255, 0, 0}, 8));
    EXPECT_TRUE(support::looksLike(image.at(320, 420), {0, 0, 255}, 8));
}

}  // namespace
}  // namespace game
