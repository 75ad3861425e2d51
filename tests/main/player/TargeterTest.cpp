/*
 * Drives the targeter and the testers that judge its candidates, from single calls up to whole
 * ticks. The simpler tests set the attack and action targets by hand and look at what the getters,
 * the button and the ray make of them. The tick tests place a controlled child and two props, then
 * call updateTask directly so that nothing else moves. Props record the messages sent to them,
 * which lets a test tell a newly taken target from one that is merely kept.
 */
#include "main/player/Targeter.h"

#include "elem/vorn/world/BoxSection.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Platform.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/player/ActionTester.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

/// A thing that remembers what it was told.
class Prop : public vorn::Thing {
public:
    // Types are kept in order of arrival. A button message also leaves its pressure and changed
    // flag, so one button message adds to both lists.
    void onMessage(const vorn::Message& message) override {
        types.push_back(message.type);
        if (const auto* button = message.as<vorn::ActionButtonMessage>())
            presses.push_back({button->value, button->changed});
    }

    struct Press {
        float value;
        bool changed;
        bool operator==(const Press&) const = default;
    };
    /// A small box around the point, in the thing tree.
    void placeAt(const Vec3f& point) { setBooBounds(kesh::BoundingBox::around(point, 0.1f)); }
    int count(vorn::MessageType type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }

    std::vector<vorn::MessageType> types;
    std::vector<Press> presses;
};

class TargeterTest : public support::WorldTest {
protected:
    // The test's local props, and those of the derived fixture, are already destroyed when this
    // runs. Both targets are emptied here before the targeter itself goes.
    ~TargeterTest() override {
        targeter.attackTarget = nullptr;
        targeter.actionTarget = nullptr;
    }

    Targeter targeter;
};

TEST_F(TargeterTest, ThingsAreClassifiedByWhatTheyAre) {
    Prop plain;
    Prop marked;
    marked.setFeatures(feature::kLookAtMe);
    Prop button;
    // The flag alone is enough: this prop has no features set, yet it is classified as Attack like
    // the marked one.
    button.thingFlags.set(vorn::ThingFlag::ActionButton);
    const vorn::BoxSection box{{{-1, -1, -1}, {1, 1, 1}}};
    // A platform built without a node has no type to read. It gets code 0 although it carries the
    // same feature that makes the marked prop an attack target.
    vorn::Platform nodeless({.collision = box.get(), .allocator = sim.highPriAllocator});
    nodeless.setFeatures(feature::kLookAtMe);

    EXPECT_EQ(classifyThing(nullptr).code, 0);
    EXPECT_EQ(classifyThing(&plain).code, 0);
    const ActionType other = classifyThing(&marked);
    EXPECT_EQ(other.code, static_cast<int>(ActionCode::Attack));
    EXPECT_STREQ(other.name, "targetother");
    EXPECT_EQ(classifyThing(&button).code, static_cast<int>(ActionCode::Attack));
    EXPECT_EQ(classifyThing(&nodeless).code, 0);
    EXPECT_FALSE(PushableFunctionTest(&nodeless));
    EXPECT_FALSE(PushableFunctionTest(&marked));
}

TEST_F(TargeterTest, InitSetsTheRangesAndReadsTheLag) {
    // The fraction is dropped and not rounded, so 3.7 frames give a lag counter of 3.
    lua.run("targeter = { TARGET_LAG_FRAMES = 3.7 }");
    // Set before init to show that init adds kLookAtMe to the mask and keeps the bits already
    // there.
    targeter.featureMask = feature::kBoppable;
    targeter.init(&gameScheduler, 5.0f);
    EXPECT_EQ(targeter.range, 5.0f);
    EXPECT_EQ(targeter.defaultRange, 5.0f);
    EXPECT_FLOAT_EQ(targeter.coneAngle, std::numbers::pi_v<float> / 3);
    EXPECT_EQ(targeter.featureMask, feature::kBoppable | feature::kLookAtMe);
    EXPECT_EQ(targeter.lagCounter, 3);
    EXPECT_TRUE(targeter.isScheduled());
    EXPECT_EQ(targeter.getPriority(), 0);
}

TEST_F(TargeterTest, WithoutAControlledChildATickChangesNothing) {
    Prop target;
    // No active player is set in this test, so the scheduled tick finds no child to target for.
    targeter.init(&gameScheduler, 5.0f);
    // These three values are ones a working tick could change: it picks a new target, sets the
    // code and drops the hold.
    targeter.attackTarget = &target;
    targeter.actionCode = 7;
    targeter.holdTargets = true;
    tick();
    EXPECT_EQ(targeter.attackTarget.get(), &target);
    EXPECT_EQ(targeter.actionCode, 7);
    EXPECT_TRUE(targeter.holdTargets);
    EXPECT_TRUE(target.types.empty());
    // The task stays on the scheduler, so targeting can begin once there is a child.
    EXPECT_TRUE(targeter.isScheduled());
}

TEST_F(TargeterTest, TheActionButtonSaysWhenItsPressureChanged) {
    Prop door;
    door.thingFlags.set(vorn::ThingFlag::ActionButton);
    Prop deaf;
    targeter.activateActionItem(0.0f);  // the last pressure is kept across targeters and tests
    targeter.actionTarget = &door;
    // The call above had no target to tell and only set the last pressure to 0, so this 0 counts
    // as unchanged. Then 0 to 0.5 is a change, and 0.5 again is not.
    targeter.activateActionItem(0.0f);
    targeter.activateActionItem(0.5f);
    targeter.activateActionItem(0.5f);
    // A player switch lets go of the button: the door gets a pressure of 0, marked as changed
    // because the last one was 0.5.
    targeter.onPlayerSwitch();
    EXPECT_EQ(door.presses, (std::vector<Prop::Press>{{0.0f, false}, {0.5f, true}, {0.5f, false}, {0.0f, true}}));

    // This prop lacks the ActionButton flag, so even a change from 0 to 1 sends it no message at
    // all.
    targeter.actionTarget = &deaf;
    targeter.activateActionItem(1.0f);
    EXPECT_TRUE(deaf.types.empty());
}

TEST_F(TargeterTest, AnAttackTargetHidesTheActionTarget) {
    Prop door;
    Prop enemy;
    targeter.actionTarget = &door;
    EXPECT_EQ(targeter.getActionTarget(), &door);
    targeter.attackTarget = &enemy;
    // Only the getter hides the door; the actionTarget field still points at it while an attack
    // target exists.
    EXPECT_EQ(targeter.getActionTarget(), nullptr);
    EXPECT_EQ(targeter.getActionTargetAsPlatform(), nullptr);
    // The enemy is a bare Prop, neither critter nor platform, so both typed getters answer null
    // although an attack target is set.
    EXPECT_EQ(targeter.getAttackTargetAsCritter(), nullptr);
    EXPECT_EQ(targeter.getAttackTargetAsPlatform(), nullptr);
}

TEST_F(TargeterTest, TheClosestTargetIsTheStrictlyNearerOneAndTheAttackTargetOnATie) {
    Prop player, door, enemy;
    player.placeAt({0, 0, 0});
    door.placeAt({0, 2, 0});
    enemy.placeAt({0, 3, 0});
    // Distances are measured from the active player, here at the origin, so the door is 2 away and
    // the enemy first 3, then 2, then 1.
    sim.activePlayer = &player;
    EXPECT_EQ(targeter.getClosestTarget(), nullptr) << "neither";
    targeter.actionTarget = &door;
    EXPECT_EQ(targeter.getClosestTarget(), &door) << "a missing attack target counts as 1000 away";
    targeter.attackTarget = &enemy;
    EXPECT_EQ(targeter.getClosestTarget(), &door);
    // The enemy moves behind the player to the same distance as the door. The action target must
    // be strictly nearer to win, so 2 against 2 goes to the attack target.
    enemy.placeAt({0, -2, 0});
    EXPECT_EQ(targeter.getClosestTarget(), &enemy) << "equally near";
    enemy.placeAt({0, -1, 0});
    EXPECT_EQ(targeter.getClosestTarget(), &enemy);
    // The player is a local of this test, so the global pointer must be cleared before it goes out
    // of scope.
    sim.activePlayer = nullptr;
}

TEST_F(TargeterTest, ARayMakesWhatItHitsTheAttackTargetWithoutTellingIt) {
    const vorn::BoxSection box{{{-1, -1, -1}, {1, 1, 1}}};
    vorn::Platform wall({.collision = box.get(), .allocator = sim.highPriAllocator});
    // The box now reaches from 9 to 11 along Y. The first ray runs along Y from 0 to 20 and
    // crosses it; the second runs along X and passes it by.
    wall.setMatrix(kesh::Mat4f::fromTranslation({0, 10, 0}));
    wall.setGroundType({plim::collision::kSolid | plim::collision::kAny});

    // The code is 0 for this hit and for the miss below, so the return value can't tell them
    // apart; holdTargets and attackTarget can.
    EXPECT_EQ(targeter.classifyRayTarget({0, 0, 0}, {0, 20, 0}, nullptr), 0);
    EXPECT_EQ(targeter.attackTarget.get(), &wall);
    EXPECT_TRUE(targeter.holdTargets);
    EXPECT_EQ(targeter.getAttackTargetAsPlatform(), &wall);

    // Cleared by hand so that the miss can be seen not to set it again. A miss also leaves the
    // earlier attack target in place.
    targeter.holdTargets = false;
    EXPECT_EQ(targeter.classifyRayTarget({0, 0, 0}, {20, 0, 0}, nullptr), 0);
    EXPECT_FALSE(targeter.holdTargets);
    EXPECT_EQ(targeter.attackTarget.get(), &wall);
}

TEST_F(TargeterTest, DistanceComesFromTheTypesActionTable) {
    // The door entry has its own distance of 4; a type without an entry uses the general one of 2.
    lua.run("actions = { actionDistance = 2, door = { actionDistance = 4 } }");
    ActionTester tester;
    Prop thing;
    // The tester takes a squared distance and wants it strictly below the squared limit. For a
    // door that is 4 * 4 = 16, so 16 fails and 15.9 passes.
    EXPECT_FALSE(tester.distanceTest(16.0f, "door", &thing));
    EXPECT_TRUE(tester.distanceTest(15.9f, "door", &thing));
    // An empty type and "talk" have no entry, so the limit is 2 * 2 = 4.
    EXPECT_FALSE(tester.distanceTest(4.0f, "", &thing));
    EXPECT_TRUE(tester.distanceTest(3.9f, "talk", &thing));
}

TEST_F(TargeterTest, TheDefaultDistanceIsThree) {
    ActionTester tester;
    Prop thing;
    // With no actions table set up the limit is 3 * 3 = 9, again exclusive.
    EXPECT_TRUE(tester.distanceTest(8.9f, "door", &thing));
    EXPECT_FALSE(tester.distanceTest(9.0f, "door", &thing));
}

TEST_F(TargeterTest, TheShootableConeAdmitsFortyFiveDegreesForPiOverThree) {
    ShootableTester tester;
    const float cosAngle = std::cos(std::numbers::pi_v<float> / 3);
    const auto admits = [&](float degrees) {
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        const float d2 = 4.0f;  // two units away
        // The arguments are the distance along the facing, the squared distance and the cosine of
        // the cone angle, here 0.5.
        return tester.angleTest(2.0f * std::cos(radians), d2, cosAngle);
    };
    EXPECT_TRUE(admits(0));
    // The results fit a squared cosine held against 0.5: 40 degrees gives about 0.59 and passes,
    // 50 gives about 0.41 and fails, and 45 gives 0.5, the edge.
    EXPECT_TRUE(admits(40));
    EXPECT_FALSE(admits(50));
    ActionTester base;
    // The base tester has no cone: even a thing behind the player, with a negative distance along
    // the facing, passes.
    EXPECT_TRUE(base.angleTest(-1.0f, 4.0f, cosAngle));
}

TEST_F(TargeterTest, TheSimpleTestersAnswerAsTheyAreNamed) {
    Prop thing;
    thing.setFeatures(feature::kLookAtMe);
    Prop dull;
    FalseTester never;
    DeployTester deploy;
    WhackTester whack;
    ActionTester actionable;
    // Distance 0 is as near as a thing can be, so the refusal comes from the tester and not from
    // the range.
    EXPECT_FALSE(never.distanceTest(0, "door", &thing));
    EXPECT_FALSE(never.actionTest(&thing));
    // Without a party controller nobody is an older child.
    EXPECT_FALSE(deploy.actionTest(&thing));
    // The dull prop has no features. The whack tester takes it all the same, while the plain
    // action tester turns it down a few lines below.
    EXPECT_TRUE(whack.actionTest(&dull));
    EXPECT_TRUE(actionable.actionTest(&thing));
    EXPECT_FALSE(actionable.actionTest(&dull));
    CritterTester critter;
    // The prop is no critter, so it is refused even at distance 0 and under the type name
    // "critter".
    EXPECT_FALSE(critter.distanceTest(0, "critter", &thing));
    EXPECT_FALSE(critter.actionTest(&thing));
}

/// A controlled child at the origin that faces +Y, and props around it. The world is not ticked: the child does
/// not run, and the targeter's tick is called directly.
class TargeterTickTest : public TargeterTest {
protected:
    void SetUp() override {
        // The order matters: the Lua table must exist before Species::init reads it, and
        // findSpecies needs the species that init made.
        lua.run("species = { child = {} }");
        Species::init();
        child = newCritter({.species = findSpecies("child"), .position = {0, 0, 0}});
        ASSERT_TRUE(child);
        child->setFeatures(feature::kCritter | feature::kPlayer);
        sim.activePlayer = child.get();
        targeter.init(&gameScheduler, 5.0f);
        for (Prop* prop : {&near, &far})
            prop->setFeatures(feature::kLookAtMe);
        // Both props lie straight ahead and within the range of 5, at distances 1 and 2, so only
        // nearness decides between them.
        near.placeAt({0, 1, 0});
        far.placeAt({0, 2, 0});
    }
    // googletest also runs this after a failed assertion in SetUp, so the child may be null. The
    // props leave the thing tree and the child goes before the level is unloaded, and the species
    // are released last, after the critter that uses one.
    void TearDown() override {
        sim.activePlayer = nullptr;
        near.setBooBounds({});
        far.setBooBounds({});
        if (child)
            child->destroyThing();
        unloadLevel();
        Species::uninit();
    }

    support::TestDisc disc;
    kesh::WeakPtr<Critter> child;
    Prop near;
    Prop far;
};

// Whether the farther attack candidate also becomes the action best depends on the order in which the thing tree
// hands them over, so only the winner is pinned here.
TEST_F(TargeterTickTest, TheNearestAttackCandidateWins) {
    targeter.updateTask();
    EXPECT_EQ(targeter.player, child.get());
    EXPECT_EQ(targeter.attackTarget.get(), &near);
    // This says nothing about the actionTarget field: the getter answers null whenever there is an
    // attack target.
    EXPECT_EQ(targeter.getActionTarget(), nullptr);
    EXPECT_EQ(near.count(vorn::MessageType::Targeted), 1);

    // A target that stays the same is not told again, so the count remains 1 after the second
    // tick.
    targeter.updateTask();
    EXPECT_EQ(near.count(vorn::MessageType::Targeted), 1);
}

TEST_F(TargeterTickTest, OnlyWhatIsInFrontOrAbreastIsTaken) {
    // The near prop is now behind the child and is passed over although it is closer. The far one
    // is exactly sideways, at 90 degrees, and that still counts.
    near.placeAt({0, -1, 0});
    far.placeAt({2, 0, 0});
    targeter.updateTask();
    EXPECT_EQ(targeter.attackTarget.get(), &far);
    EXPECT_EQ(targeter.actionTarget.get(), nullptr);
    EXPECT_EQ(near.count(vorn::MessageType::Targeted), 0);
}

TEST_F(TargeterTickTest, ALostActionTargetIsKeptForTheLagThenReleased) {
    lua.run("targeter = { TARGET_LAG_FRAMES = 3 }");
    // SetUp has already called init without this table, so init runs again to read the lag of 3.
    targeter.init(&gameScheduler, 5.0f);
    // Whether the farther of two attack candidates becomes the action best depends on the order in which the thing
    // tree hands them over, so the test starts from the moment after it did, with the farther one gone out of reach.
    far.thingFlags.set(vorn::ThingFlag::ActionButton);
    // At 4 the prop is still inside the targeter's range of 5 but beyond the default action
    // distance of 3.
    far.placeAt({0, 4, 0});
    targeter.actionTarget = &far;

    // Three ticks use up the lag. During them the target is kept but the action code is already 0,
    // so nothing can be done with it.
    for (int tick = 0; tick < 3; ++tick) {
        targeter.updateTask();
        EXPECT_EQ(targeter.actionTarget.get(), &far) << tick;
        EXPECT_EQ(targeter.actionCode, 0);
    }
    EXPECT_EQ(far.count(vorn::MessageType::Untargeted), 0);
    // The fourth tick finds the lag spent and lets the target go.
    targeter.updateTask();
    EXPECT_EQ(targeter.actionTarget.get(), nullptr);
    EXPECT_EQ(far.count(vorn::MessageType::Untargeted), 1);
    // The release also sends a pressure of 0, so a button held at that moment is not left pressed.
    ASSERT_FALSE(far.presses.empty());
    EXPECT_EQ(far.presses.back().value, 0.0f);
}

TEST_F(TargeterTickTest, ARayTargetHoldsForOneTick) {
    const vorn::BoxSection box{{{-1, -1, -1}, {1, 1, 1}}};
    vorn::Platform wall({.collision = box.get(), .allocator = sim.highPriAllocator});
    wall.setMatrix(kesh::Mat4f::fromTranslation({0, 10, 0}));
    wall.setGroundType({plim::collision::kSolid | plim::collision::kAny});
    // The hit sets holdTargets, which protects the wall from the next tick's search.
    targeter.classifyRayTarget({0, 0, 0}, {0, 20, 0}, child.get());
    ASSERT_EQ(targeter.attackTarget.get(), &wall);

    // This tick uses up the hold: the wall stays, the near prop isn't told anything, and the flag
    // is dropped.
    targeter.updateTask();
    EXPECT_EQ(targeter.attackTarget.get(), &wall);
    EXPECT_EQ(near.count(vorn::MessageType::Targeted), 0);
    EXPECT_FALSE(targeter.holdTargets);
    // With the hold gone the search runs again and the prop at distance 1 replaces the wall.
    targeter.updateTask();
    EXPECT_EQ(targeter.attackTarget.get(), &near);
}

}  // namespace
}  // namespace game
