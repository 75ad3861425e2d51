// The box tree at two sizes. The level grows with the leaf count, so a query finds as many leaves in either.
#include "elem/kesh/geometry/BooTree.h"
#include "elem/kesh/geometry/ClipFrustum.h"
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
constexpr std::size_t kQueryCount = 1024;

struct Level {
    explicit Level(const benchmark::State& state) : leaves(state.range(0)) {
        const float halfWidth = kGroundPerLeaf * std::sqrt(static_cast<float>(leaves.size())) / 2;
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

BENCHMARK(removeAndInsert)->Arg(1'000)->Arg(16'000);
BENCHMARK(move)->Arg(1'000)->Arg(16'000);
BENCHMARK(boxQuery)->Arg(1'000)->Arg(16'000);
BENCHMARK(frustumQuery)->Arg(1'000)->Arg(16'000);

}  // namespace
