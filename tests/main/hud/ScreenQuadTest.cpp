/*
 * Draws quads, the letter box and fades, and checks the result in pixels or in the fader's values.
 * Visible quads stand in one shared list whose order is the order of drawing, so a quad must leave
 * it when hidden or destroyed. The letter box is steered through game state variables and moves on
 * ticks; a timed fade moves only when its scheduler runs, and measures real time from the clock.
 */
#include "elem/gorel/Drawing.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Screen.h"
#include "main/hud/LetterBox.h"
#include "main/hud/TimeFader.h"
#include "main/hud/UIQuad.h"
#include "platform/Clock.h"
#include "support/Screen.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using testing::ElementsAre;

class ScreenQuadTest : public testing::Test, public support::World, public support::Screen {
protected:
    /// The rows of the screen's middle column that are white, as runs of [first, last].
    std::vector<std::pair<int, int>> whiteRows() {
        beginFrame();
        vorn::ui::setupTransform();
        UIQuad::drawFrame();
        const support::Image image = frame();
        std::vector<std::pair<int, int>> runs;
        for (int y = 0; y < kHeight; ++y) {
            if (!support::looksLike(image.at(320, y), {255, 255, 255}, 8))
                continue;
            // A row that does not follow the last white one opens a new run: after 61, row 418
            // starts a second pair. The line below then stretches the current run.
            if (runs.empty() || runs.back().second != y - 1)
                runs.emplace_back(y, y);
            runs.back().second = y;
        }
        return runs;
    }
};

TEST_F(ScreenQuadTest, QuadsKeepTheirPlaceInTheDrawOrder) {
    UIQuad first(0, 0, 10, 10, "none", 0, {1, 1});
    auto second = std::make_unique<UIQuad>(0, 0, 10, 10, "none", 0, kesh::Vec2f{1, 1});
    first.show();
    // A quad is listed from its creation, so showing the first one again does not move it to the
    // end.
    EXPECT_THAT(UIQuad::getVisibleQuads(), ElementsAre(&first, second.get()));
    // Moves the quad to the front of the list, where it is drawn first and so lies beneath the
    // other.
    second->showUnder();
    EXPECT_THAT(UIQuad::getVisibleQuads(), ElementsAre(second.get(), &first));
    second.reset();
    EXPECT_THAT(UIQuad::getVisibleQuads(), ElementsAre(&first));
    first.hide();
    EXPECT_FALSE(first.visible());
}

TEST_F(ScreenQuadTest, APictureMadeForTheScreenStandsUpright) {
    support::TestDisc disc;
    disc.load(R"(file:texture{name = "sign.tif", width = 4, screen = true,
                              paint = {{"fill", color = {0, 0, 1}}, {"rect", box = {0, 0, 4, 1}, color = {1, 0, 0}}}})");
    // With the origin at the centre, the sign covers rows 190 to 290. The samples at 195 and 285
    // lie five pixels inside its edges.
    UIQuad sign(-50, -50, 100, 100, "sign.tif", 0, {1, 1});
    beginFrame();
    vorn::ui::setupTransform();
    UIQuad::drawFrame();
    EXPECT_TRUE(support::looksLike(pixel(320, 240 - 45), {255, 0, 0})) << "the top row of the picture at the top";
    EXPECT_TRUE(support::looksLike(pixel(320, 240 + 45), {0, 0, 255}));
}

TEST_F(ScreenQuadTest, TheLetterBoxSlidesInAndCanBeHidden) {
    // With the ratio at 0 the box uses its default aspect, on which the row numbers below are
    // based.
    lua.run("LETTERBOX_SLIDE_TIME = 0; LETTERBOX_ASPECT_RATIO = 0");
    LetterBox box;
    vorn::GameStateVar::set("GoLetterBox", 1);
    tick(12);
    EXPECT_EQ(box.getAmount(), 1.0f) << "a slide time of 0 is instant";
    // With the default aspect each bar is (480 - 640 / 1.8) / 2 + 1 = 63.2 high and hangs one unit past its edge:
    // the top one covers the centres of rows 0 to 61 (down to 62.2), the bottom one those from 418 (417.8) on.
    const auto rows = whiteRows();
    save("/tmp/ostravel-letterbox.png");
    EXPECT_THAT(rows, ElementsAre(std::pair(0, 61), std::pair(418, 479)));

    // Hides the bars without sliding them out. It is taken back before the slide, so that the last
    // empty screen is due to the slide alone.
    vorn::GameStateVar::set("disableLuaQuads", 1);
    EXPECT_THAT(whiteRows(), ElementsAre());
    vorn::GameStateVar::set("disableLuaQuads", 0);

    vorn::GameStateVar::set("GoLetterBox", 0);
    tick(2);
    EXPECT_EQ(box.getAmount(), 0.0f);
    EXPECT_THAT(whiteRows(), ElementsAre());
}

TEST_F(ScreenQuadTest, AFadeOfNoTimeEndsAtOnce) {
    TimeFader fader(&faderScheduler);
    fader.fadeOut(0, {1, 0, 0, 1});
    EXPECT_TRUE(fader.fadeComplete());
    // The sound fades along with the picture: -100 when covered, 0 when open.
    EXPECT_EQ(fader.getVolume(), -100);
    EXPECT_EQ(fader.getColor().r, 1);
    fader.fadeIn(0, kesh::Color4f::BLACK);
    EXPECT_FALSE(fader.fadeComplete()) << "a finished fade in is no complete fade";
    EXPECT_EQ(fader.getVolume(), 0);
    fader.fadeOut(2, kesh::Color4f::BLACK);
    EXPECT_FALSE(fader.fadeComplete());
    EXPECT_TRUE(fader.isScheduled());
}

TEST_F(ScreenQuadTest, ATimedFadeFollowsTheRealClockAndStopsAtItsEnd) {
    TimeFader fader(&faderScheduler);
    fader.fadeOut(1, kesh::Color4f::BLACK);
    const auto frameAfter = [&](float seconds) {
        // Time passes first and the scheduler runs after it, because the fader works out its
        // colour from the clock when it is run.
        platform::Clock::waitFor(static_cast<platform::Ticks>(seconds * platform::kTicksPerSecond));
        faderScheduler.runFrame();
    };
    frameAfter(0.25f);
    EXPECT_NEAR(fader.getColor().a, 0.25f, 0.01f);
    frameAfter(0.25f);
    EXPECT_NEAR(fader.getColor().a, 0.5f, 0.01f);
    EXPECT_TRUE(fader.isScheduled());
    // 1.25 seconds have now passed for a fade of 1, so the cover must stop at 1 instead of
    // reaching 1.25, and the fader leaves the scheduler.
    frameAfter(0.75f);
    EXPECT_EQ(fader.getColor().a, 1.0f) << "held at the end";
    EXPECT_TRUE(fader.fadeComplete());
    EXPECT_FALSE(fader.isScheduled());

    fader.fadeIn(0.5f, kesh::Color4f::BLACK);
    EXPECT_EQ(fader.getColor().a, 1.0f) << "a fade in starts covered";
    frameAfter(0.25f);
    // Half of the 0.5 seconds is over, so the cover has gone from 1 to 0.5. The next step passes
    // the end and must stop at 0.
    EXPECT_NEAR(fader.getColor().a, 0.5f, 0.01f);
    frameAfter(0.5f);
    EXPECT_EQ(fader.getColor().a, 0.0f);
    EXPECT_FALSE(fader.isScheduled());
}

}  // namespace
}  // namespace game
