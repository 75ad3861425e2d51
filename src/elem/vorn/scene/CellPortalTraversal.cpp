// The walk from the camera's cell through the portals in view, which fills the render lists.
#include "elem/gorel/Transforms.h"
#include "elem/kesh/geometry/Collision.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/Portal.h"
#include "elem/vorn/scene/Shadow.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

using kesh::ClipFrustum;
using plim::PortalFlag;

/// From nearer than this a portal does not narrow the view.
constexpr float kNearPortalDistance = 1;
/// A frustum begins with the eye plane and the far plane, which every portal passes on.
constexpr int kDepthPlanes = 2;
// Thirty steps lead from fully visible to gone.
constexpr float kFadeStep = 1.0f / 30;

kesh::DebugOption dbg_showPortals("render/portals", 0, 0, 2);

/// Steps the drawable's fade at the edge of its range. False once it has faded out.
bool fadeWithDistance(Renderable& drawable, float distance) {
    const float maxDistance = drawable.getMaxDistance();
    float alpha = 1;
    // With a range of 100, a drawable at 101 loses a step and one at 70 gains a step, while one at
    // 40 is fully visible at once. Fading in thus only shows in the outer half of the range.
    if (distance > maxDistance)
        alpha = std::max(0.0f, drawable.distanceAlpha - kFadeStep);
    else if (distance >= maxDistance / 2)
        alpha = std::min(1.0f, drawable.distanceAlpha + kFadeStep);

    // A new alpha has to reach the render state, so setup is requested, but only when the value
    // really changed.
    if (std::exchange(drawable.distanceAlpha, alpha) != alpha)
        drawable.passMask |= RenderFlag::NeedsSetup;
    return alpha > 0;
}

void addToLists(const RenderableInfo& entry, RenderLists& lists) {
    // The passes are independent, so one drawable can land in several lists.
    const RenderFlags passes = entry.renderable->passMask;
    if (passes.has(RenderFlag::Opaque))
        lists.opaque.push_back(entry);
    if (passes.has(RenderFlag::Transparent))
        lists.transparent.push_back(entry);
    if (passes.has(RenderFlag::OpaqueGlow))
        lists.opaqueGlow.push_back(entry);
    if (passes.has(RenderFlag::TransparentGlow))
        lists.transparentGlow.push_back(entry);
}

}  // namespace

void CellPortalGraph::traverseGraph(int frameNumber, const kesh::Vec3f& eyePosition, const ClipFrustum& frustum,
                                    Cell* start, RenderLists& targets) {
    // The frame, eye and lists are shared by the whole recursion and must be set before the first
    // cell, whose update already reads the eye.
    frame = g_currentFrame = frameNumber;
    eye = eyePosition;
    lists = &targets;
    lists->clear();
    dynamicShadows.clear();
    // Without a start cell the lists stay empty, but pending shadow textures are still rendered.
    if (start)
        traverseCellRecursive(*start, frustum);
    Shadow::renderPendingTextures();
}

void CellPortalGraph::traverseCellRecursive(Cell& cell, const ClipFrustum& frustum) {
    // Stops a ring of portals from leading back into a cell still being walked. The mark is lifted
    // at the end, so the same cell can be entered again through another portal with a different
    // frustum.
    if (cell.visiting)
        return;
    cell.updateFrame(frame);
    cell.visiting = true;
    // The cells beyond come first, so that dynamic shadows found there are known when this cell's
    // drawables become receivers.
    for (Portal* portal : cell.portals)
        traversePortalRecursive(cell, *portal, frustum);
    cell.renderDynamicShadowsInto(dynamicShadows);
    renderCellMeshes(cell, frustum);
    cell.visiting = false;
}

void CellPortalGraph::traversePortalRecursive(const Cell& cell, Portal& portal, const ClipFrustum& frustum) {
    if (portal.beingTraversed || portal.flags.has(PortalFlag::Closed))
        return;
    // Keeps the recursion from going back through the portal it has just come through.
    portal.beingTraversed = true;

    const float eyeDistance = portal.plane.signedDistance(eye);
    const bool intoB = &cell == portal.cellA;
    // With the eye practically in the portal's plane its side is unreliable, so both directions
    // are tried.
    if (std::fabs(eyeDistance) < Portal::kFixDistance) {
        clipTraversePortal(portal, frustum, true);
        clipTraversePortal(portal, frustum, false);
    } else if (intoB ? eyeDistance >= 0 : eyeDistance <= 0) {
        clipTraversePortal(portal, frustum, intoB);
    }
    portal.beingTraversed = false;
}

void CellPortalGraph::clipTraversePortal(Portal& portal, const ClipFrustum& frustum, bool intoB) {
    ClipFrustum narrowed;
    if (!clipPortalToFrustum(portal, frustum, narrowed, intoB))
        return;

    const ClipPolygon& corners = portal.vertices;
    // The helper yields a squared distance, hence the root.
    portal.distance = std::sqrt(kesh::min2PointTriangle(eye, corners[0], corners[1], corners[2]));
    const bool fades = portal.flags.has(intoB ? PortalFlag::FadedIntoB : PortalFlag::FadedIntoA);
    // Beyond the end of the fade the portal itself is drawn and the cell behind it is not walked,
    // which saves its whole subtree.
    if (!fades || portal.distance < portal.fadeEndDistance)
        traverseCellRecursive(intoB ? *portal.cellB : *portal.cellA, narrowed);
    if (fades || dbg_showPortals)
        renderPortal(portal);
}

bool CellPortalGraph::clipPortalToFrustum(const Portal& portal, const ClipFrustum& in, ClipFrustum& out,
                                          bool intoB) const {
    // Also the way out when a polygon or a frustum is full: it can only show too much.
    const auto passUnchanged = [&] {
        out = in;
        return true;
    };

    // The plane distance is a cheap first test; it can be small far off to the side, so the
    // polygon itself decides.
    if (std::fabs(portal.plane.signedDistance(eye)) < kNearPortalDistance &&
        portal.vertices.minPointPolygon(eye, kNearPortalDistance) < kNearPortalDistance)
        return passUnchanged();

    // Clipping reads one buffer and writes the other, and the two swap roles after each plane.
    ClipPolygon buffers[2] = {portal.vertices, {}};
    ClipPolygon* visible = &buffers[0];
    ClipPolygon* spare = &buffers[1];
    for (const kesh::Plane4f& plane : in.usedPlanes()) {
        if (!clipPolygonToPlane(plane, *visible, *spare))
            return passUnchanged();
        std::swap(visible, spare);
        // Too few corners are left to form a polygon, so nothing can be seen through the portal.
        if (visible->size() < plim::PortalData::kMinVertices)
            return false;
    }

    // The side planes are built anew from the clipped outline, so each portal in a chain narrows
    // the view further. With 6 planes coming in, only the first 2 are copied.
    out.planeCount = std::min(in.planeCount, kDepthPlanes);
    std::copy_n(in.planes.begin(), out.planeCount, out.planes.begin());
    return visible->addEdgePlanes(eye, intoB, out) || passUnchanged();
}

void CellPortalGraph::renderCellMeshes(Cell& cell, const ClipFrustum& frustum) {
    for (const CellEntry& entry : cell.entries) {
        // A drawable registered in several cells is collected once a frame at most.
        if (entry.renderable->frameStamp != frame)
            collectDrawable(*entry.renderable, cell, frustum);
    }
}

void CellPortalGraph::collectDrawable(Renderable& drawable, Cell& cell, const ClipFrustum& frustum) {
    const kesh::BoundingBox& box = drawable.worldBox = drawable.getRenderExtents();
    const float extentDistance = box.distanceToPoint(eye);
    // Inside the box the distance is 0, which would put all such drawables level in sorting, so
    // the box centre is used instead.
    const float distance = extentDistance != 0 ? extentDistance : kesh::distance(eye, box.center());
    if (!fadeWithDistance(drawable, distance)) {
        // The stamp keeps other cells from stepping the fade of this drawable again.
        drawable.frameStamp = frame;
        return;
    }
    // Leaves the drawable unstamped, since another portal or cell may still bring it into view in
    // this frame.
    if (!frustum.overlaps(box) || cell.checkAntiPortals(box))
        return;

    drawable.getLights(&cell);
    drawable.frameStamp = frame;
    const ClipFrustum& guard = gorel::getWorldGuardFrustum();
    // Only a box wholly inside the guard frustum can do without clipping. When the guard has no
    // planes, clipping stays on.
    drawable.passMask.set(RenderFlag::NeedsClipping, guard.planeCount == 0 || !guard.inFront(box));

    RenderableInfo entry{&drawable, drawable.getShaderHandle(), distance + drawable.getSortOffset(), extentDistance};
    if (drawable.passMask.has(RenderFlag::NeedsSetup)) {
        drawable.setupRender(entry);
        // Setup may change the shader, so the handle read before it could be out of date.
        entry.shaderHandle = drawable.getShaderHandle();
    }
    addToLists(entry, *lists);
}

void CellPortalGraph::renderPortal(Portal& portal) {
    // The stamp lets a portal into the list once a frame, even if it is reached by several routes.
    if (std::exchange(portal.frameStamp, frame) != frame)
        lists->transparent.push_back({.renderable = &portal, .sortDistance = distance(eye, portal.worldBox.center())});
}

void CellPortalGraph::renderShadow(Shadow* shadow, float distance) {
    lists->transparent.push_back({shadow, shadow->getShaderHandle(), distance, distance});
}

}  // namespace vorn
