/*
 * Translates a PixelShader description into graphics state for the draws that follow. setShader
 * rejects descriptions that are out of range before touching any state, then sets depth and
 * culling, lighting, the combiner, textures and finally blending. Lighting comes before the
 * combiner because it may return light that needs a stage of its own, which CombinerBuilder puts
 * in front of the described ones. Most state goes through GXShadow, whose mirror also supplies the
 * colours that a new combiner starts from.
 */
#include "elem/gorel/PixelShader.h"

#include "elem/gorel/GXShadow.h"
#include "elem/gorel/Glow.h"
#include "elem/gorel/Light.h"
#include "elem/gorel/TextureCache.h"
#include "elem/gorel/TextureCoordinates.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/SurfaceResource.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

namespace gorel_internals {

ReflectionMode g_calcReflectionVector = ReflectionMode::None;
kesh::Mat4f g_reflectionMatrix;
kesh::Mat4f g_refractionMatrix;
kesh::Color4f g_reflectionColor;
kesh::Color4f g_refractionColor;
// Replaced from flags.clipping on every checkFlags call.
bool g_requestedGXClipMode = true;

}  // namespace gorel_internals

namespace gorel {
namespace {

using gx::Input;
using Stage = PixelShader::Stage;

// The extra place is for the emissive stage, which can precede a full set of described stages.
static_assert(PixelShader::kMaxStages + 1 <= gx::kMaxStages && PixelShader::kMaxTextures <= gx::kMaxTextures);

// Read each time a filter is chosen: zero turns Trilinear and Best into linear filtering, and any
// other value keeps them trilinear.
kesh::DebugOption cfg_trilinear("render/trilinear", 1, 0, 2);

/// The emissive stage's constant, which a fourth stage constant also takes.
constexpr std::uint8_t kLastConstant = gx::kConstantCount - 1;

/// What the inputs whose meaning varies stand for, in one half (colour or alpha) of one stage.
struct Meanings {
    Input lit;
    Input litAlpha;
    Input constant;
    Input constantAlpha;

    Input of(TevInput input) const {
        switch (input) {
        case TevInput::Lit: return lit;
        case TevInput::Previous: return Input::Previous;
        case TevInput::Texture: return Input::Texture;
        case TevInput::Constant: return constant;
        default: return Input::Zero;
        }
    }
};

/// The operations from `BlendByLitAlpha` on come in three shapes, each with the same four weights.
gx::Formula weightedFormula(TevInput inputA, TevOp op, TevInput inputB, Meanings meanings) {
    // The order must match the order of the operations within each group of four.
    // AddByTextureAlpha is 13, and (13 - 8) % 4 = 1 picks the texture's alpha.
    const Input weights[] = {meanings.litAlpha, Input::TextureAlpha, meanings.constantAlpha, Input::PreviousAlpha};
    const Input weight = weights[(int(op) - int(TevOp::BlendByLitAlpha)) % std::size(weights)];
    // A stage has one selector for its own constant, so weighting by its alpha makes every read of it the alpha.
    if (weight == Input::ConstantAlpha)
        meanings.constant = weight;

    const Input a = meanings.of(inputA), b = meanings.of(inputB);
    // A formula yields d + a (1 - c) + b c, so A goes into b and B into a. With A = 0.8, B = 0.2
    // and a weight of 0.25 the blend is 0.2 * 0.75 + 0.8 * 0.25 = 0.35.
    if (op < TevOp::AddByLitAlpha)
        return {.a = b, .b = a, .c = weight};
    // The adding group keeps B whole in d; the scaling group, from 16 on, ignores B.
    return {.b = a, .c = weight, .d = op < TevOp::ScaleByLitAlpha ? b : Input::Zero};
}

gx::Formula formulaOf(TevInput inputA, TevOp op, TevInput inputB, const Meanings& meanings) {
    // SelectA and SelectB lie above this range and must not reach weightedFormula, whose modulo
    // would take them for weighted operations.
    if (op >= TevOp::BlendByLitAlpha && op <= TevOp::ScaleByPreviousAlpha)
        return weightedFormula(inputA, op, inputB, meanings);

    const Input a = meanings.of(inputA), b = meanings.of(inputB);
    switch (op) {
    case TevOp::Modulate2x: return {.b = a, .c = b, .scale = 2};
    case TevOp::Modulate4x: return {.b = a, .c = b, .scale = 4};
    case TevOp::Add: return {.a = a, .d = b};
    // Gives A + B (1 - A): two inputs of 0.5 make 0.75, so the sum approaches 1 without passing
    // it.
    case TevOp::AddSmooth: return {.a = b, .c = a, .d = a};
    case TevOp::AddSigned: return {.a = a, .d = b, .biased = true};
    case TevOp::AddSigned2x: return {.a = a, .d = b, .biased = true, .scale = 2};
    case TevOp::Subtract: return {.a = b, .d = a, .subtract = true};
    case TevOp::SelectA: return {.d = a};
    case TevOp::SelectB: return {.d = b};
    // Modulate lands here, and so does any unknown operation.
    default: return {.b = a, .c = b};
    }
}

/// Translates stages one after the other, following which registers and constants they have taken.
class CombinerBuilder {
public:
    gx::Combiner combiner;
    // Starting from the last colours sent keeps register0, the material colour, in force when the
    // shader does not supply one.
    gx::CombinerColors colors = GXShadow::mirror().colors.value_or(gx::CombinerColors{});

    /// Adds light to the lit colour, and leaves the sum where the later stages look for the lit colour.
    void addEmissiveStage(platform::Rgba8 light) {
        colors.constants[kLastConstant] = light;
        append({.color = {.a = Input::Lit, .d = Input::Constant, .toRegister2 = true},
                .alpha = {.d = Input::Lit, .toRegister2 = true},
                .constant = kLastConstant});
    }

    void add(const Stage& stage, std::int8_t textureSlot) {
        // Chosen before append updates the register flags, so a stage that writes the register
        // still reads the earlier lit colour itself. Without its own constant, a stage reads the
        // material colour from register0.
        Meanings color{colorInRegister ? Input::Register2 : Input::Lit,
                       alphaInRegister ? Input::Register2Alpha : Input::LitAlpha,
                       stage.hasConstant ? Input::Constant : Input::Register0,
                       stage.hasConstant ? Input::ConstantAlpha : Input::Register0Alpha};
        Meanings alpha = color;
        // In the alpha half, Lit means the lit alpha, or the register's alpha once that has been
        // written.
        alpha.lit = alpha.litAlpha;

        gx::Stage result{.color = formulaOf(stage.colorA, stage.colorOp, stage.colorB, color),
                         .alpha = formulaOf(stage.alphaA, stage.alphaOp, stage.alphaB, alpha),
                         .textureSlot = textureSlot};
        result.color.toRegister2 = stage.colorToRegister;
        result.alpha.toRegister2 = stage.alphaToRegister;
        if (stage.hasConstant) {
            // Slots are handed out from 0 upwards and stop at the last one, which further
            // constants then share.
            result.constant = std::min(constantsTaken++, kLastConstant);
            colors.constants[result.constant] = toBytes(stage.constant);
        }
        append(result);
    }

private:
    // Does not check for room: isInRange limits the described stages, and the assertion above
    // leaves one place more. The flags are only ever turned on, so every later stage sees the
    // register.
    void append(const gx::Stage& stage) {
        combiner.stages[combiner.stageCount++] = stage;
        colorInRegister |= stage.color.toRegister2;
        alphaInRegister |= stage.alpha.toRegister2;
    }

    bool colorInRegister = false;
    bool alphaInRegister = false;
    std::uint8_t constantsTaken = 0;
};

/// Whether a stage reads the lit colour before the register takes its place.
bool needsLitColor(std::span<const Stage> stages) {
    // Colour and alpha are followed separately, since a stage may replace one and not the other.
    // Each stage is tested before its own writes count, because it reads its inputs first. If
    // stage 0 writes both without reading Lit, a Lit in stage 1 does not count.
    bool colorReplaced = false, alphaReplaced = false;
    for (const Stage& stage : stages) {
        if (!colorReplaced && (stage.colorA == TevInput::Lit || stage.colorB == TevInput::Lit))
            return true;
        if (!alphaReplaced && (stage.alphaA == TevInput::Lit || stage.alphaB == TevInput::Lit))
            return true;
        colorReplaced |= stage.colorToRegister;
        alphaReplaced |= stage.alphaToRegister;
    }
    return false;
}

bool isInRange(const PixelShader& shader) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // The counts are tested first because taking the first textureCount stages below needs a count
    // that fits the array.
    if (!within(shader.stageCount, 1, PixelShader::kMaxStages) ||
        !within(shader.textureCount, 0, PixelShader::kMaxTextures) ||
        !within(shader.lightCount, 0, PixelShader::kMaxLights) ||
        !within(int(shader.alphaFunc), 0, int(AlphaFunc::Always)))
        return false;
    // setupTextureSlot takes a remainder by frameCount, so zero must be refused here. An empty
    // slot is fine and is skipped later.
    return std::ranges::none_of(std::span(shader.stages).first(shader.textureCount),
                                [](const Stage& stage) { return stage.surface && stage.surface->frameCount == 0; });
}

/// Returns the light that the lighting leaves for an extra stage to add.
platform::Rgba8 setupLighting(const PixelShader& shader, bool noVertexColor) {
    if (!shader.flags.lighting) {
        // Without lighting the vertex colour serves as the lit colour if there is one. The black
        // result means no extra stage is added.
        GXShadow::setLighting({.ambientFromVertex = !noVertexColor});
        return toBytes(kesh::Color4f::BLACK);
    }
    return toBytes(activateLights(shader.lightCount, shader.lights.data(), shader.diffuse, shader.ambientReflectance,
                                  shader.emissive, noVertexColor));
}

void setupCombiner(const PixelShader& shader, platform::Rgba8 extraLight) {
    CombinerBuilder builder;
    const auto stages = std::span(shader.stages).first(shader.stageCount);
    // This stage has to come first, so that the described stages find the sum in the register when
    // they read Lit. It is left out when it would add nothing or nobody would read it.
    if ((extraLight.r || extraLight.g || extraLight.b) && needsLitColor(stages))
        builder.addEmissiveStage(extraLight);
    for (int i = 0; i < shader.stageCount; ++i)
        builder.add(stages[i], i < shader.textureCount && stages[i].surface ? i : gx::Stage::kNoTexture);

    if (shader.useMaterialColor) {
        kesh::Color4f color = shader.materialColor;
        // In the glow passes a glow of 0.25 halves the alpha.
        if (gorel_internals::g_inGlow)
            color.a *= kesh::safeSqrt(shader.glow);
        builder.colors.register0 = toBytes(color);
    }
    GXShadow::setCombiner(builder.combiner);
    GXShadow::setColors(builder.colors);
}

gx::Filter filterOf(TextureFilter filter) {
    switch (filter) {
    case TextureFilter::Nearest: return gx::Filter::Nearest;
    case TextureFilter::Trilinear:
    case TextureFilter::Best: return cfg_trilinear ? gx::Filter::Trilinear : gx::Filter::Linear;
    default: return gx::Filter::Linear;
    }
}

void setupTextureSlot(int slot, const Stage& stage, TextureFilter filter) {
    const int frameCount = stage.surface->frameCount;
    // The remainder of a negative number is negative in C++, hence the second step. With four
    // frames, -1 gives -1, then 3; 5.7 is floored to 5 and gives 1. The surface must be present
    // and have frames, which setShader ensures.
    const int frame = (kesh::truncateTo(std::floor(stage.frame)) % frameCount + frameCount) % frameCount;
    gx::setTexture(slot, &initializeTexture(stage.surface, frame),
                   {.clampU = stage.slotFlags.has(SlotFlag::ClampU),
                    .clampV = stage.slotFlags.has(SlotFlag::ClampV),
                    .mipMaps = !stage.slotFlags.has(SlotFlag::NoMipMaps),
                    .filter = filterOf(filter)});
    setupTextureCoordinates(slot, stage);
}

gx::Blend blendOf(ShaderBlendMode mode) {
    using enum gx::BlendFactor;
    // Each pair is the factor for the source, then the one for the destination. DoubleMultiply
    // adds the product twice: 0.5 over 0.6 gives 0.3 + 0.3 = 0.6.
    switch (mode) {
    case ShaderBlendMode::Opaque: return {One, Zero};
    case ShaderBlendMode::Multiply: return {Zero, SourceColor};
    case ShaderBlendMode::DoubleMultiply: return {DestinationColor, SourceColor};
    case ShaderBlendMode::Additive: return {One, One};
    case ShaderBlendMode::AlphaBlend: return {SourceAlpha, InverseSourceAlpha};
    case ShaderBlendMode::AdditiveByAlpha: return {SourceAlpha, One};
    case ShaderBlendMode::Premultiplied: return {One, InverseSourceAlpha};
    case ShaderBlendMode::DarkenByAlpha: return {Zero, SourceAlpha};
    default: kesh::die("This blend mode makes no sense");
    }
}

gx::AlphaTest alphaTestOf(AlphaFunc function, float reference) {
    using enum gx::Compare;
    // Indexed by AlphaFunc, so the order must follow that enumeration.
    constexpr gx::Compare alphafunctable[] = {Always,  Never,    Less,         Equal, LessEqual,
                                              Greater, NotEqual, GreaterEqual, Always};
    if (function <= AlphaFunc::Off || function >= AlphaFunc::Always)
        return {};
    // The reference is cut to a byte, not rounded: 0.1 becomes 25.5 and then 25.
    return {alphafunctable[int(function)], kesh::truncateTo<std::uint8_t>(reference * 255)};
}

}  // namespace

// Resets only part of the description. Blending, flags, lights and the inputs of later stages keep
// their values, so whoever raises stageCount must fill in those stages.
void PixelShader::goodDefault() {
    for (Stage& stage : stages) {
        stage.textureMatrix = nullptr;
        stage.colorToRegister = stage.alphaToRegister = stage.hasConstant = false;
    }
    textureCount = stageCount = 1;
    stages[0].setColor(TevInput::Texture, TevOp::Modulate, TevInput::Lit);
    stages[0].setAlpha(TevInput::Texture, TevOp::Modulate, TevInput::Constant);
    setTexture(0, nullptr, TextureUVSource::Default, {});
    useMaterialColor = false;
}

// Keeps the pointer without owning the surface, so it must still be valid when setShader runs. The
// slot is not checked and textureCount is not changed; a slot at or beyond that count is not
// bound.
void PixelShader::setTexture(int slot, const plim::SurfaceResource* surface, TextureUVSource source,
                             SlotFlags slotFlags) {
    stages[slot].surface = surface;
    stages[slot].uvSource = source;
    stages[slot].slotFlags = slotFlags;
}

bool PixelShader::setShader(bool noVertexColor) const {
    if (!isInRange(*this))
        return false;
    checkFlags();
    setupCombiner(*this, setupLighting(*this, noVertexColor));
    resetTextureCoordinates();
    // The same condition decides in setupCombiner whether a stage samples its slot, so the two
    // must stay in step.
    for (int slot = 0; slot < textureCount; ++slot)
        if (stages[slot].surface)
            setupTextureSlot(slot, stages[slot], flags.filter);
    setAlphaBlendMode();
    return true;
}

void PixelShader::setAlphaBlendMode() const {
    GXShadow::setBlend(blendOf(blendMode));
    GXShadow::setAlphaTest(alphaTestOf(alphaFunc, alphaRef));
}

void PixelShader::checkFlags() const {
    switch (flags.depthTest) {
    case DepthTest::Unchanged: break;
    case DepthTest::Always: GXShadow::setDepthMode({gx::Compare::Always, flags.depthWrite}); break;
    case DepthTest::LessEqual: GXShadow::setDepthMode({gx::Compare::LessEqual, flags.depthWrite}); break;
    case DepthTest::GreaterEqual: GXShadow::setDepthMode({gx::Compare::GreaterEqual, flags.depthWrite}); break;
    case DepthTest::Equal: GXShadow::setDepthMode({gx::Compare::Equal, flags.depthWrite}); break;
    }
    // Unlike the depth mode, culling and the clipping request have no unchanged setting and are
    // replaced on every call.
    switch (flags.culling) {
    case Culling::None: GXShadow::setCull(gx::Cull::None); break;
    case Culling::Front: GXShadow::setCull(gx::Cull::Front); break;
    case Culling::Back: GXShadow::setCull(gx::Cull::Back); break;
    }
    gorel_internals::g_requestedGXClipMode = flags.clipping;
}

bool PixelShader::isGreater(const PixelShader& other) const {
    // Compares addresses, not contents, so two equal copies still have an order. std::greater
    // orders pointers to unrelated objects consistently, which the plain operator does not
    // promise.
    return std::greater<>()(this, &other);
}

}  // namespace gorel
