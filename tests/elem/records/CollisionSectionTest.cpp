/*
 * Checks collision queries against sections described in Lua, built directly or written out as
 * bytes. Most tests query the same closed room, whose contacts can be worked out by hand; another
 * compares a large random soup of triangles with a brute-force search. Queries return whether they
 * hit and put the contact into a result object, which also carries options into the query.
 */
#include "elem/records/CollisionSectionResource.h"

#include "elem/kesh/geometry/OrientedBoundingBox.h"
#include "elem/kesh/math/Random.h"
#include "mkdisc/CollisionWriter.h"
#include "mkdisc/Description.h"
#include "support/Near.h"

#include <gmock/gmock.h>

namespace plim {
namespace {

using kesh::BoundingBox;
using kesh::Vec3f;
using support::near;
using namespace collision;

constexpr Vec3f kUp = Vec3f::unitZ;
constexpr auto& kSameSpace = kesh::DualMat4f::identity;

// One solid triangle: (0, 0, 1), (2, 0, 1), (0, 4, 1).
// clang-format off
#define ZERO 0, 0, 0, 0
#define ONE 0x3F, 0x80, 0, 0
#define TWO 0x40, 0, 0, 0
#define FOUR 0x40, 0x80, 0, 0
// The largest finite float and its negative. With HIGHEST as minimum and LOWEST as maximum, a box
// holds nothing.
#define HIGHEST 0x7F, 0x7F, 0xFF, 0xFF
#define LOWEST 0xFF, 0x7F, 0xFF, 0xFF
#define BOUNDS ZERO, ZERO, ONE, TWO, FOUR, ONE
// Used in both directions: read in place as a section, and compared with what the writer produces.
// A change of layout has to be made here as well.
constexpr std::uint8_t kOneTriangle[] = {
    0, 0, 0, 1,  0, 0, 0, 92,  0, 0, 0, 28,  BOUNDS,                         // section
    0, 0, 0, 1,                                                              // tree, at 36
    BOUNDS,  HIGHEST, HIGHEST, HIGHEST, LOWEST, LOWEST, LOWEST,  0, 0,  0, 0,  0, 0, 0, 0xC,
    BOUNDS,  0, 0, 0, 0x10,  0, 0, 0, 3,  0, 0, 0, 12,  0, 0, 0, 1,  0, 0, 0, 40,  // mesh, at 96
    ZERO, ZERO, ONE,  TWO, ZERO, ONE,  ZERO, FOUR, ONE,                      // vertices, at 140
    0, 1, 2,  0,  0x40, 0x12,  0, 0,                                         // face, at 176
};
// clang-format on

class CollisionSectionTest : public testing::Test {
protected:
    // The reference points into data held by the fixture's description, so it is good only while
    // the fixture lives. The file and section names are fixed, and each test describes one section
    // at most.
    const CollisionSectionResource& describe(const std::string& surfaces) {
        description.run("disc.resources('a.res'):collision{name = 'c', surfaces = {" + surfaces + "}}");
        return description.resourceFiles().at("a.res").get<CollisionSectionResource>("c");
    }

    /// The inside of a box from (0, 0, 0) to (10, 10, 10).
    const CollisionSectionResource& room() {
        // Inward faces have normals pointing into the room: up on the floor, down on the ceiling.
        // Most expected normals below rest on this.
        return describe("{boxes = {{{0, 0, 0}, {10, 10, 10}}}, inward = true, flags = {'solid'}}");
    }

    mkdisc::Description description{".", "test.lua"};
    // Options set here stay in force for later queries with the same result until they are
    // replaced.
    PlimCollisionResult result;
};

TEST_F(CollisionSectionTest, ReaderAndWriterBothKeepToTheLayout) {
    const auto& section = *reinterpret_cast<const CollisionSectionResource*>(kOneTriangle);
    // The segment falls 8 units and meets the triangle after 2, hence the time 0.25.
    ASSERT_TRUE(section.collideSegment({0.5f, 1, 3}, {0.5f, 1, -5}, &result, kSolid));
    EXPECT_TRUE(near<kesh::CollisionResult>(result, {{0.5f, 1, 1}, kUp, 0.25f}));
    EXPECT_EQ(result.groundType.flags, 0x8010u);
    EXPECT_EQ(section.meshes->faces->boundingBox(section.meshes->vertices.get()), section.getExtents());
    EXPECT_FALSE(section.collideSegment({0.5f, 1, 3}, {0.5f, 1, -5}, &result, kField | kAny));

    // Vertex numbers start at 1 here and at 0 in the bytes. The second face uses one vertex twice
    // and has no area; the writer must drop it to match the single face expected.
    const auto& written =
        describe("{vertices = {{0, 0, 1}, {2, 0, 1}, {0, 4, 1}}, faces = {{1, 2, 3}, {1, 1, 2}}, flags = 16}");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&written);
    EXPECT_THAT(mkdisc::Bytes(bytes, bytes + sizeof kOneTriangle), testing::ElementsAreArray(kOneTriangle));
}

TEST_F(CollisionSectionTest, EmptySectionsAndTreesHoldNothing) {
    const BoundingBox everything = BoundingBox::around({}, FLT_MAX);
    EXPECT_FALSE(describe("").collideBox(everything, &result, ~0u));
    const AABBTree bare{0};
    kesh::StackArray<unsigned> items;
    EXPECT_EQ(bare.checkBox(everything, items), 0);
    EXPECT_TRUE(bare.getTreeBounds().isEmpty());
}

TEST_F(CollisionSectionTest, ASweepReportsTheEarliestContactOrTheDeepest) {
    const auto& section = room();
    // The centre moves by (16, 0, -8). It is one radius from the wall at x = 9, after 4 / 16 of
    // the way and at height 5 - 2 = 3; the floor would be reached only at 0.5.
    ASSERT_TRUE(section.collideMovingSphere({5, 5, 5}, {21, 5, -3}, 1, kSameSpace, &result, kSolid));
    EXPECT_TRUE(near<kesh::CollisionResult>(result, {{10, 5, 3}, {-1, 0, 0}, 0.25f}));
    // The sphere starts 0.2 deep in the wall and 0.5 deep in the floor. Both contacts have time 0,
    // so the deeper one wins; the next call swaps the depths.
    ASSERT_TRUE(section.collideMovingSphere({0.8f, 3, 0.5f}, {0, 3, 0}, 1, kSameSpace, &result, kSolid));
    EXPECT_TRUE(near<kesh::CollisionResult>(result, {{0.8f, 3, 0}, kUp, 0, 0.5f}));
    ASSERT_TRUE(section.collideMovingSphere({0.5f, 3, 0.8f}, {0, 3, 0}, 1, kSameSpace, &result, kSolid));
    EXPECT_TRUE(near(result.normal, {1, 0, 0}));
    // The sphere overlaps the floor, but a sweep that goes nowhere reports no contact.
    EXPECT_FALSE(section.collideMovingSphere({5, 5, 0.5f}, {5, 5, 0.5f}, 1, kSameSpace, &result, kSolid));
}

TEST_F(CollisionSectionTest, QueriesWithFramesWorkInTheirOwnSpace) {
    const auto& section = room();
    // Takes a room point (x, y, z) to (100 - y, x, z / 2), so outside the room spans 90 to 100, 0
    // to 10 and 0 to 5. Because z is halved, results are right only if radius, point and normal
    // are all handled in the caller's space.
    kesh::DualMat4f frames{kesh::Mat4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 0.5f}, {100, 0, 0}), {}};
    // The inverse isn't derived on its own; it has to be set along with the forward matrix.
    frames.inverse = frames.forward.inverseAffine();
    // The ceiling is at height 5 here, so the sphere touches it with its centre at 4, halfway from
    // 2 to 6.
    ASSERT_TRUE(section.collideMovingSphere({95, 3, 2}, {95, 3, 6}, 1, frames, &result, kSolid));
    EXPECT_TRUE(near<kesh::CollisionResult>(result, {{95, 3, 5}, -kUp, 0.5f}));
    ASSERT_TRUE(section.collideBox(BoundingBox::around({95, 0.5f, 2}, 1), frames, &result, kSolid));
    EXPECT_TRUE(near(result.normal, {0, 1, 0}));
    EXPECT_FALSE(section.collideBox(BoundingBox::around({95, 5, 2}, 1), frames, &result, kSolid));
}

TEST_F(CollisionSectionTest, OptionsSkipKindsOfFaceOrGatherThemAll) {
    using enum CollisionOption;
    const auto& section = room();
    // Reaches through the floor, the ceiling and the wall at x = 0, so each case skips two kinds
    // and leaves one normal.
    const BoundingBox column({-1, 4, -1}, {1, 6, 11});
    const std::pair<kesh::Flags<CollisionOption>, Vec3f> cases[] = {
        {SkipFloors | SkipCeilings, {1, 0, 0}}, {SkipCeilings | SkipWalls, kUp}, {SkipFloors | SkipWalls, -kUp}};
    for (const auto& [options, normal] : cases) {
        result.options = options;
        ASSERT_TRUE(section.collideBox(column, &result, kSolid));
        EXPECT_EQ(result.normal, normal);
    }
    result.options = SkipWalls;
    ASSERT_TRUE(section.collideSphere({0.5f, 3, 0.5f}, 1, &result, kSolid));
    EXPECT_TRUE(near(result.point, {0.5f, 3, 0}));
    // The wall is still only 0.5 away, but it is skipped, and the floor at 1.1 is out of reach.
    EXPECT_FALSE(section.collideSphere({0.5f, 3, 1.1f}, 1, &result, kSolid));

    // Both triangles of the floor and both of one wall.
    result.options = GatherAll;
    ASSERT_TRUE(section.collideBox({{-1, 4, -1}, {6, 6, 6}}, &result, kSolid));
    EXPECT_TRUE(near(result.point, {2.5f, 5, 2.5f}));
    // Floor and wall contribute equally, so the normal lies midway between theirs. The point
    // expected above is the centre of the box.
    EXPECT_TRUE(near(result.normal, Vec3f(1, 0, 1).normalized()));
}

TEST_F(CollisionSectionTest, APointIsInsideUnderAFaceThatLooksDown) {
    const auto& section = room();
    // The search goes upwards: from height 4 the ceiling is 6 away and faces down, giving 1. Below
    // the room the first face is the floor seen from behind, giving -1, and above the room there
    // is none, giving 0.
    EXPECT_EQ(section.containsPoint({2, 3, 4}, &result, kSolid), 1);
    EXPECT_FLOAT_EQ(result.time, 6);
    EXPECT_EQ(section.containsPoint({2, 3, -4}, &result, kSolid), -1);
    EXPECT_EQ(section.containsPoint({2, 3, 14}, &result, kSolid), 0);
}

TEST_F(CollisionSectionTest, TreeAndFaceRangesLoseNoTriangle) {
    const BoundingBox space = BoundingBox::around({}, 100);
    mkdisc::CollisionSurface soup;
    for (int i = 0; i < 700; ++i) {
        // One triangle in twenty may be much larger than the rest, so that some reach across many
        // others.
        const BoundingBox patch = BoundingBox::around(space.randomPoint(), i % 20 == 0 ? 60 : 10);
        soup.triangles.push_back({patch.randomPoint(), patch.randomPoint(), patch.randomPoint()});
    }
    const mkdisc::RecordBuilder record = mkdisc::buildCollisionSection({&soup, 1});
    const auto& section = record.as<CollisionSectionResource>();
    for (int trial = 0; trial < 300; ++trial) {
        const BoundingBox box = BoundingBox::around(space.randomPoint(), kesh::rrand(15));
        const auto touches = [&](const kesh::Triangle& triangle) {
            return kesh::collideAABBTriangle(triangle, box, false);
        };
        // Must agree both ways: a missing hit means that the tree or a face range lost a triangle,
        // an extra one that the exact test was left out.
        ASSERT_EQ(section.collideBox(box, &result, kSolid), std::ranges::any_of(soup.triangles, touches));

        kesh::StackArray<const CollisionMesh*> meshes;
        const int count = section.getMeshes(box, meshes);
        ASSERT_EQ(section.getMeshes(kesh::OrientedBoundingBox(box.min, box.max), meshes), count);

        // Straight down, as the ground is sought, or across.
        const Vec3f from = space.randomPoint(), to = trial % 2 ? Vec3f(from.x, from.y, -100) : box.center();
        // Times on the segment run from 0 to 1, so 2 stands for no hit, here and in the comparison
        // below.
        float nearest = 2;
        for (const kesh::Triangle& triangle : soup.triangles) {
            float t = 0;
            // The direction is the whole segment and not a unit vector, so t is a fraction of its
            // length.
            if (kesh::collideRayTriangle(from, to - from, triangle, &t) && t >= 0 && t <= 1)
                nearest = std::min(nearest, t);
        }
        const bool hit = section.collideSegment(from, to, &result, kSolid);
        ASSERT_EQ(hit, nearest <= 1);
        ASSERT_EQ(hit ? result.time : 2, nearest);
    }
    // Both ends lie far outside the soup, and the range found must still take in each face.
    const auto [first, last] = section.meshes->findFaceRange({-40000, 0, 0}, {40000, 0, 0});
    EXPECT_EQ(last - first, section.meshes->faceCount);
}

// In turn: a vertex number beyond the only vertex, a face with two corners, a box reaching to 8001
// and an unknown flag. Each case has a description of its own, so one refusal can't affect the
// next.
TEST(CollisionWriter, RefusesBadGeometry) {
    for (const std::string surface :
         {"{vertices = {{0, 0, 0}}, faces = {{1, 1, 2}}}", "{vertices = {{0, 0, 0}}, faces = {{1, 1}}}",
          "{boxes = {{{0, 0, 0}, {1, 1, 8001}}}}", "{flags = {'sticky'}}"})
        EXPECT_THROW(
            mkdisc::Description(".", "test.lua").run("disc.resources('a.res'):collision{surfaces = {" + surface + "}}"),
            mkdisc::Error)
            << surface;
}

}  // namespace
}  // namespace plim
