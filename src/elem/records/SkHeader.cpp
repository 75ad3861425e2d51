/*
 * Decides whether a skinned mesh can be read without leaving its file. The check goes from the
 * outside in: first the header, then the group arrays, then the lists that the groups refer to,
 * and last the vertices and the display list with its indices. Each stage reads only what an
 * earlier one has accepted.
 */
#include "elem/records/SkHeader.h"

#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {
namespace {

constexpr int kListColumns = sizeof(SkinDisplayListVertex) / sizeof(std::uint16_t);

/// The groups of a kind that are skinned.
template <typename Group>
std::span<const Group> groupsOf(const RelPtr<Group>& groups, std::int32_t count) {
    // The same clamp as in holdsGroups, so the span never exceeds what was checked: a count of 200
    // gives 150 groups, and -1 gives none.
    return groups.span(std::clamp(count, 0, kMaxSkinGroups));
}

template <typename Group>
bool holdsGroups(const FileExtent& file, const RelPtr<Group>& groups, std::int32_t count) {
    return file.holdsList(groups, std::clamp(count, 0, kMaxSkinGroups));
}

bool holdsWeights(const FileExtent& file, const SkPairGroup& group) {
    // Two weights per vertex: 10 vertices need 20 bytes.
    return file.holdsList(group.weights, 2 * std::int64_t{group.vertexCount});
}

bool holdsShares(const FileExtent& file, const SkAccumulatedGroup& group) {
    return file.holdsList(group.vertices, group.vertexCount) && file.holdsList(group.indices, group.vertexCount) &&
           file.holdsList(group.weights, group.vertexCount);
}

}  // namespace

bool SkHeader::liesIn(const FileExtent& file) const {
    if (!file.holds(this) || !holdsGroups(file, singleGroups, singleGroupCount) ||
        !holdsGroups(file, pairGroups, pairGroupCount) || !holdsGroups(file, accumulatedGroups, accumulatedGroupCount))
        return false;
    // Safe to walk only now, since the arrays themselves were checked above.
    if (!std::ranges::all_of(groupsOf(pairGroups, pairGroupCount),
                             [&](const SkPairGroup& group) { return holdsWeights(file, group); }) ||
        !std::ranges::all_of(groupsOf(accumulatedGroups, accumulatedGroupCount),
                             [&](const SkAccumulatedGroup& group) { return holdsShares(file, group); }))
        return false;
    // A mesh without vertices or list is not drawn.
    if (vertexCount <= 0 || displayListSize <= 0)
        return true;
    if (!file.holdsList(vertices, vertexCount) || (texCoords && !file.holdsList(texCoords, vertexCount)) ||
        !file.holds(displayList.get(), std::size_t(displayListSize)))
        return false;
    const auto highest = highestListIndices<kListColumns>(displayList.get(), displayListSize);
    // Indices count from 0, so with 100 vertices the highest allowed in any column is 99.
    return !highest || std::ranges::all_of(*highest, [&](int index) { return index < vertexCount; });
}

}  // namespace plim
