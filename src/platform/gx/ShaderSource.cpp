/*
 * Assembles the GLSL of a vertex and a fragment shader from a `ShaderKey`, as text with each
 * choice already made. The vertex shader computes the lit colour, the fog amount and one
 * coordinate for each sampled slot, and `varyings` declares these alike on both sides. The
 * fragment shader runs the combiner stages in order through `texel`, `result`, `previous` and
 * `register2`, then applies the alpha test and fog. Both shaders rely on `sampledSlots` for which
 * slots exist, so declarations and uses agree.
 */
#include "platform/gx/ShaderSource.h"

namespace platform::gx {
namespace {

using std::string;
using std::to_string;

// The locations follow `AttributeLocation`, and the array sizes must match `kMaxTextures` and
// `kMaxLights`. `invariant` lets different variants put the same vertex at exactly the same depth,
// which repeated draws with an equality test need.
constexpr const char* kVertexHead = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 uv0;
layout(location = 4) in vec2 uv1;
uniform mat4 projection;
uniform mat4x3 modelView;
uniform mat3 normalMatrix;
uniform mat4x3 textureMatrices[8];
uniform vec4 ambient;
uniform int lightCount;
uniform vec4 lightColors[8];
uniform vec4 lightPositions[8];
uniform vec2 lightFalloffs[8];
uniform vec2 fogRamp;
invariant gl_Position;
)";

// An #extension line must come before any other GLSL code, so this goes ahead of the vertex head.
constexpr const char* kLayeredHead = R"(#extension GL_ARB_shader_viewport_layer_array : require
uniform int layer;
)";

// Row 0 of the frame buffer is the top of the picture, and the console's clip depth is -1 to 0.
constexpr const char* kTransform = R"(
    vec3 viewPosition = modelView * vec4(position, 1.0);
    vec4 clip = projection * vec4(viewPosition, 1.0);
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z + clip.w, clip.w);
)";

// Needs `viewPosition` from `kTransform` and a `lit` that already holds the ambient colour. The
// small lower bounds keep a zero normal or a light at the vertex from dividing by zero. A light
// straight ahead at distance 2 with falloffs (1, 0.25) adds 1 / (1 + 0.25 * 4), half its colour.
constexpr const char* kAddLights = R"(
    vec3 viewNormal = normalMatrix * normal;
    viewNormal *= inversesqrt(max(dot(viewNormal, viewNormal), 1e-30));
    for (int i = 0; i < lightCount; ++i) {
        vec3 toLight = lightPositions[i].xyz - lightPositions[i].w * viewPosition;
        float squared = max(dot(toLight, toLight), 1e-12);
        float facing = max(dot(viewNormal, toLight) * inversesqrt(squared), 0.0);
        lit += lightColors[i] * (facing / (lightFalloffs[i].x + lightFalloffs[i].y * squared));
    }
    lit = clamp(lit, 0.0, 1.0);
)";

constexpr const char* kFragmentHead = R"(
uniform vec4 register0;
uniform vec4 constants[4];
uniform float alphaReference;
uniform vec3 fogColor;
out vec4 pixel;
)";

bool reads(const Stage& stage, Input whole, Input alphaOnly) {
    for (const Formula& formula : {stage.color, stage.alpha})
        for (Input input : {formula.a, formula.b, formula.c, formula.d})
            if (input == whole || input == alphaOnly)
                return true;
    return false;
}

// A texture that no formula reads does not count, so it gets no sampler, coordinate or key entry.
bool samples(const Stage& stage) {
    return stage.textureSlot != Stage::kNoTexture && reads(stage, Input::Texture, Input::TextureAlpha);
}

template <typename Visit>
void forEachSampledSlot(const ShaderKey& key, Visit visit) {
    const unsigned slots = sampledSlots(key.combiner);
    for (int slot = 0; slot < kMaxTextures; ++slot)
        if (slots >> slot & 1)
            visit(to_string(slot), key.texGens[slot]);
}

/// The values that pass from the vertex to the fragment shader; `direction` is "in" or "out".
string varyings(const ShaderKey& key, const string& direction) {
    // The projected source needs a third component to divide by; the others need two.
    string text = direction + " vec4 lit;\n" + direction + " float fog;\n";
    forEachSampledSlot(key, [&](const string& slot, TexGen source) {
        text += direction + (source == TexGen::ProjectedPosition ? " vec3" : " vec2") + " coord" + slot + ";\n";
    });
    return text;
}

// The matrix product has three components. Only the projected source keeps the third, which
// `textureProj` divides by.
string coordinates(const string& slot, TexGen source) {
    const string matrix = "(textureMatrices[" + slot + "] * ";
    switch (source) {
    case TexGen::Uv0: return matrix + "vec4(uv0, 1.0, 1.0)).xy";
    case TexGen::Uv1: return matrix + "vec4(uv1, 1.0, 1.0)).xy";
    case TexGen::Normal: return matrix + "vec4(normal, 1.0)).xy";
    case TexGen::Position: return matrix + "vec4(position, 1.0)).xy";
    case TexGen::ProjectedPosition: return matrix + "vec4(position, 1.0))";
    case TexGen::LitColor: break;
    }
    return "lit.rg";
}

string operand(Input input, const Stage& stage, bool forAlpha) {
    // In a colour formula the alpha form is spread over three channels. In an alpha formula both
    // forms come down to the same `.a`.
    const auto whole = [=](const string& name) { return name + (forAlpha ? ".a" : ".rgb"); };
    const auto alphaOf = [=](const string& name) { return name + (forAlpha ? ".a" : ".aaa"); };
    const string constant = "constants[" + to_string(stage.constant) + "]";
    switch (input) {
    case Input::Previous: return whole("previous");
    case Input::PreviousAlpha: return alphaOf("previous");
    case Input::Texture: return whole("texel");
    case Input::TextureAlpha: return alphaOf("texel");
    case Input::Lit: return whole("lit");
    case Input::LitAlpha: return alphaOf("lit");
    case Input::Register0: return whole("register0");
    case Input::Register0Alpha: return alphaOf("register0");
    case Input::Register2: return whole("register2");
    case Input::Register2Alpha: return alphaOf("register2");
    case Input::Constant: return whole(constant);
    case Input::ConstantAlpha: return alphaOf(constant);
    case Input::Zero: break;
    }
    return forAlpha ? "0.0" : "vec3(0.0)";
}

// The bias comes off before the scale: d = 0.25, mix = 0.5, biased and scale 2 give (0.75 - 0.5) *
// 2 = 0.5. The scale is an integer, so ".0" makes it a float literal.
string expression(const Formula& formula, const Stage& stage, bool forAlpha) {
    const auto of = [&](Input input) { return operand(input, stage, forAlpha); };
    string sum = of(formula.d) + (formula.subtract ? " - " : " + ");
    sum += "mix(" + of(formula.a) + ", " + of(formula.b) + ", " + of(formula.c) + ")";
    if (formula.biased)
        sum += " - 0.5";
    return "clamp((" + sum + ") * " + to_string(formula.scale) + ".0, 0.0, 1.0)";
}

string stageSource(const ShaderKey& key, const Stage& stage) {
    string texel = "vec4(1.0)";
    if (samples(stage)) {
        const string slot = to_string(stage.textureSlot);
        const bool projected = key.texGens[stage.textureSlot] == TexGen::ProjectedPosition;
        texel = (projected ? "textureProj(map" : "texture(map") + slot + ", coord" + slot + ")";
    }
    const auto destination = [](const Formula& formula) {
        return string(formula.toRegister2 ? "register2" : "previous");
    };
    string text = "    texel = " + texel + ";\n";
    // Both formulas are evaluated before either destination is written, so the alpha formula still
    // reads the old `previous` or `register2`. `result` also outlives the stage: the last one is
    // the pixel even if it went to `register2`.
    text += "    result = vec4(" + expression(stage.color, stage, false) + ", " + expression(stage.alpha, stage, true) +
            ");\n";
    text += "    " + destination(stage.color) + ".rgb = result.rgb;\n";
    text += "    " + destination(stage.alpha) + ".a = result.a;\n";
    return text;
}

string alphaTestSource(Compare compare) {
    if (compare == Compare::Always)
        return "";
    if (compare == Compare::Never)
        return "    discard;\n";
    // Indexed by the value of `Compare`, so the two must stay in step. `Never` and `Always` have
    // returned above. Rounding alpha to a whole number of 255ths makes it comparable with the
    // reference, which is sent as 0 to 255.
    constexpr const char* kOperators[] = {"", "<", "==", "<=", ">", "!=", ">="};
    return string("    if (!(floor(result.a * 255.0 + 0.5) ") + kOperators[int(compare)] +
           " alphaReference)) discard;\n";
}

}  // namespace

unsigned sampledSlots(const Combiner& combiner) {
    unsigned slots = 0;
    for (int i = 0; i < combiner.stageCount; ++i)
        if (samples(combiner.stages[i]))
            slots |= 1u << combiner.stages[i].textureSlot;
    return slots;
}

// Looks at stage inputs only. Slots that use the lit colour as coordinates have to be checked
// separately, as `keyFor` does.
bool readsLitColor(const Combiner& combiner) {
    for (int i = 0; i < combiner.stageCount; ++i)
        if (reads(combiner.stages[i], Input::Lit, Input::LitAlpha))
            return true;
    return false;
}

string vertexSource(const ShaderKey& key) {
    string text = key.layered ? kLayeredHead : "";
    text += kVertexHead + varyings(key, "out") + "void main() {" + kTransform;
    if (key.layered)
        text += "    gl_Layer = layer;\n";
    // `lit` is seeded first because the lights add to it.
    text += key.ambientFromVertex ? "    lit = color;\n" : "    lit = ambient;\n";
    if (key.hasLights)
        text += kAddLights;
    // `projection[3][3]` is 0 for a usual perspective matrix, leaving the view distance in
    // `clip.w`. For an orthographic one both are 1, so the distance is 0.
    text += "    fog = (clip.w - projection[3][3]) * fogRamp.x + fogRamp.y;\n";
    forEachSampledSlot(key, [&](const string& slot, TexGen source) {
        text += "    coord" + slot + " = " + coordinates(slot, source) + ";\n";
    });
    return text + "}\n";
}

string fragmentSource(const ShaderKey& key) {
    string text = kFragmentHead + varyings(key, "in");
    forEachSampledSlot(key, [&](const string& slot, TexGen) { text += "uniform sampler2D map" + slot + ";\n"; });
    // Everything starts at zero, so a first stage that reads `previous` gets 0, and a combiner
    // without stages gives transparent black.
    text += "void main() {\n    vec4 texel, result = vec4(0.0), previous = vec4(0.0), register2 = vec4(0.0);\n";
    for (int i = 0; i < key.combiner.stageCount; ++i)
        text += stageSource(key, key.combiner.stages[i]);
    text += alphaTestSource(key.alphaCompare);
    // Clamped here and not at the vertices, where clamping would bend the ramp across a triangle
    // that reaches past its start or end. Alpha is left alone.
    if (key.fog)
        text += "    result.rgb = mix(result.rgb, fogColor, clamp(fog, 0.0, 1.0));\n";
    return text + "    pixel = result;\n}\n";
}

}  // namespace platform::gx
