/*
 * Orders the drawables of a frame and draws those that belong to a pass. Opaque lists are sorted
 * by shader handle, so that doRenderPass() meets equal handles in a row and can announce them
 * through g_handleIDMatches. Transparent lists are split recursively around wide level sheets, and
 * the pieces without a sheet are sorted by distance.
 */
#include "elem/vorn/scene/RenderList.h"

#include "elem/kesh/util/DebugOption.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vorn {
namespace {

constexpr float kSheetMaxThickness = 2;
constexpr float kSheetMinWidth = 12;

kesh::DebugOption dbg_enableSorting("renderer/old style sorting", 0, 0, 2);

/// Groups equal materials: shader handles from the highest down.
struct RenderableInfoComparitor {
    bool operator()(const RenderableInfo& a, const RenderableInfo& b) const { return a.shaderHandle > b.shaderHandle; }
};

/// Far to near. NaN has no place in an order, so it counts as farthest.
struct RenderableInfoDistanceComparitor {
    static float distance(const RenderableInfo& entry) {
        return std::isnan(entry.sortDistance) ? std::numeric_limits<float>::infinity() : entry.sortDistance;
    }
    bool operator()(const RenderableInfo& a, const RenderableInfo& b) const { return distance(a) > distance(b); }
};

void sortFarToNear(std::span<RenderableInfo> entries) {
    std::ranges::sort(entries, RenderableInfoDistanceComparitor());
}

// Thin in height and wide both ways: 20 by 20 by 0.5 qualifies, 20 by 10 by 0.5 does not.
bool isLevelSheet(const RenderableInfo& entry) {
    const kesh::Vec3f size = entry.renderable->worldBox.size();
    return size.z < kSheetMaxThickness && size.x > kSheetMinWidth && size.y > kSheetMinWidth;
}

}  // namespace

void RenderLists::clear() {
    for (RenderList* list : {&opaque, &transparent, &opaqueGlow, &transparentGlow})
        list->clear();
}

void sortRenderPassListOptimal(RenderList& list) {
    std::ranges::sort(list, RenderableInfoComparitor());
}

void sortRenderPassList(RenderList& list, float eyeHeight) {
    if (dbg_enableSorting)
        sortFarToNear(list);
    else
        partitionRenderList(list, eyeHeight);
}

void partitionRenderList(std::span<RenderableInfo> entries, float eyeHeight) {
    const auto found = std::ranges::find_if(entries, isLevelSheet);
    if (found == entries.end())
        return sortFarToNear(entries);

    // Parked at the front, the sheet stays out of the partition below.
    std::iter_swap(entries.begin(), found);
    const float top = entries.front().renderable->worldBox.max.z;
    // Entries across the sheet from the eye come first. With the eye at 5 and the top at 0, those
    // centred below 0 lead.
    const auto eyeSide = std::partition(entries.begin() + 1, entries.end(), [&](const RenderableInfo& entry) {
        return (entry.renderable->worldBox.center().z < top) != (eyeHeight < top);
    });
    // The last entry of the far group trades places with the parked sheet, which so lands between
    // the groups. If the far group is empty, this swaps the sheet with itself.
    const auto sheet = eyeSide - 1;
    std::iter_swap(entries.begin(), sheet);

    // Neither half contains the sheet, so the spans shrink with each call and the recursion ends.
    partitionRenderList({entries.begin(), sheet}, eyeHeight);
    partitionRenderList({eyeSide, entries.end()}, eyeHeight);
}

void doRenderPass(RenderPass pass, const RenderList& list) {
    int previousHandle = 0;
    for (const RenderableInfo& entry : list) {
        if (!entry.renderable->passMask.has(pass))
            continue;
        // Skipped entries leave previousHandle alone, so the comparison is with the last one
        // drawn. Handles 7, 7, 5 give false, true, false.
        g_handleIDMatches = std::exchange(previousHandle, entry.shaderHandle) == entry.shaderHandle;
        entry.renderable->renderSelf(pass, entry);
    }
}

}  // namespace vorn
