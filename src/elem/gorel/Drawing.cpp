/*
 * Collects small shapes in one shared batch of vertices and indices and hands them to the
 * primitive renderer together. The drawing overloads reduce to three that call append: points in
 * two dimensions gain the overlay depth, missing texture coordinates get defaults, and a quad
 * becomes two triangles. A flush comes from append when the next shape does not fit the batch,
 * from setupShader before the material changes, or from the caller. The batch, its primitive kind
 * and the shader are file-wide state, so setupShader governs the shapes added after it.
 */
#include "elem/gorel/Drawing.h"

#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Primitives.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/FixedVector.h"

#include <initializer_list>

namespace gorel::drawing {
namespace {

using kesh::Vec2f;
using kesh::Vec3f;
using plim::PrimType;

constexpr float kOverlayZ = 0.875f;
constexpr float kAlphaThreshold = 0.1f;
// Passes the clamp bits (0x40000 and 0x80000) on to SlotFlags unchanged and drops Clip and Opaque,
// so the clamp values in ShaderFlag must stay equal to those of SlotFlags.
constexpr std::uint32_t kSlotFlagBits = 0xF0000;
constexpr Vec2f kDefaultUv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

struct Corner {
    Vec3f position;
    Vec2f uv;
};

// Room for 50 quads: 50 x 4 vertices and 50 x 6 indices fill both buffers at the same time.
kesh::FixedVector<Vertex, 200> s_Verts;
kesh::FixedVector<std::uint16_t, 300> s_Indices;
PrimType s_Primitive = PrimType::Triangles;
PixelShader s_DrawingShader;
/// Shapes are dropped under a shader that the device refused.
bool s_shaderUsable = true;

// The indices count from the shape's own first corner. A single shape must fit an empty batch,
// since room is made by one flush and not checked again.
void append(PrimType primitive, std::initializer_list<Corner> corners, std::initializer_list<int> indices) {
    if (primitive != s_Primitive || s_Verts.size() + corners.size() > s_Verts.capacity() ||
        s_Indices.size() + indices.size() > s_Indices.capacity())
        flush();
    // Set after the flush, which still has to draw the old batch as its own kind.
    s_Primitive = primitive;
    // Indices go in before the corners, while the vertex count is still the position of the
    // shape's first corner. A second quad finds 4 vertices, so 0, 1, 2, 2, 3, 0 become 4, 5, 6, 6,
    // 7, 4.
    for (const int index : indices)
        s_Indices.push_back(static_cast<std::uint16_t>(s_Verts.size() + index));
    for (const Corner& corner : corners)
        s_Verts.push_back({.position = corner.position, .uv0 = corner.uv});
}

Vec3f onOverlay(const Vec2f& point) {
    return {point, kOverlayZ};
}

}  // namespace

void setupShader(const kesh::Color4f& color, plim::SurfaceResource* texture, float frame,
                 kesh::Flags<ShaderFlag> flags) {
    // Shapes already waiting must go out while the earlier shader and its s_shaderUsable still
    // apply.
    flush();

    PixelShader& shader = s_DrawingShader;
    shader.goodDefault();
    shader.materialColor = color;
    shader.useMaterialColor = true;

    const bool opaque = flags.has(ShaderFlag::Opaque);
    shader.blendMode = opaque ? ShaderBlendMode::Opaque : ShaderBlendMode::AlphaBlend;
    shader.alphaFunc = opaque ? AlphaFunc::Off : AlphaFunc::GreaterEqual;
    shader.alphaRef = kAlphaThreshold;
    shader.flags.lighting = false;
    shader.flags.depthTest = DepthTest::Always;
    shader.flags.culling = Culling::None;
    shader.flags.clipping = flags.has(ShaderFlag::Clip);

    shader.setTexture(0, texture, TextureUVSource::Uv0, SlotFlags::fromBits(flags.bits() & kSlotFlagBits));
    shader.textureCount = texture ? 1 : 0;
    PixelShader::Stage& stage = shader.stages[0];
    stage.frame = frame;
    // Without a texture the stage takes the constant alone, so the missing texture input has no
    // part in the result.
    const TevOp op = texture ? TevOp::Modulate : TevOp::SelectB;
    stage.setColor(TevInput::Texture, op, TevInput::Constant);
    stage.setAlpha(TevInput::Texture, op, TevInput::Constant);

    // What the texture cache makes for an overlay outlives the level.
    const kesh::ScopedHeap heap(kesh::kSystemHeap);
    s_shaderUsable = shader.setShader(false);
}

// Empties the batch even when it was not drawn, so shapes under a refused shader cannot turn up
// under the next one.
void flush() {
    if (!s_Indices.empty() && s_shaderUsable)
        renderPrimitive(s_Indices, s_Verts, s_Primitive);
    s_Verts.clear();
    s_Indices.clear();
}

void drawLine(const Vec3f& p0, const Vec2f& uv0, const Vec3f& p1, const Vec2f& uv1) {
    append(PrimType::Lines, {{p0, uv0}, {p1, uv1}}, {0, 1});
}

void drawLine(const Vec2f& p0, const Vec2f& uv0, const Vec2f& p1, const Vec2f& uv1) {
    drawLine(onOverlay(p0), uv0, onOverlay(p1), uv1);
}

void drawLine(const Vec3f& p0, const Vec3f& p1) {
    // The defaults give u from 0 to 1 along the line, with v staying 0.
    drawLine(p0, kDefaultUv[0], p1, kDefaultUv[1]);
}

void drawLine(const Vec2f& p0, const Vec2f& p1) {
    drawLine(onOverlay(p0), onOverlay(p1));
}

void drawTriangle(const Vec3f& p0, const Vec2f& uv0, const Vec3f& p1, const Vec2f& uv1, const Vec3f& p2,
                  const Vec2f& uv2) {
    append(PrimType::Triangles, {{p0, uv0}, {p1, uv1}, {p2, uv2}}, {0, 1, 2});
}

void drawTriangle(const Vec2f& p0, const Vec2f& uv0, const Vec2f& p1, const Vec2f& uv1, const Vec2f& p2,
                  const Vec2f& uv2) {
    drawTriangle(onOverlay(p0), uv0, onOverlay(p1), uv1, onOverlay(p2), uv2);
}

void drawTriangle(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2) {
    drawTriangle(p0, kDefaultUv[0], p1, kDefaultUv[1], p2, kDefaultUv[2]);
}

void drawTriangle(const Vec2f& p0, const Vec2f& p1, const Vec2f& p2) {
    drawTriangle(onOverlay(p0), onOverlay(p1), onOverlay(p2));
}

void drawQuad(const Vec3f& p0, const Vec2f& uv0, const Vec3f& p1, const Vec2f& uv1, const Vec3f& p2, const Vec2f& uv2,
              const Vec3f& p3, const Vec2f& uv3) {
    // Both triangles share the diagonal from p0 to p2, so the corners must follow one another
    // around the outline.
    append(PrimType::Triangles, {{p0, uv0}, {p1, uv1}, {p2, uv2}, {p3, uv3}}, {0, 1, 2, 2, 3, 0});
}

void drawQuad(const Vec2f& p0, const Vec2f& uv0, const Vec2f& p1, const Vec2f& uv1, const Vec2f& p2, const Vec2f& uv2,
              const Vec2f& p3, const Vec2f& uv3) {
    drawQuad(onOverlay(p0), uv0, onOverlay(p1), uv1, onOverlay(p2), uv2, onOverlay(p3), uv3);
}

void drawQuad(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2, const Vec3f& p3) {
    drawQuad(p0, kDefaultUv[0], p1, kDefaultUv[1], p2, kDefaultUv[2], p3, kDefaultUv[3]);
}

void drawQuad(const Vec2f& p0, const Vec2f& p1, const Vec2f& p2, const Vec2f& p3) {
    drawQuad(onOverlay(p0), onOverlay(p1), onOverlay(p2), onOverlay(p3));
}

void drawQuad(float x, float y, float width, float height, float uA, float uB, float vA, float vB) {
    // The corners run around the rectangle: x 10, y 20, width 100 and height 50 give (10, 20),
    // (110, 20), (110, 70) and (10, 70).
    drawQuad(Vec2f(x, y), {uA, vA}, Vec2f(x + width, y), {uB, vA}, Vec2f(x + width, y + height), {uB, vB},
             Vec2f(x, y + height), {uA, vB});
}

}  // namespace gorel::drawing
