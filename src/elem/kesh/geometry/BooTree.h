// The broad phase: a binary tree of boxes that is kept up to date as its leaves move, and that never allocates.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/memory/StackMem.h"

#include <cstddef>
#include <cstdint>

namespace kesh {

class BooBranch;
class BooTreeBase;
struct ClipFrustum;
struct OrientedBoundingBox;

/// What leaves and branches share. The members' prefix keeps them clear of the classes that leaves are mixed into.
class BooNode {
public:
    BooNode(const BooNode&) = delete;
    BooNode& operator=(const BooNode&) = delete;

    const BoundingBox& getBooBounds() const { return booBounds; }

protected:
    static constexpr std::uint64_t kLeafBit = std::uint64_t{1} << 63;

    explicit BooNode(std::uint64_t path) : booPath(path) {}

private:
    friend class BooLeaf;
    friend class BooTreeBase;

    bool isBooLeaf() const { return (booPath & kLeafBit) != 0; }

    BoundingBox booBounds;
    /// The position code: the bits of a point's three coordinates, interleaved. Nodes whose codes begin alike are near
    /// each other in space, and are put near each other in the tree.
    std::uint64_t booPath;
    BooBranch* booParent = nullptr;
};

/// Bounds its two children, and carries the code of its leftmost leaf.
class BooBranch : public BooNode {
public:
    BooBranch() : BooNode(0) {}

private:
    friend class BooTreeBase;

    BooNode* child[2] = {};
};

/// The base of an object in a tree. It must be removed before it or its tree is destroyed.
class BooLeaf : public BooNode {
public:
    BooLeaf() : BooNode(kLeafBit) {}

    /// Null when the leaf belongs to no tree.
    BooTreeBase* getBooTree() const { return booTree; }
    /// Keeps the leaf's tree, if any, valid. While its bounds are empty a leaf is found by nothing.
    void setBooBounds(const BoundingBox& bounds);

private:
    friend class BooTreeBase;

    void calcPathFromBounds();

    BooTreeBase* booTree = nullptr;
    /// A tree needs one branch for each leaf. This one is in use somewhere in the tree, not always above this leaf.
    BooBranch booSpare;
};

/// The tree must not change during an iteration.
class BooTreeBase {
public:
    /// Steps through the leaves from left to right, and wraps round through end().
    class iterator_base {
    public:
        explicit iterator_base(BooLeaf* leaf) : leaf(leaf) {}

        void inc() { leaf = neighbour(leaf, kRight); }
        void dec() { leaf = neighbour(leaf, kLeft); }

        BooLeaf* operator*() const { return leaf; }
        iterator_base& operator++() {
            inc();
            return *this;
        }
        bool operator==(const iterator_base&) const = default;

    private:
        BooLeaf* leaf;
    };

    BooTreeBase();

    /// The leaf must belong to no tree.
    void addLeaf(BooLeaf* leaf);
    /// Does nothing for a leaf that belongs to no tree.
    void removeLeaf(BooLeaf* leaf);

    // Each query empties the array, fills it from left to right and returns its size.
    int getOverlaps(const BoundingBox& box, StackArray<BooLeaf*>& found) const;
    int getOverlaps(const OrientedBoundingBox& box, StackArray<BooLeaf*>& found) const;
    int getFrustumOverlaps(const ClipFrustum& frustum, StackArray<BooLeaf*>& found) const;
    /// Two consecutive entries for each pair of leaves that overlap.
    int getOverlapPairs(StackArray<BooLeaf*>& found) const;

    /// The walk behind the queries, for a caller that wants something other than a list of leaves: calls
    /// `visit(BooLeaf*)` for each leaf whose bounds `shape.overlaps`.
    template <class Shape, class Visit>
    void forEachOverlap(const Shape& shape, Visit&& visit) const {
        if (shape.overlaps(root->booBounds))
            visitOverlaps(root, shape, visit);
    }

    iterator_base begin() { return ++end(); }
    iterator_base end() { return iterator_base(&sentinel); }

    /// The number of branches above the leaf.
    static int getDepth(const BooLeaf* leaf);
    /// Whether each branch above the leaf links to, bounds and takes its code from its children as it should.
    bool checkInvariants(const BooLeaf* leaf) const;

private:
    friend class BooLeaf;

    static constexpr int kLeft = 0, kRight = 1;

    /// The node is known to overlap. Testing both children before either is entered has them fetched side by side.
    template <class Shape, class Visit>
    void visitOverlaps(BooNode* node, const Shape& shape, Visit& visit) const {
        while (!node->isBooLeaf()) {
            BooNode* const left = childOf(node, kLeft);
            BooNode* const right = childOf(node, kRight);
            const bool inLeft = shape.overlaps(left->booBounds);
            const bool inRight = shape.overlaps(right->booBounds);
            if (!inLeft && !inRight)
                return;
            if (inLeft && inRight)
                visitOverlaps(left, shape, visit);
            node = inRight ? right : left;
        }
        if (node != &sentinel)
            visit(static_cast<BooLeaf*>(node));
    }

    template <class Shape>
    int collectOverlaps(const Shape& shape, StackArray<BooLeaf*>& found) const;
    static void collectPairsWithin(BooNode* node, StackArray<BooLeaf*>& found);
    static void collectPairsBetween(BooNode* a, BooNode* b, StackArray<BooLeaf*>& found);

    static BooNode* childOf(const BooNode* branch, int side) {
        return static_cast<const BooBranch*>(branch)->child[side];
    }
    static BooLeaf* neighbour(BooNode* node, int side);
    static void fixBoundsToRoot(BooBranch* branch);

    BooNode* findSibling(std::uint64_t path) const;
    /// A null branch stands for the root.
    void replaceChild(BooBranch* branch, BooNode* oldChild, BooNode* newChild);
    void addSibling(BooNode* node, BooNode* sibling, BooBranch* branch);
    void replaceBranch(BooBranch* from, BooBranch* to);

    /// An empty leaf that is always the leftmost, so that the tree is never without a root.
    BooLeaf sentinel;
    BooNode* root = &sentinel;
};

}  // namespace kesh
