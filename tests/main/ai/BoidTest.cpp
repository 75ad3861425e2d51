#include "main/ai/Boid.h"

#include "elem/records/NavMeshData.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/nav/Mesh.h"
#include "main/objects/CritterGeneratorNode.h"
#include "mkdisc/RecordBuilder.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using kesh::Vec2f;

constexpr char kSpecies[] = R"(species = {roamer = {resourceName = "guard", baseCollisionRadius = 0.5}})";

class TestBoid : public AIBoidControl {
public:
    TestBoid(AIDispatch* dispatch, vorn::AIPath* path, float maxSpeed)
        : AIBoidControl(dispatch, path, nullptr), maxSpeed(maxSpeed) {}

    kesh::FrameResult update() override { return kesh::FrameResult::Yield; }
    float getTargetSpeed() const override { return maxSpeed / 2; }
    float getMaxSpeed() const override { return maxSpeed; }

    using AIBoidControl::velocity;

    float maxSpeed;
};

class BoidTest : public GuardWorldTest {
protected:
    void SetUp() override { defineSpecies(kSpecies); }

    /// A critter that has lived for a tick, so that its scheduler has its rate.
    Critter& roamer(const kesh::Vec3f& at) {
        Critter& critter = spawnWith("roamer", nullptr, at);
        tick();
        return critter;
    }

    static void expectNear(const Vec2f& actual, const Vec2f& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
};

TEST(HeadingPush, BlendsByUrgencyTheShortWayRound) {
    const struct {
        HeadingPush first, second;
        float heading, urgency;
    } cases[] = {
        {{0, 1}, {kesh::kHalfPi, 1}, kesh::kPi / 4, 2},
        {{0, 1}, {kesh::kHalfPi, 3}, kesh::kPi * 3 / 8, 4},
        {{1, 2}, {-2, 0}, 1, 2},  // no urgency, no change
    };
    for (const auto& c : cases) {
        HeadingPush push = c.first;
        push.compile(c.second);
        EXPECT_NEAR(push.heading, c.heading, 1e-5f);
        EXPECT_FLOAT_EQ(push.urgency, c.urgency);
    }
    HeadingPush across{3, 1};
    across.compile({-3, 1});
    EXPECT_NEAR(std::abs(across.heading), kesh::kPi, 1e-5f) << "the two meet behind, not in front";
}

TEST_F(BoidTest, AVelocityChangeIsShortenedToTheLimitAndTheSpeedToTheMaximum) {
    // 60 per second at 30 ticks a second: a change may be 2 x the maximum speed long.
    TestBoid boid(&dispatchOf(roamer({})), nullptr, 10);
    boid.calculateMovement(Vec2f(-10, 0));
    expectNear(boid.velocity, {-10, 0});
    EXPECT_NEAR(boid.getHeading(), kesh::kHalfPi, 1e-5f);

    // (0, 50) becomes (0, 20), and the sum (-10, 20) is cut to the maximum speed.
    boid.calculateMovement(Vec2f(0, 50));
    EXPECT_FLOAT_EQ(boid.getSpeed(), 10);
    expectNear(boid.velocity, Vec2f(-10, 20).normalized() * 10);
}

TEST_F(BoidTest, AStepOutOfTheTerritoryEndsOnItsEdge) {
    TestPath line("line", {{0, 0, 1}, {4, 0, 1}, {10, 0, 1}});
    TestBoid boid(&dispatchOf(roamer({9, 0, 1})), &line, 100);
    ASSERT_TRUE(boid.hasTerritory());
    boid.calculateMovement(Vec2f(60, 0));  // 2 units in a tick, to 11: the edge is at 10
    boid.constrainMovementToTerritory();
    EXPECT_FLOAT_EQ(boid.getSpeed(), 30);
    expectNear(boid.velocity, {30, 0});
    EXPECT_NEAR(boid.getHeading(), -kesh::kHalfPi, 1e-5f);

    TestPath point("point", {{0, 0, 1}});
    TestBoid free(&dispatchOf(roamer({9, 0, 1})), &point, 100);
    EXPECT_FALSE(free.hasTerritory());
    free.calculateMovement(Vec2f(60, 0));
    free.constrainMovementToTerritory();
    EXPECT_FLOAT_EQ(free.getSpeed(), 60);
    EXPECT_EQ(free.stayInTerritory(), Vec2f::zero);
}

TEST_F(BoidTest, ACritterMadeByAGeneratorKeepsToItsRangeWhenItsPathGivesNoTerritory) {
    initPigNodesModule();
    disc.load(R"(file:graph{name = "level", {"critterGenerator", "gen", subject = "roamer", critterRange = 3,
                                            localPositionX = 2, localPositionY = 1, points = {{0, 0, 1}}}})");
    sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
    ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                     sim.highPriAllocator));
    tick(2);
    Critter* made = Critter::findByGenerator("gen", Critter::kAnySlot);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->getGenerator(), nullptr);

    TestPath point("point", {{0, 0, 1}});
    TestBoid boid(&dispatchOf(*made), &point, 100);
    ASSERT_TRUE(boid.hasTerritory());
    // From (4, 1), 60 a second is 2 units in a tick; the range ends 3 from the generator at (2, 1), so 1 is left.
    made->warp({4, 1, made->getPosition().z}, made->getOrient(), nullptr);
    boid.calculateMovement(Vec2f(60, 0));
    boid.constrainMovementToTerritory();
    EXPECT_NEAR(boid.getSpeed(), 30, 1e-3f);
    unloadLevel();
}

TEST_F(BoidTest, AWallAheadPushesBackAndTheMemoryFadesOnceItIsClear) {
    setupGrid({"0"});
    Critter& critter = roamer({1, 1, 1});
    critter.enableNavigation(1);
    critter.findCurrentNavCell();
    TestBoid boid(&dispatchOf(critter), nullptr, 10);
    boid.calculateMovement(Vec2f(3, 0));  // a second ahead lies at x = 4, the wall at x = 2

    // 1 of the 3 units is clear: closeness 2/3, in a tenth of the urgency of 2 a tick, away from the wall.
    const Vec2f avoid = boid.avoidWalls();
    expectNear(avoid, {-2.0f / 3 * 0.1f * 2, 0});
    const HeadingPush push = boid.steerFromWalls();
    EXPECT_NEAR(push.urgency, 2.0f / 3, 1e-5f);

    boid.calculateMovement(Vec2f(-3.5f, 0));  // now (-0.5, 0): the probe ends inside the cell
    expectNear(boid.avoidWalls(), avoid * 0.9f);
    EXPECT_EQ(boid.steerFromWalls().urgency, 0);
}

TEST_F(BoidTest, AWallProbeThatNeverArrivesGivesUp) {
    // Three cells on one triangle, each leading on to the next: a walk through them never ends by itself.
    mkdisc::RecordBuilder record;
    auto& mesh = record.add<plim::nav::MeshData>();
    mesh.vertexCount = 3;
    record.link(
        mesh.vertices,
        record.addCopy<plim::Be<kesh::Vec3f>>(std::vector<kesh::Vec3f>{{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}).data());
    std::vector<plim::nav::CellData> cells;
    for (std::int16_t i = 0; i < 3; ++i)
        cells.push_back(
            {{0, 1, 2}, {static_cast<std::int16_t>((i + 2) % 3), static_cast<std::int16_t>((i + 1) % 3), -1}, 0});
    mesh.cellCount = cells.size();
    record.link(mesh.cells, record.addCopy<plim::nav::CellData>(cells).data());
    nav::Mesh::setup(&mesh);

    Critter& critter = roamer({0.5f, 0.5f, 1});
    critter.enableNavigation(1);
    critter.navCell = nav::Mesh::getCell(0);
    TestBoid boid(&dispatchOf(critter), nullptr, 10);
    boid.calculateMovement(Vec2f(0, 5));
    EXPECT_EQ(boid.steerFromWalls().urgency, 0);
    boid.avoidWalls();
}

}  // namespace
}  // namespace game
