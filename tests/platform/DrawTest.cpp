/*
 * Checks drawing from vertex arrays and display lists by reading back a picture of 4 x 4 pixels.
 * The fixture opens an off-screen window and passes vertex colours straight through, so each
 * pixel's red names the vertex that drew it, and `takePicture` turns the reds into digits and
 * clears the frame for the next draw. The tests run from component types through display lists and
 * large batches to how long vertex data is kept, where the same arrays are changed between draws
 * to show whether memory or a kept copy was read.
 */
#include "platform/gx/Draw.h"

#include "platform/Window.h"
#include "platform/gx/Graphics.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace platform::gx;
using platform::Rgba8;

/// Draws vertex colours in clip space, 4 x 4 pixels.
class DrawTest : public testing::Test {
protected:
    DrawTest() {
        // Graphics need the window, so it opens first and closes last.
        platform::window::open(platform::window::Mode::OffScreen);
        init();
        setFrameSize(4, 4);
        setViewport({0, 0, 4, 4});
        setDepthMode({Compare::Always, false});
        setCombiner({.stages = {Stage{.color = {.d = Input::Lit}}}, .stageCount = 1});
    }
    ~DrawTest() override {
        shutdown();
        platform::window::close();
    }

    /// The rows from the top, with each pixel's red as a digit; then clears them.
    static std::string takePicture() {
        // One character a pixel, so tests use reds from 0 to 9.
        std::string text;
        for (Rgba8 pixel : readFrameBuffer().pixels)
            text += std::string(text.size() % 5 == 4 ? " " : "") + char('0' + pixel.r);
        clear({0, 0, 4, 4}, {});
        return text;
    }
};

TEST_F(DrawTest, QuadsTakeAnyComponentTypeAndByteOrder) {
    // The same quad three times, x from -1 to 0.5 and y from 0 to 1: three columns of the upper
    // two rows. With 2 fraction bits the byte 2 is 0.5; with 10, the big-endian 0xfc00 is -1024 /
    // 1024 = -1.
    const float floats[] = {-1, 0, 0, 0.5f, 0, 0, 0.5f, 1, 0, -1, 1, 0};
    const std::int8_t bytes[] = {-4, 0, 0, 2, 0, 0, 2, 4, 0, -4, 4, 0};
    const std::uint8_t shorts[] = {0xfc, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 4, 0, 0, 0, 0xfc, 0, 4, 0, 0, 0};
    const Rgba8 color{1};
    for (const Attribute& position : {Attribute{floats, 12}, Attribute{bytes, 3, Component::Int8, 2},
                                      Attribute{shorts, 6, Component::Int16, 10, ByteOrder::BigEndian}}) {
        draw(Primitive::Quads, {.position = position, .color = {&color, 0}}, 4);
        EXPECT_EQ(takePicture(), "1110 1110 0000 0000");
    }

    // Index 4 lies past four vertices, so the whole triangle is left out.
    const std::uint16_t pastTheEnd[] = {0, 1, 4};
    drawIndexed(Primitive::Triangles, {.position = {floats, 12}}, 4, {pastTheEnd, 3});
    EXPECT_EQ(takePicture(), "0000 0000 0000 0000");
}

TEST_F(DrawTest, ADisplayListIndexesEachArrayApartAndEndsWhereItIsCut) {
    const float centers[] = {-0.75f, 0.75f, 0, -0.25f, 0.25f, 0, 0.75f, -0.75f, 0, 0.75f, 0.75f, 0};
    const Rgba8 colors[] = {{1}, {2}, {3}, {4}};
    const std::uint8_t list[] = {0,    0xb8, 0,    2, 0, 3, 0, 2, 0,
                                 0,    0,    0,                       // two points: colour index, position index
                                 0,    0,    0xb9, 0, 1, 0, 1, 0, 1,  // padding, and one more
                                 0xb8, 0,    2,    0, 0, 0, 3};       // cut short
    VertexArrays arrays{.position = {.data = centers, .stride = 12, .listColumn = 1},
                        .color = {.data = colors, .stride = 4, .listColumn = 0}};
    // The first vertex pairs colour 3 with position 2, which puts a 4 at the bottom right. The
    // last batch promises two points and holds one; that one would show at the top right, but the
    // batch is dropped whole.
    drawDisplayList(arrays, list, sizeof list, 2);
    EXPECT_EQ(takePicture(), "1000 0200 0000 0004");

    // Colours now follow the order of the vertices and ignore the list's column. The count runs on
    // across batches, so the single point of the second one gets colour 3.
    arrays.color.listColumn = Attribute::kInListOrder;
    drawDisplayList(arrays, list, sizeof list, 2);
    EXPECT_EQ(takePicture(), "2000 0300 0000 0001");
}

TEST_F(DrawTest, ADisplayListWhoseArraysShareEachIndexDrawsTheElementsItNames) {
    // Element i lies at the centre of pixel i (rows from the top) and has red i + 1.
    std::array<float, 3> centers[8];
    Rgba8 colors[8];
    for (int i = 0; i < 8; ++i) {
        centers[i] = {-0.75f + 0.5f * (i % 4), 0.75f - 0.5f * (i / 4), 0};
        colors[i] = {std::uint8_t(i + 1)};
    }
    // Elements 3, 2, 3 and 4 light pixels 2 to 4 with 3, 4 and 5; the repeated element changes
    // nothing.
    const std::uint8_t points[] = {0xb8, 0, 4, 0, 3, 0, 3, 0, 2, 0, 2, 0, 3, 0, 3, 0, 4, 0, 4};
    drawDisplayList({.position = {.data = centers, .stride = 12, .listColumn = 0},
                     .color = {.data = colors, .stride = 4, .listColumn = 1}},
                    points, sizeof points, 2);
    EXPECT_EQ(takePicture(), "0034 5000 0000 0000");

    // Four indices a vertex, of which the middle two are read by no array: alike or not, they change nothing.
    const std::uint8_t fourColumns[] = {0xb8, 0, 3, 0, 6, 0, 6, 0, 6, 0, 6, 0, 5, 0,
                                        1,    0, 2, 0, 5, 0, 6, 0, 6, 0, 6, 0, 6};
    drawDisplayList({.position = {.data = centers, .stride = 12, .listColumn = 0},
                     .color = {.data = colors, .stride = 4, .listColumn = 3}},
                    fourColumns, sizeof fourColumns, 4);
    EXPECT_EQ(takePicture(), "0000 0670 0000 0000");

    // Quads are drawn through the corners' elements, which start past the first.
    const float corners[] = {1, -1, 0, -1, 0, 0, 0.5f, 0, 0, 0.5f, 1, 0, -1, 1, 0};
    const Rgba8 red{1};
    const std::uint8_t quad[] = {0x80, 0, 4, 0, 1, 0, 2, 0, 3, 0, 4};
    drawDisplayList(
        {.position = {.data = corners, .stride = 12, .listColumn = 0}, .color = {.data = &red, .listColumn = 0}}, quad,
        sizeof quad, 1);
    EXPECT_EQ(takePicture(), "1110 1110 0000 0000");
}

TEST_F(DrawTest, ABatchLargerThanTheStreamIsDrawnWhole) {
    // All points but the last share the top left pixel, so the bottom right one shows that the end
    // of the batch arrived.
    std::vector<std::array<float, 3>> points(100'000, {-0.75f, 0.75f, 0});
    points.back() = {0.75f, -0.75f, 0};
    for (Rgba8 color : {Rgba8{1}, Rgba8{2}})
        draw(Primitive::Points, {.position = {points.data(), 12}, .color = {&color, 0}}, points.size());
    EXPECT_EQ(takePicture(), "2000 0000 0000 0002");
}

/// Two points, at the top left and bottom right pixels, whose arrays share each index.
struct TwoPoints {
    std::array<float, 3> centers[2] = {{-0.75f, 0.75f, 0}, {0.75f, -0.75f, 0}};
    Rgba8 colors[2] = {{1}, {2}};
    std::uint8_t list[11] = {0xb8, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1};

    void draw(Lasting arrays, Lasting list) const {
        // Both arrays read the same index. The two arguments say separately how long the arrays
        // and the list stay as they are.
        drawDisplayList({.position = {.data = centers, .stride = 12, .listColumn = 0},
                         .color = {.data = colors, .stride = 4, .listColumn = 1},
                         .lasting = arrays},
                        this->list, sizeof this->list, 2, list);
    }
};

TEST_F(DrawTest, WhatIsKeptOfALastingListIsDrawnUntilItIsForgotten) {
    TwoPoints points;
    points.draw(Lasting::Stored, Lasting::Stored);
    EXPECT_EQ(takePicture(), "1000 0000 0000 0002");

    points.colors[0] = {3};
    points.draw(Lasting::Stored, Lasting::Stored);
    // The new colour does not show: the draw used what was kept from the first one.
    EXPECT_EQ(takePicture(), "1000 0000 0000 0002");
    // With `Lasting::Call` the arrays are read afresh, although the list is still a stored one.
    points.draw(Lasting::Call, Lasting::Stored);
    EXPECT_EQ(takePicture(), "3000 0000 0000 0002");

    // The second colour belongs to the array that was drawn, yet naming it alone drops nothing;
    // the range that starts at the first colour does.
    forget(&points.colors[1], sizeof points.colors[1]);
    points.draw(Lasting::Stored, Lasting::Stored);
    EXPECT_EQ(takePicture(), "1000 0000 0000 0002") << "other memory was named";
    forget(&points.colors, sizeof points.colors);
    points.draw(Lasting::Stored, Lasting::Stored);
    EXPECT_EQ(takePicture(), "3000 0000 0000 0002");

    points.colors[1] = {4};
    points.draw(Lasting::Frame, Lasting::Stored);
    points.colors[1] = {5};
    points.draw(Lasting::Frame, Lasting::Stored);
    // The change to 5 between the two draws is not seen, since the first one kept the arrays until
    // `forgetFrame`.
    EXPECT_EQ(takePicture(), "3000 0000 0000 0004");
    forgetFrame();
    points.draw(Lasting::Frame, Lasting::Stored);
    EXPECT_EQ(takePicture(), "3000 0000 0000 0005");
}

TEST_F(DrawTest, ADrawKeptForTheFrameOutlivesTheStreamFillingUp) {
    TwoPoints points;
    points.draw(Lasting::Frame, Lasting::Stored);
    // Enough points to use up the stream between the two draws; the second must still find what
    // the first one kept.
    std::vector<std::array<float, 3>> filler(100'000, {0.75f, 0.75f, 0});
    const Rgba8 white{9};
    draw(Primitive::Points, {.position = {filler.data(), 12}, .color = {&white, 0}}, filler.size());
    points.draw(Lasting::Frame, Lasting::Stored);
    EXPECT_EQ(takePicture(), "1009 0000 0000 0002");
}

TEST_F(DrawTest, TheDriverIsTimedOnlyWhenAsked) {
    const float corners[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    // Clears what earlier draws may have counted, so that zero is a real answer.
    resetCounters();
    draw(Primitive::Quads, {.position = {corners, 12}}, 4);
    EXPECT_EQ(counters().driverTime.count(), 0);
    timeDriver(true);
    draw(Primitive::Quads, {.position = {corners, 12}}, 4);
    // Timing stays on until it is switched off, so it must not reach later tests.
    timeDriver(false);
    EXPECT_GT(counters().driverTime.count(), 0);
}

}  // namespace
