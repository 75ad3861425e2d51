#include "elem/vorn/scene/Shadow.h"

#include "elem/gorel/Quads.h"
#include "elem/gorel/Transforms.h"

#include <gtest/gtest.h>

namespace {

using namespace quads;
using support::Rgba8;

/// Stands in a box 1 high above the origin; a solid one fills everything around it with a wide floor.
struct Caster : vorn::Renderable {
    explicit Caster(bool solid) : solid(solid) {}

    const kesh::BoundingBox& getRenderExtents() const override { return box; }
    void renderSelfShader(vorn::RenderPass, vorn::GameShader*) override {
        if (solid)
            draw(plainShader(), {.corner = {-50, -50}, .size = {100, 100}, .z = 0.5f});
    }

    bool solid;
    kesh::BoundingBox box = kesh::BoundingBox::around({0, 0, 0.5f}, 0.5f);
};

class ShadowTest : public support::ScreenTest {
protected:
    ShadowTest() { vorn::Shadow::initShadows(); }

    void cast(vorn::Shadow& shadow, Caster& caster) {
        shadow.initializeDynamicData(&caster, 25, 4, 0, nullptr);
        EXPECT_TRUE(shadow.updateShadow(++frame));
    }

    /// The texture's centre and its corner, shown over the whole screen.
    std::pair<Rgba8, Rgba8> show(const vorn::Shadow& shadow) {
        gorel::setOrthoProjectionAndFrustum(0, kWidth, 0, kHeight, 1, -1);
        gorel::setViewMatrixFromCamera(kesh::Quat4f::identity, {});
        draw(plainShader(shadow.texture), {.corner = {0, 0}, .size = {kWidth, kHeight}});
        return {pixel(kWidth / 2, kHeight / 2), pixel(1, 1)};
    }

    int frame = 0;
};

TEST_F(ShadowTest, ShadowsRenderedTogetherEachBlurTheSilhouetteOfTheirOwnCaster) {
    Caster solid(true), empty(false);
    beginFrame();
    vorn::Shadow alone;
    cast(alone, solid);
    vorn::Shadow::renderPendingTextures();
    const auto [centre, corner] = show(alone);
    EXPECT_GT(centre.r, 20) << "a solid caster darkens the middle of its shadow";
    EXPECT_EQ(corner, Rgba8(0, 0, 0, 0)) << "the border stays clear";

    vorn::Shadow first, second, third;
    cast(first, empty);
    cast(second, solid);
    cast(third, empty);
    vorn::Shadow::renderPendingTextures();
    EXPECT_EQ(show(second), std::pair(centre, corner)) << "as when it was rendered alone";
    for (const vorn::Shadow* clear : {&first, &third})
        EXPECT_EQ(show(*clear).first, Rgba8(0, 0, 0, 0));
}

TEST_F(ShadowTest, AShadowGoneBeforeItsTextureIsRenderedIsLeftOut) {
    Caster solid(true);
    beginFrame();
    vorn::Shadow kept;
    {
        vorn::Shadow gone;
        cast(gone, solid);
        cast(kept, solid);
    }
    vorn::Shadow::renderPendingTextures();
    EXPECT_GT(show(kept).first.r, 20);
}

}  // namespace
