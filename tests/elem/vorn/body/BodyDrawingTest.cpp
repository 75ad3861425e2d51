/*
 * Draws a small skinned body and reads back single pixels to see which mesh, bone pose, material
 * and opacity took effect. The body takes its pose from the clock and the animation when its
 * skeleton is synced, and is then rendered in two passes within one frame. The red, green and blue
 * materials make a pixel tell which level of detail or override was used, and black means that
 * nothing was drawn there. The body keeps state between draws, so the order of the draws in a test
 * matters.
 */
#include "elem/gorel/Transforms.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/GameShaderResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/body/DarkShader.h"
#include "elem/vorn/scene/Renderable.h"
#include "support/Screen.h"
#include "support/TestDisc.h"

namespace vorn {
namespace {

using support::looksLike;
using support::Rgba8;

/// Two layers of a square on one bone, red in the first level of detail, green in the second and absent in the third.
constexpr const char* kRecords = R"(
    local function square(material, z)
        local vertices = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}}
        for _, vertex in ipairs(vertices) do vertex.bone = 1 end
        return {material = material, vertices = vertices, faces = {{1, 2, 3, 4}}}
    end
    local function paint(name, ...)
        local color = {...}
        return file:material{name = name, texture = file:texture{width = 4, pixel = function() return color end}}
    end
    local red, green = paint("red", 1, 0, 0), paint("green", 0, 1, 0)
    paint("blue", 0, 0, 1)
    file:body{name = "tile", reach = 60, bones = {{"root"}, {"plate", parent = "root", translate = {5, 5, 0}}, {"spare"}},
              lods = {{square(red, 0), square(red, 0.5), square("", 0)}, {square(green, 0)}, {}}}
    file:anim{name = "slide", duration = 1, bones = {root = {translate = {20, 0, 0}}}}
)";

// The least that renderSelf() can be given as owner: its extents are whatever its world box holds.
struct Owner : Renderable {
    const kesh::BoundingBox& getRenderExtents() const override { return worldBox; }
};

class BodyDrawingTest : public support::ScreenTest {
protected:
    /// The pixel `x` from the left, after both passes.
    Rgba8 draw(float alpha, float lod, int x = 5) {
        // The skeleton is synced before the passes, as they draw with the matrices it leaves. The
        // pixel lies 5 above the bottom edge, within the tile, which is 10 high and at rest covers
        // x from 0 to 10.
        beginFrame();
        body.syncSkeleton();
        body.renderSelf(&owner, false, false, alpha, lod);
        body.renderSelf(&owner, true, false, alpha, lod);
        return pixel(x, kHeight - 5);
    }

    // Members are built in this order, and it matters: the body looks up its record, which must be
    // loaded by then, and keeps to the clock whose address it is given.
    support::TestDisc disc;
    std::string file = disc.load(kRecords);
    kesh::Scheduler clock;
    Owner owner;
    Body body{findResource<plim::BodyResource>("tile"), &clock};
};

// The animation moves the root by 20, so the tile goes from x 0 to 10 to x 20 to 30. Pixel 5 turns
// black and pixel 25 red.
TEST_F(BodyDrawingTest, TheSkinFollowsItsBones) {
    EXPECT_TRUE(looksLike(draw(1, 0), {255, 0, 0}));
    body.setAnim(findResource<plim::BodyAnimResource>("slide"), AnimFlag::Immediate);
    EXPECT_TRUE(looksLike(draw(1, 0), {0, 0, 0}));
    EXPECT_TRUE(looksLike(draw(1, 0, 25), {255, 0, 0}));
}

TEST_F(BodyDrawingTest, AnUnusedSkinSlotFollowsNoBone) {
    EXPECT_TRUE(looksLike(draw(1, 0), {255, 0, 0}));
    // The record hands its bone slots out as const, so the cast is needed to mark them unused with
    // -1. The pixel at 25 would be red if the skin still followed the bones.
    for (const plim::BodyPrimitive& primitive : body.getResource()->getMesh(0)->primitives())
        for (const auto& bone : primitive.bones())
            const_cast<plim::Be<std::int32_t>&>(bone) = -1;
    body.setAnim(findResource<plim::BodyAnimResource>("slide"), AnimFlag::Immediate);
    EXPECT_TRUE(looksLike(draw(1, 0, 25), {0, 0, 0}));
}

TEST_F(BodyDrawingTest, LevelsOfDetailCrossFadeAndAFinerOneWaitsADraw) {
    EXPECT_TRUE(looksLike(draw(1, 1), {0, 255, 0}));
    // No vertex hangs on this bone, so its pose is not worked out for the level drawn.
    EXPECT_FALSE(body.getBone("spare")->evaluate);
    // The third level is empty, so fading towards it leaves green at half strength over black. A
    // level beyond the last, such as 9, counts as the last.
    EXPECT_TRUE(looksLike(draw(1, 1.75f), {0, 128, 0}));
    EXPECT_TRUE(looksLike(draw(1, 9), {0, 0, 0}));
    // Going back to the finest level shows the old, empty one for one more draw, and red only from
    // the second draw on.
    EXPECT_TRUE(looksLike(draw(1, 0), {0, 0, 0}));
    EXPECT_TRUE(looksLike(draw(1, 0), {255, 0, 0}));
}

TEST_F(BodyDrawingTest, AFadedBodyBlendsEachLayerThatIsInFront) {
    // Both red layers blend at one half: the first gives 128 and the second covers half of what is
    // left, 128 + 64 = 191 after rounding.
    EXPECT_TRUE(looksLike(draw(0.5f, 0), {191, 0, 0}));
    body.highQualityAlpha = true;
    // The second layer lies behind the depth that the first one has laid down.
    EXPECT_TRUE(looksLike(draw(0.5f, 0), {128, 0, 0}));
}

TEST_F(BodyDrawingTest, OverridesAndTintsLeaveTheSharedMaterialAsItWas) {
    body.setShaderOverride(0, findResource<plim::GameShaderResource>("blue"));
    body.diffuseTint = {{0.5f, 0.5f, 0.5f}, 1};
    EXPECT_TRUE(looksLike(draw(1, 0), {0, 0, 255}));
    body.resetShaderOverride();
    EXPECT_TRUE(looksLike(draw(1, 0), {255, 0, 0}));
    // The material is shared by whoever finds it by name, so what the body overrides or tints must
    // not be written into it.
    EXPECT_EQ(findResource<plim::GameShaderResource>("red")->diffuse.get(), kesh::Color3f(1, 1, 1));
}

TEST_F(BodyDrawingTest, TheSilhouetteHasTheDarkShadersColour) {
    initDarkShader();
    setDarkShaderAlpha(0.5f);
    // The frame is set up by hand because draw() does not ask for the silhouette. The result is an
    // even grey, with no red from the tile's own material: white at an alpha of 0.5 over black is
    // 128.
    beginFrame();
    body.syncSkeleton();
    body.renderSelf(&owner, true, true, 1, 0);
    EXPECT_TRUE(looksLike(pixel(5, kHeight - 5), {128, 128, 128}));
}

}  // namespace
}  // namespace vorn
