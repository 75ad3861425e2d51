/*
 * Turns a batch of particles into camera-facing quads and submits them as one indexed triangle
 * draw. renderParticles programs the pipeline through makeShader, works out the camera's axes in
 * the system's space, lets writeQuad age and expand each record into four vertices, and then
 * draws. The vertex and index lists live in one static QuadBuffers that every call reuses, so
 * calls must not overlap. The shader has to be accepted before any vertices are built.
 */
#include "elem/gorel/Particles.h"

#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/RenderParams.h"
#include "elem/gorel/TextureCache.h"
#include "elem/gorel/Transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gorel {
namespace {

using namespace gorel_internals;
namespace gx = platform::gx;

const kesh::Vec4f s_particleVertexOffsetScale{0, 0, 0, 1};

/// The largest batch: four vertices a particle, addressed by 16-bit indices.
constexpr int kMaxParticlesPerBatch = 65536 / 4;

// With a texture, both halves are texture times lit vertex colour; without one, the vertex colour
// passes straight through. Lighting is off, so the colour that writeQuad packs is what Lit stands
// for.
PixelShader makeShader(const ParticleShader& shader) {
    PixelShader pixels;
    PixelShader::Stage& stage = pixels.stages[0];
    if (shader.texture) {
        pixels.setTexture(0, shader.texture, plim::TextureUVSource::Uv0, {});
        stage.setColor(TevInput::Texture, TevOp::Modulate, TevInput::Lit);
        stage.setAlpha(TevInput::Texture, TevOp::Modulate, TevInput::Lit);
        pixels.textureCount = 1;
    } else {
        stage.setColor(TevInput::Lit, TevOp::SelectA, TevInput::Zero);
        stage.setAlpha(TevInput::Lit, TevOp::SelectA, TevInput::Zero);
        pixels.textureCount = 0;
    }
    pixels.blendMode = shader.blendMode;
    pixels.alphaFunc = plim::AlphaFunc::Off;
    pixels.alphaRef = 0;
    // The depth test keeps its default, so nearer scenery still hides particles. Writing depth as
    // well would let a quad cut holes in those drawn after it, since nothing here sorts them.
    pixels.flags.depthWrite = false;
    pixels.flags.lighting = false;
    pixels.flags.culling = Culling::None;
    pixels.stageCount = 1;
    return pixels;
}

struct QuadBuffers {
    std::vector<ParticleVertex> vertices;
    std::vector<std::uint16_t> indices;
};

QuadBuffers& quadBuffers() {
    static QuadBuffers buffers;
    return buffers;
}

/// Makes `indices` cover at least `count` indices of quads drawn as two triangles each. The list only grows, so a
/// batch's indices are written once and not again every frame.
void extendQuadIndices(std::vector<std::uint16_t>& indices, int count) {
    // Six indices stand for four vertices, so 12 existing indices mean two quads and the next one
    // starts at vertex 8. The largest batch ends at vertex 65535, the last a 16-bit index can
    // hold.
    for (auto first = static_cast<int>(indices.size() / 6 * 4); static_cast<int>(indices.size()) < count; first += 4) {
        for (const int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint16_t>(first + corner));
    }
}

// The record stays as it was at the last update; age and position are moved on by timeSinceUpdate
// here. With sizes from 1 to 3, a ramp of 0.5 and a sizeScale of 1.5, size is 3 and the quad is 6
// across.
void writeQuad(const ParticleShader& shader, const ParticleRecord& particle, const kesh::Vec3f& right,
               const kesh::Vec3f& up, ParticleVertex* quad) {
    const float t = shader.timeSinceUpdate;
    const float age = particle.age + t;
    const kesh::Vec3f centre = particle.position + particle.velocity * t;
    const float size = (shader.startSize + (shader.endSize - shader.startSize) *
                                               particleRamp(age, shader.sizeAgeStart, shader.sizeAgeEnd)) *
                       particle.sizeScale;
    const kesh::Vec3f color = shader.startColor + (shader.endColor - shader.startColor) *
                                                      particleRamp(age, shader.colorAgeStart, shader.colorAgeEnd);
    const float alpha = shader.startAlpha + (shader.endAlpha - shader.startAlpha) *
                                                particleRamp(age, shader.alphaAgeStart, shader.alphaAgeEnd);
    const kesh::Color4b packed{particleColorByte(color.x), particleColorByte(color.y), particleColorByte(color.z),
                               particleColorByte(alpha)};
    const kesh::Vec3f r = right * size, u = up * size;
    constexpr std::int8_t one = ParticleVertex::kUvOne;
    // The corners run round the quad, which the index pattern 0 1 2, 0 2 3 relies on; swapping two
    // of them would fold it.
    quad[0] = {centre - r - u, packed, 0, 0};
    quad[1] = {centre + r - u, packed, one, 0};
    quad[2] = {centre + r + u, packed, one, one};
    quad[3] = {centre - r + u, packed, 0, one};
}

}  // namespace

// From 2 to 6, an x of 3 gives 0.25. When start equals end, one of the two tests always catches an
// ordinary x, so the ramp becomes a step and the division by zero is never reached.
float particleRamp(float x, float start, float end) {
    if (x <= start)
        return 0;
    if (x >= end)
        return 1;
    return (x - start) / (end - start);
}

std::uint8_t particleColorByte(float channel) {
    // Scaling by 256 gives each byte value an equally wide band: 0.5 becomes 128, and 1.0 becomes
    // 256, which the clamp brings down to 255.
    return static_cast<std::uint8_t>(std::clamp(std::floor(channel * 256), 0.0f, 255.0f));
}

int renderParticles(const ParticleShader* shader, int count, const ParticleRecord* particles, float /*maxSizeScale*/,
                    int /*maxSizeMode*/, kesh::Vec3f& /*nearestPoint*/) {
    setVertexOffsetScale(s_particleVertexOffsetScale);
    updateAnythingThatUsesLocalVertexOffset();
    // Particles beyond the limit of 16384 are dropped, not drawn in a second batch.
    count = std::min(count, kMaxParticlesPerBatch);
    if (count <= 0)
        return 0;
    if (!makeShader(*shader).setShader(false))
        return 0;

    // The inverse takes view space back to the system's space, where the particles are kept, so
    // the view's x and y axes become the quad's sides. They are normalized so that only the
    // particle's size sets its extent.
    const kesh::Mat4f toSystem = (g_worldMatrix * g_viewMatrix).inverseRigid();
    const kesh::Vec3f right = toSystem.transformVector({1, 0, 0}).normalized();
    const kesh::Vec3f up = toSystem.transformVector({0, 1, 0}).normalized();

    QuadBuffers& buffers = quadBuffers();
    buffers.vertices.resize(std::size_t(count) * 4);
    for (int i = 0; i < count; ++i)
        writeQuad(*shader, particles[i], right, up, &buffers.vertices[std::size_t(i) * 4]);
    const int indexCount = count * 6;
    extendQuadIndices(buffers.indices, indexCount);
    const int vertexCount = count * 4;
    ProfileData& profile = getProfileData();
    ++profile.primitives;
    profile.vertices += vertexCount;
    // The index list may be longer than this batch needs after a larger one, so the count is
    // passed explicitly. Nothing is drawn if no vertex arrays come back, though the profile has
    // already counted the batch.
    if (const auto arrays = setupVertexFormat(vertexCount, plim::VertexType::Particle, buffers.vertices.data()))
        gx::drawIndexed(gx::Primitive::Triangles, *arrays, vertexCount, {buffers.indices.data(), indexCount});
    return 0;
}

}  // namespace gorel
