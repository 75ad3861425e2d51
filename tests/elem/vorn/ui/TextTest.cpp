/*
 * Checks how text is decoded, measured and drawn, from single UTF-8 characters up to whole frames.
 * Measuring needs a font alone; drawing needs an open frame and then a transform, an origin and a
 * font shader, which the fixture's constructor sets up. Tests that draw a mesh first set up those
 * three again before their text. Expected positions follow from the metrics of a tiny font, and
 * are read back from the 640 x 480 frame as a box of lit pixels or as single pixels. Text has y
 * upwards, the frame has it downwards.
 */
#include "elem/vorn/ui/Text.h"

#include "elem/gorel/Drawing.h"
#include "elem/gorel/Glow.h"
#include "elem/vorn/ui/Screen.h"
#include "platform/gx/Graphics.h"
#include "support/LitCube.h"
#include "support/Screen.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

namespace ui = vorn::ui;
using kesh::Vec2f;
using kesh::Vec3f;
using support::looksLike;
using ui::Anchor;
using namespace std::string_view_literals;

/// No texture; lines of 10 + 2; 'a' advances 7, 'b' 9 and the euro sign 20. 'a' is a box of 4 x 6 from (1, -2).
// clang-format off
constexpr std::uint8_t kFontBytes[] = {
    0,0,0,1,  0,0,0,10,  0,0,0,8,  0,0,0,0,  0,0,0,0,  0,0,0,2,  0,0,0,2,  0,0,0,4,
    0,'a',0,0,  0,0,0,2,  0,0,0,16,
    0x20,0xAC,0,0,  0,0,0,1,  0,0,0,68,
    0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0,  0,1, 0xFF,0xFE, 0,4, 0,6, 0,7,   0,0,0,0,0,0,
    0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0,  0,0, 0,0, 0,0, 0,0, 0,9,         0,0,0,0,0,0,
    0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0,  0,0, 0,0, 0,0, 0,0, 0,20,        0,0,0,0,0,0};
// clang-format on
const auto* const kFont = reinterpret_cast<const plim::FontResource*>(kFontBytes);

// The result is the number of bytes used. A sequence cut by the terminator gives character 0 and
// the count of bytes before the terminator, so a caller never steps past it; an empty string still
// counts 1.
TEST(Text, DecodesUtf8AndStopsAtACutSequence) {
    const std::tuple<const char*, wchar_t, int> cases[] = {
        {"A", L'A', 1}, {"\xC3\xA9", 0xE9, 2}, {"\xE2\x82\xAC!", 0x20AC, 3},
        {"", 0, 1},     {"\xC3", 0, 1},        {"\xE2\x82", 0, 2}};
    for (const auto& [text, expected, length] : cases) {
        // Neither 0 nor an expected character, so a 0 afterwards must have been written.
        wchar_t character = 1;
        EXPECT_EQ(ui::utf8ToUcs2(&character, reinterpret_cast<const unsigned char*>(text)), length);
        EXPECT_EQ(character, expected);
    }
}

TEST(Text, MeasuresCharactersThatHaveGlyphs) {
    // 7 + 9 + 20. Characters without a glyph, as two lines below, add nothing.
    EXPECT_EQ(ui::stringExtent(kFont, "ab€"), 36);
    EXPECT_EQ(ui::stringExtent(kFont, L"ab€"), 36);
    EXPECT_EQ(ui::stringExtent(kFont, "`cé₭"), 0);
    // The limit counts characters, not bytes: the three-byte euro sign and 'a' give 20 + 7. A
    // limit beyond the end is harmless, and a negative one measures nothing.
    EXPECT_EQ(ui::stringExtent(kFont, "€ab", 2), 27);
    EXPECT_EQ(ui::stringExtent(kFont, "ab", 9), 16);
    EXPECT_EQ(ui::stringExtent(kFont, L"ab", -1), 0);
    // The view ends after two of the euro sign's three bytes. The third still follows in memory
    // but must not be read, so only 'a' counts.
    EXPECT_EQ(ui::stringExtent(kFont, "a€b"sv.substr(0, 3)), 7);

    // The widest advance there is, over a line longer than an int can measure.
    std::array<std::uint8_t, sizeof kFontBytes> widest;
    std::ranges::copy(kFontBytes, widest.begin());
    // The big-endian advance of 'a', raised from 7 to 32767. Over 70,000 letters that makes
    // 2,293,690,000, above the 2,147,483,647 of a 32-bit int.
    widest[80] = 0x7F, widest[81] = 0xFF;
    const std::string line(70'000, 'a');
    EXPECT_FLOAT_EQ(ui::stringExtent(reinterpret_cast<const plim::FontResource*>(widest.data()), line),
                    70'000.0f * 32'767);
}

class DrawnText : public support::ScreenTest {
protected:
    DrawnText() {
        beginFrame();
        ui::setupTransform();
        ui::setOrigin(Anchor::Center);
        ui::setupFontShader(kFont, kesh::Color4f::WHITE);
    }

    /// The left, top, right and bottom of the pixels that are not black; the last two are exclusive.
    std::array<int, 4> inked() const {
        const support::Image image = frame();
        std::array<int, 4> box{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (image.at(x, y).r > 0)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
            }
        }
        return box;
    }
};

TEST_F(DrawnText, LandsAtEachAnchor) {
    // Plain sides keep a tenth of the screen as margin, 64 and 48 pixels; the edge forms keep
    // none. The last value is treated as the centre.
    const std::tuple<Anchor, int, int> cases[] = {{Anchor::Center, 320, 240},
                                                  {Anchor::Left | Anchor::Top, 64, 48},
                                                  {Anchor::Right | Anchor::Bottom, 576, 432},
                                                  {Anchor::LeftEdge | Anchor::TopEdge, 0, 0},
                                                  {Anchor::RightEdge | Anchor::BottomEdge, 640, 480},
                                                  {static_cast<Anchor>(0x55), 320, 240}};
    for (const auto& [anchor, x, y] : cases) {
        // Without this the box would also take in the letters of earlier cases.
        gorel::clearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
        ui::setOrigin(anchor, {2, 1});
        // Towards the middle of the screen, so that all of it shows.
        const int dx = x < 320 ? 10 : -10, dy = y < 240 ? -20 : 20;
        ui::drawText(kFont, Vec2f(dx, dy), "a");
        // Only x is doubled: the glyph's 1 to 5 becomes 2 to 10, while y keeps 4 above the
        // baseline and 2 below it. For the centre that is 302 to 310 across and 216 to 222 down.
        EXPECT_EQ(inked(), (std::array{x + 2 * dx + 2, y - dy - 4, x + 2 * dx + 10, y - dy + 2})) << x << ", " << y;
    }
}

TEST_F(DrawnText, ScalesGlyphsAndAdvances) {
    // The advances 9 + 7 double to 32, added to 10; '?' has no glyph and adds nothing. Since 'b'
    // has an empty box, the ink is that of 'a', from 320 + 10 + 18 + 2 = 350.
    EXPECT_EQ(ui::drawText(kFont, {10, 5}, "ba?", 2), Vec2f(42, 5));
    EXPECT_EQ(inked(), (std::array{350, 227, 358, 239}));
}

TEST_F(DrawnText, TheCursorBreaksLinesAndTabs) {
    // The lengths of up and right are the scale, here 2, so a line of 12 moves the cursor by 24.
    ui::Cursor cursor{.font = kFont, .lineStart = {5, 0, 0}, .pos = {5, 0, 0}, .up = {0, 2, 0}, .right = {2, 0, 0}};
    cursor.printf("a\n%s", "ab");
    // The new line starts at 5 again, and "ab" adds 16 x 2.
    EXPECT_EQ(cursor.pos, Vec3f(37, -24, 0));
    // Tabs count in font units from the line's start. The cursor stands at (37 - 5) / 2 = 16
    // already, so it stays.
    cursor.tab(16, true);
    EXPECT_EQ(cursor.pos, Vec3f(37, -24, 0));
    // With false the cursor may move back on the same line, to 5 + 15 x 2. With true, as in the
    // next tab, a stop that lies behind it starts a new line first.
    cursor.tab(15, false);
    EXPECT_EQ(cursor.pos, Vec3f(35, -24, 0));
    cursor.tab(10, true);
    EXPECT_EQ(cursor.pos, Vec3f(25, -48, 0));
    cursor.drawText(L"b\n");
    EXPECT_EQ(cursor.pos, Vec3f(5, -72, 0));
}

TEST_F(DrawnText, TheBuiltInFontNeedsNoFileAndDrawsALineAtOnce) {
    const plim::FontResource* font = ui::getDefaultFont();
    ASSERT_NE(font, nullptr);
    for (const wchar_t character : L"~ÄÖÜäöüß¿ÿ"sv)
        EXPECT_GT(ui::getGlyph(font, character).width, 0);

    ui::setupFontShader(font, kesh::Color4f::YELLOW);
    // Cleared before both strings are drawn, so the single draw call expected at the end covers
    // them together.
    platform::gx::resetCounters();
    // The stem of the T stands on the baseline, and only its bar reaches out to the sides.
    const float width = ui::drawText(font, {0, 0}, "T", 4).x;
    ui::drawText(font, {-300, -100}, "Zwölf Boxkämpfer jagen Viktor quer über den großen Deich");
    EXPECT_TRUE(looksLike(pixel(320 + width / 2, 220), {255, 255, 0}));
    EXPECT_TRUE(looksLike(pixel(320 + width / 8, 220), {0, 0, 0}));
    EXPECT_EQ(platform::gx::counters().drawCalls, 1u);
}

TEST_F(DrawnText, ReadsOverALitTexturedMesh) {
    // Turned 30 degrees, the cube's front face has the normal (1/2, 0, 0.866) and fills the screen's centre.
    const support::LitCube cube(*this);
    cube.draw(std::numbers::pi_v<float> / 6);

    ui::setupTransform();
    ui::setOrigin(Anchor::Center);
    const plim::FontResource* font = ui::getDefaultFont();
    ui::setupFontShader(font, kesh::Color4f::WHITE);
    const float width = ui::drawText(font, {0, 0}, "T", 4).x;
    ui::drawText(font, {-150, 160}, "Zwölf Boxkämpfer jagen Viktor", 1.5f);
    save(testing::TempDir() + "lit_mesh_and_text.png");

    // The sun gives 0.6 x 0.866 and the sky 0.2, on red texels.
    EXPECT_NEAR(pixel(320 + width / 8, 220).r, 184, 2);
    // The stem covers the cube, while beside it, in the pixel checked before, the cube shows
    // through: (0.6 x 0.866 + 0.2) x 255 is about 184. The left-hand face below gets (0.3 + 0.2) x
    // 255, about 128.
    EXPECT_TRUE(looksLike(pixel(320 + width / 2, 220), {255, 255, 255}));
    // The left-hand face, (-0.866, 0, 1/2), takes half the sun.
    EXPECT_NEAR(pixel(180, 250).r, 128, 2);
}

TEST_F(DrawnText, AFrameOfAMeshGlowAndTextRepeatsWithoutCompilingOrUploading) {
    const support::LitCube cube(*this);
    // Ends the frame that is open and begins the next, so it can be called repeatedly. Counters
    // restart on entry and must be read before the next call. A failed ASSERT leaves the lambda,
    // not the test.
    const auto drawFrame = [&] {
        platform::gx::resetCounters();
        cube.draw(0.5f);
        ASSERT_TRUE(gorel::beginGlow());
        gorel::endGlow();
        ui::setupTransform();
        ui::setOrigin(Anchor::Center);
        ui::setupFontShader(ui::getDefaultFont(), kesh::Color4f::WHITE);
        ui::drawText(ui::getDefaultFont(), {-150, 160}, "Zwölf Boxkämpfer");
        endFrame();
        beginFrame();
    };
    drawFrame();
    EXPECT_GT(platform::gx::counters().shaderCompiles, 0u);
    EXPECT_GT(platform::gx::counters().textureUploads, 0u);
    drawFrame();
    EXPECT_EQ(platform::gx::counters().shaderCompiles, 0u);
    EXPECT_EQ(platform::gx::counters().textureUploads, 0u);
}

// At size 50 a letter is 0.602 x 50 = 30.1 wide; as advances are whole numbers, three letters make
// 90.
TEST(FontWriter, MakesAFontOfTheSizeAskedFor) {
    support::TestDisc disc;
    disc.load(R"(file:font{name = "big", face = "mono", size = 50, lineGap = 3})");
    const auto* font = vorn::findResource<plim::FontResource>("big");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineGap, 3);
    // Every letter of this face is 0.602 of an em wide.
    EXPECT_EQ(ui::stringExtent(font, "iWé"), 90);
}

}  // namespace
