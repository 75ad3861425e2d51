/*
 * Fills a material's pixel shader with the texture stages, blend mode, depth and alpha settings
 * that its record's kind calls for. `GameShader::validateReally` sets the defaults and calls
 * `build`, which looks up a recipe, checks the texture count and runs it. A recipe appends stages
 * in drawing order, each able to work on the result of the one before through `Previous`, while
 * the fade travels in the alpha of the material colour. Recipes settle transparency first, since
 * the blend mode and depth writes follow from it. Some also write to the record, so those changes
 * outlast the rebuild.
 */
#include "elem/vorn/scene/MaterialKinds.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/kesh/util/Hash.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

using gorel::ShaderBlendMode;
using gorel::TevOp;
using plim::MaterialKind;
using Formula = MaterialKinds::Formula;
using enum gorel::TevInput;

// A formula reads as first input, operation, second input. `SelectA` takes the first alone, so the
// `Zero` here is only a filler.
constexpr Formula kTexture{Texture, TevOp::SelectA, Zero};
constexpr Formula kConstant{Constant, TevOp::SelectA, Zero};
constexpr Formula kPrevious{Previous, TevOp::SelectA, Zero};
// Doubling makes light of 0.5 neutral: 2 * 0.5 leaves the texture as it is, and brighter light can
// lift it above its own colour.
constexpr Formula kLitTexture{Texture, TevOp::Modulate2x, Lit};
constexpr Formula kLitPrevious{Previous, TevOp::Modulate2x, Lit};
constexpr Formula kTextureByConstant{Texture, TevOp::Modulate, Constant};
constexpr Formula kPreviousByConstant{Previous, TevOp::Modulate, Constant};
constexpr Formula kTexturePlusPrevious{Texture, TevOp::Add, Previous};
constexpr Formula kLayer{Texture, TevOp::BlendByTextureAlpha, Previous};
// `kLayer` blends by the layer's own alpha, but this one and `kGloss` go by the alpha of the stage
// before, which must therefore deliver the mask.
constexpr Formula kMaskedLayer{Texture, TevOp::BlendByPreviousAlpha, Previous};
constexpr Formula kGloss{Texture, TevOp::AddByPreviousAlpha, Previous};
constexpr Formula kLightmap{Texture, TevOp::Modulate2x, Previous};

constexpr kesh::Color4f s_shadowDebugShaderColor[] = {{1, 0.6f, 0.6f, 1}, {1, 1, 0.6f, 1},    {0.6f, 1, 0.6f, 1},
                                                      {0.6f, 1, 1, 1},    {0.6f, 0.6f, 1, 1}, {1, 0.6f, 1, 1}};

// The alpha gets the level too, not 1.
constexpr kesh::Color4f grey(float level) {
    return {level, level, level, level};
}

/// The block that the device computes water coordinates from. The first texture's transform describes the wave.
kesh::Mat4f waterParameters(const plim::GameShaderTexture& texture, const kesh::Vec3f& scale, const kesh::Vec2f& bias) {
    // The fields of the transform are reread here: scale as wavelength, rotation as heading in
    // degrees, offset as phase and height. The scale is a divisor below and must not be zero.
    const float wavelength = texture.scale;
    const float heading = kesh::degToRad(texture.rotation);
    const auto [phase, height] = texture.offset.get();
    return {{scale, 0},
            {height / 2, height, kesh::kTwoPi / wavelength, 0},
            {bias.x, bias.y, 1.0f / 255, 0},
            {std::cos(heading), std::sin(heading), phase, 1}};
}

}  // namespace

// Needs a bound record, since it is dereferenced at once. `fade` is the product of all three
// opacities, so 0.5 with distance and 0.8 from the game give 0.4 on an opaque record.
MaterialKinds::MaterialKinds(GameShader& material)
    : material(material), record(*material.resource), shader(material.pixelShader), textureCount(record.textureCount),
      lit(record.flags.get().has(plim::MaterialFlag::Lit)),
      fade(material.lodAlpha * material.gameAlpha * record.opacity) {}

// Kinds that need 0 textures deal with having none themselves. An unknown kind gets an empty
// recipe, which `build` rejects.
MaterialKinds::Recipe MaterialKinds::recipeFor(MaterialKind kind) {
    switch (kind) {
    case MaterialKind::SingleTexture:
    case MaterialKind::SingleTexture1:
    case MaterialKind::SingleTexture4:
    case MaterialKind::GlowOnly:
    case MaterialKind::SingleTexture27: return {&MaterialKinds::singleTexture, 0};
    case MaterialKind::Decal: return {&MaterialKinds::decal, 2};
    case MaterialKind::Mask: return {&MaterialKinds::mask, 3};
    case MaterialKind::GlossBaseCubic: return {&MaterialKinds::glossBaseCubic, 2};
    case MaterialKind::GlossBaseMask: return {&MaterialKinds::glossBaseMask, 4};
    case MaterialKind::Shadow:
    case MaterialKind::DebugShadow: return {&MaterialKinds::shadow, 0};
    case MaterialKind::Splash: return {&MaterialKinds::splash, 0};
    case MaterialKind::People: return {&MaterialKinds::people, 2};
    case MaterialKind::Cutout: return {&MaterialKinds::cutout, 2};
    case MaterialKind::Multilayer: return {&MaterialKinds::multilayer, 2};
    case MaterialKind::VideoScreen: return {&MaterialKinds::videoScreen, 0};
    case MaterialKind::Lightmap: return {&MaterialKinds::lightmap, 2};
    case MaterialKind::Projector: return {&MaterialKinds::projector, 0};
    case MaterialKind::RealWater: return {&MaterialKinds::realWater, 0};
    case MaterialKind::AddAlphaFadeOut: return {&MaterialKinds::addAlphaFadeOut, 2};
    case MaterialKind::Toon:
    case MaterialKind::Toon22: return {&MaterialKinds::toon, 0};
    case MaterialKind::AddLightmap:
    case MaterialKind::SwitchedLightmap: return {&MaterialKinds::addLightmap, 2};
    case MaterialKind::DecalNoFade: return {&MaterialKinds::decalNoFade, 2};
    }
    return {};
}

bool MaterialKinds::build() {
    // Reset before the checks, so a rejected material is left without stages.
    shader.textureCount = shader.stageCount = 0;
    const Recipe recipe = recipeFor(record.kind);
    if (!recipe.build || textureCount < recipe.texturesNeeded || textureCount > plim::GameShaderResource::kMaxTextures)
        return false;

    shader.materialColor = kesh::Color4f::WHITE.withAlpha(fade);
    shader.useMaterialColor = true;
    // With a count of 0 only the fades decide on transparency. Recipes for which texture alpha
    // matters ask again with a count.
    checkAlpha(0);
    (this->*recipe.build)();
    // A recipe may give up without adding a stage, as `realWater` does, and the material then
    // counts as invalid.
    return shader.stageCount > 0;
}

void MaterialKinds::singleTexture() {
    // Must come before the blend mode, which depends on whether the material is transparent.
    checkAlpha(1);
    useDefaultBlend();
    if (textureCount > 0)
        addTextureStage(0, baseColor(), kTextureByConstant);
    else
        addStage(lit ? Formula{Lit, TevOp::Add, Lit} : kConstant, kConstant);
    if (!material.transparent)
        dropAlphaTest();
}

void MaterialKinds::decal() {
    useFadeBlend();
    addTextureStage(0, kTexture, kConstant);
    addTextureStage(1, kLayer, kPreviousByConstant);
    addLightingStage();
    shader.flags.lighting = lit;
    dropAlphaTestIfOpaque();
}

// Ignores the fade: the blend is opaque and the material colour is reset to full alpha.
void MaterialKinds::decalNoFade() {
    shader.blendMode = ShaderBlendMode::Opaque;
    shader.materialColor = kesh::Color4f::WHITE;
    addTextureStage(0, kTexture, kConstant);
    addTextureStage(1, kLayer, kConstant);
    addLightingStage();
    dropAlphaTest();
}

void MaterialKinds::mask() {
    useFadeBlend();
    shader.materialColor = kesh::Color4f::BLACK.withAlpha(fade);
    addTextureStage(0, kTexture, kConstant);
    // The third texture comes before the second because its alpha is the mask. This stage keeps
    // the colour and puts the mask into alpha, and the next blends by it: a mask of 0.25 gives a
    // quarter of the second texture and three quarters of the first.
    addTextureStage(2, kPrevious, kTexture);
    addTextureStage(1, kMaskedLayer, kConstant);
    if (textureCount > 3)
        addTextureStage(3, kLightmap, kConstant);
    addLightingStage();
    dropAlphaTestIfOpaque();
}

void MaterialKinds::glossBaseCubic() {
    useDefaultBlend();
    // The base passes on its own alpha, which sets how strongly the next stage adds the gloss
    // texture.
    addTextureStage(0, baseColor(), kTexture);
    addTextureStage(1, kGloss, kConstant);
    dropAlphaTestIfOpaque();
}

void MaterialKinds::glossBaseMask() {
    useDefaultBlend();
    addTextureStage(0, kTexture, kTexture);
    addTextureStage(1, kGloss, kConstant);
    // The base alpha has served for the gloss by now, so the fourth texture's alpha can replace it
    // as the mask for the third.
    addTextureStage(3, kPrevious, kTexture);
    addTextureStage(2, kMaskedLayer, kConstant);
    addLightingStage();
    dropAlphaTestIfOpaque();
}

void MaterialKinds::shadow() {
    constexpr float kLeastLight = 0.1f;

    drawAsProjection(gorel::DepthTest::LessEqual);
    shader.blendMode = ShaderBlendMode::Multiply;
    if (record.kind == MaterialKind::DebugShadow) {
        // The blend is always `Multiply` here, so the record's blend field is free to serve as a
        // seed. The same value always picks the same colour.
        const auto seed = static_cast<std::uint32_t>(record.blendMode.get());
        const std::size_t hash = kesh::ptrhash(reinterpret_cast<const void*>(std::uintptr_t{seed}));
        shader.materialColor = s_shadowDebugShaderColor[hash % std::size(s_shadowDebugShaderColor)];
        addTextureStage(0, kConstant, kConstant);
    } else {
        // A higher fade means a lighter shadow. A black texel at a fade of 0.4 gives 0.5 and
        // halves what lies below; at 0 it still leaves a tenth.
        shader.materialColor = grey(fade + kLeastLight);
        addTextureStage(0, {Texture, TevOp::Add, Constant}, kConstant);
    }
    if (textureCount > 1)
        addTextureStage(1, {Previous, TevOp::AddSmooth, Texture}, {Previous, TevOp::Modulate, Texture});
}

void MaterialKinds::projector() {
    drawAsProjection(gorel::DepthTest::Equal);
    shader.materialColor = kesh::Color4f::WHITE;
    const bool darkens = record.blendMode == ShaderBlendMode::DarkenByAlpha;
    // `DarkenByAlpha` is not passed on as a blend mode. It becomes `DoubleMultiply` with a colour
    // made from the texture's alpha, and other modes go through as they are.
    shader.blendMode = darkens ? ShaderBlendMode::DoubleMultiply : record.blendMode.get();
    addTextureStage(0, darkens ? Formula{Constant, TevOp::ScaleByTextureAlpha, Constant} : kTexture, kTexture);
}

void MaterialKinds::splash() {
    record.flags |= plim::MaterialFlag::DoubleSided;
    // Culling was already chosen from the old flags in this rebuild, so setting the record's flag
    // alone would take effect only at the next one.
    shader.flags.culling = gorel::Culling::None;
    shader.blendMode = ShaderBlendMode::AlphaBlend;
    shader.materialColor = grey(fade);
    addTextureStage(0, kTexture, kTextureByConstant);
}

void MaterialKinds::people() {
    checkAlpha(1);
    useFadeBlend();
    addTextureStage(0, kTexture, kTexture);
    // Adding the alphas keeps a texel visible where either texture covers it.
    addTextureStage(1, kLayer, kTexturePlusPrevious);
    // Added even without lighting, because this is where the fade is multiplied into the alpha.
    addStage(lit ? kLitPrevious : kPrevious, kPreviousByConstant);
}

void MaterialKinds::cutout() {
    checkAlpha(2);
    useFadeBlend();
    // The first texture gives only its alpha, times the fade. The next stage takes its colour from
    // the second texture and keeps that alpha.
    addTextureStage(0, kConstant, kTextureByConstant);
    addTextureStage(1, baseColor(), kPrevious);
}

void MaterialKinds::addAlphaFadeOut() {
    cutout();
    // Must follow `cutout`, which sets a blend mode of its own.
    shader.blendMode = ShaderBlendMode::AdditiveByAlpha;
}

void MaterialKinds::multilayer() {
    useFadeBlend();
    for (int i = 0; i < textureCount; ++i)
        addTextureStage(i, i == 0 ? kTexture : kLayer, kConstant);
    addLightingStage();
    dropAlphaTestIfOpaque();
}

void MaterialKinds::videoScreen() {
    plim::SurfaceResource* const video = gorel::getVideoSurface();
    // Written into the record, so without a video surface the texture it last pointed at stays.
    if (video && textureCount > 0)
        record.textureSlots[0].pointAt(video);
    // Marked as animating so that each `initialize` causes a rebuild, which fetches the video
    // surface again.
    record.animating = 1;
    if (textureCount > 1)
        decal();
    else
        singleTexture();

    // Turns the picture upright and trims it.
    kesh::Mat4f& matrix = material.textureMatrices[0];
    // Must follow the recipe, because loading the texture sets up this matrix itself and may leave
    // the stage without one.
    matrix.loadTranslate({0, -0.1f, 0});
    matrix.localScale({1, -0.9f, 1});
    shader.stages[0].textureMatrix = &matrix;
}

void MaterialKinds::lightmap() {
    useFadeBlend();
    // With two textures the second is the lightmap and the base takes the light itself. With more,
    // the second is a layer, the third the lightmap, and light gets a stage of its own.
    if (textureCount == 2) {
        addTextureStage(0, baseColor(), kConstant);
        addTextureStage(1, kLightmap, kConstant);
        shader.flags.lighting = lit;
        return;
    }
    addTextureStage(0, kTexture, kTexture);
    addTextureStage(1, kLayer, kPreviousByConstant);
    addTextureStage(2, kLightmap, kConstant);
    addLightingStage();
    dropAlphaTestIfOpaque();
}

void MaterialKinds::addLightmap() {
    constexpr float kSwitchedOff = 0.01f;

    useFadeBlend();
    dropAlphaTestIfOpaque();
    addTextureStage(0, baseColor(), kConstant);
    const plim::GameShaderTexture& light = record.textureSlots[1];
    const bool switched = record.kind == MaterialKind::SwitchedLightmap;
    // For the switched kind the rotation is a switch and not an angle: near 0 only the base is
    // drawn.
    if (switched && std::abs(light.rotation) < kSwitchedOff)
        return;
    addStage(kTexturePlusPrevious, kConstant);
    // Loaded directly and not through `addTextureStage`, which would turn the texture by the
    // switch value.
    material.setupTexture(shader.textureCount++, light, switched ? 0 : light.rotation.get());
}

void MaterialKinds::realWater() {
    // Without the picture of the opaque scene no stage is added, and the water is not drawn.
    if (textureCount == 0 || !gorel::getOpaqueRenderedSurface())
        return;
    // The water samples the opaque scene and mixes it in itself. So it counts as transparent
    // although it is written without blending.
    material.transparent = true;
    material.lodFading = false;
    shader.flags.lighting = false;
    shader.flags.depthWrite = false;
    shader.blendMode = ShaderBlendMode::Opaque;
    shader.useMaterialColor = false;
    dropAlphaTest();

    const plim::GameShaderTexture& wave = record.textureSlots[0];
    // `addWaterStage` takes the matrix with its slot's number, so the first belongs to the
    // refraction and the second to the reflection. The red of the ambient tint serves as a plain
    // scale here.
    material.textureMatrices[0] = waterParameters(wave, {0.5f, -0.5f, -0.6f}, {1, -1});
    material.textureMatrices[1] = waterParameters(wave, {0.75f, -0.35f, record.ambient.get().r}, {0.5f, 0.35f});

    // What lies below goes to the register, which the last stage reads as its lit colour.
    addWaterStage(gorel::TextureUVSource::WaterRefraction, {record.diffuse, 1}, {Texture, TevOp::Modulate, Lit},
                  kConstant);
    shader.stages[0].colorToRegister = true;
    addWaterStage(gorel::TextureUVSource::WaterReflection, {record.specular, fade}, kTextureByConstant,
                  {Lit, TevOp::Modulate, Constant});
    // Blends the reflection over the refraction held in the register, by the alpha that the
    // reflection stage produced.
    addStage({Previous, TevOp::BlendByPreviousAlpha, Lit}, kConstant);
}

void MaterialKinds::toon() {
    if (textureCount < 2)
        return singleTexture();
    addTextureStage(0, kTexture, kConstant);
    Stage& ramp = addTextureStage(1, kLightmap, kConstant);
    // The ramp is looked up by the lit colour, not by the mesh's coordinates. Clamping keeps full
    // light at the ramp's end, where wrapping would lead back to its start.
    ramp.uvSource = gorel::TextureUVSource::LitColor;
    ramp.slotFlags = gorel::SlotFlag::ClampUV;
    dropAlphaTestIfOpaque();
}

// Looks at the alpha of the first `count` textures at most, so a count beyond what the record has
// does no harm. A fade with distance is kept apart from `transparent`: it turns on blending but
// leaves depth writes as they were.
void MaterialKinds::checkAlpha(int count) {
    const auto hasAlpha = [](const plim::GameShaderTexture& texture) {
        return texture.slotFlags.get().has(plim::SlotFlag::HasAlpha);
    };
    material.lodFading = material.lodAlpha < 1;
    material.transparent = material.gameAlpha * record.opacity < 1 ||
                           std::ranges::any_of(record.textures().first(std::min(count, textureCount)), hasAlpha);
    setDepthWrite();
}

void MaterialKinds::setDepthWrite() {
    shader.flags.depthWrite = record.depthWrite == plim::DepthWriteMode::Always ||
                              (record.depthWrite == plim::DepthWriteMode::WhenOpaque && !material.transparent);
}

void MaterialKinds::useDefaultBlend() {
    const ShaderBlendMode mode = record.blendMode;
    if (mode == ShaderBlendMode::Default)
        return useFadeBlend();
    // `Additive` is switched to the form weighted by alpha, so that the fade can dim it.
    shader.blendMode = mode == ShaderBlendMode::Additive ? ShaderBlendMode::AdditiveByAlpha : mode;
    if (mode != ShaderBlendMode::Opaque) {
        material.transparent = true;
        // Again, because `checkAlpha` chose the depth writes before the blend made the material
        // transparent.
        setDepthWrite();
    }
}

void MaterialKinds::useFadeBlend() {
    const bool blends = material.transparent || material.lodFading;
    shader.blendMode = blends ? ShaderBlendMode::AlphaBlend : ShaderBlendMode::Opaque;
}

void MaterialKinds::dropAlphaTest() {
    shader.alphaFunc = gorel::AlphaFunc::Off;
    shader.alphaRef = 0;
}

void MaterialKinds::dropAlphaTestIfOpaque() {
    // Any fade, even the one with distance, keeps the alpha test.
    if (fade == 1)
        dropAlphaTest();
}

// Projections lie on surfaces that are already drawn, so they write no depth and are not lit.
void MaterialKinds::drawAsProjection(gorel::DepthTest depthTest) {
    shader.flags.depthWrite = false;
    shader.flags.depthTest = depthTest;
    shader.flags.lighting = false;
    shader.flags.filter = gorel::TextureFilter::Projected;
}

MaterialKinds::Stage& MaterialKinds::addStage(Formula color, Formula alpha) {
    // Starting from a fresh stage clears what an earlier build left, such as a matrix or a
    // constant. The caller must keep within the array of stages.
    Stage& stage = shader.stages[shader.stageCount++] = Stage();
    stage.setColor(color.a, color.op, color.b);
    stage.setAlpha(alpha.a, alpha.op, alpha.b);
    return stage;
}

MaterialKinds::Stage& MaterialKinds::addTextureStage(int textureIndex, Formula color, Formula alpha) {
    // The stage must exist first: loading the texture writes its frame and matrix into the stage
    // with the slot's number, and `addStage` would wipe them. Slot and stage numbers agree only
    // while no untextured stage has come before.
    Stage& stage = addStage(color, alpha);
    material.setTexture(shader.textureCount++, textureIndex);
    return stage;
}

// Comes after the textured stages, as it takes up a stage but no texture slot.
void MaterialKinds::addLightingStage() {
    if (lit)
        addStage(kLitPrevious, kPrevious);
}

void MaterialKinds::addWaterStage(gorel::TextureUVSource source, const kesh::Color4f& constant, Formula color,
                                  Formula alpha) {
    const int slot = shader.textureCount++;
    // Added before the slot is loaded, for the same reason as in `addTextureStage`.
    Stage& stage = addStage(color, alpha);
    shader.setTexture(slot, gorel::getOpaqueRenderedSurface(), source, gorel::SlotFlag::ClampUV);
    stage.frame = 0;
    stage.textureMatrix = &material.textureMatrices[slot];
    // Gives the stage a constant of its own, since `realWater` turns the material colour off.
    stage.hasConstant = true;
    stage.constant = constant;
}

Formula MaterialKinds::baseColor() const {
    return lit ? kLitTexture : kTexture;
}

}  // namespace vorn
