/*
 * Turns the pipeline state into a linked GL program and keeps the uniforms of that program
 * current. `select` reduces the state to a key of what changes the shader text, then finds or
 * builds the program under that key. `updateUniforms` sends the values the key leaves out, one
 * group at a time, where the program's own version count differs from the state's. The program
 * must already be in use then, because glUniform calls act on the current program.
 */
#include "platform/gx/ShaderCache.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform::gx {
namespace {

ShaderKey keyFor(const PipelineState& state) {
    ShaderKey key{.combiner = state.combiner, .fog = state.fog.enabled, .layered = state.layered};

    // Lit colour counts as needed when a stage reads it or a sampled slot takes its coordinates
    // from it. Otherwise the lighting settings stay out of the key and make no variant.
    bool needsLit = readsLitColor(state.combiner);
    const unsigned slots = sampledSlots(state.combiner);
    for (int slot = 0; slot < kMaxTextures; ++slot) {
        if (slots >> slot & 1) {
            key.texGens[slot] = state.slots[slot].texGen;
            needsLit |= key.texGens[slot] == TexGen::LitColor;
        }
    }
    key.ambientFromVertex = needsLit && state.lighting.ambientFromVertex;
    key.hasLights = needsLit && state.lighting.lightCount > 0;

    // An alpha of 0 to 255 is always at least 0, so this test shares the variant of `Always`.
    if (state.alphaTest != AlphaTest{Compare::GreaterEqual, 0})
        key.alphaCompare = state.alphaTest.compare;
    return key;
}

/// The inverse transpose of the 3 x 3 part, up to a positive factor: the shader normalises what it gives.
std::array<float, 9> normalMatrixOf(const Matrix34& m) {
    // Wrapping the indices gives each cofactor its sign without a separate factor of -1.
    const auto at = [&](int row, int column) { return m[row % 3 * 4 + column % 3]; };
    std::array<float, 9> cofactors;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cofactors[r * 3 + c] = at(r + 1, c + 1) * at(r + 2, c + 2) - at(r + 1, c + 2) * at(r + 2, c + 1);

    const float determinant = m[0] * cofactors[0] + m[1] * cofactors[1] + m[2] * cofactors[2];
    // The cofactors are the inverse transpose times the determinant, so a mirroring matrix would
    // turn the normals around.
    if (determinant < 0)
        for (float& cofactor : cofactors)
            cofactor = -cofactor;
    return cofactors;
}

// `sent` starts at 0 and the state's versions at 1, so a new shader receives every group.
bool catchUp(std::uint64_t& sent, std::uint64_t current) {
    return std::exchange(sent, current) != current;
}

}  // namespace

// `program` is declared before the uniform locations, whose initialisers query it. The attribute
// names must stay in the order of `AttributeLocation`, since their index becomes the bit.
Shader::Shader(const ShaderKey& key)
    : program(buildProgram(vertexSource(key), fragmentSource(key))), slots(gx::sampledSlots(key.combiner)) {
    constexpr const char* kAttributeNames[kAttributeCount] = {"position", "normal", "color", "uv0", "uv1"};
    for (int i = 0; i < kAttributeCount; ++i)
        if (glGetAttribLocation(program, kAttributeNames[i]) >= 0)
            attributes |= 1u << i;

    use();
    // Sampler `mapN` reads texture unit N. A slot the shader does not sample has location -1,
    // which glUniform1i ignores.
    for (int slot = 0; slot < kMaxTextures; ++slot)
        glUniform1i(find(("map" + std::to_string(slot)).c_str()), slot);
}

Shader::~Shader() {
    glDeleteProgram(program);
}

void Shader::updateUniforms(const PipelineState& state) {
    if (catchUp(sent.projection, state.versions.projection))
        glUniformMatrix4fv(projectionAt, 1, GL_TRUE, state.projection.data());
    if (catchUp(sent.modelView, state.versions.modelView))
        sendModelView(state.modelView);
    if (catchUp(sent.lighting, state.versions.lighting))
        sendLighting(state.lighting);
    if (catchUp(sent.textureMatrices, state.versions.textureMatrices))
        glUniformMatrix4x3fv(textureMatricesAt, kMaxTextures, GL_TRUE, state.textureMatrices[0].data());
    if (catchUp(sent.pixel, state.versions.pixel))
        sendPixelValues(state);
    if (layerAt >= 0 && std::exchange(sentLayer, state.layer) != state.layer)
        glUniform1i(layerAt, state.layer);
}

void Shader::sendModelView(const Matrix34& modelView) const {
    glUniformMatrix4x3fv(modelViewAt, 1, GL_TRUE, modelView.data());
    if (normalMatrixAt >= 0)
        glUniformMatrix3fv(normalMatrixAt, 1, GL_TRUE, normalMatrixOf(modelView).data());
}

void Shader::sendLighting(const Lighting& lighting) const {
    glUniform4fv(ambientAt, 1, toFloats(lighting.ambient).data());
    if (lightCountAt < 0)
        return;

    std::array<float, 4> colors[kMaxLights], positions[kMaxLights];
    std::array<float, 2> falloffs[kMaxLights];
    for (int i = 0; i < lighting.lightCount; ++i) {
        const Light& light = lighting.lights[i];
        colors[i] = toFloats(light.color);
        for (float& channel : colors[i])
            channel *= light.strength;
        // The shader multiplies the view position by w, so 0 leaves a directional light's vector
        // as it is.
        positions[i] = {light.position[0], light.position[1], light.position[2], light.directional ? 0.0f : 1.0f};
        falloffs[i] = {light.constantFalloff, light.squareFalloff};
    }
    glUniform1i(lightCountAt, lighting.lightCount);
    glUniform4fv(lightColorsAt, lighting.lightCount, colors[0].data());
    glUniform4fv(lightPositionsAt, lighting.lightCount, positions[0].data());
    glUniform2fv(lightFalloffsAt, lighting.lightCount, falloffs[0].data());
}

void Shader::sendPixelValues(const PipelineState& state) const {
    std::array<float, 4> constants[kConstantCount];
    std::ranges::transform(state.colors.constants, constants, toFloats);
    glUniform4fv(register0At, 1, toFloats(state.colors.register0).data());
    glUniform4fv(constantsAt, kConstantCount, constants[0].data());
    glUniform1f(alphaReferenceAt, state.alphaTest.reference);

    const Fog& fog = state.fog;
    // With start 10 and end 30 the ramp is (0.05, -0.5), so distance 20 gives 0.5. Equal ends give
    // 0 instead of a division by zero.
    const float perUnit = fog.end != fog.start ? 1 / (fog.end - fog.start) : 0;
    glUniform2f(fogRampAt, perUnit, -fog.start * perUnit);
    glUniform3fv(fogColorAt, 1, toFloats(fog.color).data());
}

std::size_t ShaderCache::Hash::operator()(const ShaderKey& key) const {
    // Hashing raw bytes agrees with `==` only if the key has no padding.
    static_assert(std::has_unique_object_representations_v<ShaderKey>);
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(&key), sizeof key});
}

Shader& ShaderCache::select(const PipelineState& state) {
    const ShaderKey key = keyFor(state);
    // The second `key` constructs the shader in place, as it cannot be copied. Later insertions
    // leave the returned reference valid.
    return shaders.try_emplace(key, key).first->second;
}

}  // namespace platform::gx
