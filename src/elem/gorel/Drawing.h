// Immediate drawing of overlays and simple shapes. Shapes of one kind under one shader gather into a batch.
// Nothing submits the last batch: call `flush` before changing a transform, drawing otherwise or ending the frame.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/Flags.h"

#include <cstdint>

namespace plim {
struct SurfaceResource;
}

namespace gorel::drawing {

enum class ShaderFlag : std::uint32_t {
    Clip = 0x1,
    Opaque = 0x2,  ///< neither blending nor alpha test
    ClampU = 0x40000,
    ClampV = 0x80000,
    Clamp = ClampU | ClampV,
};
KESH_FLAGS(ShaderFlag);

/// Flushes, and then has the shapes that follow drawn as `texture` times `color`, or in plain `color` without one.
/// They are unlit, double-sided and pass the depth test always.
void setupShader(const kesh::Color4f& color, plim::SurfaceResource* texture, float frame = 0,
                 kesh::Flags<ShaderFlag> flags = {});

void flush();

// A shape with texture coordinates gives each after its point. Without them its points get (0, 0), (1, 0), (1, 1) and
// (0, 1) in turn. Points in two dimensions lie at z = 0.875.

void drawLine(const kesh::Vec3f& p0, const kesh::Vec2f& uv0, const kesh::Vec3f& p1, const kesh::Vec2f& uv1);
void drawLine(const kesh::Vec2f& p0, const kesh::Vec2f& uv0, const kesh::Vec2f& p1, const kesh::Vec2f& uv1);
void drawLine(const kesh::Vec3f& p0, const kesh::Vec3f& p1);
void drawLine(const kesh::Vec2f& p0, const kesh::Vec2f& p1);

void drawTriangle(const kesh::Vec3f& p0, const kesh::Vec2f& uv0, const kesh::Vec3f& p1, const kesh::Vec2f& uv1,
                  const kesh::Vec3f& p2, const kesh::Vec2f& uv2);
void drawTriangle(const kesh::Vec2f& p0, const kesh::Vec2f& uv0, const kesh::Vec2f& p1, const kesh::Vec2f& uv1,
                  const kesh::Vec2f& p2, const kesh::Vec2f& uv2);
void drawTriangle(const kesh::Vec3f& p0, const kesh::Vec3f& p1, const kesh::Vec3f& p2);
void drawTriangle(const kesh::Vec2f& p0, const kesh::Vec2f& p1, const kesh::Vec2f& p2);

void drawQuad(const kesh::Vec3f& p0, const kesh::Vec2f& uv0, const kesh::Vec3f& p1, const kesh::Vec2f& uv1,
              const kesh::Vec3f& p2, const kesh::Vec2f& uv2, const kesh::Vec3f& p3, const kesh::Vec2f& uv3);
void drawQuad(const kesh::Vec2f& p0, const kesh::Vec2f& uv0, const kesh::Vec2f& p1, const kesh::Vec2f& uv1,
              const kesh::Vec2f& p2, const kesh::Vec2f& uv2, const kesh::Vec2f& p3, const kesh::Vec2f& uv3);
void drawQuad(const kesh::Vec3f& p0, const kesh::Vec3f& p1, const kesh::Vec3f& p2, const kesh::Vec3f& p3);
void drawQuad(const kesh::Vec2f& p0, const kesh::Vec2f& p1, const kesh::Vec2f& p2, const kesh::Vec2f& p3);

/// The corner (x, y) gets the texture coordinates (uA, vA), and the opposite one (uB, vB).
void drawQuad(float x, float y, float width, float height, float uA = 0, float uB = 1, float vA = 0, float vB = 1);

}  // namespace gorel::drawing
