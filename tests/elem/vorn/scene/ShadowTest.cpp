#include "elem/vorn/scene/Shadow.h"

#include "elem/gorel/Quads.h"
#include "elem/gorel/Transforms.h"
#include "elem/vorn/scene/RenderList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

/// Casts from a small quad off the middle; a wide one also draws nothing at two corners far beyond it.
struct QuadCaster : Caster {
    QuadCaster(kesh::Vec2f corner, bool wide) : Caster(true), corner(corner), wide(wide) {}

    void renderSelfShader(vorn::RenderPass, vorn::GameShader*) override {
        draw(plainShader(), {.corner = corner, .size = {0.6f, 0.4f}, .z = 0.5f});
        if (wide)
            for (const kesh::Vec2f far : {kesh::Vec2f(-50, -50), kesh::Vec2f(50, 50)})
                draw(plainShader(), {.corner = far, .size = {0, 0}, .z = 0.5f});
    }

    kesh::Vec2f corner;
    bool wide;
};

class ShadowTest : public support::ScreenTest {
protected:
    ShadowTest() { vorn::Shadow::initShadows(); }

    /// Only a shadow that falls on something has its texture rendered.
    void cast(vorn::Shadow& shadow, Caster& caster, bool onGround = true) {
        shadow.initializeDynamicData(&caster, 25, 4, 0, nullptr);
        vorn::g_currentFrame = ++frame;
        EXPECT_TRUE(shadow.updateShadow(frame));
        if (onGround)
            shadow.fallOn(&ground);
    }

    /// A shadow of a solid caster, rendered on its own in a new frame: the texture's centre and corner.
    std::pair<Rgba8, Rgba8> renderSolidAlone(vorn::Shadow& shadow) {
        beginFrame();
        cast(shadow, solid);
        vorn::Shadow::renderPendingTextures();
        return show(shadow);
    }

    /// The texture's centre and its corner, shown over the whole screen.
    std::pair<Rgba8, Rgba8> show(const vorn::Shadow& shadow) {
        gorel::setOrthoProjectionAndFrustum(0, kWidth, 0, kHeight, 1, -1);
        gorel::setViewMatrixFromCamera(kesh::Quat4f::identity, {});
        draw(plainShader(shadow.texture), {.corner = {0, 0}, .size = {kWidth, kHeight}});
        return {pixel(kWidth / 2, kHeight / 2), pixel(1, 1)};
    }

    /// The whole texture, shown over the whole screen.
    std::vector<Rgba8> picture(const vorn::Shadow& shadow) {
        show(shadow);
        return Screen::frame().pixels;
    }

    int frame = 0;
    Caster ground{false};  // what they fall on
    Caster solid{true}, empty{false};
};

TEST_F(ShadowTest, ShadowsRenderedTogetherEachBlurTheSilhouetteOfTheirOwnCaster) {
    vorn::Shadow alone;
    const auto [centre, corner] = renderSolidAlone(alone);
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

TEST_F(ShadowTest, ABlurIsTheSameHoweverFarItsCastersDrawsReach) {
    // The blur is only drawn where the silhouette's draws can reach it, which must leave every texel as it would be.
    const kesh::Vec2f corners[] = {{-0.3f, -0.2f}, {0.9f, 0.8f}, {-1.6f, 0.7f}, {0.6f, -1.5f}, {-1.5f, -1.4f}};
    for (const kesh::Vec2f corner : corners) {
        QuadCaster narrow(corner, false), wide(corner, true);
        beginFrame();
        vorn::Shadow near, far;
        cast(near, narrow);
        cast(far, wide);
        vorn::Shadow::renderPendingTextures();
        const std::vector<Rgba8> drawn = picture(near);
        EXPECT_NE(std::ranges::count(drawn, Rgba8(0, 0, 0, 0)), std::ssize(drawn)) << corner.x << ", " << corner.y;
        EXPECT_TRUE(drawn == picture(far)) << corner.x << ", " << corner.y;
    }
}

TEST_F(ShadowTest, AShadowThatFallsOnNothingIsRenderedOnlyOnceSomethingTakesIt) {
    vorn::Shadow shadow;
    const Rgba8 dark = renderSolidAlone(shadow).first;
    ASSERT_GT(dark.r, 20);

    shadow.leaveReceivers();
    cast(shadow, empty, false);
    vorn::Shadow::renderPendingTextures();
    EXPECT_EQ(show(shadow).first, dark) << "nothing samples it, so it was left as it was";
    shadow.fallOn(&ground);
    vorn::Shadow::renderPendingTextures();
    EXPECT_EQ(show(shadow).first, Rgba8(0, 0, 0, 0)) << "taken later in the same frame, it is rendered then";
}

TEST_F(ShadowTest, AShadowGoneBeforeItsTextureIsRenderedIsLeftOut) {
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
