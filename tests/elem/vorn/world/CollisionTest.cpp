// The map and platforms, and the thing tree's queries against them.
#include "BoxSection.h"
#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/world/Map.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Platform.h"
#include "support/Near.h"
#include "support/World.h"

#include <numbers>

namespace vorn {
namespace {

using kesh::BoundingBox;
using kesh::Mat4f;
using kesh::Vec3f;
using support::isNear;
using namespace plim::collision;

// Takes X to Y. In a product the left matrix applies first, so kQuarterTurn * translation turns
// about the origin and then moves.
const Mat4f kQuarterTurn = Mat4f::fromRotation(Vec3f::unitZ, std::numbers::pi_v<float> / 2);

// A sweep of an upright ellipsoid, 0.5 in radius; from and to are positions of its centre.
MovingSphereCollisionData sweepOf(const Vec3f& from, const Vec3f& to, std::uint32_t mask = kSolid) {
    MovingSphereCollisionData sweep;
    sweep.radius = 0.5f;
    sweep.mask = mask;
    sweep.setPath(from, to, 2.0f);  // so it reaches 1 above and below its centre
    return sweep;
}

// Places boxes as the map or as platforms and queries them, singly or through the thing tree. The
// sections are members, so they outlive the platforms that tests hold as locals.
class CollisionTest : public support::WorldTest {
protected:
    /// Two units wide, with its top at its origin.
    const BoxSection slab{{{-1, -1, -1}, {1, 1, 0}}};
    const BoxSection pool{{{-9, -9, -9}, {9, 9, 0}}, BoxSection::Kind::Field};
    // Shared by the queries of a test, so its contents are good only straight after one that hit.
    SimCollisionResult result;

    std::unique_ptr<Platform> place(const BoxSection& section, const Mat4f& matrix,
                                    const plim::GroundType& ground = {kSolid | kAny},
                                    MessageHandler* handler = nullptr) {
        auto platform = std::make_unique<Platform>(
            PlatformInit{.messageHandler = handler, .collision = section.get(), .allocator = sim.highPriAllocator});
        platform->setMatrix(matrix);
        platform->setGroundType(ground);
        return platform;
    }

    std::unique_ptr<Platform> slabAt(const Vec3f& position) { return place(slab, Mat4f::fromTranslation(position)); }

    /// Lets a tick pass, then sets the matrices in the frame after it.
    void moveDuringATick(Platform& platform, std::initializer_list<Mat4f> matrices) {
        tick();
        for (const Mat4f& matrix : matrices)
            platform.setMatrix(matrix);
        tick();
    }

    // Casts straight down from z = 20 to -20, so the highest surface is met first. Returns null on
    // a miss; the asker and the ignored things are passed over.
    Thing* hitFromAbove(const Thing* asker = nullptr, std::uint32_t mask = kSolid,
                        const ThingTree::IgnoreList* ignored = nullptr) {
        return thingTree.collideSegment(asker, ignored, {0.3f, 0.1f, 20}, {0.3f, 0.1f, -20}, mask, &result)
                   ? result.hitThing
                   : nullptr;
    }
};

TEST_F(CollisionTest, ASegmentFindsTheNearestThingThatIsNotLeftOut) {
    Thing* map = mapCreate(slab.get());
    const auto high = slabAt({0, 0, 10});
    const auto low = slabAt({0, 0, 5});

    // The tops lie at 10, 5 and 0. Each query leaves out one more thing, until kSkipLevel removes
    // the map too.
    EXPECT_EQ(hitFromAbove(), high.get());
    EXPECT_THAT(result.point, isNear(Vec3f(0.3f, 0.1f, 10)));
    EXPECT_EQ(hitFromAbove(high.get()), low.get());
    const ThingTree::IgnoreList ignored{low.get()};
    EXPECT_EQ(hitFromAbove(high.get(), kSolid, &ignored), map);
    EXPECT_EQ(hitFromAbove(high.get(), kSolid | kSkipLevel, &ignored), nullptr);
    EXPECT_EQ(hitFromAbove(nullptr, kField), nullptr);
}

TEST_F(CollisionTest, BoxAndSphereQueriesReportWorldSpaceContacts) {
    const auto floor = slabAt({0, 0, 5});
    // On its side, with its top towards +X at x = 0.
    const auto wall = place(slab, Mat4f::fromAxes(-Vec3f::unitZ, Vec3f::unitY, Vec3f::unitX, {0, 0, 5}));

    // The wall fills x from -1 to 0 and z from 4 to 6. The centre is 0.2 from its face, within the
    // radius of 0.25; the floor is left out as the asker.
    ASSERT_TRUE(thingTree.collideSphere(floor.get(), {0.2f, 0.3f, 5.5f}, 0.25f, kSolid, &result));
    EXPECT_EQ(result.hitThing, wall.get());
    EXPECT_THAT(result.point, isNear(Vec3f(0, 0.3f, 5.5f)));

    // Spans x from -0.1 to 0.3 and z from 4.9 to 5.3, so it dips into the wall and the floor at
    // once. The single query leaves the wall out and gets the floor's normal; the multiple one
    // combines both.
    const BoundingBox corner = BoundingBox::around({0.1f, 0, 5.1f}, 0.2f);
    ASSERT_TRUE(thingTree.collideBox(wall.get(), corner, kSolid, &result));
    EXPECT_THAT(result.normal, isNear(Vec3f::unitZ));
    ASSERT_TRUE(thingTree.collideBoxMultiple(nullptr, corner, kSolid, &result));
    EXPECT_THAT(result.normal, isNear(Vec3f(1, 0, 1).normalized()));
    EXPECT_FALSE(thingTree.collideBoxMultiple(nullptr, corner.translated({0.5f, 0, 0.5f}), kSolid, &result));

    kesh::StackArray<Thing*> found;
    ASSERT_EQ(thingTree.find({0.8f, 0, 4.5f}, 0.1f, found), 1);
    EXPECT_EQ(found[0], floor.get());
}

TEST_F(CollisionTest, ABoxInItsOwnFrameMeetsTheMapAndPlatformsWhereItIsInTheWorld) {
    const auto platform = slabAt({0, 7, 0});
    const Thing* map = mapCreate(slab.get());
    // The first position puts the box at y = 3 - 3 = 0, on the map; the second at 3 + 4 = 7, on
    // the platform. Each must miss the other, which fails if the turn or the offset is left out.
    const auto touches = [&](const Thing& thing, const Vec3f& position) {
        // The box lies 3 along its frame's X, which is the world's Y.
        const Mat4f toWorld = kQuarterTurn * Mat4f::fromTranslation(position);
        return thing.collideBox(BoundingBox::around({3, 0, 0}, 0.2f), {toWorld, toWorld.inverseRigid()}, kSolid,
                                &result);
    };
    EXPECT_TRUE(touches(*map, {0, -3, 0}));
    EXPECT_FALSE(touches(*map, {0, 4, 0}));
    EXPECT_TRUE(touches(*platform, {0, 4, 0}));
    EXPECT_FALSE(touches(*platform, {0, -3, 0}));
}

TEST_F(CollisionTest, TheMapSweepsEllipsoidsAndStopsThemAtTheWorldsEdge) {
    const BoxSection raised({{-1, -1, 0}, {1, 1, 4}});
    const Thing* map = mapCreate(raised.get());
    // The bits that the feature words thing and obstacle stand for.
    EXPECT_EQ(map->getFeatures(), 0x24000000u);

    // The ellipsoid reaches 1 below its centre, so it meets the top at 4 when the centre is at 5,
    // half way from 7 to 3.
    ASSERT_TRUE(map->collideMovingSphere(sweepOf({0.3f, 0, 7}, {0.3f, 0, 3}), &result));
    EXPECT_NEAR(result.time, 0.5f, 1e-4f);
    EXPECT_THAT(result.point, isNear(Vec3f(0.3f, 0, 4)));
    EXPECT_THAT(result.normal, isNear(Vec3f::unitZ));
    EXPECT_FALSE(map->collideMovingSphere(sweepOf({0.3f, 0, 7}, {0.3f, 0, 3}, kSolid | kSkipLevel), &result));

    // The edge stops a sweep even with kSkipLevel and no solid bit. It reports time 0 and the
    // starting centre as the point, not a contact on a surface.
    ASSERT_TRUE(map->collideMovingSphere(sweepOf({7999, 0, 2}, {8000.5f, 0, 2}, kSkipLevel), &result));
    EXPECT_EQ(result.point, Vec3f(7999, 0, 2));
    EXPECT_EQ(result.time, 0);
    EXPECT_EQ(result.groundType.flags, 0x8800u);

    unloadLevel();
    EXPECT_EQ(getCollisionMap(), nullptr);
}

// Water reaches up to z = 2 and the current to z = 5, so the first two points lie in both and the
// last in neither.
TEST_F(CollisionTest, FieldsAtAPointAreMergedAndTouched) {
    // Declared before the platforms, so it is still there when they are destroyed.
    struct : MessageHandler {
        void onMessage(const Message& message) override { touches.push_back(message.as<TouchMessage>()->point); }
        std::vector<Vec3f> touches;
    } handler;
    const auto water = place(pool, Mat4f::fromTranslation({0, 0, 2}), {kField | kHasDepth, {}, "water"}, &handler);
    const auto current = place(pool, kQuarterTurn * Mat4f::fromTranslation({0, 0, 5}), {kField | kPush, {3, 0, 0}});
    plim::GroundType ground;
    float height = 0;

    // The name and the height come from the water, the push from the current, turned with its
    // platform from X to Y. The height is 2 - 0.5; the current has no kHasDepth, so its own top
    // does not count.
    thingTree.checkFields({3, 4, 0.5f}, nullptr, &ground, &height, true);
    EXPECT_EQ(ground.flags, 0x8128u);
    EXPECT_THAT(ground.push, isNear(Vec3f(0, 3, 0)));
    EXPECT_STREQ(ground.name, "water");
    EXPECT_NEAR(height, 1.5f, 1e-4f);

    // Pushes away from the platform's axis in place of the fixed push: (3, 4) / 5 x 2 gives (1.2,
    // 1.6).
    current->radialPush = 2;
    // A null height is allowed, and false sends no touch message, so the handler still holds just
    // the first point.
    thingTree.checkFields({3, 4, 0}, nullptr, &ground, nullptr, false);
    EXPECT_THAT(ground.push, isNear(Vec3f(1.2f, 1.6f, 0)));
    EXPECT_EQ(handler.touches, std::vector{Vec3f(3, 4, 0.5f)});

    // Outside every field the outputs are overwritten too, so nothing of the earlier calls
    // remains.
    thingTree.checkFields({3, 4, 6}, nullptr, &ground, &height, true);
    EXPECT_EQ(ground.flags, 0x8000u);
    EXPECT_EQ(ground.name, nullptr);
    EXPECT_EQ(height, -50);
}

TEST_F(CollisionTest, APlatformsVelocityIsMeasuredFromTheFrameBefore) {
    const auto platform = slabAt({5, 0, 0});
    tick();
    EXPECT_EQ(platform->getVelocity(), Vec3f::zero);

    // Of the two matrices only the last counts. The platform rises 1 in a tick of 1/30 second,
    // hence 30.
    moveDuringATick(*platform, {Mat4f::fromTranslation({9, 9, 9}), kQuarterTurn * Mat4f::fromTranslation({5, 0, 1})});
    EXPECT_THAT(platform->getVelocity(), isNear(Vec3f(0, 0, 30)));
    // The point moved by (-1, 1, 1) in the tick, as the turn carries it along.
    EXPECT_THAT(platform->getPointVelocity({5, 1, 1}), isNear(Vec3f(-30, 30, 30)));  // it was at (6, 0, 0)

    tick();
    // The push turns with the platform and adds to the velocity of its points, not to that of the
    // platform itself.
    platform->setGroundType({kSolid | kPush, {2, 0, 0}});
    EXPECT_EQ(platform->getVelocity(), Vec3f::zero);
    EXPECT_THAT(platform->getPointVelocity({5, 1, 1}), isNear(Vec3f(0, 2, 0)));
}

TEST_F(CollisionTest, ARisingPlatformCarriesTheStartOfASweep) {
    const auto lift = place(slab, Mat4f::identity, {kSolid | kPush, {2, 0, 7}});
    moveDuringATick(*lift, {Mat4f::fromTranslation({0, 0, 4})});

    // The lift has passed right through someone who stood on it.
    MovingSphereCollisionData sweep = sweepOf({0.3f, 0, 1.2f}, {0.3f, 0, 1.1f});
    EXPECT_FALSE(lift->collideMovingSphere(sweep, &result));
    // Moves the start along with the lift, from 1.2 to 5.2, so the sweep comes down on the new
    // top.
    sweep.carry = 1;
    ASSERT_TRUE(lift->collideMovingSphere(sweep, &result));
    EXPECT_THAT(result.point, isNear(Vec3f(0.3f, 0, 4)));
    // Rising 4 in a tick gives 120. The push adds its 2 sideways, but its upward 7 is not added.
    EXPECT_THAT(result.contactVelocity, isNear(Vec3f(2, 0, 120)));
}

// Under kOnlyUniversal, kWhackable makes the platform let the player through but still stop
// others. Setting collidesWith limits it to movers with a matching feature: under that flag nobody
// here is stopped, and without it the plain thing is, but the player's segment passes.
TEST_F(CollisionTest, APlatformChoosesWhoMeetsIt) {
    const auto platform = slabAt({0, 0, 0});
    Thing player, other;
    player.setFeatures(feature::kPlayer);
    sim.playerFocus = &player;
    const auto stops = [&](const Thing& mover, std::uint32_t mask) {
        MovingSphereCollisionData sweep = sweepOf({0.3f, 0, 3}, {0.3f, 0, 0}, mask);
        // The platform judges the mover by its features, so the sweep has to name one.
        sweep.mover = &mover;
        return platform->collideMovingSphere(sweep, &result);
    };

    EXPECT_TRUE(stops(player, kSolid | kOnlyUniversal));
    platform->setFeatures(feature::kWhackable);
    EXPECT_FALSE(stops(player, kSolid | kOnlyUniversal));
    EXPECT_TRUE(stops(other, kSolid | kOnlyUniversal));

    platform->collidesWith = feature::kThing;
    EXPECT_FALSE(stops(other, kSolid | kOnlyUniversal));
    EXPECT_TRUE(stops(other, kSolid));
    EXPECT_EQ(hitFromAbove(&player), nullptr);
    EXPECT_EQ(hitFromAbove(&other), platform.get());
}

// Without a suitable ground type the platform leaves the tree and loses kObstacle. A second inert
// type and a move must not bring it back; a solid type does, at the place it moved to meanwhile.
TEST_F(CollisionTest, AnInertGroundTypeKeepsAPlatformOutOfTheTree) {
    const auto platform = slabAt({0, 0, 0});
    EXPECT_TRUE(platform->hasAnyFeature(feature::kObstacle));

    platform->setGroundType({kAny});
    platform->setGroundType({0x8005});
    platform->setMatrix(Mat4f::fromTranslation({0, 0, 3}));
    EXPECT_EQ(hitFromAbove(nullptr, kAny), nullptr);
    EXPECT_FALSE(platform->hasAnyFeature(feature::kObstacle));

    platform->setGroundType({kSolid, {}, "wood"});
    EXPECT_EQ(hitFromAbove(), platform.get());
    EXPECT_STREQ(result.groundType.name, "wood");
}

}  // namespace
}  // namespace vorn
