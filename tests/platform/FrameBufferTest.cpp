#include "platform/gx/FrameBuffer.h"

#include "platform/Window.h"
#include "platform/gx/Graphics.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using namespace platform::gx;

class FrameBufferTest : public testing::Test {
protected:
    FrameBufferTest() {
        platform::window::open(platform::window::Mode::OffScreen);
        init();
    }
    ~FrameBufferTest() override {
        shutdown();
        platform::window::close();
    }

    // The game draws each target in a pass of its own on such a driver; the render targets' tests cover that.
    void SetUp() override {
        if (!layersInOnePass())
            GTEST_SKIP() << "the driver draws no stacks of layers in one pass (it needs OpenGL 4.3 and "
                            "GL_ARB_shader_viewport_layer_array), so the game does without them here";
    }
};

TEST_F(FrameBufferTest, AStackOfLayersThatGrowsDeletesTheViewsOfItsOldLayers) {
    FrameBuffer buffer(16, 16);
    buffer.drawIntoLayers(8, 8, 2);
    const std::vector<GLuint> views{buffer.layerView(0, CopyChannels::Rgba), buffer.layerView(1, CopyChannels::Red)};
    for (const GLuint view : views)
        EXPECT_TRUE(glIsTexture(view));

    EXPECT_THAT(buffer.drawIntoLayers(8, 8, 3), testing::UnorderedElementsAreArray(views));
    EXPECT_EQ(buffer.layerCount(), 4);
    for (const GLuint view : views)
        EXPECT_FALSE(glIsTexture(view)) << "the view " << view << " would keep the old layers' storage";
}

TEST_F(FrameBufferTest, AStackOfLayersThatLongHadMoreThanTwiceWhatPassesAskedForIsMadeSmaller) {
    FrameBuffer buffer(16, 16);
    buffer.drawIntoLayers(8, 8, 40);
    const GLuint view = buffer.layerView(0, CopyChannels::Rgba);
    // The passes of the window in which it grew count the 40 that it grew for.
    for (int pass = 0; pass < FrameBuffer::kPassesBeforeShrinking; ++pass)
        EXPECT_TRUE(buffer.drawIntoLayers(8, 8, 3).empty());
    EXPECT_EQ(buffer.layerCount(), 40);
    EXPECT_TRUE(glIsTexture(view));

    std::vector<GLuint> dropped;
    for (int pass = 0; pass < FrameBuffer::kPassesBeforeShrinking; ++pass)
        for (const GLuint name : buffer.drawIntoLayers(8, 8, pass % 2 ? 3 : 2))
            dropped.push_back(name);
    EXPECT_EQ(buffer.layerCount(), 3);
    EXPECT_THAT(dropped, testing::ElementsAre(view));
    EXPECT_FALSE(glIsTexture(view));

    // Within twice what its passes ask for, it stays.
    for (int pass = 0; pass < 3 * FrameBuffer::kPassesBeforeShrinking; ++pass)
        buffer.drawIntoLayers(8, 8, pass % 2 ? 2 : 6);
    EXPECT_EQ(buffer.layerCount(), 6);
}

}  // namespace
