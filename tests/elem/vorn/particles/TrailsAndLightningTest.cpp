/*
 * Drives a ribbon trail directly and lightning bolts through a described node graph, and checks
 * the geometry that each holds after a known number of ticks. The trail tests move a head, add
 * segments and read them back by index, newest first. The lightning tests start a graph of one
 * bolt and its locators, tick it, then read the bolt's pieces, where piece 0 is the bolt and later
 * ones are branches. Pieces are built while a camera is active, and the strip to draw is checked a
 * tick after the pieces.
 */
#include "elem/kesh/math/Random.h"
#include "elem/vorn/nodes/LightningNodes.h"
#include "elem/vorn/particles/LightningThing.h"
#include "elem/vorn/particles/PolyTrailThing.h"
#include "elem/vorn/world/Camera.h"
#include "support/GraphTest.h"

#include <array>

namespace vorn {
namespace {

class RibbonTrail : public support::WorldTest {
protected:
    // The update opened here stays open for the whole test body, and the destructor closes it, so
    // both the ticks and the added segments fall inside it.
    RibbonTrail() {
        gameScheduler.setFrameTiming(kSecondsPerTick, kTicksPerSecond);
        gameScheduler.runFrame();  // so that the frame's length is known
        beginUpdate(kSecondsPerTick, kTicksPerSecond);
    }
    ~RibbonTrail() override { endUpdate(); }

    /// Moves the head to `x` along the world x axis and adds it.
    void addAt(float x) {
        trail.setLineTransform(kesh::Mat4f::fromTranslation({x, 0, 0}));
        trail.addSegment();
    }

    PolyTrailThing trail;
};

// The positions 0 to 120 make 121 segments, one over the limit, so the one at x = 0 drops out.
// Index 0 is the newest, at x = 120, and index 119 the oldest, at x = 1. The capacity is 128
// because that is the smallest power of two that holds 120.
TEST_F(RibbonTrail, KeepsAtMost120SegmentsInARingOfPowersOfTwo) {
    trail.lifetime = 0;
    addAt(0);
    addAt(0);
    EXPECT_EQ(trail.getSegmentCount(), 1) << "a head that does not move adds nothing";
    for (int i = 1; i <= 120; ++i)
        addAt(float(i));
    EXPECT_EQ(trail.getSegmentCount(), 120);
    EXPECT_EQ(trail.getCapacity(), 128);
    EXPECT_EQ(trail.segment(0).a.x, 120);
    EXPECT_EQ(trail.segment(119).a.x, 1) << "the oldest went";
    EXPECT_EQ(trail.segment(0).a.z, -0.5f) << "the edges lie along the head's z axis";
}

TEST_F(RibbonTrail, IsTrimmedByLengthAndByAge) {
    trail.maxLength = 2;
    for (int i = 0; i <= 5; ++i)
        addAt(float(i));
    trail.trimTail();
    // The newest segment is at x = 5, so those at 5, 4 and 3 stay. The one exactly 2 units away is
    // kept, as the limit is inclusive.
    EXPECT_EQ(trail.getSegmentCount(), 3) << "0, 1 and 2 units from the newest";

    trail.maxLength = 0;
    trail.lifetime = 1;
    // At 30 ticks a second this is about 1.03 seconds, just past the lifetime of one second, so
    // even the newest segment has expired.
    tick(31);
    trail.trimTail();
    EXPECT_EQ(trail.getSegmentCount(), 0);
}

TEST_F(RibbonTrail, SubdivisionsFollowTheArcOfATurningHead) {
    trail.lifetime = 0;
    trail.subdivisions = 1;
    // With its centre at (1, 1, 0) the edge reaches from (1, 0, 0) to (1, 2, 0), so its ends
    // circle the origin at radii 1 and about 2.24.
    trail.halfWidth = 1;
    // The edge runs along y at x = 1, and the head turns a quarter about the z axis through the origin.
    const kesh::Mat4f first =
        kesh::Mat4f::fromRotation({1, 0, 0}, float(M_PI) / 2) * kesh::Mat4f::fromTranslation({1, 1, 0});
    trail.setLineTransform(first);
    trail.addSegment();
    trail.setLineTransform(first * kesh::Mat4f::fromRotation({0, 0, 1}, float(M_PI) / 2));
    trail.addSegment();
    // Two segments were added and one subdivision was put between them. Interpolating straight
    // across the quarter turn would leave the middle end of the inner circle at about 0.71 from
    // the origin instead of 1.
    ASSERT_EQ(trail.getSegmentCount(), 3);
    const PolyTrailThing::Segment& oldest = trail.segment(2);
    const PolyTrailThing::Segment& middle = trail.segment(1);
    EXPECT_NEAR(middle.a.length(), oldest.a.length(), 1e-4) << "on the circle, not the chord";
    EXPECT_NEAR(middle.b.length(), oldest.b.length(), 1e-4);
    // Unequal radii make the two checks above independent: each end has to keep to its own circle.
    EXPECT_NE(oldest.a.length(), oldest.b.length());
}

class Lightning : public support::GraphTest {
protected:
    Lightning() {
        gameScheduler.setFrameTiming(kSecondsPerTick, kTicksPerSecond);
        camera.move({0, -10, 0}, kesh::Quat4f::identity);  // looking along +y, up +z
        cameraStack.activateCamera(&camera);
    }
    // This runs before the camera member is destroyed, so the stack is not left pointing at it.
    ~Lightning() override { cameraStack.deactivateCamera(&camera); }

    EffectCamera camera{true};
};

// Eight units are halved to 4, 2, 1 and then 0.5, since a half of exactly 1 is not yet below the
// segment length. That gives 16 points from x = 0 to 7.5, and the end at 8 is held as the piece's
// target.
TEST_F(Lightning, ABoltWithoutDisplacementIsAStraightLineToItsTarget) {
    start(R"({"lightning", "bolt", targets = {"end"}, segLength = 1, branchProb = 0, minBoltVariance = 0,
              maxBoltVariance = 0, widthMin = 1, widthMax = 1, startWidth = 0.5, endWidth = 0.5},
             {"lightningLocator", "end", localPositionX = 8, radius = 0})");
    tick(2);
    const LightningThing& bolt = *node<LightningNode>("bolt").getBolt();
    ASSERT_EQ(bolt.getPieces().size(), 1u);
    const auto& points = bolt.getPieces()[0].points;
    ASSERT_EQ(points.size(), 16u) << "halved to below 1 unit, without the end point";
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].position, kesh::Vec3f(float(i) / 2, 0, 0));
    EXPECT_EQ(bolt.getPieces()[0].target, kesh::Vec3f(8, 0, 0));

    tick();
    // Each of the 16 points gives two vertices, one for either side of the strip.
    EXPECT_EQ(bolt.shownVertices().size(), 32u) << "the last bolt is shown while the next is built";
    EXPECT_EQ(bolt.shownIndices().size(), 33u);
    // The strip is as wide as asked, across the view.
    EXPECT_NEAR(distance(bolt.shownVertices()[2].position, bolt.shownVertices()[3].position), 1, 1e-5);
    // The camera looks along y, so a strip that faces it widens along z and gains no depth.
    EXPECT_NEAR(bolt.shownVertices()[2].position.y, 0, 1e-5);
}

// The catching locator lies half a unit beside the bolt and is no main attractor, so only a branch
// can end there. With a branch probability of 1 many points get the chance, yet just one branch
// may take it.
TEST_F(Lightning, BranchesStopAtTheirLevelAndCapturesHappenOncePerBolt) {
    start(R"({"lightning", "bolt", targets = {"end", "catch"}, segLength = 0.5, branchProb = 1, branchDepth = 1,
              minBoltVariance = 0, maxBoltVariance = 0},
             {"lightningLocator", "end", localPositionX = 8, radius = 0},
             {"lightningLocator", "catch", localPositionX = 4, localPositionZ = 0.5, radius = 0.02,
              mainAttractor = false})");
    tick(2);
    const LightningThing& bolt = *node<LightningNode>("bolt").getBolt();
    const auto pieces = bolt.getPieces();
    ASSERT_GT(pieces.size(), 1u);
    int caught = 0;
    for (const auto& piece : pieces.subspan(1)) {
        EXPECT_EQ(piece.level, 1) << "branches of branches are beyond the depth";
        caught += piece.target == kesh::Vec3f(4, 0, 0.5f);
    }
    EXPECT_EQ(caught, 1);
}

TEST_F(Lightning, BranchingThatRunsOutOfPiecesGoesOnFromThePointWhereItStopped) {
    // Four pieces a tick: the bolt and three branches on its first tick, four more branches on its second.
    start(R"({"lightning", "bolt", targets = {"end"}, updateRate = 3600, maxBolts = 4, segLength = 1, branchProb = 1,
              branchDepth = 1, branchLengthScale = 20, minBoltVariance = 0, maxBoltVariance = 0},
             {"lightningLocator", "end", localPositionX = 8, radius = 0})");
    // A straight bolt gives its branches random lengths, and some seeds make a branch too short to have points.
    std::array<std::uint32_t, kesh::RandomStream::kWordCount> words;
    std::uint32_t word = 12345;
    for (std::uint32_t& w : words)
        w = word = word * 1664525u + 1013904223u;
    kesh::RandomStream stream(words);
    // The stream is local, so the previous default has to be put back before it goes out of scope.
    // That happens ahead of the assertions, because a failing ASSERT returns from the test at
    // once.
    kesh::RandomStream* const previous = kesh::setDefaultRandomStream(&stream);
    tick(2);
    kesh::setDefaultRandomStream(previous);
    const auto pieces = node<LightningNode>("bolt").getBolt()->getPieces();
    ASSERT_EQ(pieces.size(), 8u);
    // The bolt's points lie half a unit apart; the point at which the first tick stopped has its chance again.
    const float starts[] = {0.5f, 1, 1.5f, 1.5f, 2, 2.5f, 3};
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        ASSERT_FALSE(pieces[i + 1].points.empty());
        EXPECT_EQ(pieces[i + 1].points.front().position, kesh::Vec3f(starts[i], 0, 0)) << "branch " << i + 1;
    }
}

TEST_F(Lightning, ADisplacementThatOutgrowsTheHalvesStillEnds) {
    // Each halving doubles the sideways step, so no half ever becomes shorter than the segment length.
    start(R"({"lightning", "bolt", targets = {"end"}, segLength = 0.5, branchProb = 0, jaginess = 2,
              minBoltVariance = 1, maxBoltVariance = 1},
             {"lightningLocator", "end", localPositionX = 8, radius = 0})");
    tick(2);
    const LightningThing& bolt = *node<LightningNode>("bolt").getBolt();
    ASSERT_EQ(bolt.getPieces().size(), 1u);
    // The limit on stored points ends the halving here, not the segment length.
    EXPECT_EQ(bolt.getPieces()[0].points.size(), std::size_t(LightningThing::kMaxPointsStored) + 1);
}

TEST_F(Lightning, ABoltOfNoDurationBranchesWithoutLimitButItsStripStaysAddressable) {
    start(R"({"lightning", "bolt", targets = {"end"}, updateRate = 0, maxBolts = 1, segLength = 0.1, branchProb = 1,
              branchDepth = 2, branchLengthScale = 10},
             {"lightningLocator", "end", localPositionX = 8, radius = 0})");
    tick(3);
    const LightningThing& bolt = *node<LightningNode>("bolt").getBolt();
    const std::size_t vertices = bolt.shownVertices().size();
    EXPECT_GT(bolt.getPieces().size(), 1000u);
    // Indices are 16 bits wide, so the vertex count has to stay within their range however many
    // pieces there are. The lower bound that follows shows that the limit was really reached, not
    // that the bolt happened to be small.
    EXPECT_LE(vertices, 65535u);
    EXPECT_GT(vertices, 60000u) << "the pieces would need more";
    for (const std::uint16_t index : bolt.shownIndices())
        ASSERT_LT(index, vertices);
}

// The fixture has already activated its camera, so it is taken away before the graph starts. The
// bolt itself still exists; it just has no pieces.
TEST_F(Lightning, WithoutACameraNothingIsBuilt) {
    cameraStack.deactivateCamera(&camera);
    start(R"({"lightning", "bolt", targets = {"end"}}, {"lightningLocator", "end", localPositionX = 8})");
    tick(3);
    EXPECT_TRUE(node<LightningNode>("bolt").getBolt()->getPieces().empty());
}

}  // namespace
}  // namespace vorn
