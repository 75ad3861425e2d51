/*
 * Draws one small triangle with materials built in memory and compares a pixel with a colour
 * worked out by hand. The fixture turns a material description into a record with single-coloured
 * textures; a GameShader is initialized from that record, optionally with a receiver on which
 * shadows fall, and then renders. Shadows that do not fit into the shader's own pass are queued in
 * vorn::Shadow and drawn later by renderFallBacks, so the tests look at the pixel before and after
 * that call. The last tests leave the screen aside and check how a stored record is read, copied
 * and linked to its textures.
 */
#include "elem/vorn/scene/GameShader.h"

#include "elem/gorel/Glow.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/gorel/Skinning.h"
#include "elem/gorel/Transforms.h"
#include "elem/vorn/scene/RenderList.h"
#include "elem/vorn/scene/Shadow.h"
#include "mkdisc/GeometryWriter.h"
#include "mkdisc/MaterialWriter.h"
#include "platform/gx/Graphics.h"
#include "support/Screen.h"
#include "support/TestDisc.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using mkdisc::Material;
using plim::GameShaderResource;
using plim::MaterialKind;
using plim::ShaderBlendMode;
using support::looksLike;
using support::Rgba8;
using vorn::GameShader;

constexpr Rgba8 kBackground{100, 100, 100};
// Each texture is a single colour, so texture coordinates cannot affect a result. The alphas are
// about a half, a quarter, three quarters and an eighth, which keeps the expected blends easy to
// work out.
constexpr Rgba8 kTextures[] = {{80, 40, 20, 128}, {0, 100, 200, 64}, {128, 128, 64, 192}, {64, 128, 128, 32}};
// Lit materials multiply by twice this colour, about 0.5, 1 and 1.5, and clamp at 255.
constexpr kesh::Color4b kVertexColor{64, 128, 192, 255};
constexpr auto kLit = plim::MaterialFlag::Lit;

// Needs a count of at least 1, because the flags go to the first layer.
std::vector<mkdisc::MaterialTexture> layers(int count, plim::SlotFlags firstFlags = {}) {
    std::vector<mkdisc::MaterialTexture> textures(count);
    textures.front().slotFlags = firstFlags;
    return textures;
}

struct Receiver : vorn::Renderable {
    const kesh::BoundingBox& getRenderExtents() const override { return worldBox; }
};

class Materials : public support::ScreenTest {
protected:
    Materials() {
        beginFrame();
        clear();
    }
    // The queue of fall-backs belongs to vorn::Shadow and not to the fixture, so entries left
    // undrawn would reach the next test.
    ~Materials() override { vorn::Shadow::clearFallBacks(); }

    /// Its textures are the first of `kTextures`.
    GameShaderResource& make(const Material& material) {
        mkdisc::ResourceWriter file;
        // Copies the record out of the writer, which is gone when this function returns.
        GameShaderResource& record =
            records.emplace_back(file.get<GameShaderResource>(addMaterial(file, "", material)));
        for (std::size_t i = 0; i < record.textures().size(); ++i)
            record.textures()[i].pointAt(makeSurface(kTextures[i]));
        return record;
    }

    // Half a step above 100, so that a conversion to bytes that truncates still gives 100.
    void clear() { gorel::clearViewport({100.5f / 255, 100.5f / 255, 100.5f / 255, 1}, gorel::ClearFlags::All); }

    // Draws over what is there, colour and depth included; tests that need a fresh background call
    // clear() first. The overload for a record clears by itself and uses a new shader.
    Rgba8 draw(GameShader& shader) {
        shader.renderPrimitive(triangle, true);
        return drawn();
    }
    Rgba8 draw(const GameShaderResource& record) {
        clear();
        GameShader shader;
        shader.initialize(record, nullptr);
        return draw(shader);
    }
    // Lies 10 pixels along each leg from the triangle's right-angled corner, well inside legs of
    // 50.
    Rgba8 drawn() const { return pixel(10, kHeight - 10); }

    /// Darkens by a half.
    void cast(vorn::Shadow& shadow, Receiver& receiver) {
        shadow.texture = makeSurface({0, 0, 0, 128});
        shadow.blend = plim::ProjectorBlend::AlphaBlend;
        // The shadow counts only while this matches the current frame; a test below sets it one
        // back to switch the shadow off.
        shadow.lastUpdateFrame = vorn::g_currentFrame;
        shadow.fallOn(&receiver);
    }

    static constexpr std::uint16_t kIndices[] = {0, 1, 2};
    static constexpr gorel::Vertex kVertices[] = {{.color = kVertexColor},
                                                  {.position = {50, 0, 0}, .color = kVertexColor},
                                                  {.position = {0, 50, 0}, .color = kVertexColor}};
    const gorel::RenderParams triangle = gorel::RenderParams::plain(plim::PrimType::Triangles, kIndices, kVertices);
    // A deque, because make() hands out references that must stay valid while more records are
    // added.
    std::deque<GameShaderResource> records;
};

// The expected colours follow from the textures, the vertex colour and the background. Lit with
// one texture: 80 × 64/255 × 2 = 40 for red. Half opacity: the texture's alpha of a half makes it
// a quarter, so 80 × 0.25 + 100 × 0.75 = 95, and an alpha reference of 0.3 then rejects the pixel.
// Decal: the second texture covers the first by its own alpha of a quarter, so the green is 40 ×
// 0.75 + 100 × 0.25 = 55. Lightmap: 40 × 100/255 × 2 = 31.
TEST_F(Materials, EachKindCombinesItsTextures) {
    using enum MaterialKind;
    constexpr auto kHasAlpha = plim::SlotFlag::HasAlpha;
    const std::pair<Material, Rgba8> cases[] = {
        {{}, {255, 255, 255}},
        {{.flags = kLit}, {128, 255, 255}},
        {{.textures = layers(1)}, {80, 40, 20}},
        {{.flags = kLit, .textures = layers(1)}, {40, 40, 30}},
        {{.flags = kLit, .emissive = {0.25f, 0, 0}, .textures = layers(1)}, {80, 40, 30}},
        {{.textures = layers(1, kHasAlpha)}, {90, 70, 60}},
        {{.opacity = 0.5f, .textures = layers(1)}, {95, 85, 80}},
        {{.opacity = 0.5f, .alphaReference = 0.3f, .textures = layers(1)}, kBackground},
        {{.blendMode = ShaderBlendMode::Additive, .textures = layers(1)}, {140, 120, 110}},
        {{.kind = Decal, .textures = layers(2)}, {60, 55, 65}},
        {{.kind = Decal, .flags = kLit, .textures = layers(2)}, {30, 55, 98}},
        {{.kind = DecalNoFade, .opacity = 0.5f, .textures = layers(2)}, {60, 55, 65}},
        {{.kind = Mask, .textures = layers(3)}, {20, 85, 156}},
        {{.kind = Mask, .textures = layers(4)}, {10, 86, 156}},
        {{.kind = GlossBaseCubic, .textures = layers(2)}, {80, 90, 120}},
        {{.kind = GlossBaseMask, .textures = layers(4)}, {86, 95, 113}},
        {{.kind = Shadow, .opacity = 0.4f, .textures = layers(1)}, {82, 66, 58}},
        {{.kind = Shadow, .opacity = 0.4f, .textures = layers(2)}, {82, 79, 91}},
        {{.kind = Splash, .textures = layers(1)}, {90, 70, 60}},
        {{.kind = People, .textures = layers(2, kHasAlpha)}, {70, 66, 74}},
        {{.kind = Cutout, .textures = layers(2, kHasAlpha)}, {50, 100, 150}},
        {{.kind = AddAlphaFadeOut, .textures = layers(2)}, {100, 150, 200}},
        {{.kind = Multilayer, .textures = layers(3)}, {111, 110, 64}},
        {{.kind = VideoScreen, .textures = layers(2)}, {60, 55, 65}},
        {{.kind = Lightmap, .textures = layers(2)}, {0, 31, 31}},
        {{.kind = Lightmap, .textures = layers(4)}, {60, 55, 33}},
        {{.kind = Toon, .textures = layers(1)}, {80, 40, 20}},
        {{.kind = Toon, .textures = layers(2)}, {0, 31, 31}},
        {{.kind = AddLightmap, .textures = layers(2)}, {80, 140, 220}},
        {{.kind = SwitchedLightmap, .textures = {{}, {.rotation = 0.005f}}}, {80, 40, 20}},
        {{.kind = SwitchedLightmap, .textures = {{}, {.rotation = 1}}}, {80, 140, 220}},
    };
    for (int row = 0; const auto& [material, expected] : cases)
        EXPECT_TRUE(looksLike(draw(make(material)), expected)) << "row " << row++;
}

TEST_F(Materials, OneThatCannotBeBuiltDrawsNothing) {
    GameShaderResource& overfull = make({.textures = layers(4)});
    // One more than the four layers that the record was made with.
    overfull.textureCount = 5;
    GameShaderResource& noFrames = make({.textures = layers(1)});
    noFrames.textures()[0].surface()->frameCount = 0;

    platform::gx::resetCounters();
    for (const GameShaderResource* record :
         {&overfull, &noFrames, &make({.kind = MaterialKind{2}}), &make({.kind = MaterialKind{28}}),
          &make({.kind = MaterialKind::Decal, .textures = layers(1)}), &make({.alphaFunction = plim::AlphaFunc{9}})}) {
        GameShader shader;
        shader.initialize(*record, nullptr);
        shader.renderPrimitive(triangle, true);
        // Must hold back by itself too, since it does not go through the setup that failed.
        shader.renderPrimitiveNoSetup(triangle, true);
    }
    EXPECT_EQ(platform::gx::counters().drawCalls, 0u);
}

TEST_F(Materials, OnlyTheGameFadeMakesItTransparent) {
    GameShader shader;
    shader.initialize(make({}), nullptr);
    shader.setLodAlpha(0.5f);
    EXPECT_FALSE(shader.hasAlpha());
    EXPECT_TRUE(shader.pixelShader.flags.depthWrite);
    // The fade shows although hasAlpha() denies it: 255 × 0.5 + 100 × 0.5 = 177.5.
    EXPECT_TRUE(looksLike(draw(shader), {178, 178, 178}));

    shader.setGameAlpha(0.5f);
    EXPECT_TRUE(shader.hasAlpha());
    EXPECT_FALSE(shader.pixelShader.flags.depthWrite);
    // The game's fade outlives a new initialize, so the shader stays transparent; this material
    // asks for depth writes in spite of that.
    shader.initialize(make({.depthWrite = plim::DepthWriteMode::Always}), nullptr);
    EXPECT_TRUE(shader.hasAlpha());
    EXPECT_TRUE(shader.pixelShader.flags.depthWrite);
}

TEST_F(Materials, AProjectorLandsOnlyOnWhatLiesAtItsDepth) {
    GameShader ground, projector;
    ground.initialize(make({.textures = layers(1)}), nullptr);
    projector.initialize(
        make({.kind = MaterialKind::Projector, .blendMode = ShaderBlendMode::Additive, .textures = layers(1)}),
        nullptr);
    EXPECT_TRUE(looksLike(draw(projector), kBackground));
    // Leaves its depth behind for the projector. The shader overload of draw() has to be used for
    // both, as the other would clear that depth away.
    draw(ground);
    EXPECT_TRUE(looksLike(draw(projector), {160, 80, 40}));
}

TEST_F(Materials, RealWaterMixesTheTintedSceneWithItsReflection) {
    mkdisc::TriangleMesh sheet{.indices = {0, 1, 2}};
    for (const kesh::Vec3f corner : {kesh::Vec3f(-1, -1, 0), kesh::Vec3f(1, -1, 0), kesh::Vec3f(0, 1, 0)})
        sheet.vertices.push_back({.position = corner});
    mkdisc::RecordBuilder record;
    writeRigidGeometry(record, record.add<plim::MeshPrimitive>(), sheet);
    // The water reads this copy of the scene, so it has to be taken before the sheet is drawn.
    gorel::saveOpaqueRenderedSurface();
    // At a distance of 100 the view reaches 0.02 × 100 = 2 to each side, so the sheet covers the
    // middle, where the pixel is read.
    gorel::setPerspProjectionAndFrustum(-0.02f, 0.02f, -0.02f, 0.02f, 1, 200);
    gorel::setViewMatrixFromCamera({}, {0, 0, 100});

    // Seen from straight above, the share of the reflection is (1 - 0.5)².
    GameShader water;
    water.initialize(make({.kind = MaterialKind::RealWater,
                           .diffuse = {0, 0.5f, 1},
                           .ambient = {0.5f, 0, 0},
                           .specular = {1, 0, 0},
                           .textures = layers(1)}),
                     nullptr);
    EXPECT_TRUE(water.hasAlpha());
    water.renderPrimitive(
        gorel::RenderParams::stored(gorel::RenderParams::Kind::DisplayList, record.as<plim::MeshPrimitive>()), true);
    // The scene keeps three quarters: 100 × 0.5 × 0.75 = 37.5 for green and 100 × 1 × 0.75 = 75
    // for blue. The diffuse colour removes the scene's red, so the red of 25 comes from the
    // reflection.
    EXPECT_TRUE(looksLike(pixel(320, 240), {25, 38, 75}, 3));
}

TEST_F(Materials, TexturesMoveWithTheClock) {
    // Sets the clock to 0 whatever earlier tests left, then steps back half a second, which wraps
    // to the end of a day of 86400 seconds.
    vorn::advanceTextureAnimClock(-vorn::getTextureAnimClock());
    vorn::advanceTextureAnimClock(-0.5f);
    EXPECT_EQ(vorn::getTextureAnimClock(), 86399.5f);

    GameShaderResource& record =
        make({.textures = {{.frameRate = 2, .offset = {0.9f, 0.1f}, .scrollSpeed = {0.25f, 0}}}});
    GameShader shader;
    shader.initialize(record, nullptr);
    shader.validateReally();
    EXPECT_EQ(record.animating, 1);

    // Wraps forward to 10 seconds. At 2 frames a second that is frame 20; x shows the fraction of
    // 0.25 × 10 = 2.5, while y does not scroll and keeps its offset of 0.1.
    vorn::advanceTextureAnimClock(10.5f);
    shader.initialize(record, nullptr);
    // The result is dropped; the call comes first so that the stages read below are up to date.
    shader.hasAlpha();
    EXPECT_EQ(shader.pixelShader.stages[0].frame, 20);
    EXPECT_EQ(shader.pixelShader.stages[0].textureMatrix->translation(), kesh::Vec3f(0.5f, 0.1f, 0));
}

TEST_F(Materials, ATintIsSharedThroughTheRecord) {
    GameShaderResource& record = make({.flags = kLit, .textures = layers(1)});
    GameShader shader;
    shader.initialize(record, nullptr);
    // Builds the shader before the tint changes, so that the new colour has to reach one already
    // in use.
    draw(shader);
    EXPECT_EQ(shader.setEmissiveColor({0.25f, 0, 0}), kesh::Color3f());
    EXPECT_TRUE(looksLike(draw(shader), {80, 40, 30}));
    // A new shader made from the same record shows the tint as well, so it is kept in the record
    // and affects every user of it.
    EXPECT_TRUE(looksLike(draw(record), {80, 40, 30}));
}

// The decal takes two textures and the shadow joins them in the same pass, halving {30, 55, 98}.
// One draw call in all shows that nothing was left for the fall-backs.
TEST_F(Materials, AShadowTakesAStageForAsLongAsItFalls) {
    Receiver receiver;
    GameShader shader;
    const GameShaderResource& record = make({.kind = MaterialKind::Decal, .flags = kLit, .textures = layers(2)});
    {
        vorn::Shadow shadow;
        cast(shadow, receiver);
        shader.initialize(record, &receiver);
        platform::gx::resetCounters();
        EXPECT_TRUE(looksLike(draw(shader), {15, 27, 49}));
        vorn::Shadow::renderFallBacks();
        EXPECT_EQ(platform::gx::counters().drawCalls, 1u);

        // Makes the shadow one frame old, and it no longer darkens the receiver although it is
        // still attached.
        --shadow.lastUpdateFrame;
        EXPECT_TRUE(looksLike(draw(shader), {30, 55, 98}));
        ++shadow.lastUpdateFrame;
        // Lets the shader take the shadow up again just before the shadow is destroyed, so that
        // the last check would show one that had stayed behind.
        draw(shader);
    }
    shader.initialize(record, &receiver);
    EXPECT_TRUE(looksLike(draw(shader), {30, 55, 98}));
}

// The picture meets the texture {80, 40, 20}. Multiply doubles the product, 80 × 64/255 × 2 = 40;
// AlphaBlend takes half of each, (80 + 64) / 2 = 72; Add gives 80 + 64 = 144.
TEST_F(Materials, AProjectorBlendsItsPictureIntoTheReceiver) {
    using enum plim::ProjectorBlend;
    const std::pair<plim::ProjectorBlend, Rgba8> cases[] = {
        {Multiply, {40, 40, 30}},
        {Replace, {64, 128, 192}},
        {AlphaBlend, {72, 84, 106}},
        {Add, {144, 168, 212}},
    };
    for (const auto& [blend, expected] : cases) {
        // Declared before the projector and therefore destroyed after it, so the projector never
        // outlives what it falls on.
        Receiver receiver;
        vorn::Shadow projector;
        projector.texture = makeSurface({64, 128, 192, 128});
        projector.blend = blend;
        projector.lastUpdateFrame = vorn::g_currentFrame;
        projector.fallOn(&receiver);
        GameShader shader;
        shader.initialize(make({.textures = layers(1)}), &receiver);
        clear();
        EXPECT_TRUE(looksLike(draw(shader), expected)) << "blend " << static_cast<int>(blend);
    }
}

TEST_F(Materials, AWeakShadowIsDrawnAfterwardsOverACopyOfTheBatch) {
    Receiver receiver;
    vorn::Shadow shadow;
    cast(shadow, receiver);
    shadow.strength = 0.5f;
    GameShader shader;
    shader.initialize(make({.textures = layers(1)}), &receiver);
    // Passes a temporary that is gone before the fall-backs are drawn, so the queue has to hold
    // its own copy.
    shader.renderPrimitive(gorel::RenderParams(triangle), true);
    EXPECT_TRUE(looksLike(drawn(), {80, 40, 20}));

    // Moves the world matrix away from the pixel. The fall-back still has to land there, with the
    // matrix that was set when the batch was drawn.
    gorel::setWorldMatrix(kesh::Mat4f::fromTranslation({200, 0, 0}));
    vorn::Shadow::renderFallBacks();
    // Strength 0.5 times alpha 0.5 darkens by a quarter: 80 × 0.75 = 60.
    EXPECT_TRUE(looksLike(drawn(), {60, 30, 15}));
}

TEST_F(Materials, AWeakShadowFallsOnASkinnedBatchWithTheBonesThatItWasDrawnWith) {
    // The triangle's corners hang on bone 0, which puts it where the plain one lies.
    mkdisc::RecordBuilder skinRecord;
    mkdisc::TriangleMesh mesh;
    for (const gorel::Vertex& corner : kVertices)
        mesh.vertices.push_back({.position = corner.position, .normal = {0, 0, 1}, .bones = {{0, 1}}});
    mesh.indices = {0, 1, 2};
    const auto skinned = gorel::RenderParams::skinned(&mkdisc::writeSkin(skinRecord, mesh, 100), {});

    Receiver receiver;
    vorn::Shadow shadow;
    cast(shadow, receiver);
    shadow.strength = 0.5f;
    GameShader shader;
    shader.initialize(make({.textures = layers(1)}), &receiver);
    gorel::setSkinMatrix(0, kesh::Mat4f::identity);
    shader.renderPrimitive(skinned, true);
    EXPECT_TRUE(looksLike(drawn(), {80, 40, 20}));

    // The next body's bones take the slot before the fall-backs are drawn.
    gorel::setSkinMatrix(0, kesh::Mat4f::fromTranslation({200, 0, 0}));
    vorn::Shadow::renderFallBacks();
    EXPECT_TRUE(looksLike(drawn(), {60, 30, 15}));
}

TEST_F(Materials, FallBacksBeyondTheFramesLimitAreDropped) {
    vorn::Shadow shadow;
    // Withheld draws are still counted, so the limit can be measured without drawing. The 2049th
    // entry is the one dropped.
    platform::gx::setDrawsWithheld(true);
    platform::gx::resetCounters();
    for (int i = 0; i < 2049; ++i)
        shadow.registerFallBack(triangle);
    vorn::Shadow::renderFallBacks();
    EXPECT_EQ(platform::gx::counters().drawCalls, 2048u);
}

// The buffer ends after one texture slot: 96 bytes of record, 120 of slot and 4 for the name. The
// copy must take the missing slots as empty and not read past the end.
TEST(MaterialRecord, AShortRecordIsReadAndCopiedWithItsReferences) {
    std::vector<std::uint8_t> bytes(96 + 120 + 4);
    const auto put = [&](int offset, std::initializer_list<std::uint8_t> values) {
        std::ranges::copy(values, &bytes[offset]);
    };
    put(4, {0, 0, 0, 14});
    // The flags word 0x110, then 0.5 as a big-endian float.
    put(60, {0, 0, 1, 0x10, 0x3F, 0, 0, 0});
    put(84, {0, 0, 1, 0xF4, 0x40, 0, 0, 0, 0, 0, 0, 1});
    // The surface reference holds 1, which reads as null. The name reference at 100 holds 116 and
    // leads to 216, where "fur" is put.
    put(96, {0, 0, 0, 1, 0, 0, 0, 116});
    put(96 + 40, {0x3E, 0x80, 0, 0});
    put(216, {'f', 'u', 'r'});

    const auto copy = std::make_unique<GameShaderResource>(*reinterpret_cast<GameShaderResource*>(bytes.data()));
    EXPECT_EQ(copy->kind, MaterialKind::Cutout);
    EXPECT_EQ(copy->flags.get(), kLit | plim::MaterialFlag::SeparateAmbient);
    EXPECT_EQ(copy->opacity, 0.5f);
    EXPECT_EQ(copy->blendMode, ShaderBlendMode::Default);
    EXPECT_EQ(copy->glow, 2);
    // References count from their own position, so copying a slot elsewhere has to adjust them for
    // the name to be found.
    const plim::GameShaderTexture onStack = copy->textureSlots[0];
    EXPECT_EQ(onStack.scrollSpeed.get().x, 0.25f);
    EXPECT_STREQ(onStack.name(), "fur");
    EXPECT_EQ(onStack.surface(), nullptr);
    EXPECT_EQ(copy->textureSlots[1].surface(), nullptr);
}

TEST(MaterialRecord, FindsTexturesInItsOwnFileAndByName) {
    support::TestDisc disc;
    disc.load(R"(file:texture{name = "far", width = 4, pixel = function() return 1, 1, 1 end})");
    // "near" is sought in the material's own file, where it may come after the material. The
    // shared ones are sought by name among the loaded files: "far" came with the earlier file, and
    // "gone" is in neither.
    disc.load(
        R"(file:material{name = "m", kind = "mask", textures = {"near", {"far", shared = true}, {"gone", shared = true}}}
                 file:texture{name = "near", width = 4, pixel = function() return 1, 1, 1 end})");
    GameShader shader;
    shader.initialize(*vorn::findResource<GameShaderResource>("m"), nullptr);
    shader.validateReally();
    EXPECT_EQ(shader.pixelShader.stages[0].surface, vorn::findResource<plim::SurfaceResource>("near"));
    // For a mask the third texture goes to stage 1 and the second to stage 2, so the missing
    // "gone" shows here and "far" in the stage after it.
    EXPECT_EQ(shader.pixelShader.stages[1].surface, nullptr);
    EXPECT_EQ(shader.pixelShader.stages[2].surface, vorn::findResource<plim::SurfaceResource>("far"));
}

}  // namespace
