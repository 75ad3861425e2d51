/*
 * Keeps leaves in a binary tree ordered by a code taken from a point in each leaf's box, so that a
 * query can skip whole subtrees. Adding a leaf follows the codes down to a sibling and puts the
 * leaf's own spare branch above the two; removing it frees a branch again. Both then refit bounds
 * and codes up to the root, which the queries rely on. A moved leaf keeps its place as long as its
 * new box still holds its code's point.
 */
#include "elem/kesh/geometry/BooTree.h"

#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/geometry/OrientedBoundingBox.h"
#include "elem/kesh/math/Truncate.h"

namespace kesh {
namespace {

constexpr std::uint64_t kSentinelPath = 0x8765432112345678;
constexpr float kStepsPerUnit = 128;
constexpr int kBitsPerAxis = 21;

/// Masks that take 21 bits to every third place and back, by halving or doubling the size of the groups they sit in.
constexpr std::uint64_t kGroupMasks[] = {0x00000000001FFFFF, 0x001F00000000FFFF, 0x001F0000FF0000FF,
                                         0x100F00F00F00F00F, 0x10C30C30C30C30C3, 0x1249249249249249};
constexpr int kGroupSteps = 5;

constexpr int groupShift(int step) {
    return 64 >> step;
}

/// Coordinates beyond 8192 units wrap round, which costs speed but loses no leaf.
std::uint64_t encodeAxis(float coordinate) {
    // Rounding down rather than towards zero keeps the cells on both sides of zero equal in size.
    // The steps then spread the bits: 3 becomes 9, with bits 0 and 3 set.
    std::uint64_t bits =
        static_cast<std::uint32_t>(truncateTo<std::int32_t>(std::floor(coordinate * kStepsPerUnit))) & kGroupMasks[0];
    for (int step = 1; step <= kGroupSteps; ++step)
        bits = (bits | bits << groupShift(step)) & kGroupMasks[step];
    return bits;
}

float decodeAxis(std::uint64_t bits) {
    bits &= kGroupMasks[kGroupSteps];
    for (int step = kGroupSteps; step >= 1; --step)
        bits = (bits | bits >> groupShift(step)) & kGroupMasks[step - 1];
    constexpr int kUnusedBits = 32 - kBitsPerAxis;
    // Moving bit 20 up to the sign bit and back restores negative values: -0.5 is stored as
    // 0x1FFFC0 and comes back as -64 steps.
    return static_cast<float>(static_cast<std::int32_t>(bits << kUnusedBits) >> kUnusedBits) / kStepsPerUnit;
}

Vec3f pathToPoint(std::uint64_t path) {
    return {decodeAxis(path >> 2), decodeAxis(path >> 1), decodeAxis(path)};
}

// The highest bit cancels in the xor only if both have it: 6 and 5 give 3 < 4, but 6 and 1 give 7
// > 0. Two zeros answer false.
bool haveSameHighestBit(std::uint64_t a, std::uint64_t b) {
    return (a ^ b) < (a & b);
}

}  // namespace

void BooLeaf::calcPathFromBounds() {
    const Vec3f point = booBounds.randomPoint();
    // An encoded axis ends at bit 60, so even the one shifted by 2 stays clear of the leaf bit.
    booPath = kLeafBit | encodeAxis(point.x) << 2 | encodeAxis(point.y) << 1 | encodeAxis(point.z);
}

void BooLeaf::setBooBounds(const BoundingBox& bounds) {
    if (bounds == booBounds)
        return;
    // removeLeaf clears booTree, so the pointer is kept for adding the leaf again. A leaf with
    // empty bounds is not linked, so going from or to empty bounds has to take that longer way.
    BooTreeBase* const tree = booTree;
    if (!tree) {
        booBounds = bounds;
    } else if (!booBounds.isEmpty() && bounds.contains(pathToPoint(booPath))) {
        booBounds = bounds;
        BooTreeBase::fixBoundsToRoot(booParent);
    } else {
        tree->removeLeaf(this);
        booBounds = bounds;
        tree->addLeaf(this);
    }
}

BooTreeBase::BooTreeBase() {
    sentinel.booPath = kSentinelPath;
}

void BooTreeBase::addLeaf(BooLeaf* leaf) {
    leaf->booTree = this;
    if (leaf->booBounds.isEmpty())
        return;
    leaf->calcPathFromBounds();
    addSibling(findSibling(leaf->booPath), leaf, &leaf->booSpare);
}

void BooTreeBase::removeLeaf(BooLeaf* leaf) {
    if (BooBranch* const parent = leaf->booParent) {
        replaceChild(parent->booParent, parent, parent->child[parent->child[kLeft] == leaf ? kRight : kLeft]);
        // Refitting comes before the spare is copied, since the spare may be one of these
        // ancestors and must be copied with its new bounds.
        fixBoundsToRoot(parent->booParent);
        // The leaf takes its spare away with it, so whatever that holds moves into the branch just freed.
        replaceBranch(&leaf->booSpare, parent);
    }
    leaf->booParent = nullptr;
    leaf->booTree = nullptr;
}

/// Follows the child whose code shares the longer prefix with `path`, until neither does.
BooNode* BooTreeBase::findSibling(std::uint64_t path) const {
    BooNode* node = root;
    while (!node->isBooLeaf()) {
        const std::uint64_t left = (path ^ childOf(node, kLeft)->booPath) & ~BooNode::kLeafBit;
        const std::uint64_t right = (path ^ childOf(node, kRight)->booPath) & ~BooNode::kLeafBit;
        // Here the path departs from both children at the same bit, so they are closer to each
        // other than to it, and the new leaf belongs beside their parent.
        if (haveSameHighestBit(left, right))
            break;
        node = childOf(node, right < left ? kRight : kLeft);
    }
    return node;
}

void BooTreeBase::fixBoundsToRoot(BooBranch* branch) {
    for (; branch; branch = branch->booParent) {
        branch->booBounds.setUnion(branch->child[kLeft]->booBounds, branch->child[kRight]->booBounds);
        // With the leaf bit left in, the branch would be taken for a leaf.
        branch->booPath = branch->child[kLeft]->booPath & ~BooNode::kLeafBit;
    }
}

void BooTreeBase::replaceChild(BooBranch* branch, BooNode* oldChild, BooNode* newChild) {
    newChild->booParent = branch;
    if (branch)
        branch->child[branch->child[kLeft] == oldChild ? kLeft : kRight] = newChild;
    else
        root = newChild;
}

void BooTreeBase::addSibling(BooNode* node, BooNode* sibling, BooBranch* branch) {
    // This needs the node's old parent, so it comes before the links below change. The existing
    // node then goes left, which keeps the sentinel leftmost.
    replaceChild(node->booParent, node, branch);
    branch->child[kLeft] = node;
    branch->child[kRight] = sibling;
    node->booParent = sibling->booParent = branch;
    fixBoundsToRoot(branch);
}

void BooTreeBase::replaceBranch(BooBranch* from, BooBranch* to) {
    if (from == to)
        return;
    to->booBounds = from->booBounds;
    to->booPath = from->booPath;
    for (const int side : {kLeft, kRight}) {
        to->child[side] = from->child[side];
        to->child[side]->booParent = to;
    }
    // The old parent still links to `from`, or the root does, until this step; `to` must not be in
    // use elsewhere, as its own links are overwritten.
    replaceChild(from->booParent, from, to);
}

template <class Shape>
int BooTreeBase::collectOverlaps(const Shape& shape, StackArray<BooLeaf*>& found) const {
    found.clear();
    forEachOverlap(shape, [&found](BooLeaf* leaf) { found.add(leaf); });
    return static_cast<int>(found.size());
}

int BooTreeBase::getOverlaps(const BoundingBox& box, StackArray<BooLeaf*>& found) const {
    return collectOverlaps(box, found);
}

int BooTreeBase::getOverlaps(const OrientedBoundingBox& box, StackArray<BooLeaf*>& found) const {
    return collectOverlaps(box, found);
}

int BooTreeBase::getFrustumOverlaps(const ClipFrustum& frustum, StackArray<BooLeaf*>& found) const {
    return collectOverlaps(frustum, found);
}

int BooTreeBase::getOverlapPairs(StackArray<BooLeaf*>& found) const {
    found.clear();
    collectPairsWithin(root, found);
    return static_cast<int>(found.size());
}

// A pair is met only at the lowest branch above both leaves, so it is listed once. If A and B
// share a branch beside C and all overlap, the array gets A B, A C, B C.
void BooTreeBase::collectPairsWithin(BooNode* node, StackArray<BooLeaf*>& found) {
    if (node->isBooLeaf())
        return;
    collectPairsWithin(childOf(node, kLeft), found);
    collectPairsWithin(childOf(node, kRight), found);
    collectPairsBetween(childOf(node, kLeft), childOf(node, kRight), found);
}

void BooTreeBase::collectPairsBetween(BooNode* a, BooNode* b, StackArray<BooLeaf*>& found) {
    // The sentinel is leftmost and so can only be `a`. Its inverted bounds would still pass the
    // comparisons with a box spanning the full float range, hence the test for emptiness.
    if (a->booBounds.isEmpty() || !a->booBounds.overlaps(b->booBounds))
        return;
    if (a->isBooLeaf() && b->isBooLeaf()) {
        found.add(static_cast<BooLeaf*>(a));
        found.add(static_cast<BooLeaf*>(b));
        return;
    }
    const auto againstB = [&](BooNode* node) {
        if (b->isBooLeaf()) {
            collectPairsBetween(node, b, found);
        } else {
            collectPairsBetween(node, childOf(b, kLeft), found);
            collectPairsBetween(node, childOf(b, kRight), found);
        }
    };
    if (a->isBooLeaf()) {
        againstB(a);
    } else {
        againstB(childOf(a, kLeft));
        againstB(childOf(a, kRight));
    }
}

// Climbs out of the subtrees that end on this side, crosses over, then descends along the other
// side. If nothing lies further on, the climb ends at the root and the descent wraps to the
// opposite end, which for kRight is the sentinel.
BooLeaf* BooTreeBase::neighbour(BooNode* node, int side) {
    while (node->booParent && node->booParent->child[side] == node)
        node = node->booParent;
    if (node->booParent)
        node = node->booParent->child[side];
    while (!node->isBooLeaf())
        node = childOf(node, kRight - side);
    return static_cast<BooLeaf*>(node);
}

int BooTreeBase::getDepth(const BooLeaf* leaf) {
    int depth = 0;
    for (const BooBranch* branch = leaf->booParent; branch; branch = branch->booParent)
        ++depth;
    return depth;
}

bool BooTreeBase::checkInvariants(const BooLeaf* leaf) const {
    const BooNode* node = leaf;
    for (; node->booParent; node = node->booParent) {
        const BooBranch& branch = *node->booParent;
        const auto [left, right] = branch.child;
        BoundingBox bounds;
        bounds.setUnion(left->booBounds, right->booBounds);
        if ((left != node && right != node) || branch.booBounds != bounds ||
            branch.booPath != (left->booPath & ~BooNode::kLeafBit))
            return false;
    }
    // A leaf without a parent skips the loop and passes, as one with empty bounds does.
    return node == root || node == leaf;
}

}  // namespace kesh
