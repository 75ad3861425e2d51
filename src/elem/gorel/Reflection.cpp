/*
 * Computes texture coordinates for reflections and water on the processor, one result per vertex
 * or display list entry. Attributes are read through fetchVector, which turns fixed point or
 * floats of either byte order into plain vectors. Reflector keeps the eye in model space and
 * mirrors the view ray there; the water function works in world space, with a normal made from a
 * travelling wave. Matrices and mode come from the device's global state, so these must be set
 * before the call.
 */
#include "elem/gorel/Reflection.h"

#include "elem/gorel/GXShadow.h"
#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Transforms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace gorel {
namespace {

using namespace gorel_internals;
using kesh::Mat4f;
using kesh::Vec2f;
using kesh::Vec3f;

template <typename T>
Vec3f loadTriple(const std::byte* bytes, gx::ByteOrder order) {
    // Copied rather than read in place, because tightly packed elements, such as 6-byte positions,
    // need not be aligned for a direct read.
    T values[3];
    std::memcpy(values, bytes, sizeof values);
    if (order == gx::ByteOrder::BigEndian) {
        for (T& value : values)
            value = platform::loadBe<T>(&value);
    }
    return {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])};
}

const std::byte* elementOf(const gx::Attribute& array, std::size_t index) {
    return static_cast<const std::byte*>(array.data) + index * array.stride;
}

Vec3f fetchVector(const gx::Attribute& array, std::size_t index) {
    // An absent array reads as the zero vector.
    if (!array.data)
        return {};
    const std::byte* const bytes = elementOf(array, index);
    // With 8 fraction bits the unit is 1/256, so a stored 384 becomes 1.5. Floats are returned
    // unscaled.
    const float unit = 1.0f / static_cast<float>(1u << array.fractionBits);
    switch (array.type) {
    case gx::Component::Int16: return loadTriple<std::int16_t>(bytes, array.order) * unit;
    case gx::Component::Int8: return loadTriple<std::int8_t>(bytes, array.order) * unit;
    default: return loadTriple<float>(bytes, array.order);
    }
}

float fetchAlpha(const gx::Attribute& colors, std::size_t index) {
    // Without a colour array the alpha is 1, which means full waves and full tint.
    return colors.data ? reinterpret_cast<const kesh::Color4b*>(elementOf(colors, index))->getColor4f().a : 1;
}

// `normal` must have unit length. The ray (1, 0, -1) on the normal (0, 0, 1) has a dot product of
// -1 and becomes (1, 0, 1).
Vec3f reflect(const Vec3f& ray, const Vec3f& normal) {
    return ray - normal * (2 * dot(ray, normal));
}

class Reflector {
public:
    Reflector(const gx::VertexArrays& vertices, const Mat4f& world)
        : vertices(vertices), eye(world.inverseRigid().transformPoint(g_cameraMatrix.translation())),
          toOutput(g_calcReflectionVector == ReflectionMode::World ? world : world * g_viewMatrix) {}

    Vec3f rayAt(std::size_t positionIndex, std::size_t normalIndex) const {
        const Vec3f incoming = (fetchVector(vertices.position, positionIndex) - eye).normalized();
        Vec3f normal = fetchVector(vertices.normal, normalIndex);
        // Rounding to fixed point changes the length, which reflect() relies on; float normals are
        // used as they are.
        if (vertices.normal.type != gx::Component::Float)
            normal.normalize();
        return toOutput.transformVector(reflect(incoming, normal));
    }

private:
    const gx::VertexArrays& vertices;
    Vec3f eye;  ///< in model space
    Mat4f toOutput;
};

/// What a water material keeps in the texture matrix of either of its slots.
struct WaterParameters {
    // Reads the first two columns of each row as a pair and the third as a single number. The
    // fourth column and the third element of row 2 are not used.
    explicit WaterParameters(const Mat4f& block)
        : scale(block.row(0).xy()), third(block[0][2]), ripple(block.row(1).xy()), waveNumber(block[1][2]),
          bias(block.row(2).xy()), heading(block.row(3).xy()), phase(block[3][2]) {}

    Vec2f scale;
    float third;   ///< reflection: how much a steep view weakens it; refraction: a bias of the vertical ripple
    Vec2f ripple;  ///< how far the refracted picture is displaced; y is also the wave's slope
    float waveNumber;
    Vec2f bias;
    Vec2f heading;
    float phase;
};

}  // namespace

void calculateReflectionVectors(const gx::VertexArrays& vertices, std::span<Vec2f> out) {
    const Reflector reflector(vertices, g_worldMatrix);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = reflector.rayAt(i, i).xy();
}

void calculateReflectionVectorsDP(const gx::VertexArrays& vertices, std::span<const plim::DisplayListVertex> list,
                                  std::span<Vec2f> out) {
    // Unlike the plain version, this folds the local vertex offset into the world matrix, so
    // renderPrimitive has to set the offset first.
    const Reflector reflector(vertices, withLocalVertexOffset(g_worldMatrix));
    for (std::size_t i = 0; i < list.size(); ++i)
        out[i] = reflector.rayAt(list[i].position, list[i].normal).normalized().xy();
}

void calculateWaterRefractionReflectionVectorsDP(const gx::VertexArrays& vertices,
                                                 std::span<const plim::DisplayListVertex> list,
                                                 const WaterArrays& out) {
    // The last row of the picture that refraction may read.
    constexpr float kLowestV = 0.93359375f;

    const Mat4f toWorld = withLocalVertexOffset(g_worldMatrix);
    const Mat4f toClip = toWorld * g_viewMatrix * g_projectionMatrix;
    const WaterParameters reflection(g_reflectionMatrix);
    const WaterParameters refraction(g_refractionMatrix);

    for (std::size_t i = 0; i < list.size(); ++i) {
        const Vec3f local = fetchVector(vertices.position, list[i].position);
        const Vec3f world = toWorld.transformPoint(local);
        const kesh::Vec4f clip = toClip.transformPointHomog(local);
        const float depth = fetchAlpha(vertices.color, list[i].color);

        // The wave runs along `heading`; changing `phase` shifts it.
        const float wave = std::cos((dot(world.xy(), reflection.heading) + reflection.phase) * reflection.waveNumber);
        // At depth 0 the slope vanishes and the normal is (0, 0, 1), a flat surface.
        const Vec3f normal = Vec3f(reflection.heading * (reflection.ripple.y * depth * wave), 1).normalized();
        const Vec3f incoming = (world - g_cameraMatrix.translation()).normalized();
        // The transpose undoes the camera's rotation, which takes the ray from world into view
        // space.
        const Vec2f ray = g_cameraMatrix.transformVectorTranspose(reflect(incoming, normal)).xy();

        out.reflection[i] = componentProduct(ray, reflection.scale) + reflection.bias;

        const Vec2f onScreen = componentProduct(Vec2f(clip.x, clip.y) / clip.w + refraction.bias, refraction.scale);
        // Dividing by w makes the displacement shrink with distance, as the picture itself does.
        const Vec2f uv = onScreen + componentProduct(ray + Vec2f(0, refraction.third), reflection.ripple) / clip.w;
        out.refraction[i] = {uv.x, std::min(uv.y, kLowestV)};

        const kesh::Color3f tint = lerp(depth, kesh::Color4f::WHITE.rgb(), g_refractionColor.rgb());
        // With `third` at 0.5, a view straight down gives (1 - 0.5)² = 0.25, while a grazing view
        // gives 1.
        const float share = kesh::square(1 - reflection.third * std::abs(dot(incoming, normal)));
        out.colors[i] = std::bit_cast<kesh::Color4b>(toBytes({tint, share}));
    }
}

}  // namespace gorel
