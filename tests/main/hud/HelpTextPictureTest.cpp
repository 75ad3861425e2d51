/*
 * Draws help texts from Lua tables into a real frame and counts pixels near a colour to see what
 * came out. A test fills the tables, enables a widget on the entry, renders and flushes it, and
 * only then reads the frame back. The fixture joins the Lua world with an off-screen picture, so
 * tables and drawing are shared by the steps of one test.
 */
#include "elem/gorel/Drawing.h"
#include "elem/vorn/ui/Screen.h"
#include "main/hud/TextManager.h"
#include "main/hud/TextWidget.h"
#include "main/hud/UIQuad.h"
#include "support/Screen.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

class HelpTextPicture : public testing::Test, public support::World, public support::Screen {
protected:
    HelpTextPicture() {
        // The background is a muted blue, far from the white, gold, black and red the tests count,
        // so an empty frame scores none of them.
        beginFrame(kesh::Color4f{0.3f, 0.3f, 0.6f, 1});
        vorn::ui::setupTransform();
        vorn::ui::setOrigin(vorn::ui::Anchor::Center);
    }

    /// How many pixels in the rectangle are close to the colour.
    int count(int left, int top, int right, int bottom, support::Rgba8 color) const {
        // The frame is fetched once per count, not per pixel. The right and bottom edges are
        // exclusive, so neighbouring rectangles share no pixel.
        const support::Image image = frame();
        int found = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                found += support::looksLike(image.at(x, y), color, 40) ? 1 : 0;
        return found;
    }
};

TEST_F(HelpTextPicture, TextIsDrawnInItsBoxWithItsShadowAndColours) {
    lua.run(R"(TextColors = {gold = {red = 1, green = 0.8}}
               helptext = {generic = {hint = {text = "Press <color gold>B<color white> to jump over the fence.",
                                              textPos = {left = 0.1, right = 0.9, top = 0.1, bottom = 0.3}}}}
               TextColors.white = {red = 1, green = 1, blue = 1})");
    TextWidget widget;
    ASSERT_TRUE(widget.enable("hint", -1, true));
    widget.render();
    // Flushed before the frame is saved or counted, so that drawing still queued by render is part
    // of it.
    gorel::drawing::flush();
    save("/tmp/ostravel-helptext.png");

    // The box starts a tenth of the way in and down; its first line hangs below the box's top edge.
    EXPECT_GT(count(64, 0, 576, 96, {255, 255, 255}), 50) << "white text";
    // Lua's green of 0.8 becomes 204 of 255. One letter alone is golden, hence the low threshold
    // of 5.
    EXPECT_GT(count(64, 0, 576, 96, {255, 204, 0}), 5) << "the golden letter";
    EXPECT_GT(count(64, 0, 576, 96, {0, 0, 0}), 50) << "the shadow";
    EXPECT_EQ(count(0, 150, 640, 480, {255, 255, 255}), 0) << "nothing outside the box";
}

TEST_F(HelpTextPicture, IconsSitInTheTextAndOneAtTheEndNeedsNoPhrase) {
    support::TestDisc disc;
    disc.load(R"(file:texture{name = "icons/star.tif", width = 4, pixel = function() return 1, 0, 0 end})");
    lua.run(R"(Icons = {star = {w = 32, h = 32, texturename = "icons/star.tif"}}
               helptext = {generic = {hint = {text = "Take the <icon star> and go.<page><icon star><page>more",
                                              dropShadow = false, justification = 2,
                                              textPos = {left = 0.1, right = 0.9, top = 0.3, bottom = 0.5}}}})");
    TextWidget widget;
    ASSERT_TRUE(widget.enable("hint", -1, true));
    // The two page marks make three pages: words with a star, the star alone, and "more". The
    // middle page has an icon but no phrase, so code walking pages cannot count on a first phrase.
    ASSERT_EQ(widget.getPages().size(), 3u);
    EXPECT_EQ(widget.getPages()[1].phrases.size(), 0u);
    EXPECT_EQ(widget.getPages()[1].icons.size(), 1u);
    widget.render();
    gorel::drawing::flush();
    save("/tmp/ostravel-helptext-icon.png");
    // A full star is 32 * 32 = 1024 pixels; 600 leaves room for blended edges and still rules out
    // a missing or much smaller one.
    EXPECT_GT(count(64, 96, 576, 240, {255, 0, 0}), 600) << "a red picture of 32 by 32 among the words";

    widget.advanceText();
    // A new frame is begun so that the red of the first page cannot satisfy the second count;
    // transform and origin are set as in the constructor.
    beginFrame();
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center);
    widget.render();
    gorel::drawing::flush();
    EXPECT_GT(count(64, 96, 576, 240, {255, 0, 0}), 600) << "the picture alone on its page, left where it is";
}

}  // namespace
}  // namespace game
