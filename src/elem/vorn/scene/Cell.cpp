/*
 * Keeps a cell's drawables in a list and a bounds tree built on the same entries, and works out in
 * each frame what the anti-portals hide and where shadows land. The graph's traversal calls
 * updateFrame on entering the cell, with the eye already set, and tests drawables against the
 * anti-portals afterwards. Entries are borrowed from the graph's pool and go back there on
 * removal. Apart from this, getNextCell follows a moving point through the portals.
 */
#include "elem/vorn/scene/Cell.h"

#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/Portal.h"
#include "elem/vorn/scene/Shadow.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

constexpr std::uint32_t kKeptCellFlags = 1;

}  // namespace

void Cell::init(CellPortalGraph* owner, const plim::CellData* data) {
    graph = owner;
    cellFlags = data->flags & kKeptCellFlags;
    cellValue = data->value;
    if (data->name)
        name = data->name.get();
}

void Cell::addRenderable(Renderable* renderable) {
    CellEntry* const entry = graph->freeEntries.first();
    if (!entry)
        return;
    entry->renderable = renderable;
    entries.pushFront(*entry);
    if (renderable->shadow)
        shadows.push_back(renderable->shadow);
    // The entry may have served another drawable before, so it gets its new bounds before the tree
    // can return it from a query.
    entry->setBooBounds(renderable->getRenderExtents());
    tree.addLeaf(entry);
    ++renderableCount;
}

void Cell::removeRenderable(Renderable* renderable) {
    const auto entry = std::ranges::find(entries, renderable, &CellEntry::renderable);
    if (entry == entries.end())
        return;
    if (renderable->shadow)
        removeShadow(renderable->shadow);
    // The leaf leaves the tree before the entry is free again, as any cell may take it from the
    // pool next.
    tree.removeLeaf(&*entry);
    graph->freeEntries.pushFront(*entry);
    --renderableCount;
}

void Cell::removeShadow(Shadow* shadow) {
    if (const auto place = std::ranges::find(shadows, shadow); place != shadows.end())
        shadows.erase(place);
    shadow->leaveReceivers();
}

void Cell::updateFrame(int frame) {
    // A cell reached through several portals does this work only on the first visit of a frame.
    // The initial -1 makes frame 0 count as new.
    if (std::exchange(lastUpdateFrame, frame) == frame)
        return;
    buildOcclusionVolumes();
    // Comes before the shadows, which look for receivers in the tree by their bounds.
    catchUpWithMoves();
    for (Shadow* shadow : shadows)
        updateShadow(*shadow, frame);
}

void Cell::buildOcclusionVolumes() {
    antiPortalFrustums.clear();
    for (const Portal* occluder : antiPortals) {
        const float eyeDistance = occluder->plane.signedDistance(graph->eye);
        // Seen edge-on, an occluder covers next to nothing, and planes through the eye and its
        // edges would nearly coincide.
        if (std::fabs(eyeDistance) < Portal::kFixDistance)
            continue;
        const bool eyeInFront = eyeDistance >= 0;
        kesh::ClipFrustum hidden;
        // The hidden side is the one away from the eye: at a signed distance of 5 the plane is
        // flipped, at -5 it is taken as it is.
        hidden.addPlane(eyeInFront ? -occluder->plane : occluder->plane);
        // A volume that lacks some of its edge planes would hide too much, so it is dropped.
        if (occluder->vertices.addEdgePlanes(graph->eye, eyeInFront, hidden))
            antiPortalFrustums.push_back(hidden);
    }
}

void Cell::catchUpWithMoves() {
    for (CellEntry& entry : entries) {
        Renderable& drawable = *entry.renderable;
        if (!drawable.passMask.has(RenderFlag::Moved))
            continue;
        drawable.passMask.set(RenderFlag::Moved, false);
        entry.setBooBounds(drawable.getRenderExtents());
        drawable.updateLightsAndShadows(this);
    }
}

void Cell::updateShadow(Shadow& shadow, int frame) {
    float distance = 0;
    // Too far away, or with shadows switched off, the shadow must also give up receivers from
    // earlier frames.
    if (!shadow.checkMaxDistance(graph->eye, &distance) || !dbg_renderShadows)
        return shadow.leaveReceivers();

    const bool visible = shadow.updateShadow(frame);
    // A shadow that lies in several cells keeps the receivers that it found in those before.
    if (shadow.dynamic && std::ranges::find(graph->dynamicShadows, &shadow) == graph->dynamicShadows.end()) {
        graph->dynamicShadows.push_back(&shadow);
        shadow.leaveReceivers();
    }

    // A visible shadow that matches neither of the later cases gets nothing here; if it is
    // dynamic, renderDynamicShadowsInto finds its receivers.
    if (!visible) {
        shadow.leaveReceivers();
    } else if (cfg_useSingleShadow) {
        doSingleShadow(&shadow);
    } else if (shadow.worldProjected) {
        shadow.leaveReceivers();
        graph->renderShadow(&shadow, distance);
    }
}

void Cell::renderDynamicShadowsInto(const std::vector<Shadow*>& dynamicShadows) {
    // In this mode doSingleShadow has already chosen the receivers.
    if (cfg_useSingleShadow)
        return;
    for (Shadow* shadow : dynamicShadows) {
        if (!shadow->worldProjected)
            castShadowWithin(*shadow, shadow->bounds);
    }
}

void Cell::doSingleShadow(Shadow* shadow) {
    if (!shadow->enabled)
        return;
    shadow->leaveReceivers();
    if (const std::optional<kesh::BoundingBox> landing = shadow->findSingleLanding())
        castShadowWithin(*shadow, *landing);
}

void Cell::castShadowWithin(Shadow& shadow, const kesh::BoundingBox& box) const {
    tree.forEachOverlap(box, [&](kesh::BooLeaf* leaf) {
        Renderable* const drawable = static_cast<CellEntry*>(leaf)->renderable;
        if (drawable->receivesShadows())
            shadow.fallOn(drawable);
    });
}

bool Cell::checkAntiPortals(const kesh::BoundingBox& box) const {
    // Each volume is tested alone, so a box that only two of them together would cover counts as
    // visible.
    return std::ranges::any_of(antiPortalFrustums,
                               [&](const kesh::ClipFrustum& hidden) { return hidden.inFront(box); });
}

Cell* Cell::getNextCell(const kesh::Vec3f& from, const kesh::Vec3f& to) {
    Cell* cell = this;
    // Segment fractions start at 0, so -1 admits a crossing at the very start. The value then only
    // moves forward, which keeps the walk from turning back through a portal it has passed.
    float fraction = -1;
    while (Cell* const next = cell->crossPortal(from, to, fraction))
        cell = next;
    return cell;
}

Cell* Cell::crossPortal(const kesh::Vec3f& from, const kesh::Vec3f& to, float& fraction) const {
    for (const Portal* portal : portals) {
        Cell* entered = nullptr;
        // Works on a copy, so that a rejected portal leaves the caller's fraction alone.
        float crossing = fraction;
        if (portal->checkLineCross(from, to, &entered, nullptr, &crossing) && entered != this) {
            fraction = crossing;
            return entered;
        }
    }
    return nullptr;
}

}  // namespace vorn
