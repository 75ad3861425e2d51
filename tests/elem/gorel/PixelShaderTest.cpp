/*
 * Draws rectangles with differently described pixel shaders and compares the colour read back with
 * one worked out by hand. A test usually starts from a plain shader, changes the setting under
 * test, and draws a quad over the top-left corner of the screen, where one pixel is read.
 * Matrices, fog, the light direction and the centre of interest are device state set before the
 * draw and not carried by the shader. Pictures add up within a frame, so tests that draw
 * repeatedly clear in between unless they rely on what is already there.
 */
#include "Quads.h"

#include "elem/gorel/Light.h"
#include "elem/gorel/Transforms.h"
#include "platform/gx/Graphics.h"
#include "support/Fatal.h"

#include <algorithm>
#include <vector>

namespace {

using namespace gorel;
using namespace quads;
using kesh::Mat4f;
using support::Image;
using support::looksLike;
using support::Rgba8;
using enum TevInput;

// The frame is opened by the constructor, so a test body can draw at once. A test that ends the
// frame itself has to begin another before it draws again.
class PixelShaderTest : public support::ScreenTest {
protected:
    PixelShaderTest() { beginFrame(); }

    // The default quad spans 64 by 64 pixels from the top-left corner, so (32, 32) is its middle.
    // A quad passed in must cover that pixel too; if it does not, or if its fragments are
    // rejected, the result is whatever was there before the draw.
    Rgba8 drawn(const PixelShader& shader, const Quad& quad = {}) {
        draw(shader, quad);
        return pixel(32, 32);
    }
};

TEST_F(PixelShaderTest, EveryOperationCombinesColorAndAlpha) {
    // A is the texture and B the lit colour. Their alphas are 0.2 and 0.4, the constant's 0.6 and the previous 0.8.
    struct Case {
        TevOp op;
        int red;    // from 0.6 and 0.2
        int alpha;  // from 0.2 and 0.4
    };
    using enum TevOp;
    // With A = 0.6, B = 0.2 and a factor t, the red values follow from A * t + B * (1 - t) for the
    // blends, A * t + B for the adds by alpha and A * t for the scales. BlendByLitAlpha has t =
    // 0.4: 0.24 + 0.12 = 0.36, or 92. Results are clamped, so Subtract gives alpha 0 for 0.2 -
    // 0.4. The unknown operation 99 behaves as Modulate.
    const Case cases[] = {{Modulate, 31, 20},
                          {Modulate2x, 61, 41},
                          {Add, 204, 153},
                          {AddSmooth, 173, 133},
                          {Modulate4x, 122, 82},
                          {AddSigned, 77, 26},
                          {AddSigned2x, 153, 51},
                          {Subtract, 102, 0},
                          {BlendByLitAlpha, 92, 82},
                          {BlendByTextureAlpha, 71, 92},
                          {BlendByConstantAlpha, 112, 71},
                          {BlendByPreviousAlpha, 133, 61},
                          {AddByLitAlpha, 112, 122},
                          {AddByTextureAlpha, 82, 112},
                          {AddByConstantAlpha, 143, 133},
                          {AddByPreviousAlpha, 173, 143},
                          {ScaleByLitAlpha, 61, 20},
                          {ScaleByTextureAlpha, 31, 10},
                          {ScaleByConstantAlpha, 92, 31},
                          {ScaleByPreviousAlpha, 122, 41},
                          {SelectA, 153, 51},
                          {SelectB, 51, 102},
                          {TevOp(99), 31, 20}};

    // Stage 0 passes this texture through, so its alpha of 204, which is 0.8, is what stage 1
    // finds as the previous alpha.
    PixelShader shader = plainShader(makeSurface({0, 0, 0, 204}));
    shader.textureCount = shader.stageCount = 2;
    shader.setTexture(1, makeSurface({153, 0, 0, 51}), TextureUVSource::Uv0, {});
    shader.useMaterialColor = true;
    shader.materialColor = {0, 0, 0, 0.6f};
    for (const auto& [op, red, alpha] : cases) {
        // Colour and alpha get the same operation, so one draw checks it on two pairs of inputs.
        shader.stages[1].setColor(Texture, op, Lit);
        shader.stages[1].setAlpha(Texture, op, Lit);
        const Rgba8 result = drawn(shader, {.color = {51, 0, 0, 102}});
        // One step of tolerance allows for products that fall between bytes, such as 0.12 * 255 =
        // 30.6.
        EXPECT_NEAR(result.r, red, 1) << int(op);
        EXPECT_NEAR(result.a, alpha, 1) << int(op);
    }
}

// Stages 0 and 1 add up to (0.5, 0.25, 0). Stage 2 puts (0, 0, 0.125) into the register and leaves
// the running result alone, so stage 3 makes it (0.75, 0.25, 0). Stage 4 adds the lit input, which
// now reads the register, and arrives at (0.75, 0.25, 0.125).
TEST_F(PixelShaderTest, StagesKeepTheirOwnConstantsAndTheRegisterReplacesTheLitColor) {
    PixelShader shader = plainShader();
    const kesh::Color4f constants[] = {{0.5f, 0, 0, 1}, {0, 0.25f, 0, 1}, {0, 0, 0.125f, 1}, {0.25f, 0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        shader.stages[i].hasConstant = true;
        shader.stages[i].constant = constants[i];
        // The first stage has nothing before it, so it adds to zero.
        shader.stages[i].setColor(Constant, TevOp::Add, i == 0 ? Zero : Previous);
    }
    shader.stages[2].setColor(Constant, TevOp::SelectA, Zero);
    shader.stages[2].colorToRegister = true;
    // The quad is white. If Lit still meant the vertex colour here, the sum would saturate to
    // white.
    shader.stages[4].setColor(Previous, TevOp::Add, Lit);
    shader.stageCount = 5;
    EXPECT_TRUE(looksLike(drawn(shader), {192, 64, 32}));
}

TEST_F(PixelShaderTest, BlendModes) {
    // (0.8, 0.2, 0) with alpha 0.6, over 0.4.
    using enum ShaderBlendMode;
    // For red, AlphaBlend is 0.8 * 0.6 + 0.4 * 0.4 = 0.64, or 163, and Premultiplied leaves out
    // the first factor: 0.8 + 0.16 = 0.96, or 245. DarkenByAlpha ignores the source colour and
    // scales what is there: 0.4 * 0.6 = 0.24, or 61 in the three channels.
    const std::pair<ShaderBlendMode, Rgba8> cases[] = {
        {Opaque, {204, 51, 0}},         {Multiply, {82, 20, 0}},      {DoubleMultiply, {163, 41, 0}},
        {Additive, {255, 153, 102}},    {AlphaBlend, {163, 71, 41}},  {AdditiveByAlpha, {224, 133, 102}},
        {Premultiplied, {245, 92, 41}}, {DarkenByAlpha, {61, 61, 61}}};
    PixelShader shader = plainShader();
    for (const auto& [mode, expected] : cases) {
        // Blending reads what is already in the frame, so the grey has to be restored before the
        // next mode.
        clearViewport({0.4f, 0.4f, 0.4f, 1}, ClearFlags::All);
        shader.blendMode = mode;
        EXPECT_TRUE(looksLike(drawn(shader, {.color = {204, 51, 0, 153}}), expected)) << int(mode);
    }
    shader.blendMode = ShaderBlendMode(7);
    // The mode is checked as the shader is set, without a draw. Unlike the descriptions that
    // setShader refuses by returning false, a bad blend mode ends the program.
    EXPECT_DIES(shader.setShader(false), "This blend mode makes no sense");
}

TEST_F(PixelShaderTest, AlphaTestComparesBytes) {
    // Which of the alphas 126, 127 and 128 pass against a half.
    const char* const passes[] = {"yyy", "nnn", "ynn", "nyn", "yyn", "nny", "yny", "nyy", "yyy"};
    PixelShader shader = plainShader();
    shader.alphaRef = 0.5f;
    for (int function = 0; function <= 8; ++function) {
        shader.alphaFunc = AlphaFunc(function);
        std::string seen;
        for (std::uint8_t alpha : {126, 127, 128}) {
            // Without this clear, a rejected quad would show the red of the one before it and
            // count as drawn.
            clearViewport(kesh::Color4f::BLACK, ClearFlags::All);
            seen += drawn(shader, {.color = {255, 0, 0, alpha}}).r ? 'y' : 'n';
        }
        EXPECT_EQ(seen, passes[function]) << function;
    }
}

TEST_F(PixelShaderTest, DepthTestsAndWrites) {
    // Which of a nearer, an equal and a farther quad are drawn.
    const std::pair<DepthTest, const char*> cases[] = {{DepthTest::Always, "yyy"},
                                                       {DepthTest::LessEqual, "yyn"},
                                                       {DepthTest::GreaterEqual, "nyy"},
                                                       {DepthTest::Equal, "nyn"}};
    // This quad lays down the depth that the later ones are compared with.
    draw(plainShader(), {.z = 0});
    PixelShader shader = plainShader();
    // The tested quads must not move that reference. If they wrote depth, the last one under
    // Always would leave 0.5 behind, and LessEqual would then accept the farther quad.
    shader.flags.depthWrite = false;
    for (const auto& [test, expected] : cases) {
        shader.flags.depthTest = test;
        std::string seen;
        for (float z : {-0.5f, 0.0f, 0.5f}) {
            // Colour alone is cleared, because clearing depth as well would wipe out the reference
            // at z = 0.
            clearViewport(kesh::Color4f::BLACK, ClearFlags::Color);
            seen += drawn(shader, {.z = z}).r ? 'y' : 'n';
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(PixelShaderTest, CounterClockwiseSurvivesCullFront) {
    // Starting at the right edge with a negative width covers the same 64 by 64 pixels, but the
    // corners run the other way round.
    const Quad clockwise{.corner = {64, 416}, .size = {-64, 64}};
    PixelShader shader = plainShader();
    // The order of these draws matters. The two culled quads are checked while the pixel is still
    // black; after that the white one covers it.
    EXPECT_EQ(drawn(shader, clockwise).r, 0);
    shader.flags.culling = Culling::Back;
    EXPECT_EQ(drawn(shader).r, 0);
    EXPECT_EQ(drawn(shader, clockwise).r, 255);
    // The pixel is white by now, so red falling to 0 shows that the green quad was drawn.
    EXPECT_EQ(drawn(plainShader(), {.color = kesh::Color4b::GREEN}).r, 0);
}

TEST_F(PixelShaderTest, DescriptionsOutOfRangeAreRefused) {
    // A shader that never went through goodDefault is turned down, and the caller learns it from
    // the return value.
    EXPECT_FALSE(PixelShader().setShader(false));
    PixelShader shader = plainShader();
    // The alpha test above accepts 0 to 8, so 9 is the first value past the range.
    shader.alphaFunc = AlphaFunc(9);
    EXPECT_FALSE(shader.setShader(false));

    plim::SurfaceResource* surface = makeSurface(Rgba8{});
    // A texture without a single frame has nothing to sample, so a shader that uses it is refused.
    surface->frameCount = 0;
    EXPECT_FALSE(plainShader(surface).setShader(false));
}

// Worked out per channel: the sun gives red 0.5 * 0.8 = 0.4, or 102. The lamp is 2000 away, twice
// the distance of full strength, so green falls to a quarter, or 64. Ambient blue is 0.5 * 0.5 =
// 0.25 and the emissive part adds 0.25, which makes 128.
TEST_F(PixelShaderTest, LightsAddToTheAmbientOrTheVertexColor) {
    Light ambient, sun, lamp;
    ambient.setColor({0, 0, 1});
    ambient.setIntensity(0.5f);
    sun.type = Light::Type::Directional;
    sun.setColor({1, 0, 0});
    sun.setIntensity(0.5f);
    sun.setDirection({0.6f, 0, 0.8f});
    lamp.type = Light::Type::Point;
    lamp.setColor({0, 1, 0});
    lamp.setIntensity(1e10f);  // full strength at 1000
    lamp.setPos({32, 448, 2000});

    PixelShader shader = plainShader();
    shader.flags.lighting = true;
    shader.lights = {&ambient, &sun, &lamp};
    shader.lightCount = 3;
    shader.ambientReflectance = {1, 1, 0.5f, 1};
    shader.emissive = {0, 0, 0.25f, 1};
    // The normal is three units long on purpose: it must be normalized, or the sun and the lamp
    // would count three times.
    const Quad quad{.color = {20, 20, 20, 255}, .normal = {0, 0, 3}};

    // With the vertex colour left out, the lights stand alone. The next draw adds the vertex
    // colour's 20 to the three channels.
    draw(shader, quad, true);
    EXPECT_TRUE(looksLike(pixel(32, 32), {102, 64, 128}));
    EXPECT_TRUE(looksLike(drawn(shader, quad), {122, 84, 148}));
    // Turned away, the surface gets nothing from the sun or the lamp, not a negative amount;
    // ambient and emissive light do not depend on the normal.
    EXPECT_TRUE(looksLike(drawn(shader, {.color = quad.color, .normal = {0, 0, -1}}), {20, 20, 148}));

    // With neither lighting nor a vertex colour, the lit colour is black.
    shader.flags.lighting = false;
    draw(shader, quad, true);
    EXPECT_TRUE(looksLike(pixel(32, 32), {0, 0, 0}));
}

TEST_F(PixelShaderTest, NormalsFollowTheInverseTranspose) {
    Light sun;
    sun.type = Light::Type::Directional;
    sun.setDirection(Vec3f::unitZ);
    PixelShader shader = plainShader();
    // The mirrored matrix reverses the winding of the quad, so culling has to be off for it to
    // appear.
    shader.flags = {.lighting = true, .culling = Culling::None};
    shader.lights = {&sun};
    shader.lightCount = 1;

    // Mirrored and stretched, the normal (6, 0, 4) becomes (-3, 0, 4).
    setWorldMatrix(Mat4f::fromAxes({-2, 0, 0}, Vec3f::unitY, Vec3f::unitZ, {128, 0, 0}));
    // The result has length 5, so its z is 4 / 5 = 0.8, or 204. Transforming the normal like a
    // position would give (-12, 0, 4), whose z of about 0.32 is far darker. The black vertex
    // colour leaves the light as the sole source.
    EXPECT_TRUE(looksLike(drawn(shader, {.color = kesh::Color4b::BLACK, .normal = {6, 0, 4}}), {204, 204, 204}));
}

TEST_F(PixelShaderTest, FogIsLinearInEyeDistance) {
    // At distance d the view reaches d units to either side, so this quad fills it up to 99. At
    // 101 it still covers the pixel that is read, and black there comes from the far plane and not
    // from the quad's edge.
    const auto atDistance = [&](float distance) {
        clearViewport(kesh::Color4f::BLACK, ClearFlags::All);
        return drawn(plainShader(),
                     {.corner = {-99, -99}, .size = {198, 198}, .z = -distance, .color = kesh::Color4b::RED});
    };
    setPerspProjectionAndFrustum(-1, 1, -1, 1, 1, 100);
    setFog(10, 50, kesh::Color4f::BLUE);
    EXPECT_TRUE(looksLike(atDistance(5), {255, 0, 0}));
    // (20 - 10) / (50 - 10) = 0.25 of blue. The distance is depth along the view axis: measured
    // straight from the eye, this off-centre pixel would be about 32 away and far bluer.
    EXPECT_TRUE(looksLike(atDistance(20), {191, 0, 64}));
    EXPECT_TRUE(looksLike(atDistance(99), {0, 0, 255}));
    EXPECT_TRUE(looksLike(atDistance(0.9f), {0, 0, 0})) << "before the near plane";
    EXPECT_TRUE(looksLike(atDistance(101), {0, 0, 0})) << "beyond the far plane";
    // With an end of 0, which lies before the start, no fog is mixed in.
    setFog(10, 0, kesh::Color4f::BLUE);
    EXPECT_TRUE(looksLike(atDistance(20), {255, 0, 0}));
}

TEST_F(PixelShaderTest, TextureCoordinateSources) {
    // The texture shows its coordinates in red and green.
    Image ramp(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.at(x, y) = {std::uint8_t(x), std::uint8_t(y), 0, 255};
    PixelShader shader = plainShader(makeSurface(ramp));

    // The camera is rolled by a quarter turn, so that world +y is view +x, and so is the model, which hides the roll.
    const auto roll = kesh::Quat4f(0, 0, 0.70710678f, 0.70710678f);
    // The model's point under the pixel read is (32.5, 447.5). The roll takes it to (-447.5, 32.5)
    // in the world, and the camera's roll takes it back. World and view sources therefore give
    // different answers for one and the same picture.
    setViewMatrixFromCamera(roll, {});
    setWorldMatrix(roll.toMatrix4({0, 0, 0.5f}));
    setCenterOfInterest({0, 0, -9});
    gorel_internals::g_primaryLightDir = {0, 0.6f, 0.8f};
    const Quad quad{.color = {64, 192, 0, 255}, .normal = {0.6f, 0, 0.8f}, .uv1 = {0.25f, 0.75f}};

    // Takes the range -1 to 1 of a normal to the 0 to 1 of the texture: 0.6 becomes 0.8, which
    // reads as 204.
    const Mat4f bias = Mat4f::fromAxes({0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1}, {0.5f, 0.5f, 0});
    // The x axis is negated because the world x is negative here: -447.5 / -1024 is 0.437, which
    // reads as 112.
    const Mat4f shrink = Mat4f::fromAxes({-1 / 1024.0f, 0, 0}, {0, 1 / 256.0f, 0}, {0, 0, 0});
    // The texture coordinates are divided by the transformed z. The model sits at z = 0.5, which
    // becomes 512.
    const Mat4f project = Mat4f::fromAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1024});
    struct Case {
        TextureUVSource source;
        const Mat4f* matrix;
        Rgba8 expected;
    };
    using enum TextureUVSource;
    // The pixel's centre lies at 32.5 of 64, so Uv0 is 0.508 and reads as 130. With the centre of
    // interest straight ahead, the local sources agree with the plain ones.
    const Case cases[] = {{Uv0, nullptr, {130, 130}},
                          {Uv0, &bias, {193, 193}},
                          {Uv1, nullptr, {64, 192}},
                          {LitColor, nullptr, {64, 192}},
                          {ViewNormal, &bias, {204, 128}},
                          {LocalViewNormal, &bias, {204, 128}},
                          {WorldNormal, &bias, {128, 204}},
                          {WorldPosition, &shrink, {112, 32}},    // the world point is (-447.5, 32.5)
                          {ViewPosition, &project, {16, 223}},    // (32.5, 447.5) / 512
                          {LightingLookup, nullptr, {242, 255}},  // N = L, and N.H = 1.8 / sqrt(3.6)
                          {LocalLightingLookup, nullptr, {242, 255}}};
    for (const auto& [source, matrix, expected] : cases) {
        shader.stages[0].uvSource = source;
        shader.stages[0].textureMatrix = matrix;
        EXPECT_TRUE(looksLike(drawn(shader, quad), expected)) << int(source);
    }

    // Seen from (3, 0, 4) in view space, a normal of that direction points straight at the camera.
    shader.stages[0].uvSource = LocalViewNormal;
    shader.stages[0].textureMatrix = &bias;
    // The x and z of the eye's position are the negatives of these, (3, 4.5). Less the model's own
    // z of 0.5, that leaves the direction (3, 0, 4), parallel to the normal. Its x and y vanish,
    // and the bias turns them into 0.5.
    setCenterOfInterest({-3, 0, -4.5f});
    EXPECT_TRUE(looksLike(drawn(shader, quad), {128, 128}));
}

TEST_F(PixelShaderTest, ADrawCutToWhereItSamplesItsTextureChangesTheSamePixelsAsUncut) {
    // Half-transparent red inside a clear edge, projected from the world at a slant onto a quad over the screen.
    Image spot(16, 16);
    // The outermost texels keep an alpha of 0. Coordinates are clamped, so whatever lies outside
    // the texture samples that edge and stays unchanged, which is what makes a cut invisible. The
    // alphas run from 16 to 224 and differ across the spot, so a shifted cut would show.
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            spot.at(x, y) = {255, 0, 0, std::uint8_t(8 * (x + y))};
    PixelShader shader = plainShader(makeSurface(spot));
    shader.stages[0].uvSource = TextureUVSource::WorldPosition;
    // u is x / 100 - y / 300 - 1.5 and v is x / 400 + y / 80 - 1.75. The point (250, 135) lands at
    // about (0.55, 0.56), inside the texture.
    const Mat4f project = Mat4f::fromAxes({1 / 100.0f, 1 / 400.0f, 0}, {-1 / 300.0f, 1 / 80.0f, 0}, {0, 0, 0},
                                          {-1.5f, -1.75f, 0});
    shader.stages[0].textureMatrix = &project;
    shader.blendMode = ShaderBlendMode::AlphaBlend;
    const Quad screen{.corner = {0, 0}, .size = {640, 480}};
    const auto picture = [&](bool cut) {
        clearViewport(kesh::Color4f::WHITE, ClearFlags::All);
        if (cut)
            cutDrawsToTexture(0);
        draw(shader, screen);
        // The cut stays in force until it is lifted, and would otherwise reach the next picture.
        uncutDraws();
        return frame().pixels;
    };
    const std::vector<Rgba8> whole = picture(false);
    // If the spot missed the screen, both pictures would be plain white and their equality would
    // prove nothing.
    EXPECT_NE(std::ranges::count(whole, Rgba8(255, 255, 255, 255)), std::ssize(whole)) << "the spot shows";
    EXPECT_TRUE(picture(true) == whole);

    // An edge that is not clear shows that the cut draws less.
    shader.stages[0].surface = makeSurface(Rgba8(0, 0, 255, 255));
    picture(true);
    EXPECT_TRUE(looksLike(pixel(600, 40), {255, 255, 255})) << "far from the texture";
    EXPECT_TRUE(looksLike(picture(false)[40 * 640 + 600], {0, 0, 255}));
}

TEST_F(PixelShaderTest, ARepeatedFrameCompilesAndUploadsNothing) {
    const plim::SurfaceResource* surface = makeSurface({1, 2, 3, 255});
    // The counters are read after the frame has ended and the next has begun, so work put off
    // until then is counted too. The lambda returns a copy, which the next reset does not touch.
    const auto drawFrame = [&] {
        platform::gx::resetCounters();
        draw(plainShader(surface));
        draw(plainShader());
        endFrame();
        beginFrame();
        return platform::gx::counters();
    };
    // Declarators are evaluated from left to right, so the first frame really is the one that
    // fills the caches.
    const auto first = drawFrame(), second = drawFrame();
    // One program samples the texture and the other shows the lit colour, so the two shaders
    // cannot share one.
    EXPECT_EQ(first.shaderCompiles, 2u);
    EXPECT_EQ(first.textureUploads, 1u);
    EXPECT_EQ(second.shaderCompiles + second.textureUploads, 0u);
    EXPECT_EQ(second.drawCalls, 2u);
    EXPECT_EQ(second.triangles, 4u);
}

}  // namespace
