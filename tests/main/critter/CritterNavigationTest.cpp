/*
 * Checks how critters find their cell on the navigation mesh, build paths over it and are held to
 * it when they move. A critter needs a path object from enableNavigation before findCurrentNavCell
 * gives it a cell, and it needs both before buildNavPath can succeed; updateNavPathPosn then picks
 * the point to steer at. The fixture's tests share a small level with a wall between west and
 * east, while the last test lays out its own row of squares to try each kind of goal.
 */
#include "main/critter/Critter.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/nav/Path.h"
#include "support/game/CritterWorld.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr nav::TypeMask kFloor = nav::maskOf(nav::CellType::Floor);
const kesh::Quat4f kIdentity{0, 0, 0, 1};

class CritterNavigationTest : public support::CritterWorldTest {
protected:
    CritterNavigationTest() {
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}, child = {baseCollisionRadius = 0.5}})");
        loadSmallLevel();
    }

    /// A henchman west of the wall, on the mesh.
    Critter& tracker(const kesh::Vec3f& position = {-5, 0, 0.5f}) {
        // The order matters: without the path object that enableNavigation makes,
        // findCurrentNavCell leaves navCell null.
        Critter& critter = spawn("hench", position);
        critter.enableNavigation(kFloor);
        critter.findCurrentNavCell();
        return critter;
    }
};

TEST_F(CritterNavigationTest, TrackingNeedsAPathObjectAndACell) {
    Critter& critter = spawn("hench", {-5, 0, 0.5f});
    critter.findCurrentNavCell();
    EXPECT_EQ(critter.navCell, nullptr);
    // The goal cell is valid, so the failure comes from the critter's missing path object. The
    // update after it must simply do nothing.
    EXPECT_FALSE(critter.buildNavPath(nav::Mesh::findNearestCell({5, 0, 0}, kFloor), {5, 0, 0}, 0));
    critter.updateNavPathPosn();

    critter.enableNavigation(kFloor);
    nav::Path* path = critter.getNavPath();
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->isBuilt());
    EXPECT_FALSE(critter.isNavigationAvailable());
    // Enabling again replaces the mask but keeps the path object, so pointers to it stay good.
    critter.enableNavigation(kFloor | nav::maskOf(nav::CellType::Restricted));
    EXPECT_EQ(critter.getNavPath(), path);
    EXPECT_EQ(critter.getNavAttributes(), kFloor | nav::maskOf(nav::CellType::Restricted));

    // The path object alone was not enough above; with the cell as well, navigation becomes
    // available.
    critter.findCurrentNavCell();
    EXPECT_TRUE(critter.isNavigationAvailable());
    // A path never built has nothing to follow.
    critter.updateNavPathPosn();
    EXPECT_FALSE(path->isBuilt());
    EXPECT_EQ(path->current, -1);
    // Off the mesh altogether, the path has nowhere to start from.
    critter.navCell = nullptr;
    EXPECT_FALSE(critter.buildNavPath(nav::Mesh::findNearestCell({5, 0, 0}, kFloor), {5, 0, 0}, 0));
}

TEST_F(CritterNavigationTest, ThePathGoesRoundTheWall) {
    Critter& critter = tracker();
    // The goal is made by tracker() too, because the path must end in the goal's own navCell.
    Critter& goal = tracker({5, 0, 0.5f});
    ASSERT_TRUE(critter.buildNavPath(&goal));
    const nav::Path& path = *critter.getNavPath();
    ASSERT_TRUE(path.isBuilt());
    EXPECT_EQ(path.getCell(0), critter.navCell);
    EXPECT_EQ(path.getCell(path.last), goal.navCell);
    bool passesAnEnd = false;
    // `last` is the index of the final cell, not a count, hence the <=. The absolute value accepts
    // a way round either end of the wall.
    for (int i = 0; i <= path.last; ++i)
        passesAnEnd |= std::abs(path.getCell(i)->getCentroid().y) > 6;
    EXPECT_TRUE(passesAnEnd);

    // Straight at the goal is through the wall: the first point to steer at stays on this side.
    critter.updateNavPathPosn();
    // The wall stands near x = 0 and the critter starts at x = -5.
    EXPECT_LT(path.getPoint(path.current).x, 0.01f);
}

TEST_F(CritterNavigationTest, TheMeshHoldsAllButTheControlledChild) {
    Critter& henchman = tracker();
    // The target is beyond the wall. The henchman gets part of the way from -5 and stops by x = 0,
    // still with a cell.
    henchman.move(0.1f, {5, 0, 0.5f}, kIdentity);
    EXPECT_LE(henchman.getPosition().x, 0.01f);
    EXPECT_GT(henchman.getPosition().x, -5);
    EXPECT_NE(henchman.navCell, nullptr);
    // Nor can it sink below the cell that it stands on.
    henchman.move(0.1f, {-3, 0, -2}, kIdentity);
    // The height asked for was -2; the body is held its own z radius above the floor at 0, and the
    // origin agrees with the position.
    EXPECT_FLOAT_EQ(henchman.getPosition().z, henchman.bodyZRadius());
    EXPECT_FLOAT_EQ(henchman.getOrigin().z, henchman.bodyZRadius());

    Critter& child = spawnPlayer("child", {-5, 3, 0.5f});
    child.enableNavigation(kFloor);
    child.findCurrentNavCell();
    // The player's critter gets further bits on top of the mask that it was enabled with.
    EXPECT_EQ(child.getNavAttributes(), kFloor | 0x2e);
    // The same crossing as the henchman's, by a species of the same radius, but the player arrives
    // at x = 5 and keeps a cell.
    child.move(0.1f, {5, 3, 0.5f}, kIdentity);
    EXPECT_FLOAT_EQ(child.getPosition().x, 5);
    EXPECT_NE(child.navCell, nullptr);
}

TEST_F(CritterNavigationTest, AnUnfinishedSearchLeavesTheCellAlone) {
    Critter& critter = tracker();
    nav::Cell* const before = critter.navCell;
    nav::CellSearch search;
    search.start({5, 0, 0}, kFloor, 10);
    // A budget of one cell is too small to finish, so setCurrentNavCell must ignore the search;
    // 1000 is plenty for this level.
    search.searchSomeCells(1);
    critter.setCurrentNavCell(search);
    EXPECT_EQ(critter.navCell, before);
    search.searchSomeCells(1000);
    critter.setCurrentNavCell(search);
    // The search was centred on x = 5 while the critter stands at -5: the finished result is taken
    // as it is, wherever the critter may be.
    EXPECT_NE(critter.navCell, before);
    EXPECT_EQ(critter.navCell, search.getCell());

    // The flag adds the unsafe type to the attributes without another call to enableNavigation.
    critter.navUnsafe = 1;
    EXPECT_EQ(critter.getNavAttributes(), kFloor | nav::maskOf(nav::CellType::Unsafe));
}

TEST(CritterPathTest, APathEndsOnTheFloorOrInAnUnsafeCellWhenThoseAreAdmitted) {
    GuardWorld world;
    world.defineSpecies(R"(species = {guard = {resourceName = "guard", baseCollisionRadius = 0.5}})");
    // Two squares of floor, one that only the children reach, and one unsafe, from west to east.
    world.setupGrid({"0053"});
    Critter& critter = world.spawnWith("guard", nullptr, {1, 1, 1});
    // The player's square is admitted because the way to the unsafe square at x = 7 leads across
    // it at x = 5.
    critter.enableNavigation(kFloor | nav::maskOf(nav::CellType::PlayerReach));
    critter.findCurrentNavCell();
    ASSERT_NE(critter.navCell, nullptr);

    // `extra` widens the types that a path may end on for one call. The square at 5 may be crossed
    // but not ended on, and the one at 7 is refused until `extra` names its type.
    const struct {
        float x;
        nav::CellType type;
        nav::TypeMask extra;
        bool built;
    } cases[] = {
        {3, nav::CellType::Floor, 0, true},
        {5, nav::CellType::PlayerReach, 0, false},
        {7, nav::CellType::Unsafe, 0, false},
        {7, nav::CellType::Unsafe, nav::maskOf(nav::CellType::Unsafe), true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.x);
        // Searching by the exact type makes sure that the goal is the square meant and not a
        // neighbour of another kind.
        nav::Cell* goal = nav::Mesh::findNearestCell({each.x, 1, 0}, nav::maskOf(each.type));
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(critter.buildNavPath(goal, {each.x, 1, 0}, each.extra), each.built);
        if (each.built) {
            EXPECT_EQ(critter.getNavPath()->getCell(critter.getNavPath()->last), goal);
        }
    }
}

}  // namespace
}  // namespace game
