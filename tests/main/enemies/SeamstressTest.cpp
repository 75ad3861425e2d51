#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "main/enemies/EnemyWorld.h"
#include "main/enemies/YarnBall.h"
#include "main/items/Invention.h"
#include "main/items/InventionData.h"

#include <gmock/gmock.h>

#include <cmath>

namespace game {
namespace {

using kesh::Vec3f;

constexpr char kSeamstresses[] = R"(
    seamstress = {resourceName = "foe", baseCollisionRadius = 0.5, turnSpeed = 720, detectDistance = 30,
                  missileSpeed = 5, attackPause = 1},
    quitter = {resourceName = "foe", baseCollisionRadius = 0.5, turnSpeed = 720, detectDistance = 30,
               quitDistance = 8},
)";

/// A glove with no use of its own, whose effect has the muzzle input.
class Glove : public Invention {
public:
    using Invention::Invention;
    void onInput(kesh::ControllerState&) override {}
    bool isActive() override { return false; }
    bool canActivate() override { return true; }
};

class SeamstressTest : public EnemyWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "inventions/yarn/fx_yarn", {"transform", "root"}}
                     file:graph{name = "inventions/yarn/fx_yarn_held", {"transform", "root"}})");
        lua.run(R"(projectiles = {["inventions/yarn/fx_yarn"] = {damage = 1, numBounces = 1, hurtOnFade = false,
                                                                  elasticity = 0.5, fadeTime = 0.5}})");
        ProjectileData::init();
        defineFoes(kSeamstresses);
        addFloor(0);
    }

    int ticksOf(float seconds) const { return static_cast<int>(seconds / gameScheduler.getFrameTime()); }

    YarnBall& ballAt(const Vec3f& position, const Vec3f& velocity, const char* kind = YarnBall::kKind) {
        auto* ball = new YarnBall(position, plim::CellID::INVALID, velocity, {0, 0, -20}, nullptr);
        ball->init(ProjectileData::find(kind), kProjectileEffectFlags, 0);
        return *ball;
    }
};

TEST_F(SeamstressTest, ABallIsLobbedHighEnoughToFallOntoTheChild) {
    spawnChild({0, 5, 0.5f});
    spawnWith("seamstress", "seamstress_patrol", {0, 0, 0.5f});
    for (int i = 0; i < ticksOf(3) && Projectile::liveCount() == 0; ++i)
        tick();
    ASSERT_EQ(Projectile::liveCount(), 1);
    // 5 away at speed 5: raised by 10 x 25 / 25, so it leaves about twice as steep as it goes across.
    const Vec3f v = Projectile::live().front()->velocity;
    EXPECT_NEAR(v.z / v.xy().length(), 2.0f, 0.5f);
}

TEST_F(SeamstressTest, SheGivesUpBeyondHerQuitDistanceAndWithoutOneNever) {
    Critter& child = spawnChild({0, 5, 0.5f});
    Critter& stayer = spawnWith("seamstress", "seamstress_patrol", {-3, 0, 0.5f});
    Critter& quitter = spawnWith("quitter", "seamstress_patrol", {3, 0, 0.5f});
    tick(ticksOf(2));
    EXPECT_TRUE(stayer.attacking);
    EXPECT_TRUE(quitter.attacking);
    child.warp({0, 20, 0.5f}, child.getOrient(), nullptr);
    tick(ticksOf(6));
    EXPECT_TRUE(stayer.attacking);
    EXPECT_FALSE(quitter.attacking);
}

TEST_F(SeamstressTest, OnlyTheFirstImpactHurtsWhenTheLastBounceDoesNot) {
    // The yarn kind keeps no hurt for its fade; "fx/ball" has every default, hurt on fade included.
    for (auto [kind, onlyFirst] : {std::pair{YarnBall::kKind, true}, std::pair{"fx/ball", false}}) {
        SCOPED_TRACE(kind);
        spawnChild({0, 0, 0.5f});
        ballAt({0, 0, 4}, {0, 0, -1}, kind);
        tick(ticksOf(3));
        // It bounces on her head until it has faded.
        if (onlyFirst)
            EXPECT_EQ(childDamage().size(), 1u);
        else
            EXPECT_GE(childDamage().size(), 2u);
        EXPECT_THAT(childDamage(), testing::Each(1));
        EXPECT_EQ(Projectile::liveCount(), 0) << "faded out and gone";
        removeCritters();
    }
}

TEST_F(SeamstressTest, TheBopperBatsABallBackAtFullSpeedForTheChildButNotOneFlyingAlongItsFace) {
    disc.load(R"(file:graph{name = "inventions/bopper/fx_bopper",
                            {"transform", "m_marker", effectInput = true, translateY = 1}})");
    lua.run("inventions = {bopper = {bopperRadius = 0.35}}");
    InventionData::init();
    for (bool headOn : {true, false}) {
        SCOPED_TRACE(headOn);
        Critter& child = spawnChild({0, 0, 3});
        child.attachReadyMadeThing(new Glove(&child, "bopper"));
        tick(10);
        const Invention& glove = *child.getHeldThing();
        const Vec3f muzzle = glove.getEffect()->getInputTransform("m_marker")->getWorldTransform().translation();
        kesh::Mat4f origin;
        glove.getEffectOrigin(&origin);
        const Vec3f axis = (muzzle - origin.translation()).normalized();
        // Head on, the ball comes down the muzzle's axis; otherwise it flies across the muzzle's face.
        const Vec3f across = std::abs(axis.z) < 0.9f ? kesh::cross(axis, Vec3f{0, 0, 1}).normalized() : Vec3f{1, 0, 0};
        const Vec3f way = headOn ? -axis : across;
        YarnBall& ball = ballAt(muzzle - way * 2, way * 10);
        ball.acceleration = {};
        tick(9);  // the muzzle is reached in the sixth tick
        if (headOn) {
            EXPECT_GT(kesh::dot(ball.velocity, axis), 9.99f) << "back out of the muzzle, at the same speed";
            EXPECT_EQ(ball.owner.get(), &child);
        } else {
            EXPECT_NEAR(kesh::dot(ball.velocity, way), 10, 1e-3f);
            EXPECT_EQ(ball.owner.get(), nullptr);
        }
        removeCritters();
        Projectile::cleanup();
    }
}

TEST_F(SeamstressTest, AFloorBounceHalvesTheSpeedAndTurnsTheFallUpward) {
    YarnBall& ball = ballAt({0, 0, 1}, {3, 0, -4});
    vorn::SimCollisionResult floor;
    floor.point = {0, 0, 0};
    floor.normal = {0, 0, 1};
    ball.makeBallBounce(floor, 0.5f);
    EXPECT_NEAR(ball.velocity.x, 1.5f, 1e-5f);
    EXPECT_NEAR(ball.velocity.z, 2.0f, 1e-5f);
    EXPECT_GE(ball.position.z, 0) << "above the floor";
}

TEST_F(SeamstressTest, AfterAnImpactTheBallSpendsWhatTheTickLeftOfItsStepFromWhereItWas) {
    // It is 0.5 above the floor, falling along (0.6, 0, -0.8) at 50, and meets the floor 0.625 along that way. The
    // impact leaves it where it was, so the bounce has 50 dt - 0.625 of the tick's step left, along the reflected
    // way (0.6, 0, 0.8) at half speed while gravity pulls it back down: (0.3, 0, 0.4 - 0.4) per unit left.
    YarnBall& ball = ballAt({0, 0, 0.5f}, {30, 0, -40});
    vorn::SimCollisionResult floor;
    floor.point = {0.375f, 0, 0};
    floor.normal = {0, 0, 1};
    ball.onImpact(floor);
    const float rest = 50 * gameScheduler.getFrameTime() - 0.625f;
    ASSERT_GT(rest, 0);
    EXPECT_NEAR(ball.position.x, 0.375f + 0.3f * rest, 1e-5f);
    EXPECT_NEAR(ball.position.z, 0, 1e-5f);
    EXPECT_NEAR(ball.velocity.x, 15, 1e-4f);
    EXPECT_NEAR(ball.velocity.z, 20, 1e-4f);
    EXPECT_EQ(ball.bouncesLeft, 0);
}

}  // namespace
}  // namespace game
