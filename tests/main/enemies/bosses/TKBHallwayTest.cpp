/*
 * Runs the hallway fight in a simulated level and follows the mission's states, attack positions
 * and camera variable. In stage one the boss jumps between spots and throws barrels; when the
 * child comes near he runs to the second spot, waits there and swings at her once she is in reach.
 * The tests steer him through these stages mostly by warping the child with movePlayer() and then
 * waiting with reach(). SetUp() loads a level whose second spot is at y = 40, so start() only has
 * to spawn the two critters.
 */
#include "main/enemies/bosses/TKBHallway.h"

#include "main/critter/CritterAnim.h"
#include "main/enemies/bosses/BossWorld.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

#include <vector>

namespace game {
namespace {

using kesh::Vec3f;
using State = TKBHallwayAttackMission::State;

constexpr char kSpecies[] = R"(species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    tkb = {resourceName = "boss", specialAI = "hook", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
           anchorZ = -0.5, attackSpinRate = 720, detectDistance = 80},
    bare = {resourceName = "guard", specialAI = "hook", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
            anchorZ = -0.5, attackSpinRate = 720, detectDistance = 80, throwFrame = 0.1},
    wide = {resourceName = "boss", specialAI = "hook", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
            anchorZ = -0.5, attackSpinRate = 720, detectDistance = 80, maxAttackPositions = 7},
})";

class TKBHallwayTest : public BossWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "characters/hook/fx_barrel", {"transform", "root"}})");
        lua.run(R"(projectiles = {["characters/hook/fx_barrel"] = {damage = 1}})");
        ProjectileData::init();
        defineSpecies(kSpecies);
        loadLevel(R"({"locator", "tkb_second_pos", localPositionY = 40, localPositionZ = 0.5})");
    }
    void TearDown() override { Projectile::cleanup(); }

    void start(const char* species, const Vec3f& child) {
        player = &spawnChild(child);
        boss = &spawnWith(species, "tkb_hallway", {0, 0, 0.5f});
        // The mission may take a while to appear, and state() uses it without a null check, so
        // nothing may ask for the state before this wait is over.
        ASSERT_TRUE(playUntil([&] { return mission() != nullptr; }, 3));
    }
    TKBHallwayAttackMission* mission() { return findMission<TKBHallwayAttackMission>(*boss); }
    State state() { return mission()->getState(); }
    bool reach(State wanted, float seconds = 30) {
        return playUntilState<TKBHallwayAttackMission>(*boss, wanted, seconds);
    }
    void movePlayer(const Vec3f& to) { player->warp(to, player->getOrient(), nullptr); }

    /// The attack positions of the throws up to the gloat, and whether each jump was the left one.
    std::vector<int> throwsOfAWave(std::vector<bool>* leftJumps) {
        std::vector<int> positions;
        // Jumps and throws are recorded on entry only, by comparing with the state at the previous
        // check. A jump already under way when this is called is therefore not recorded.
        State last = state();
        playUntil([&] {
            if (state() == State::Jump && last != State::Jump)
                leftJumps->push_back(mission()->nextJumpIsLeft());
            if (state() == State::Throw && last != State::Throw)
                positions.push_back(mission()->getPositionIndex());
            last = state();
            return last == State::GloatAfterWave;
        });
        return positions;
    }

    Critter* player = nullptr;
    Critter* boss = nullptr;
};

TEST_F(TKBHallwayTest, HeJumpsToAndFroOverThreeSpotsThrowingTwoBarrelsEachTime) {
    start("tkb", {0, -30, 1});
    std::vector<bool> left;
    left.push_back(false);  // the jump that starts the attack
    // The index runs to the end and back without repeating the end spots: 0, 1, 2, 1, then again.
    // That makes 8 throws, and with two barrels each the 16 live projectiles checked below.
    EXPECT_EQ(throwsOfAWave(&left), (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1}));
    EXPECT_EQ(left, (std::vector<bool>{false, true, false, true, false, true, false, true}));
    EXPECT_EQ(Projectile::liveCount(), 16) << "a barrel from each hook";
    EXPECT_EQ(gamestate("tkbCameraState"), 0) << "the player is beyond the lock-on distance";
}

TEST_F(TKBHallwayTest, TooManyAttackPositionsAreBoundedToTheThreeThatExist) {
    start("wide", {0, -30, 1});
    std::vector<bool> left;
    // Seven positions are asked for, yet the index still turns back at 2.
    EXPECT_EQ(throwsOfAWave(&left), (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1}));
}

TEST_F(TKBHallwayTest, WithoutHooksOrASecondSpotHeThrowsFromHimselfAndFallsBackWhereHeStands) {
    // This takes the place of the level from SetUp(), so there is no tkb_second_pos to run to.
    loadLevel(R"({"locator", "elsewhere"})");
    start("bare", {0, -18, 1});
    ASSERT_TRUE(reach(State::Throw, 3));
    ASSERT_TRUE(reach(State::Jump, 3));
    EXPECT_EQ(Projectile::liveCount(), 2) << "both barrels leave from his own place";
    movePlayer({0, -10, 1});
    ASSERT_TRUE(reach(State::Run, 1));
    // Taken as the run begins, so the check at the end shows that the run didn't move him along
    // the hallway.
    const Vec3f from = boss->getPosition();
    ASSERT_TRUE(reach(State::Waiting, 2));
    EXPECT_TRUE(mission()->inStageTwo());
    EXPECT_NEAR(boss->getPosition().y, from.y, 0.01f);
}

TEST_F(TKBHallwayTest, ANearPlayerSendsHimToTheSecondStageWhereHeSwingsAndOneHitDefeatsHim) {
    start("tkb", {0, -18, 1});
    ASSERT_TRUE(reach(State::Jump, 3));
    play();
    EXPECT_EQ(gamestate("tkbCameraState"), 1) << "within the first lock-on distance";
    // Coming from 18 to 10 away ends stage one. The camera variable drops from 1 to 0 for the run
    // and becomes 2 only with the swing.
    movePlayer({0, -10, 1});
    ASSERT_TRUE(reach(State::Run, 1));
    EXPECT_EQ(gamestate("tkbCameraState"), 0);
    ASSERT_TRUE(reach(State::Waiting, 2));
    EXPECT_TRUE(mission()->inStageTwo());
    EXPECT_NEAR(boss->getPosition().y, 40, 0.01f);

    // He now stands at y = 40, so this puts her 1 away from him, within reach of the swing.
    movePlayer({0, 41, 1});
    ASSERT_TRUE(reach(State::Swing, 1));
    play(3);
    EXPECT_EQ(gamestate("tkbCameraState"), 2);
    EXPECT_GE(childDamage().size(), 2u) << "every tick of the swing in reach";
    for (int amount : childDamage())
        EXPECT_EQ(amount, 15);

    kesh::WeakPtr<Critter> remains(boss);
    hit(*boss);
    play(2);
    // The mission outlives the hit for a moment, which is why state() can still be asked here; the
    // critter itself is gone about a second later.
    EXPECT_EQ(state(), State::Defeated);
    EXPECT_EQ(boss->getHeldThing(), nullptr);
    EXPECT_EQ(gamestate("tkbCameraState"), 0);
    seconds(1.1f);
    EXPECT_FALSE(alive(remains));
}

TEST_F(TKBHallwayTest, CloseCombatIsThreeSwingsAndAGloatWhileThePlayerStaysAndJumpingOnceSheBacksOff) {
    start("tkb", {0, -10, 1});
    ASSERT_TRUE(reach(State::Waiting, 4));
    movePlayer({0, 41, 1});
    ASSERT_TRUE(reach(State::Swing, 1));
    // Three swings of half a second each, then the gloat of "vulnerableTime".
    EXPECT_FALSE(reach(State::GloatAfterSwings, 1.3f));
    // The failed wait above has already used 1.3 seconds. Three swings take 3 x 0.5 = 1.5, so the
    // gloat must begin between 1.3 and 1.7 seconds after the first swing started.
    ASSERT_TRUE(reach(State::GloatAfterSwings, 0.4f));
    EXPECT_EQ(boss->getAnimId(), critteranim::findOrAdd("gloat"));
    EXPECT_FALSE(reach(State::Swing, 1.9f)) << "not before the gloat is over";
    // The waits add up here too: the gloat has to end between 1.9 and 2.2 seconds after it began.
    ASSERT_TRUE(reach(State::Swing, 0.3f)) << "she is still within reach: another series";

    movePlayer({0, 20, 1});  // beyond close-combat range, still in stage two
    play();
    EXPECT_EQ(state(), State::Jump);
    EXPECT_EQ(boss->getAnimId(), critteranim::findOrAdd("idle"));
}

}  // namespace
}  // namespace game
