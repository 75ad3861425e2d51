/*
 * Feeds geometry to the renderer in the forms it accepts (stored lists, plain arrays, skins and
 * shapes gathered on the fly) and checks the pixels or the number of draw calls. One small
 * textured square, stored in different ways, serves most of the drawing tests, scaled by the world
 * matrix to cover known pixels. The reflection tests need no screen: they set the global matrices
 * directly and compare computed coordinates with hand-worked ones. Matrices and the shader are
 * global state, so they have to be set before a batch is rendered.
 */
#include "elem/gorel/Primitives.h"

#include "elem/gorel/Drawing.h"
#include "elem/gorel/GeometryBuffer.h"
#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Reflection.h"
#include "elem/gorel/Skinning.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "mkdisc/GeometryWriter.h"
#include "platform/gx/Graphics.h"
#include "support/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace drawing = gorel::drawing;
namespace gx = platform::gx;
using gorel::RenderParams;
using gorel_internals::ReflectionMode;
using kesh::Color4f;
using kesh::Mat4f;
using kesh::Vec2f;
using support::looksLike;
using support::Rgba8;
using Kind = RenderParams::Kind;

constexpr Rgba8 kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// Opens the frame on construction and owns the record that holds the stored geometry, so what a
// test stores lasts until the test is over.
class Batches : public support::ScreenTest {
protected:
    Batches() { beginFrame(); }

    /// y counts upwards here, as it does in drawing.
    Rgba8 at(int x, int y) const { return pixel(x, kHeight - 1 - y); }

    /// Red and green above blue and white.
    plim::SurfaceResource* quarters() {
        // Row 0 is the top of the image. The square's v grows with y, so on the screen red and
        // green end up below blue and white.
        support::Image image(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                image.at(x, y) = y < 16 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite);
                image.at(x, y).a = 255;
            }
        }
        return makeSurface(image);
    }

    /// The vertex colour times the texture.
    void shade(const plim::SurfaceResource* texture = nullptr, gorel::TextureUVSource source = {}) {
        // ASSERT_TRUE returns from this function alone and not from the test, which is also why
        // shade returns nothing.
        gorel::PixelShader shader;
        shader.goodDefault();
        shader.alphaFunc = gorel::AlphaFunc::Off;
        shader.setTexture(0, texture, source, {});
        ASSERT_TRUE(shader.setShader(false));
    }

    /// From (1, 1) to (3, 3), facing z.
    static mkdisc::TriangleMesh square() {
        mkdisc::TriangleMesh mesh;
        for (const Vec2f corner : {Vec2f(0, 0), Vec2f(1, 0), Vec2f(1, 1), Vec2f(0, 1)}) {
            // A corner of (1, 0) becomes the position (3, 1). The bone is the corner's y, so the
            // lower edge hangs on bone 0 and the upper edge on bone 1, with full weight.
            mesh.vertices.push_back({.position = {corner * 2 + Vec2f(1, 1), 0},
                                     .normal = {0, 0, 1},
                                     .color = Color4f::WHITE,
                                     .uv0 = corner,
                                     .bones = {{static_cast<int>(corner.y), 1}}});
        }
        // Both triangles run counter-clockwise seen from +z, the side the normals point to.
        mesh.indices = {0, 1, 2, 2, 3, 0};
        return mesh;
    }

    // The primitive belongs to the record, a member of the fixture, so the reference can be used
    // after this returns.
    plim::MeshPrimitive& store(mkdisc::RigidForm form) {
        auto& geometry = record.add<plim::MeshPrimitive>();
        writeRigidGeometry(record, geometry, square(), form);
        return geometry;
    }

    // With a scale of 100 the square covers pixels 100 to 300 in both directions; z keeps its
    // size.
    static void scaleWorld(float scale) {
        gorel::setWorldMatrix(Mat4f::fromAxes({scale, 0, 0}, {0, scale, 0}, {0, 0, 1}));
    }

    mkdisc::RecordBuilder record;
};

TEST_F(Batches, EveryRigidFormDrawsTheSamePicture) {
    using mkdisc::RigidForm;
    for (const RigidForm form : {RigidForm::DisplayList, RigidForm::Packed, RigidForm::Plain}) {
        SCOPED_TRACE(static_cast<int>(form));
        // The forms must each paint the whole picture; without the clear, a form that drew nothing
        // would pass on the picture of the one before.
        gorel::clearViewport(Color4f::BLACK, gorel::ClearFlags::All);
        scaleWorld(100);
        shade(quarters());
        // The plain form is submitted as Immediate and the other two as display lists, yet the
        // pixels to expect are the same.
        gorel::renderPrimitive(
            RenderParams::stored(form == RigidForm::Plain ? Kind::Immediate : Kind::DisplayList, store(form)));
        // Pixel 150 is 1.5 in the model, a quarter of the way along the square, so (150, 150)
        // samples the red quarter. Pixel 95 lies just outside the square, which starts at 100.
        EXPECT_TRUE(looksLike(at(150, 150), kRed));
        EXPECT_TRUE(looksLike(at(250, 150), kGreen));
        EXPECT_TRUE(looksLike(at(150, 250), kBlue));
        EXPECT_TRUE(looksLike(at(95, 150), kBlack));
    }
}

TEST_F(Batches, AStoredListIndexesEachArrayApart) {
    // clang-format off
    std::vector<std::uint8_t> bytes = {
        0,0,0,0,  0,0,0,34,  0,0,0,68,  0,0,0,3,  0,0,0,0,  0,0,0,32,          // 0: the geometry record
        0x3E,0,0,0,  0,0,0,0,  0,0,0,0,  0,0,0,0,  0,0,0,0,  0,0,0,0,  0,0,0,0,  // offset (1/8, 0, 0)
        0,0,0,58,  0,0,0,63,  0,0,0,62,  0,0,0,66,  0,0,0,62,  2,1,1,0,        // 52: the arrays
        0,0x90, 0,3,                                                           // 76: one triangle
        0,0, 0,0, 0,1, 0,1, 0,0,   0,1, 0,0, 0,1, 0,1, 0,0,   0,2, 0,0, 0,1, 0,1, 0,0,
        0,0,0,  64,0,0,  0,64,0,                                               // 110: sides of 1/16
        0,0,64,                                                                // 119: the normal
        255,0,0,255,  0,255,255,255,                                           // 122: red, cyan
        4,0, 4,0,  12,0, 12,0};                                                // 130: (1/4, 1/4), (3/4, 3/4)
    // clang-format on
    const auto draw = [&] {
        // The bytes are read in place as a primitive, so the array must outlive the draws and must
        // not be resized between them.
        gorel::renderPrimitive(
            RenderParams::stored(Kind::DisplayList, *reinterpret_cast<plim::MeshPrimitive*>(bytes.data())));
    };
    // At this scale the offset of 1/8 is 200 pixels and the sides of 1/16 are 100, so the triangle
    // has its corners at (200, 0), (300, 0) and (200, 100).
    scaleWorld(1600);
    shade(quarters());
    draw();
    // Cyan over the white quarter stays cyan. Had the colour's index been used for the texture
    // coordinate of another array, or the other way round, red would have come in: red times cyan
    // is black.
    EXPECT_TRUE(looksLike(at(220, 20), {0, 255, 255}));
    // This pixel lies beyond the slanted side, since 80 + 80 is more than 100. The next one is
    // where the triangle would be without its offset.
    EXPECT_TRUE(looksLike(at(280, 80), kBlack));
    EXPECT_TRUE(looksLike(at(20, 20), kBlack));

    // The list is kept as it was drawn, until the memory that holds it is announced gone.
    kesh::MonitoredMemoryRange range(bytes.data(), bytes.size());
    range.activate();
    // Takes the green out of the cyan. The next draw still shows cyan, because it reuses the list
    // as first drawn; after the unload the bytes are read again and the triangle turns blue.
    bytes[127] = 0;
    draw();
    EXPECT_TRUE(looksLike(at(220, 20), {0, 255, 255}));
    range.unload(kesh::UnloadSpeed::Immediate);
    draw();
    EXPECT_TRUE(looksLike(at(220, 20), {0, 0, 255}));

    gx::resetCounters();
    for (const auto& [formatByte, unknown] : {std::pair{72, 3}, {73, 2}, {74, 2}}) {
        // The known value is put back after the draw, so that just one format byte is wrong at a
        // time and the refusal can be traced to it.
        const std::uint8_t known = std::exchange(bytes[formatByte], unknown);
        draw();
        bytes[formatByte] = known;
    }
    EXPECT_EQ(gx::counters().drawCalls, 0u);
}

// The upper edge moves two units to the right and the lower edge stays, which shears the square.
// At y = 2.5 it spans x = 2.5 to 4.5, so x = 3 is a quarter of the way in and blue, and x = 4 is
// three quarters in and white. Pixel (150, 250) lies in the square as stored but outside the
// sheared one.
TEST_F(Batches, ASkinFollowsItsBones) {
    const plim::SkHeader& skin = mkdisc::writeSkin(record, square());
    gorel::setSkinMatrix(0, Mat4f::identity);
    gorel::setSkinMatrix(1, Mat4f::fromTranslation({2, 0, 0}));
    scaleWorld(100);
    shade(quarters());
    gorel::renderPrimitive(RenderParams::skinned(&skin, {}));
    EXPECT_TRUE(looksLike(at(200, 150), kRed));
    EXPECT_TRUE(looksLike(at(300, 250), kBlue));
    EXPECT_TRUE(looksLike(at(400, 250), kWhite));
    EXPECT_TRUE(looksLike(at(150, 250), kBlack));
}

TEST_F(Batches, ReflectionsColourEveryKindOfBatchUntilTheBufferIsFull) {
    // With both bones at rest the skinned square coincides with the two rigid ones, so the three
    // batches share one expected colour.
    gorel::setSkinMatrix(0, Mat4f::identity);
    gorel::setSkinMatrix(1, Mat4f::identity);
    const RenderParams batches[] = {RenderParams::stored(Kind::DisplayList, store(mkdisc::RigidForm::Packed)),
                                    RenderParams::stored(Kind::Plain, store(mkdisc::RigidForm::Plain)),
                                    RenderParams::skinned(&mkdisc::writeSkin(record, square()), {})};
    // From (-5, 1, 7) the ray to the square's middle is (7, 1, -7) / 9.95, which mirrors to u = 0.7 and v = 0.1.
    gorel::setOrthoProjectionAndFrustum(5, 9, -1, 3, 1, 20);
    // Seen from here the square spans 6 to 8 and 0 to 2, the middle half of the projection, so its
    // centre falls on the centre of the screen.
    gorel::setViewMatrixFromCamera({}, {-5, 1, 7});
    shade(quarters(), gorel::TextureUVSource::WorldReflection);
    for (const RenderParams& batch : batches) {
        gorel::clearViewport(Color4f::BLACK, gorel::ClearFlags::All);
        gorel::renderPrimitive(batch);
        // u = 0.7 and v = 0.1 are in the right half and the top half of the texture, which is
        // green.
        EXPECT_TRUE(looksLike(at(320, 240), kGreen));
    }

    // Takes blocks until the buffer has none left to give. The computed coordinates need room
    // there, so the batches that follow are left out instead of being drawn without them.
    while (gorel::getOutBuffer(32)) {
    }
    gx::resetCounters();
    for (const RenderParams& batch : batches)
        gorel::renderPrimitive(batch);
    EXPECT_EQ(gx::counters().drawCalls, 0u);
}

// One setting is wrong at a time: first the primitive type, then nothing, then the vertex type.
// The middle call accounts for the single draw.
TEST_F(Batches, OnlyKnownPrimitivesOfVerboseVerticesAreDrawn) {
    const gorel::Vertex vertices[4] = {{.position = {0, 0, 0}}, {.position = {9, 0, 0}}, {.position = {0, 9, 0}}};
    const std::uint16_t indices[] = {0, 1, 2};
    shade();
    gx::resetCounters();
    // The span covers three of the four vertices, the ones the indices name.
    RenderParams params = RenderParams::plain(static_cast<plim::PrimType>(7), indices, std::span(vertices, 3));
    gorel::renderPrimitive(params);
    params.geometry.primType = plim::PrimType::TriangleFan;
    gorel::renderPrimitive(params);
    params.geometry.vertexType = plim::VertexType::SkinPoint;
    gorel::renderPrimitive(params);
    EXPECT_EQ(gx::counters().drawCalls, 1u);
}

// The vertex ends up at (3, 0, 0) and the eye is at (0, 0, 4), so the ray is (3, 0, -4) / 5 and
// mirrors to (0.6, 0, 0.8). World mode takes x and y from that. The camera is rolled by a quarter
// turn, so in view space the same vector has x = 0 and y = -0.6.
TEST(Reflection, MirrorsTheEyeRayInWorldOrViewSpace) {
    const gorel::Vertex vertex{.normal = {0, 0, 1}};
    gx::VertexArrays arrays{.position = {&vertex.position}, .normal = {&vertex.normal}};
    gorel_internals::g_worldMatrix = Mat4f::fromTranslation({3, 0, 0});
    gorel_internals::g_cameraMatrix = Mat4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 4});
    // The view matrix is the inverse of the camera's and has to be renewed whenever that one is
    // changed.
    gorel_internals::g_viewMatrix = gorel_internals::g_cameraMatrix.inverseRigid();

    for (const auto& [mode, expected] :
         {std::pair{ReflectionMode::World, Vec2f(0.6f, 0)}, {ReflectionMode::View, {0, -0.6f}}}) {
        gorel_internals::g_calcReflectionVector = mode;
        Vec2f uv;
        gorel::calculateReflectionVectors(arrays, {&uv, 1});
        EXPECT_NEAR(distance(uv, expected), 0, 1e-6f);
    }
}

// Sets the matrices afresh, since the globals keep whatever another test put in them. The vertices
// are reached through the list, whose second entry takes both position 1 and colour 1.
TEST(Reflection, WaterCoordinatesAndTint) {
    using namespace gorel_internals;
    const gorel::Vertex vertices[] = {{.position = {3, 0, 0}, .color = {0, 0, 0, 255}},
                                      {.position = {0, -30, 0}, .color = {0, 0, 0, 0}}};
    const gx::VertexArrays arrays{.position = {&vertices->position, sizeof *vertices},
                                  .color = {&vertices->color, sizeof *vertices}};
    const plim::DisplayListVertex list[] = {{0, 0, 0, 0, 0}, {1, 0, 1, 0, 0}};
    g_worldMatrix = Mat4f::identity;
    g_localVertexOffset = {};
    g_cameraMatrix = Mat4f::fromTranslation({0, 0, 4});
    g_viewMatrix = g_cameraMatrix.inverseRigid();
    g_projectionMatrix.loadRHPerspectiveGameCube(-1, 1, -1, 1, 1, 100);
    // At x = 3 the wave is at its crest, and tilts the normal to (0.6, 0, 0.8).
    g_reflectionMatrix = {{0.75f, -0.35f, 0.5f, 0}, {0.375f, 0.75f, 1, 0}, {0.5f, 0.35f, 0, 0}, {1, 0, -3, 1}};
    g_refractionMatrix = {{0.5f, -0.5f, -0.6f, 0}, {}, {1, -1, 0, 0}, {}};
    g_refractionColor = {0.25f, 0.5f, 1, 1};

    Vec2f refraction[2], reflection[2];
    kesh::Color4b colors[2];
    gorel::calculateWaterRefractionReflectionVectorsDP(arrays, list, {refraction, reflection, colors});

    // The eye ray (0.6, 0, -0.8) meets the normal at -0.28 and leaves with x = 0.936.
    EXPECT_NEAR(distance(reflection[0], {0.936f * 0.75f + 0.5f, 0.35f}), 0, 1e-5f);
    // Without waves, x = 3 at a depth of 4 projects to 0.75, and 0.75 * 0.5 + 0.5 is 0.875. The
    // remaining terms are the shift by the wave, divided by the depth of 4 so that it shrinks with
    // distance.
    EXPECT_NEAR(distance(refraction[0], {0.875f + 0.936f * 0.375f / 4, 0.5f - 0.6f * 0.75f / 4}), 0, 1e-5f);
    // The tint of (0.25, 0.5, 1) appears in full at a vertex alpha of 255.
    EXPECT_EQ(colors[0], kesh::Color4b(64, 128, 255, 189));
    // At a depth of 4 the view ends at y = -4, so y = -30 projects far below it. The coordinate
    // stops at 239 / 256 instead of running on.
    EXPECT_EQ(refraction[1].y, 0.93359375f);
    // The second vertex has an alpha of 0 and keeps full red, where the first was tinted down to
    // 64.
    EXPECT_EQ(colors[1].r, 255);
}

using ImmediateDrawing = Batches;

// The buffer holds 50 quads. The 51st sends them off as 100 triangles and starts a new batch,
// which the triangle joins, since quads and triangles are of one kind. The line is of another and
// forces the second call. The first flush sends the line as the third call, and the second flush
// finds nothing to send.
TEST_F(ImmediateDrawing, ShapesGatherUntilTheBufferIsFullOrTheirKindChanges) {
    drawing::setupShader(Color4f::RED, nullptr);
    gx::resetCounters();
    for (int i = 0; i < 50; ++i)
        drawing::drawQuad(i, 0, 1, 1);
    EXPECT_EQ(gx::counters().drawCalls, 0u);
    drawing::drawQuad(50, 0, 1, 1);
    EXPECT_EQ(gx::counters().triangles, 100u);
    drawing::drawTriangle(Vec2f(0, 10), Vec2f(20, 10), Vec2f(0, 30));
    // Half a unit up puts the line on the centres of pixel row 40, so it does not fall between two
    // rows.
    drawing::drawLine(Vec2f(0, 40.5f), Vec2f(20, 40.5f));
    EXPECT_EQ(gx::counters().drawCalls, 2u);
    drawing::flush();
    drawing::flush();
    EXPECT_EQ(gx::counters().drawCalls, 3u);
    // These are the last quad of the full batch, the one that overflowed it, the triangle and the
    // line.
    for (const auto& [x, y] : {std::pair{49, 0}, {50, 0}, {5, 15}, {10, 40}})
        EXPECT_TRUE(looksLike(at(x, y), kRed)) << x << ", " << y;
}

// Half-transparent red over black gives 128. At an alpha of 0.05 the quad leaves the pixel black,
// and with Opaque even an alpha of 0 paints full red.
TEST_F(ImmediateDrawing, BlendsUnlessOpaqueAndMapsTheCorners) {
    drawing::setupShader({1, 0, 0, 0.5f}, nullptr);
    drawing::drawQuad(0, 0, 10, 10);
    drawing::setupShader({1, 0, 0, 0.05f}, nullptr);
    drawing::drawQuad(10, 0, 10, 10);
    drawing::setupShader({1, 0, 0, 0}, nullptr, 0, drawing::ShaderFlag::Opaque);
    drawing::drawQuad(20, 0, 10, 10);
    drawing::setupShader({1, 1, 0.5f, 1}, quarters(), 0, drawing::ShaderFlag::Clamp);
    // The texture coordinates run from (0, 2) at the lower left to (1, 0) at the upper right. At
    // pixel (125, 125) v is about 1.49; clamped, it samples the bottom row, which is blue and
    // halved by the tint. Repeated, it would be 0.49 and show red.
    drawing::drawQuad(100, 100, 200, 100, 0, 2, 1, 0);

    EXPECT_TRUE(looksLike(at(5, 5), {128, 0, 0}));
    EXPECT_TRUE(looksLike(at(15, 5), kBlack));
    EXPECT_TRUE(looksLike(at(25, 5), kRed));
    EXPECT_TRUE(looksLike(at(125, 125), {0, 0, 128}));
    EXPECT_TRUE(looksLike(at(125, 175), kRed));
    EXPECT_TRUE(looksLike(at(225, 175), kGreen));
}

}  // namespace
