/*
 * Builds small navigation meshes in memory and checks cell lookup, straight walks, collisions and
 * routes on them. The mesh is shared static state, so a test sets up its own before it asks for
 * cells, and the setup replaces the one before. Cells are numbered in the order of the polygons,
 * two for a square, and many expectations rest on these numbers. Routes are built into a Path,
 * which is then steered from the walker's current cell and position.
 */
#include "main/nav/Mesh.h"

#include "elem/kesh/geometry/Collision.h"
#include "main/nav/Path.h"
#include "mkdisc/NavMeshWriter.h"
#include "support/Fatal.h"

#include <gmock/gmock.h>

namespace game::nav {
namespace {

using kesh::Vec2f;
using kesh::Vec3f;

constexpr TypeMask kFloor = maskOf(CellType::Floor);
// All bits set, so no cell type is shut out by the mask.
constexpr TypeMask kAll = ~TypeMask{0};

void setupMesh(const std::vector<mkdisc::NavPolygon>& polygons) {
    mkdisc::RecordBuilder record;
    auto& mesh = record.add<plim::nav::MeshData>();
    mkdisc::writeNavMesh(record, mesh, polygons);
    Mesh::setup(&mesh);
}

/// Two cells: the lower right half of the square, then the upper left.
mkdisc::NavPolygon square(float x, float y, float z = 0, std::uint32_t type = 0) {
    // The corners run counter-clockwise from (x, y), and the cells meet on the diagonal from there
    // to (x + 2, y + 2). In a mesh made of squares only, the one at index n gives cells 2n and 2n
    // + 1.
    return {{{x, y, z}, {x + 2, y, z}, {x + 2, y + 2, z}, {x, y + 2, z}}, type};
}

/// Squares two units wide, the first row at y = 0. A digit is a cell type, anything else a hole.
void setupGrid(std::initializer_list<std::string> rows) {
    std::vector<mkdisc::NavPolygon> polygons;
    for (int y = 0; const std::string& row : rows) {
        for (int x = 0; x < std::ssize(row); ++x) {
            // A hole adds no polygon and so uses up no cell numbers: in "00.0" the last square is
            // cells 4 and 5.
            if (std::isdigit(row[x]))
                polygons.push_back(square(2 * x, 2 * y, 0, row[x] - '0'));
        }
        ++y;
    }
    setupMesh(polygons);
}

/// Three cells on one triangle, each leading on to the next across its long side: a ring that no writer makes, in
/// which a straight walk never arrives.
void setupRing() {
    mkdisc::RecordBuilder record;
    auto& mesh = record.add<plim::nav::MeshData>();
    mesh.vertexCount = 3;
    record.link(mesh.vertices,
                record.addCopy<plim::Be<Vec3f>>(std::vector<Vec3f>{{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}).data());
    std::vector<plim::nav::CellData> cells;
    // Cell i leads to i - 1 across its first side and to i + 1 across the long second one, both
    // modulo 3. Its third side is a border.
    for (std::int16_t i = 0; i < 3; ++i)
        cells.push_back(
            {{0, 1, 2}, {static_cast<std::int16_t>((i + 2) % 3), static_cast<std::int16_t>((i + 1) % 3), -1}, 0});
    mesh.cellCount = cells.size();
    record.link(mesh.cells, record.addCopy<plim::nav::CellData>(cells).data());
    Mesh::setup(&mesh);
}

Cell* cellAt(const Vec2f& point) {
    // Accepts cells of blocked types too, so tests can start or end in them. A point outside the
    // mesh still gets a nearby cell.
    return Mesh::findNearestCell({point, 0}, kAll);
}

bool buildPath(Path& path, const Vec2f& from, const Vec2f& to, TypeMask allowed = kFloor) {
    return Mesh::buildPath(&path, cellAt(from), {from, 0}, cellAt(to), {to, 0}, allowed, kFloor);
}

TEST(NavMesh, ReadsTheStoredLayoutAndRefusesBadIndices) {
    // Big-endian, and the offsets count from the field that holds them: the 12 stored at byte 4
    // leads to 16, and the 40 stored at byte 12 leads to 52.
    const std::vector<std::uint8_t> stored = {
        0,    0,    0, 3,  0,    0,    0,    12,   0,    0,    0,    1,
        0,    0,    0, 40,                                               // three vertices at 16, one cell at 52
        0,    0,    0, 0,  0,    0,    0,    0,    0,    0,    0,    0,  // (0, 0, 0)
        0,    0,    0, 0,  0x40, 0x40, 0,    0,    0,    0,    0,    0,  // (0, 3, 0)
        0x40, 0x40, 0, 0,  0,    0,    0,    0,    0x40, 0x40, 0,    0,  // (3, 0, 3)
        0,    0,    0, 1,  0,    2,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0,    0,    0, 3,
    };
    mkdisc::RecordBuilder record;
    mkdisc::writeNavMesh(record, record.add<plim::nav::MeshData>(), {{{{{0, 0, 0}, {0, 3, 0}, {3, 0, 3}}, 3}}});
    EXPECT_THAT(record.bytes(), testing::ElementsAreArray(stored));

    Mesh::setup(reinterpret_cast<const plim::nav::MeshData*>(stored.data()));
    const Cell* cell = Mesh::getCell(0);
    EXPECT_EQ(cell->getType(), CellType::Unsafe);
    EXPECT_EQ(cell->getCentroid(), Vec3f(1, 1, 1));
    // The cell's plane is z = x, so the height at x = 2 is 2. Over the cell the distance is taken
    // straight up or down: from z = 4 to the plane at 1 is 3, squared 9. Beside the cell it goes
    // to the nearest edge, here 2 away.
    EXPECT_FLOAT_EQ(getHeightOnCellPlane(cell, {2, 0.5f}), 2);
    EXPECT_FLOAT_EQ(getCellDistanceSquared(cell, {1, 1, 4}), 9);
    EXPECT_NEAR(getCellDistanceSquared(cell, {-2, 1, 0}), 4, 1e-5f);
    EXPECT_EQ(Mesh::getCell(-1), nullptr);
    EXPECT_EQ(Mesh::getCell(1), nullptr);

    // In turn: a vertex index of 3 where only 0 to 2 exist, a link of -2, a link to cell 255 in a
    // mesh of one cell, and a type of 32.
    for (const auto& [offset, value] : {std::pair(57, 3), {59, 0xFE}, {58, 0}, {67, 32}}) {
        std::vector<std::uint8_t> damaged = stored;
        damaged[offset] = value;
        EXPECT_DIES(Mesh::setup(reinterpret_cast<const plim::nav::MeshData*>(damaged.data())), "corrupted") << offset;
    }
}

TEST(NavMesh, NearestCellGoesByHeightThenByCentroid) {
    // Cells 0 and 1 lie at height 0, cells 2 and 3 above them at 4, and cells 4 and 5 to the side
    // with type 2. The last point is right over cell 4 and still gets cell 0, although the mask
    // admits its type.
    setupMesh({square(0, 0), square(0, 0, 4), square(10, 0, 0, 2)});
    const std::pair<Vec3f, int> cases[] = {
        {{1.5f, 0.5f, 1}, 0}, {{1.5f, 0.5f, 3}, 2}, {{1, 1, 0}, 0}, {{-5, 2, 0}, 1}, {{11, 0.5f, 0}, 0},
    };
    for (const auto& [point, index] : cases)
        EXPECT_EQ(Mesh::findNearestCell(point, kAll), Mesh::getCell(index)) << point.x << ", " << point.z;
    EXPECT_EQ(Mesh::findNearestCell({1, 1, 0}, maskOf(CellType::Unsafe)), nullptr);
}

TEST(NavMesh, AnUprightCellIsMeasuredFromItsCentroid) {
    // The triangle stands in the plane x = 0 and has no height over a point, so the centroid (0,
    // 1, 1) stands in: its z is the height, and (2, 1, 1) is 2 away from it.
    setupMesh({{{{0, 0, 0}, {0, 3, 0}, {0, 0, 3}}, 2}});
    const Cell* wall = Mesh::getCell(0);
    EXPECT_EQ(wall->getNormal().z, 0);
    EXPECT_EQ(getHeightOnCellPlane(wall, {0, 2}), 1);
    EXPECT_EQ(getCellDistanceSquared(wall, {2, 1, 1}), 4);
}

TEST(NavMesh, SpreadSearchKeepsToItsHeightLimit) {
    setupMesh({square(0, 0), square(0, 0, 4)});
    CellSearch search;
    EXPECT_FALSE(search.isFinished());
    // The upper cell at height 4 is 0.4 from the first point and is found. From the second it is
    // exactly 0.5 away, which the limit already excludes, and index -1 gives the null cell
    // expected.
    for (const auto& [height, index] : {std::pair(3.6f, 2), {3.5f, -1}}) {
        search.start({1.5f, 0.5f, height}, kFloor, 0.5f);
        // The mesh has four cells, so a first batch of three leaves one over and the second batch
        // finishes.
        search.searchSomeCells(3);
        EXPECT_FALSE(search.isFinished());
        search.searchSomeCells(3);
        EXPECT_TRUE(search.isFinished());
        EXPECT_EQ(search.getCell(), Mesh::getCell(index));
    }
}

TEST(NavMesh, ATraceThatGrazesACornerLeavesThroughTheSideItEndsBeyond) {
    // The destination lies beyond the side along x = 0, and within the band of the side along y = 0. The segment
    // meets the first side's line just below its end at the origin.
    setupMesh({{{{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}}});
    const Cell* cell = Mesh::getCell(0);
    const Vec2f from(1, 0.001f), to(-0.5f, -0.004f);
    CELL_SIDE side;
    Vec2f crossing;
    ASSERT_EQ(cell->findPathThruCell(from, to, side, &crossing), Trace::Leaves);
    EXPECT_EQ(side, plim::nav::SIDE_01);
    // The segment reaches x = 0 after two thirds of its length, at y = 0.001 - 0.005 * 2/3.
    EXPECT_LT(distance(crossing, {0, -0.0023333f}), 1e-6f);

    // With the last argument true, the band no longer counts. The segment then leaves where it
    // first meets y = 0, after a fifth of its length, at x = 1 - 0.3.
    ASSERT_EQ(cell->findPathThruCell(from, to, side, &crossing, nullptr, true), Trace::Leaves);
    EXPECT_EQ(side, plim::nav::SIDE_20);
    EXPECT_LT(distance(crossing, {0.7f, 0}), 1e-6f);
}

TEST(NavMesh, AMoveIntoAWallSlidesAlongIt) {
    setupGrid({"003"});
    Vec2f to(3.5f, 0.5f);
    EXPECT_EQ(Mesh::findNextCell(cellAt({0.5f, 1}), {0.5f, 1}, &to, kFloor), Mesh::getCell(2));
    // A target that can be reached is left as it was; the moves below change it.
    EXPECT_EQ(to, Vec2f(3.5f, 0.5f));

    // The slide ends at (1.6, 0), is drawn a twentieth of the way to the centroid (4/3, 2/3), and is lifted by 0.05.
    to = {1.6f, -0.5f};
    EXPECT_EQ(Mesh::findNextCell(Mesh::getCell(0), {1, 0.5f}, &to, kFloor), Mesh::getCell(0));
    EXPECT_LT(distance(to, {1.586667f, 0.083333f}), 1e-5f);

    // This target lies in the unsafe square beyond x = 4, so the move has to end short of that
    // side.
    to = {5, 0.5f};
    EXPECT_EQ(Mesh::findNextCell(Mesh::getCell(2), {3.5f, 0.5f}, &to, kFloor), Mesh::getCell(2));
    EXPECT_LT(to.x, 4);
}

TEST(NavMesh, AMoveCrossesVerticalCellsButNeverEndsInOne) {
    setupGrid({"020"});
    Vec2f to(5.5f, 0.5f);
    // Cells 2 and 3 in the middle are of type 2, and the walk passes through them to reach cell 4.
    EXPECT_EQ(Mesh::findNextCell(Mesh::getCell(0), {1.5f, 0.7f}, &to, kAll), Mesh::getCell(4));
}

TEST(NavMesh, ABodyNeedsRoomAtCorners) {
    setupGrid({"00", "0."});
    // The walk along y = 1.8 passes 0.2 below the corner of the hole at (2, 2), enough for a
    // radius of 0.1 but not for 0.3.
    const Vec2f from(3, 1.8f), to(0.5f, 1.8f);
    EXPECT_EQ(Mesh::testDirectMove(cellAt(from), from, to, 0.1f, kFloor), cellAt(to));
    EXPECT_EQ(Mesh::testDirectMove(cellAt(from), from, to, 0.3f, kFloor), nullptr);
    EXPECT_EQ(Mesh::testDirectMove(nullptr, from, to, 0, kFloor), nullptr);
}

TEST(NavMesh, CollisionGivesThePointOnTheFirstBlockedSide) {
    setupGrid({"003"});
    kesh::CollisionResult hit;
    EXPECT_FALSE(Mesh::testCollision(cellAt({1, 0.5f}), {1, 0.5f, 0}, {5, 0.5f, 8}, kAll, &hit));
    ASSERT_TRUE(Mesh::testCollision(cellAt({1, 0.5f}), {1, 0.5f, 0}, {5, 0.5f, 8}, kFloor, &hit));
    // The segment climbs 2 for each unit of x, so at the blocked side x = 4 it has reached z = 6.
    // The normal points back to where it came from.
    EXPECT_EQ(hit.point, Vec3f(4, 0.5f, 6));
    EXPECT_EQ(hit.normal, Vec3f(-1, 0, 0));
}

TEST(NavMesh, WalksGiveUpOnAMeshThatLeadsInCircles) {
    setupRing();
    const Vec2f from(0.5f, 0.5f);
    // The target lies beyond the long side, which in this mesh leads to the next cell of the ring
    // each time.
    Vec2f to(3, 3);
    EXPECT_EQ(Mesh::testDirectMove(Mesh::getCell(0), from, to, 0, kAll), nullptr);
    EXPECT_FALSE(Mesh::testCollision(Mesh::getCell(0), {from, 0}, {to, 0}, kAll, nullptr));
    EXPECT_EQ(Mesh::findNextCell(Mesh::getCell(0), from, &to, kAll), nullptr);
}

TEST(NavMesh, AnEmptyMeshFindsNothing) {
    setupMesh({});
    EXPECT_TRUE(Mesh::getCells().empty());
    EXPECT_EQ(Mesh::findNearestCell({0, 0, 0}, kAll), nullptr);
    CellSearch search;
    search.start({0, 0, 0}, kAll, 1);
    search.searchSomeCells(10);
    EXPECT_TRUE(search.isFinished());
    EXPECT_EQ(search.getCell(), nullptr);
}

TEST(NavPath, FollowingItLeadsRoundAWallByTheShortWay) {
    // The wall is the hole between x = 2 and 4 from y = 2 to 8. Round its lower end the way is
    // about 5.6 long.
    setupGrid({"000", "0.0", "0.0", "0.0", "000"});
    Vec2f position(1, 3.5f);
    const Vec2f goal(5, 3.5f);
    Path path;
    ASSERT_TRUE(buildPath(path, position, goal));

    float walked = 0;
    // Counts 0.1 for each step, even one shortened by a slide, so a walker that gets stuck ends
    // the loop at 30.
    for (Cell* cell = cellAt(position); distance(position, goal) > 0.1f && walked < 30; walked += 0.1f) {
        path.setFurthestReachablePosn(cell, position, 0.3f, kFloor);
        Vec2f next = position + (path.getPoint(path.current).xy() - position).normalized() * 0.1f;
        // Position and cell must move on together, because the next round steers from both. The
        // move may also change `next`, so it is stored only afterwards.
        cell = Mesh::findNextCell(cell, position, &next, kFloor);
        position = next;
    }
    EXPECT_LT(walked, 9);  // the far way round is over 11
}

TEST(NavPath, AFailedSearchLeavesThePathAlone) {
    setupGrid({"030.0"});
    Path path;
    // The unsafe square blocks a floor-only route. With all types allowed, a goal inside that
    // square is still refused, and so is one on the far side of the hole.
    EXPECT_FALSE(buildPath(path, {1, 0.5f}, {5, 0.5f}));
    EXPECT_FALSE(buildPath(path, {1, 0.5f}, {3, 0.5f}, kAll));
    EXPECT_FALSE(buildPath(path, {1, 0.5f}, {9, 0.5f}, kAll));
    EXPECT_FALSE(path.isBuilt());

    ASSERT_TRUE(buildPath(path, {1, 0.5f}, {1.5f, 0.5f}));
    EXPECT_EQ(path.last, 0);
    // The point after the last cell is the goal itself.
    EXPECT_EQ(path.getPoint(1), Vec3f(1.5f, 0.5f, 0));
}

TEST(NavPath, CallsWithoutAPathOrACellFail) {
    setupGrid({"00"});
    Path path;
    const Vec2f position(1, 0.5f);
    path.setFurthestReachablePosn(cellAt(position), position, 0, kFloor);
    // A path that was not built keeps -1, while below, a missing cell leaves a built path at its
    // first entry.
    EXPECT_EQ(path.current, -1);
    EXPECT_FALSE(Mesh::buildPath(nullptr, cellAt(position), {position, 0}, cellAt({3, 1}), {3, 1, 0}, kFloor, kFloor));
    EXPECT_FALSE(Mesh::buildPath(&path, nullptr, {position, 0}, cellAt({3, 1}), {3, 1, 0}, kFloor, kFloor));
    EXPECT_FALSE(path.isBuilt());

    ASSERT_TRUE(buildPath(path, position, {3, 1}));
    path.setFurthestReachablePosn(nullptr, position, 0, kFloor);
    EXPECT_EQ(path.current, 0);
}

TEST(NavPath, SearchesStayApartWhenTheirCountPassesSixteenBits) {
    setupGrid({"00.0"});
    const Vec2f from(1, 0.5f), to(3, 1.5f), island(7, 1);
    Path path, trivial;
    ASSERT_TRUE(buildPath(path, from, to));
    // The next search is the 65,536th after the first.
    for (int search = 1; search < 0x10000; ++search)
        ASSERT_TRUE(buildPath(trivial, island, island));
    Path again;
    ASSERT_TRUE(buildPath(again, from, to));
    EXPECT_EQ(again.last, path.last);
}

TEST(NavPath, ALongRouteIsCutAtEightyCells) {
    setupGrid({std::string(41, '0')});
    Path path;
    // The walk starts in the upper left cell of the first square and passes two cells in each.
    // 79.8 lies in the 80th cell on the way and 80.2 in the 81st, which no longer fits.
    for (const auto& [goalX, reachesGoal] : {std::pair(79.8f, true), {80.2f, false}}) {
        ASSERT_TRUE(buildPath(path, {0.2f, 1}, {goalX, 1}));
        EXPECT_EQ(path.last, 79);
        EXPECT_EQ(path.getCell(79) == cellAt({goalX, 1}), reachesGoal);
    }
}

TEST(NavPath, SteeringStopsOnTheFloorBehindSpecialCells) {
    setupGrid({"0300"});
    const Vec2f position(1.5f, 0.9f);
    Path path;
    ASSERT_TRUE(buildPath(path, position, {7.5f, 1}, kAll));
    path.setFurthestReachablePosn(cellAt(position), position, 0, kAll);
    // Entries 1 and 2 are the cells of the unsafe square, so 3 is the first floor cell behind it.
    // Steering stops there even though the mask allows all types.
    EXPECT_EQ(path.current, 3);
    // A tenth of the way from the side's middle (4, 1) to the centroid (14/3, 4/3).
    EXPECT_LT(distance(path.getPoint(3), {4.066667f, 1.033333f, 0}), 1e-5f);
}

}  // namespace
}  // namespace game::nav
