/*
 * Joins two cells by a flat polygon, tests whether a segment passes through it, and draws the
 * coloured sheet over it. init() copies the record, derives the box and plane, and enters the
 * portal in the cells' lists; everything else relies on that polygon. checkLineCross() finds the
 * point on the plane and leaves the outline test to contains(). renderSelf() takes its opacity
 * from sheetAlpha(), which reads the public distance field, so that must be current before the
 * sheet is drawn.
 */
#include "elem/vorn/scene/Portal.h"

#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Primitives.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/util/Debug.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/CellPortalGraph.h"

#include <array>

namespace vorn {
namespace {

using plim::PortalData;
using plim::PortalFlag;

constexpr float kConstantAlpha = 0.3f;

gorel::PixelShader sheetShader(const kesh::Color4f& color) {
    using gorel::TevInput;

    gorel::PixelShader shader;
    shader.goodDefault();
    shader.textureCount = 0;
    shader.stages[0].setColor(TevInput::Constant, gorel::TevOp::SelectA, TevInput::Zero);
    shader.stages[0].setAlpha(TevInput::Constant, gorel::TevOp::SelectA, TevInput::Zero);
    shader.materialColor = color;
    shader.useMaterialColor = true;
    shader.blendMode = gorel::ShaderBlendMode::AlphaBlend;
    shader.alphaFunc = gorel::AlphaFunc::Off;
    // Only a fully opaque sheet writes depth; a translucent one must not hide what is drawn behind
    // it later.
    shader.flags = {.depthWrite = color.a >= 1, .culling = gorel::Culling::None};
    return shader;
}

}  // namespace

Portal::Portal() {
    passMask = RenderFlag::Portal | RenderFlag::Transparent;
}

// Meant for one call per portal: vertices and extents are added to, not reset. The cells keep a
// bare pointer, so the portal must stay at its address while they use it.
void Portal::init(const PortalData& data, const CellPortalGraph& graph) {
    const int vertexCount = data.vertexCount;
    if (vertexCount < PortalData::kMinVertices || vertexCount > PortalData::kMaxVertices)
        kesh::die("portal has %d vertices; it needs %d to %d", vertexCount, PortalData::kMinVertices,
                  PortalData::kMaxVertices);
    for (int i = 0; i < vertexCount; ++i) {
        vertices.push_back(data.vertices[i]);
        extents.addPoint(vertices.back());
    }
    worldBox = extents;
    plane = kesh::Plane4f::fromTriangle(vertices[0], vertices[1], vertices[2]);
    flags = data.flags;
    color = data.color;
    fadeStartDistance = data.fadeStart;
    fadeEndDistance = data.fadeEnd;

    Cell* const a = graph.getCell(data.cellA);
    Cell* const b = graph.getCell(data.cellB);
    // An anti-portal is listed in whichever of its cells exist. An ordinary portal needs both;
    // with one missing it is listed in neither.
    if (flags.has(PortalFlag::AntiPortal)) {
        for (Cell* cell : {a, b}) {
            if (cell)
                cell->antiPortals.push_back(this);
        }
    } else if (a && b) {
        cellA = a;
        cellB = b;
        a->portals.push_back(this);
        b->portals.push_back(this);
    }
}

bool Portal::checkLineCross(const kesh::Vec3f& from, const kesh::Vec3f& to, Cell** outCell, kesh::Vec3f* outPoint,
                            float* inOutT) const {
    const float fromDistance = plane.signedDistance(from);
    const float toDistance = plane.signedDistance(to);
    if ((fromDistance < 0) == (toDistance < 0))
        return false;

    // The signs differ, so the divisor is not zero. Distances of -1 and 3 give t = -1 / -4 = 0.25.
    const float t = fromDistance / (fromDistance - toDistance);
    const kesh::Vec3f point = kesh::lerp(t, from, to);
    // The comparison is strict, so a caller that passes the same variable on does not find this
    // crossing again. Without it, the bound of -1 admits t = 0. The negated form also rejects NaN.
    if (!(t > (inOutT ? *inOutT : -1)) || !contains(point))
        return false;

    // Cell A lies on the positive side, so a segment that starts at a negative distance enters A.
    if (outCell)
        *outCell = fromDistance < 0 ? cellA : cellB;
    if (outPoint)
        *outPoint = point;
    if (inOutT)
        *inOutT = t;
    return true;
}

bool Portal::contains(const kesh::Vec3f& pointInPlane) const {
    kesh::Vec3f previous = vertices.back();
    for (const kesh::Vec3f& vertex : vertices) {
        // For a convex outline wound counterclockwise about the normal, this cross product points
        // outwards from the edge. A point on the edge gives 0 and counts as inside.
        if (dot(pointInPlane - vertex, cross(vertex - previous, plane.normal)) > 0)
            return false;
        previous = vertex;
    }
    return true;
}

float Portal::sheetAlpha() const {
    if (flags.has(PortalFlag::ConstantAlpha))
        return kConstantAlpha;
    // With a fade from 10 to 20, a distance of 15 gives 0.5. Returning here also avoids 0 / 0 when
    // both ends are equal.
    if (distance <= fadeStartDistance)
        return 0;
    return kesh::saturate((distance - fadeStartDistance) / (fadeEndDistance - fadeStartDistance));
}

void Portal::renderSelf(RenderPass) {
    const float alpha = sheetAlpha();
    // Plain white stands for a portal without a sheet.
    if (color == kesh::Color4f::WHITE || alpha == 0)
        return;

    std::array<gorel::Vertex, ClipPolygon::capacity()> corners;
    std::array<std::uint16_t, ClipPolygon::capacity()> indices;
    const std::size_t count = vertices.size();
    for (std::uint16_t i = 0; i < count; ++i) {
        corners[i].position = vertices[i];
        indices[i] = i;
    }
    // The vertices are already in world space.
    gorel::setWorldMatrix(kesh::Mat4f::identity);
    if (sheetShader(color.withAlpha(alpha)).setShader(false))
        gorel::renderPrimitive({indices.data(), count}, {corners.data(), count}, plim::PrimType::TriangleFan);
}

}  // namespace vorn
