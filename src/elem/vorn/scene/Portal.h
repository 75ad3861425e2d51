// An opening between two cells, or an occluder within them.
#pragma once

#include "elem/records/LevelResource.h"
#include "elem/vorn/scene/ClipPolygon.h"
#include "elem/vorn/scene/Renderable.h"

namespace vorn {

class CellPortalGraph;

/// As a drawable it is the coloured sheet that covers a far cell.
class Portal : public Renderable {
public:
    /// An eye this near to a portal's plane is on neither side of it.
    static constexpr float kFixDistance = 0.1f;

    Portal();

    /// Lists itself in its cells, unless it would lead to a cell that the graph lacks. A polygon with too few or too
    /// many vertices is fatal.
    void init(const plim::PortalData& data, const CellPortalGraph& graph);

    /// Whether the segment passes through the polygon, later than the fraction `*inOutT` if that is given. If so,
    /// writes the cell that it enters, the point and the fraction; each pointer may be null.
    bool checkLineCross(const kesh::Vec3f& from, const kesh::Vec3f& to, Cell** outCell, kesh::Vec3f* outPoint,
                        float* inOutT) const;

    void renderSelf(RenderPass pass) override;
    const kesh::BoundingBox& getRenderExtents() const override { return extents; }

    ClipPolygon vertices;
    kesh::Plane4f plane;    ///< faces cell A
    Cell* cellA = nullptr;  ///< both are null for an anti-portal
    Cell* cellB = nullptr;
    kesh::Flags<plim::PortalFlag> flags;
    bool beingTraversed = false;
    float distance = 0;  ///< from the eye, when it was last looked through
    float fadeStartDistance = 0;
    float fadeEndDistance = 0;

private:
    bool contains(const kesh::Vec3f& pointInPlane) const;
    float sheetAlpha() const;

    kesh::Color4f color;
    kesh::BoundingBox extents;
};

}  // namespace vorn
