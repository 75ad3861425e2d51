// The box tree at two sizes, and a 40 m shot through it walked two ways. The level grows with the leaf count, so a query finds as many leaves in either.
#include "elem/kesh/geometry/BooTree.h"
#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/geometry/Collision.h"
#include "elem/kesh/geometry/Segment.h"
#include "elem/kesh/math/Random.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

using namespace kesh;

constexpr float kGroundPerLeaf = 20;
constexpr float kLevelHeight = 20;
constexpr float kLeafRadius = 2;
constexpr float kQueryRadius = 40;
/// As long as a line of sight or a shot.
constexpr float kSegmentLength = 40;
constexpr std::size_t kQueryCount = 1024;

/// The first argument is the number of leaves, the second the ground's side per leaf in metres (0 for the usual 20).
struct Level {
    explicit Level(const benchmark::State& state) : leaves(state.range(0)) {
        const float groundPerLeaf = state.range(1) ? static_cast<float>(state.range(1)) : kGroundPerLeaf;
        const float halfWidth = groundPerLeaf * std::sqrt(static_cast<float>(leaves.size())) / 2;
        space = BoundingBox::around({}, {halfWidth, halfWidth, kLevelHeight / 2});
        for (BooLeaf& leaf : leaves) {
            leaf.setBooBounds(BoundingBox::around(space.randomPoint(), kLeafRadius));
            tree.addLeaf(&leaf);
        }
    }

    /// A point far enough from the edges for a query round it to lie within the level.
    Vec3f viewpoint() const { return space.grown(-2 * kQueryRadius).randomPoint().horizontal(); }

    BoundingBox space;
    std::vector<BooLeaf> leaves;
    BooTreeBase tree;
};

ClipFrustum viewFrom(const Vec3f& eye) {
    const Mat4f frame = Mat4f::fromRotation(Vec3f::unitZ, rrand(kTwoPi));
    ClipFrustum frustum;
    for (const Vec3f& inwards : {Vec3f(1, 1, 0), Vec3f(-1, 1, 0), Vec3f(0, 1, 1), Vec3f(0, 1, -1), Vec3f(0, 1, 0)})
        frustum.addPlane(Plane4f::through(eye, frame.transformVector(inwards.normalized())));
    frustum.addPlane(Plane4f::through(eye + frame.row(1) * (2 * kQueryRadius), -frame.row(1)));
    return frustum;
}

void removeAndInsert(benchmark::State& state) {
    Level level(state);
    std::size_t next = 0;
    for (auto _ : state) {
        BooLeaf& leaf = level.leaves[next++ % level.leaves.size()];
        level.tree.removeLeaf(&leaf);
        level.tree.addLeaf(&leaf);
    }
}

void move(benchmark::State& state) {
    constexpr BoundingBox kStep = BoundingBox::around({}, 0.5f);
    Level level(state);
    std::size_t next = 0;
    for (auto _ : state) {
        BooLeaf& leaf = level.leaves[next++ % level.leaves.size()];
        leaf.setBooBounds(leaf.getBooBounds().translated(kStep.randomPoint()));
    }
}

void timeQueries(benchmark::State& state, auto shapeAt, auto query) {
    const Level level(state);
    std::vector<decltype(shapeAt(Vec3f()))> shapes;
    while (shapes.size() < kQueryCount)
        shapes.push_back(shapeAt(level.viewpoint()));
    StackArray<BooLeaf*> found;
    std::size_t next = 0;
    double total = 0;
    for (auto _ : state)
        total += query(level.tree, shapes[next++ % kQueryCount], found);
    state.counters["found"] = {total, benchmark::Counter::kAvgIterations};
}

void boxQuery(benchmark::State& state) {
    timeQueries(
        state, [](const Vec3f& center) { return BoundingBox::around(center, kQueryRadius); },
        [](const BooTreeBase& tree, const BoundingBox& box, auto& found) { return tree.getOverlaps(box, found); });
}

void frustumQuery(benchmark::State& state) {
    timeQueries(state, viewFrom, std::mem_fn(&BooTreeBase::getFrustumOverlaps));
}

struct Shot {
    Vec3f from, to;
};

Shot shotFrom(const Vec3f& start) {
    const Vec3f direction = Mat4f::fromRotation(Vec3f::unitZ, rrand(kTwoPi)).row(1) + Vec3f(0, 0, rrand(-0.2f, 0.2f));
    return {start, start + direction.normalized() * kSegmentLength};
}

/// How many of the found leaves the shot enters, as a query asks each thing it finds.
int countHits(const Shot& shot, const StackArray<BooLeaf*>& found) {
    CollisionResult contact;
    return static_cast<int>(std::ranges::count_if(
        found, [&](BooLeaf* leaf) { return collideAABBSegment(shot.from, shot.to, leaf->getBooBounds(), &contact); }));
}

/// A shot that walks the tree with the segment itself.
void segmentQuery(benchmark::State& state) {
    timeQueries(state, shotFrom, [](const BooTreeBase& tree, const Shot& shot, auto& found) {
        found.clear();
        tree.forEachOverlap(Segment(shot.from, shot.to), [&found](BooLeaf* leaf) { found.add(leaf); });
        return countHits(shot, found);
    });
}

/// The same shot, as a query by the segment's box and then a test of every leaf in it.
void segmentByItsBox(benchmark::State& state) {
    timeQueries(state, shotFrom, [](const BooTreeBase& tree, const Shot& shot, auto& found) {
        tree.getOverlaps(BoundingBox::spanning(shot.from, shot.to), found);
        return countHits(shot, found);
    });
}

/// Every case has both arguments: a level with a thousand leaves and one with sixteen thousand, on the usual ground.
void atBothSizes(benchmark::internal::Benchmark* cases) {
    cases->Args({1'000, 0})->Args({16'000, 0});
}

BENCHMARK(removeAndInsert)->Apply(atBothSizes);
BENCHMARK(move)->Apply(atBothSizes);
BENCHMARK(boxQuery)->Apply(atBothSizes);
BENCHMARK(frustumQuery)->Apply(atBothSizes);
// The same two levels, and a crowd with a figure every 3 m.
BENCHMARK(segmentQuery)->Apply(atBothSizes)->Args({2'000, 3});
BENCHMARK(segmentByItsBox)->Apply(atBothSizes)->Args({2'000, 3});

}  // namespace
