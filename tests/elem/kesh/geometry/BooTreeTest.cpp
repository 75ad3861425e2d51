/*
 * Checks the tree's answers against a plain walk over its leaves. The fixture's add puts an owned
 * leaf into the tree, query asks the tree through the call that suits the shape, and scan tests
 * the leaves one at a time. Both return leaves in tree order, so comparing the two vectors checks
 * the order as well as the content. Random boxes drive the larger tests, while the small ones pin
 * down when a leaf is listed and when it changes place.
 */
#include "elem/kesh/geometry/BooTree.h"

#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/geometry/Collision.h"
#include "elem/kesh/geometry/OrientedBoundingBox.h"
#include "elem/kesh/geometry/Segment.h"
#include "elem/kesh/math/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace kesh {
namespace {

using Leaves = std::vector<BooLeaf*>;

constexpr BoundingBox kEverything = BoundingBox::around({}, FLT_MAX);

BoundingBox randomBox() {
    return BoundingBox::around(BoundingBox::around({}, 50).randomPoint(), rrand(15));
}

class BooTreeTest : public testing::Test {
protected:
    BooLeaf* add(const BoundingBox& bounds) {
        BooLeaf* const leaf = owned.emplace_back(std::make_unique<BooLeaf>()).get();
        leaf->setBooBounds(bounds);
        tree.addLeaf(leaf);
        return leaf;
    }

    // The shape's type selects the tree call at compile time: a planeCount member means a frustum,
    // an inverseDirection member means a segment, and other shapes go to getOverlaps. The branches
    // not taken are discarded, so a shape needs to suit only its own call.
    Leaves query(const auto& shape) {
        StackArray<BooLeaf*> found;
        if constexpr (requires { shape.planeCount; })
            tree.getFrustumOverlaps(shape, found);
        else if constexpr (requires { shape.inverseDirection; })
            tree.forEachOverlap(shape, [&found](BooLeaf* leaf) { found.add(leaf); });
        else
            tree.getOverlaps(shape, found);
        return {found.begin(), found.end()};
    }

    Leaves scan(const auto& shape) {
        Leaves found;
        // Walking the tree rather than owned gives the leaves in tree order, which the vector
        // comparisons with query rely on.
        for (BooLeaf* leaf : tree) {
            if (shape.overlaps(leaf->getBooBounds()))
                found.push_back(leaf);
        }
        return found;
    }

    // Members are destroyed in reverse order, so the leaves in owned go first, while the tree
    // still exists.
    BooTreeBase tree;
    std::vector<std::unique_ptr<BooLeaf>> owned;
};

TEST_F(BooTreeTest, ALeafIsFoundOnlyWhileItHasBoundsAndATree) {
    EXPECT_EQ(tree.begin(), tree.end());
    // A leaf with empty bounds belongs to the tree, as getBooTree shows, but no query lists it and
    // its depth is 0. A sole leaf with real bounds has depth 1.
    BooLeaf* const leaf = add({});
    EXPECT_EQ(leaf->getBooTree(), &tree);
    EXPECT_EQ(query(kEverything), Leaves());
    leaf->setBooBounds(randomBox());
    EXPECT_EQ(query(kEverything), Leaves{leaf});
    EXPECT_EQ(tree.getDepth(leaf), 1);
    leaf->setBooBounds({});
    EXPECT_EQ(tree.getDepth(leaf), 0);

    leaf->setBooBounds(randomBox());
    BooLeaf* const other = add(randomBox());
    tree.removeLeaf(leaf);
    // Removing a leaf a second time has no effect, and new bounds given after removal don't bring
    // it back into the tree.
    tree.removeLeaf(leaf);
    leaf->setBooBounds(randomBox());
    EXPECT_EQ(leaf->getBooTree(), nullptr);
    EXPECT_EQ(query(kEverything), Leaves{other});
}

TEST_F(BooTreeTest, ALeafThatStillHoldsItsPointKeepsItsPlace) {
    // A box of no size, so both leaves start at the same point and keep the order in which they
    // were added.
    const BoundingBox spot = BoundingBox::around({-8000.5f, 3.25f, -0.0078125f}, 0);
    BooLeaf* const first = add(spot);
    BooLeaf* const second = add(spot);
    first->setBooBounds(spot.grown(0.001f));
    // The box grows around the old point, so first stays ahead of second. A shift by 8 on each
    // axis is within the growth of 9, which is why the next query but one finds first alone.
    first->setBooBounds(spot.grown(9));
    EXPECT_EQ(query(spot), (Leaves{first, second}));
    EXPECT_EQ(query(spot.translated({8, 8, 8})), Leaves{first});

    // The new box no longer contains the old point, so the leaf is placed afresh and now comes
    // after second.
    first->setBooBounds(spot.translated({0, 0, 0.5f}));
    EXPECT_EQ(query(kEverything), (Leaves{second, first}));
    auto last = tree.end();
    last.dec();
    EXPECT_EQ(*last, first);
}

TEST_F(BooTreeTest, QueriesAgreeWithAScanWhileLeavesComeMoveAndGo) {
    for (int step = 0; step < 600; ++step) {
        // Every fiftieth leaf lies far outside the usual range. At 1e30 a float can't resolve a
        // half size of 1, so the box has no width along x.
        add(step % 50 == 0 ? BoundingBox::around({1e30f, -9000, 0}, 1) : randomBox());
        BooLeaf& moved = *owned[irand(owned.size())];
        // Odd steps send the leaf somewhere new, while even steps nudge it by 0.5, so both long
        // and short moves are covered.
        moved.setBooBounds(step % 2 ? randomBox() : moved.getBooBounds().translated({0.5f, 0, 0}));
        // Two steps in three also remove a leaf, so the tree gains one leaf every three steps and
        // ends with 200.
        if (step % 3 != 0) {
            const auto doomed = owned.begin() + irand(owned.size());
            tree.removeLeaf(doomed->get());
            owned.erase(doomed);
        }
        ASSERT_TRUE(std::ranges::all_of(owned, [&](const auto& leaf) { return tree.checkInvariants(leaf.get()); }));
        ASSERT_EQ(scan(kEverything).size(), owned.size());

        const BoundingBox box = randomBox();
        ASSERT_EQ(query(box), scan(box));
        const OrientedBoundingBox oriented(box.min, box.max, 1, 2);
        ASSERT_EQ(query(oriented), scan(oriented));
        ClipFrustum frustum;
        // One plane through two corners of the box and the origin makes the frustum a half space.
        frustum.addPlane(Plane4f::fromTriangle(box.min, box.max, {}));
        ASSERT_EQ(query(frustum), scan(frustum));
    }
}

TEST(SegmentTest, MeetsTheBoxesItCrossesOrTouches) {
    const BoundingBox unit = BoundingBox::around({}, 1);
    const struct {
        Vec3f from, to;
        bool meets;
    } cases[] = {
        {{-5, 0.5f, 0}, {5, 0.5f, 0}, true},    // straight through, along one axis
        {{-5, 1, 0}, {5, 1, 0}, true},          // along a face
        {{-5, 1.01f, 0}, {5, 1.01f, 0}, false},  // just beside it
        {{-5, -4, 0}, {5, 6, 0}, true},          // diagonally through an edge's middle: y = 1 at x = 0
        {{-5, -2.5f, 0}, {5, 7.5f, 0}, false},  // its box overlaps, but it passes the corner (-1, 1) at y = 1.5
        {{-3, -3, -3}, {-1, -1, -1}, true},     // ends on a corner
        {{-3, 0, 0}, {-1.001f, 0, 0}, false},   // stops short of a face
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true},  // no length, inside
        {{2, 0, 0}, {2, 0, 0}, false},          // no length, outside
        {{0, 0, 9}, {0, 0, -9}, true},          // top to bottom, moving along z alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(Segment(c.from, c.to).overlaps(unit), c.meets) << testing::PrintToString(c.from) << " to " << testing::PrintToString(c.to);
    // An empty box meets nothing, even though this segment runs through the origin.
    EXPECT_FALSE(Segment({-5, 0, 0}, {5, 0, 0}).overlaps(BoundingBox()));
}

TEST_F(BooTreeTest, ASegmentFindsTheLeavesItMeetsInTreeOrder) {
    for (int step = 0; step < 300; ++step)
        add(randomBox());
    for (int step = 0; step < 200; ++step) {
        const BoundingBox ends = BoundingBox::around({}, 60);
        const Vec3f from = ends.randomPoint();
        // Every fourth segment runs straight down, which leaves the x and y parts of its direction
        // at zero.
        const Vec3f to = step % 4 == 0 ? from + Vec3f(0, 0, -40) : ends.randomPoint();
        const Segment segment(from, to);
        const Leaves found = query(segment);
        ASSERT_EQ(found, scan(segment));

        // Every leaf whose box the segment enters is found; one more may be found only where it grazes the box.
        Leaves entered;
        CollisionResult contact;
        for (BooLeaf* leaf : tree) {
            const bool enters = collideAABBSegment(from, to, leaf->getBooBounds(), &contact);
            const bool listed = std::ranges::find(found, leaf) != found.end();
            if (enters) {
                ASSERT_TRUE(listed) << testing::PrintToString(from) << " to " << testing::PrintToString(to);
            } else if (listed) {
                // The two segment tests can differ by rounding at a box's surface, so a listed
                // leaf that was not entered must be entered once its box grows by 0.01.
                ASSERT_TRUE(collideAABBSegment(from, to, leaf->getBooBounds().grown(0.01f), &contact));
            }
        }
        // The segment lies within its own bounds, so a query with those bounds can't find fewer
        // leaves.
        ASSERT_LE(found.size(), query(segment.bounds).size());
    }
}

TEST_F(BooTreeTest, ListsEachOverlappingPairOnceInTreeOrder) {
    for (int i = 0; i < 80; ++i)
        add(i == 0 ? kEverything : randomBox());
    const Leaves all = scan(kEverything);
    // Multisets keep duplicates, so a pair listed twice fails. A pair listed back to front fails
    // too, since expected holds the earlier leaf first.
    std::multiset<std::pair<BooLeaf*, BooLeaf*>> expected, listed;
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            if (all[a]->getBooBounds().overlaps(all[b]->getBooBounds()))
                expected.emplace(all[a], all[b]);
        }
    }
    StackArray<BooLeaf*> entries;
    const int count = tree.getOverlapPairs(entries);
    // The count is of entries, not pairs: two neighbouring entries make one pair.
    for (int i = 0; i < count; i += 2)
        listed.emplace(entries[i], entries[i + 1]);
    EXPECT_EQ(listed, expected);
}

TEST_F(BooTreeTest, StaysShallowWhenLeavesArriveInOrder) {
    for (int i = 0; i < 1024; ++i)
        add(BoundingBox::around(Vec3f(i % 32, i / 32, 0), 0));
    // 1024 is 2 to the power 10, so a perfectly balanced tree has ten levels of branches above its
    // leaves, and a sole leaf already counts as depth 1.
    for (const BooLeaf* leaf : tree)
        ASSERT_EQ(tree.getDepth(leaf), 11);
}

}  // namespace
}  // namespace kesh
