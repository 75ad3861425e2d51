// Stagehands and the bellows lady: patrol controls with behaviours of their own.
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/body/Body.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/EnemyWorld.h"
#include "main/items/Invention.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

// Bare entries, which defineFoes wraps in the species table beside "kid". The lady's
// attackSpinRate of 0 keeps her from turning, on which the test of her side line relies.
constexpr char kFoes[] = R"(
    stagehand = {resourceName = "foe", baseCollisionRadius = 0.5, walkSpeed = 2, walkAnimSpeed = 2, turnSpeed = 360,
                 hitPoints = 3, specialAI = "stagehand", detectDistance = 3, detectAngle = 90},
    lady = {resourceName = "foe", baseCollisionRadius = 0.5, attackSpinRate = 0, attackRange = 10,
            detectDistance = 12, airBlastFXName = "fx/puff", airBlastDamageAfterAnimProgress = 0.5},
)";

// The least an invention needs to be held: something other than a flashlight to put in a
// stagehand's hand.
class Prop : public Invention {
public:
    using Invention::Invention;
    void onInput(kesh::ControllerState&) override {}
    bool isActive() override { return false; }
    bool canActivate() override { return true; }
};
// Registers the class under the name that activateInvention is given below; SetUp loads the effect
// graph of the same name.
InventionRegistration<Prop> propName("test_prop");

class HenchwomenTest : public EnemyWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "inventions/flashlight/fx_flashlight", {"transform", "root"}}
                     file:graph{name = "inventions/test_prop/fx_test_prop", {"transform", "root"}})");
        defineFoes(kFoes);
        addFloor(0);
    }

    /// The names of the animations that the critter starts over `seconds`, in order.
    std::vector<std::string> animsOver(Critter& critter, float seconds, std::vector<int>* atTicks = nullptr) {
        std::vector<std::string> names;
        // No animation has this id, so the one playing after the first tick is listed as a start.
        // A restart of the same animation goes unseen, since only a change of id counts.
        int last = -1;
        const int ticks = static_cast<int>(seconds / gameScheduler.getFrameTime());
        for (int i = 0; i < ticks; ++i) {
            tick();
            if (critter.getAnimId() != last) {
                names.push_back(critteranim::info(critter.getAnimId()).name.c_str());
                if (atTicks)
                    atTicks->push_back(i);
            }
            last = critter.getAnimId();
        }
        return names;
    }

    // One point of melee damage with no attacker, delivered straight to the critter without any
    // collision.
    static void hit(Critter& target) {
        target.onMessage(WendleDamageMessage(nullptr, target.getPosition(), 1, DamageType::Melee, {0, 1, 0}));
    }
    static bool holdsFlashlight(const Critter& critter) { return critter.isHolding("flashlight"); }
};

TEST_F(HenchwomenTest, AStagehandWithoutHisPathHasNoMissionAndAFlashlightOneIdlesForGood) {
    // A path word that names nothing leaves the first stagehand without a thread, whereas the
    // second, given no path word, still runs his mission and idles.
    Critter& plain = spawnWith("stagehand", "stagehand_patrol nosuchpath", {0, 0, 1});
    Critter& lit = spawnWith("stagehand", "flashlight_patrol", {5, 0, 1});
    EXPECT_EQ(threadCount(plain), 0);
    tick(60);
    EXPECT_TRUE(holdsFlashlight(lit));
    EXPECT_EQ(lit.getAnimId(), critteranim::Idle4);
    // The species gives 3 hit points; the flashlight mission lowers the current health to 1 but
    // leaves the maximum.
    EXPECT_EQ(lit.getHealth(), 1);
    EXPECT_EQ(lit.getMaxHealth(), 3) << "a higher maximum stays";
}

TEST_F(HenchwomenTest, AFlashlightStagehandIdlesAndTurnsAtEachEndOfHisPath) {
    TestPath path("beat", {{0, 0, 1}, {4, 0, 1}});
    Critter& stagehand = spawnWith("stagehand", "flashlight_patrol beat", {0, 0, 1});
    // At walkSpeed 2 the 4 unit path takes about 2 s each way, so 12 s have room for several ends
    // with their idles and turns.
    std::vector<std::string> anims = animsOver(stagehand, 12);
    EXPECT_THAT(anims, testing::IsSupersetOf({"walk", "idle_2", "turn"}));
    // The superset check ignores order, so the names from the first idle onwards are compared in
    // sequence as well.
    auto first = std::find(anims.begin(), anims.end(), "idle_2");
    ASSERT_NE(first, anims.end());
    EXPECT_THAT(std::vector(first, first + 3), testing::ElementsAre("idle_2", "turn", "walk"));
}

TEST_F(HenchwomenTest, HitsDropTheFlashlightButNotAnotherThingAndNotAtZeroHealth) {
    Critter& lit = spawnWith("stagehand", "flashlight_patrol", {0, 0, 1});
    Critter& other = spawnWith("stagehand", "flashlight_patrol", {6, 0, 1});
    // The mission takes up the flashlight during this tick; only then can the prop replace it in
    // the other's hand.
    tick();
    other.activateInvention("test_prop");
    hit(lit);
    hit(other);
    EXPECT_FALSE(holdsFlashlight(lit));
    EXPECT_TRUE(other.isHolding("test_prop")) << "treated as an ordinary henchman";

    Critter& downed = spawnWith("stagehand", "flashlight_patrol", {12, 0, 1});
    tick();
    // Health is set directly, so the hit meets a critter already at zero, the case in which the
    // flashlight is kept.
    downed.setHealth(0);
    hit(downed);
    EXPECT_TRUE(holdsFlashlight(downed));
}

TEST_F(HenchwomenTest, SpottingThePlayerHoldsTheCaughtReactionForGood) {
    TestPath path("beat", {{0, 0, 1}, {4, 0, 1}});
    Critter& stagehand = spawnWith("stagehand", "flashlight_patrol beat", {0, 0, 1});
    tick(10);
    stagehand.onMessage(vorn::Message(vorn::MessageType::SeenInLight));
    // Ten seconds, ten times the length of the "caught" animation: he has neither gone back to his
    // beat nor moved on to another reaction.
    tick(300);
    EXPECT_EQ(stagehand.getAnimId(), critteranim::Caught);
}

TEST_F(HenchwomenTest, TheLadyPumpsThreeTimesATenthApartThenRestsASecond) {
    spawnChild({0, 8, 1});
    Critter& lady = spawnWith("lady", "airblast_postup", {0, 0, 1});
    std::vector<int> pumps;
    // Progress runs from 0 to 1, so 2 makes any first reading of the attack count as a new pump.
    // While the attack plays, a fall, say from 0.97 to 0, marks the next pump; any other animation
    // sets this back to 2.
    float last = 2;
    for (int i = 0; i < 300; ++i) {
        tick();
        const float progress = lady.getBody()->getAnimProgress();
        if (lady.getAnimId() == critteranim::Attack1 && progress < last)
            pumps.push_back(i);
        last = lady.getAnimId() == critteranim::Attack1 ? progress : 2;
    }
    // Each pump lasts 1 s; a tenth of a second between pumps, a second's rest after the third.
    const float rate = 1 / gameScheduler.getFrameTime();
    ASSERT_GE(pumps.size(), 4u);
    // At 30 ticks a second a pump and its gap make 33 ticks, and a pump with the long rest makes
    // 63. The four starts thus span about 129 ticks, well inside the 300 watched.
    EXPECT_NEAR(pumps[1] - pumps[0], 1.1f * rate, 2);
    EXPECT_NEAR(pumps[2] - pumps[1], 1.1f * rate, 2);
    EXPECT_NEAR(pumps[3] - pumps[2], 2.1f * rate, 4) << "the rest ends below 0 and the watch takes a tick";
}

TEST_F(HenchwomenTest, TheLadySlidesAlongHerSideLineLevelWithThePlayer) {
    Critter& child = spawnChild({0, 8, 1});
    Critter& lady = spawnWith("lady", "airblast_postup", {0, 0, 1});
    // Two seconds let the attack begin, and with it her line be fixed, before the player moves
    // aside.
    tick(60);
    // Her line is fixed as the attack starts, square to the player then; she cannot turn to follow him.
    child.warp({4, 8, 1}, child.getOrient(), nullptr);
    tick(240);
    EXPECT_NEAR(lady.getPosition().x, 4, 0.5f);
    EXPECT_NEAR(lady.getPosition().y, 0, 0.05f) << "her side line runs along x, fixed when she was made";
}

TEST_F(HenchwomenTest, APlayerBeyondRangeEndsTheAttack) {
    Critter& child = spawnChild({0, 8, 1});
    Critter& lady = spawnWith("lady", "airblast_postup", {0, 0, 1});
    tick(60);
    EXPECT_TRUE(lady.attacking);
    // 30 units away is beyond both her attackRange of 10 and her detectDistance of 12, so she
    // cannot take up the attack again.
    child.warp({0, 30, 1}, child.getOrient(), nullptr);
    tick(120);
    EXPECT_FALSE(lady.attacking);
}

}  // namespace
}  // namespace game
