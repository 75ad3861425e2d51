// Records read in place every tick: a level's collision section under a moving character, and animation curves
// under a clock that runs forward.
#include "elem/kesh/math/Random.h"
#include "elem/records/BodyResource.h"
#include "elem/records/CollisionSectionResource.h"
#include "mkdisc/CollisionWriter.h"
#include "mkdisc/CurveWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using kesh::BoundingBox;
using kesh::Vec3f;

constexpr int kGroundCells = 64;  ///< along each side
constexpr float kCellSize = 4;
constexpr float kSphereRadius = 0.5f;
constexpr std::uint32_t kAnyMask = 0xFFFFFFFF;

// Heights stay within -2 and 2. Cells that share a corner get the same height for it, so the
// ground has no gaps, and randomStart can find the height without a query.
float groundHeight(float x, float y) {
    return 2 * std::sin(x * 0.1f) * std::cos(y * 0.13f);
}

/// Rolling ground with a crate on every eighth cell: about 10,000 triangles.
mkdisc::RecordBuilder makeLevel() {
    mkdisc::CollisionSurface ground;
    const float half = kGroundCells * kCellSize / 2;
    for (int row = 0; row < kGroundCells; ++row) {
        for (int column = 0; column < kGroundCells; ++column) {
            // Centres the level on the origin: columns start at -128 and the last one ends at 128.
            const float x = column * kCellSize - half, y = row * kCellSize - half;
            const auto corner = [&](float dx, float dy) { return Vec3f(x + dx, y + dy, groundHeight(x + dx, y + dy)); };
            ground.addPolygon({corner(0, 0), corner(kCellSize, 0), corner(kCellSize, kCellSize), corner(0, kCellSize)});
            // A row has 64 cells, a multiple of 8, so the crates line up in columns 0, 8 and so on
            // to 56: 512 in all.
            if ((row * kGroundCells + column) % 8 == 0) {
                // The crate spans 1 to 3 of the cell's 4 units, so it stays inside its cell.
                const Vec3f base = corner(1, 1);
                ground.addBox({base, base + Vec3f(2, 2, 2)});
            }
        }
    }
    return mkdisc::buildCollisionSection({&ground, 1});
}

/// Points just above the ground, away from the edges.
Vec3f randomStart() {
    // Two cells short of the edge, which is 120 of 128, so the short sweeps below stay over the
    // ground.
    const float reach = kGroundCells * kCellSize / 2 - 2 * kCellSize;
    const Vec3f point(kesh::rrand(-reach, reach), kesh::rrand(-reach, reach), 0);
    return point + Vec3f(0, 0, groundHeight(point.x, point.y) + 1);
}

void sweepOverGround(benchmark::State& state) {
    // The section is read in place from the record, so the record must outlive it.
    const mkdisc::RecordBuilder record = makeLevel();
    const auto& section = record.as<plim::CollisionSectionResource>();
    plim::PlimCollisionResult result;
    for (auto _ : state) {
        // Drawn inside the timed loop, so the cost of the random numbers and the sines is part of
        // the result.
        const Vec3f from = randomStart();
        // The centre starts 1 above the ground and ends 0.5 below its starting ground height, so
        // the sphere, of radius 0.5, normally meets something on the way.
        benchmark::DoNotOptimize(section.collideMovingSphere(from, from + Vec3f(0.3f, 0.2f, -1.5f), kSphereRadius,
                                                             kesh::DualMat4f::identity, &result, kAnyMask));
    }
}

void dropPointOnGround(benchmark::State& state) {
    const mkdisc::RecordBuilder record = makeLevel();
    const auto& section = record.as<plim::CollisionSectionResource>();
    plim::PlimCollisionResult result;
    for (auto _ : state) {
        const Vec3f from = randomStart();
        // Reaches from 1 above the ground to 3 below it.
        benchmark::DoNotOptimize(section.collideSegment(from, from - Vec3f(0, 0, 4), &result, kAnyMask));
    }
}

/// A bone's rotation over two seconds in eight segments, read 60 times a second.
void evaluateRotationCurve(benchmark::State& state) {
    constexpr float kTicks = 120;
    mkdisc::RecordBuilder record;
    const mkdisc::ChannelMotion motion{"hip",
                                       plim::Channels::kRotation,
                                       4,
                                       plim::BodyAnimResource::valueScale[plim::Channels::kRotation],
                                       {15, 30, 45, 60, 75, 90, 105, 120},
                                       [](float ticks) {
                                           // One full turn over the 120 ticks: tick 30 gives (0.5,
                                           // 0.1, 0, 0.7). Ticks 0 and 120 give the same value, so
                                           // the clock can wrap without a jump.
                                           const float angle = ticks / kTicks * kesh::kTwoPi;
                                           return kesh::Vec4f(std::sin(angle) * 0.5f, 0.1f, std::cos(angle) * 0.5f,
                                                              0.7f);
                                       }};
    const plim::PackedCurveData& curve = addPackedCurve(record, motion);
    // Kept from one call to the next, and not reset when the ticks wrap, so the read at tick 0
    // gets the hint left by the one at tick 120.
    std::uint16_t hint = 0;
    float values[4];
    float ticks = 0;
    for (auto _ : state) {
        // Takes the scale from the motion the curve was packed with; the two must match for the
        // values to come out right.
        curve.eval(ticks, motion.scale, &hint, values);
        benchmark::DoNotOptimize(values);
        // Tick 120 itself is read before the wrap, so a round is 121 reads.
        ticks = ticks + 1 > kTicks ? 0 : ticks + 1;
    }
}

}  // namespace

BENCHMARK(sweepOverGround);
BENCHMARK(dropPointOnGround);
BENCHMARK(evaluateRotationCurve);
