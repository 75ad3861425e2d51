/*
 * Drives a child through the pad and checks where she and her follower end up, at 30 ticks a
 * second. The fixture builds a party of two and lets it settle; a test then writes the shared pad
 * state, runs some ticks and compares positions, animation ids or the id of the running state.
 * Further tests add a level graph whose points steer the follower, or a camera that changes how
 * the stick is read. Pad, button table and game state variables are not part of the fixture, so
 * what a test changes there has to be put back.
 */
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/camera/WendleCamera.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/GameController.h"
#include "main/items/InventionData.h"
#include "main/levels/GameLevel.h"
#include "main/objects/WendleNodes.h"
#include "main/player/CritterStateControl.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace game {
namespace {

/// Maren under the pad on a floor, Tobrek with her; no camera, so the stick reads in the world's frame.
class PlayerWalkTest : public support::CritterWorldTest {
protected:
    // The species have to exist before the party is built, because a child without one is a fatal
    // error. Sixty ticks are two seconds, and the position taken at their end is the baseline for
    // the height checks in the tests.
    PlayerWalkTest() {
        defineOlderChildren();
        addFloor();
        // Each action on its own button, as the game's controller table has them.
        BUTTON_STILTS = kesh::Button::Y;
        BUTTON_ATTACK = kesh::Button::X;
        party.init(nullptr, kSlotMaren, slotBit(kSlotTobrek));
        maren().warp({0, 0, 1}, {0, 0, 0, 1}, nullptr);
        // Tobrek follows her, from far enough not to be in her way.
        party.getPlayer(kSlotTobrek)->warp({4, 0, 1}, {0, 0, 0, 1}, nullptr);
        // She drops onto the floor, lands and settles.
        tick(60);
        rest = maren().getPosition();
    }
    // Pad and button table are globals, so they are cleared lest a held stick carry over into the
    // next test. The party goes while the base fixture's world still stands, since the base
    // destructor runs after this one.
    ~PlayerWalkTest() override {
        pad() = {};
        BUTTON_STILTS = BUTTON_ATTACK = kesh::Button{};
        party.uninit();
    }

    Critter& maren() const { return *party.getPlayer(kSlotMaren); }
    static kesh::ControllerState& pad() { return getGameController(); }
    // Gives -1 instead of following a null pointer when the active control is not a PlayerDispatch
    // or has no sub-control.
    int state() const {
        const auto* dispatch = dynamic_cast<PlayerDispatch*>(party.getActiveControl());
        return dispatch && dispatch->subControl ? dispatch->subControl->getState() : -1;
    }

    SquadController party;
    kesh::Vec3f rest;
};

TEST_F(PlayerWalkTest, TheChildStandsOnTheFloorInHerIdle) {
    EXPECT_NEAR(rest.x, 0, 1e-4f);
    EXPECT_NEAR(rest.y, 0, 1e-4f);
    // A position is the middle of the body, so taking off its vertical radius gives the height of
    // the feet.
    EXPECT_NEAR(rest.z - maren().bodyZRadius(), 0, 1e-3f) << "the feet are on the floor's top";
    EXPECT_TRUE(state() == kCSIdleReset || state() == kCSIdle) << state();
    ASSERT_NE(party.getFollowerControl(), nullptr);
    EXPECT_EQ(party.getPlayer(kSlotTobrek)->getControl(), party.getFollowerControl());
}

// Makes the same push and wait as the empty-handed test after it, so that the thing in her hands
// is what sets the two apart. 200 ticks are about 6.7 seconds.
TEST_F(PlayerWalkTest, HoldingAWeaponSheIdlesWithoutResetting) {
    lua.run("inventions = {inhaler = {}}");
    InventionData::init();
    maren().activateInvention("inhaler");
    ASSERT_NE(maren().getHeldThing(), nullptr);
    pad().mainStick = {0, 1};
    tick(5);
    pad().mainStick = {};
    tick(200);  // past the 5 s after which an empty-handed idle resets
    EXPECT_EQ(state(), kCSIdle);
    EXPECT_EQ(maren().getAnimId(), critteranim::Idle);
    maren().deactivateInvention();
}

TEST_F(PlayerWalkTest, EmptyHandedSheResetsHerIdleAfterAWhile) {
    pad().mainStick = {0, 1};
    tick(5);
    pad().mainStick = {};
    tick(200);
    EXPECT_NE(maren().getAnimId(), critteranim::Idle);
}

// Without a camera the stick's x and y are the world's. A push of (0, 1) must change y alone, and
// (1, 0) is then measured from where the first leg ended, not from the start.
TEST_F(PlayerWalkTest, TheStickWalksHerWhereItPointsAndSheFacesThatWay) {
    pad().mainStick = {0, 1};
    tick(30);
    EXPECT_EQ(state(), kCSWalk);
    const kesh::Vec3f ahead = maren().getPosition();
    // The throttle rises at 2 a second: at least the walk speed for the second, at most the run speed.
    EXPECT_GT(ahead.y, 2.0f * 0.9f);
    EXPECT_LT(ahead.y, 5.0f);
    EXPECT_NEAR(ahead.x, 0, 1e-3f);
    EXPECT_NEAR(ahead.z, rest.z, 1e-3f);

    pad().mainStick = {1, 0};
    tick(30);
    const kesh::Vec3f right = maren().getPosition();
    EXPECT_GT(right.x - ahead.x, 1.0f);
    // Forward is the body's local Y axis: (1, 0, 0) means she has turned fully along the stick,
    // and a z of 0 that she is still upright.
    const kesh::Vec3f facing = maren().getOrient().transformYAxis();
    EXPECT_NEAR(facing.x, 1, 0.02f);
    EXPECT_NEAR(facing.z, 0, 1e-4f);

    pad().mainStick = {0, 0};
    tick(30);
    EXPECT_NE(state(), kCSWalk);
    const kesh::Vec3f stopped = maren().getPosition();
    // She has had a second to slow down by now, so ten more ticks without drift show that she has
    // really stopped.
    tick(10);
    EXPECT_NEAR((maren().getPosition() - stopped).length(), 0, 1e-4f);
}

TEST_F(PlayerWalkTest, TheOtherChildKeepsHisPlaceNearbyAndClosesInWhenSheRunsOff) {
    Critter& tobrek = *party.getPlayer(kSlotTobrek);
    const kesh::Vec3f waiting = tobrek.getPosition();
    // Using his own z on both sides cancels the height. He stands 4 from her, inside the 5 at
    // which he would start to follow.
    EXPECT_NEAR((waiting - kesh::Vec3f{4, 0, waiting.z}).length(), 0, 0.05f) << "within 5 units he stays put";

    pad().mainStick = {0, 1};
    tick(90);
    pad().mainStick = {0, 0};
    tick(150);
    const kesh::Vec3f leader = maren().getPosition();
    ASSERT_GT(leader.y, 8.0f);
    const float apart = (tobrek.getPosition() - leader).xy().length();
    EXPECT_LT(apart, 5.0f + 0.6f) << "he closes in to about the follow distance";
    EXPECT_GT(apart, 2.0f) << "and keeps his personal space";
    EXPECT_TRUE(std::isfinite(tobrek.getPosition().x));
    const kesh::Vec3f facing = tobrek.getOrient().transformYAxis();
    const kesh::Vec3f toLeader = (leader - tobrek.getPosition()).normalized();
    // The dot product is about the cosine of the angle between the two directions, so 0.9 allows
    // him some 26 degrees of error.
    EXPECT_GT(facing.x * toLeader.x + facing.y * toLeader.y, 0.9f) << "standing, he turns to face her";
}

/// Maren and Tobrek as before, with a level graph of designer points for the follower.
class FollowerPointsTest : public PlayerWalkTest {
protected:
    /// `nodes` are locators, each inside a transform that places it.
    void placePoints(const std::string& nodes) {
        vorn::initNodesModule();
        initWendleNodes();
        disc.load(R"(file:graph{name = "level", )" + nodes + "}");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
    }
    // The children go before the level they walk in. The base destructor calls uninit again, so a
    // second call must do no harm.
    ~FollowerPointsTest() override {
        party.uninit();
        unloadLevel();
    }

    Critter& tobrek() const { return *party.getPlayer(kSlotTobrek); }
    float tobrekFrom(float x, float y) const { return (tobrek().getPosition().xy() - kesh::Vec2f{x, y}).length(); }
};

// Tobrek is 4 from Maren, where plain following leaves him standing, so his move can be put down
// to the point. It lies 8 away and he may stop 1 short: 7 units in 120 ticks, or 4 seconds.
TEST_F(FollowerPointsTest, AnEnabledLookAtMePointAnywhereTakesTheFollowerToItsDistance) {
    placePoints(R"({"transform", "far", translate = {4, 8, 0},
                    {"locator", "look", custom = {wendleAILookAtMeDistance = 1, wendleAILookAtMeEnabled = 1}}})");
    tick(120);
    EXPECT_LE(tobrekFrom(4, 8), 1.0f);
    const kesh::Vec3f there = tobrek().getPosition();
    tick(30);
    EXPECT_NEAR((tobrek().getPosition() - there).length(), 0, 1e-3f) << "within its distance he stays";
    EXPECT_NEAR((maren().getPosition() - rest).length(), 0, 1e-3f);
}

TEST_F(FollowerPointsTest, AFollowerInAnAvoidZoneMakesForTheSafeSpotUntilHeIsOutOfIt) {
    placePoints(R"({"transform", "bad", translate = {4, 0, 0},
                    {"locator", "avoid", custom = {wendleAIAvoidDistance = 2, wendleAIAvoidEnabled = 1}}},
                   {"transform", "good", translate = {-4, 4, 0},
                    {"locator", "safe", custom = {wendleAISafeSpotDistance = 0.5, wendleAISafeSpotEnabled = 1}}})");
    tick(120);
    EXPECT_GE(tobrekFrom(4, 0), 2.0f);
    // Straight towards the safe spot, which lies along (-8, 4) from the zone's centre, where he stood.
    const kesh::Vec2f moved = tobrek().getPosition().xy() - kesh::Vec2f{4, 0};
    // Both vectors have unit length, so 0.95 keeps his path within about 18 degrees of the line to
    // the safe spot.
    EXPECT_GT(kesh::dot(moved.normalized(), kesh::Vec2f{-8, 4}.normalized()), 0.95f);
}

TEST_F(FollowerPointsTest, WithFollowingSwitchedOffTheFollowerStaysWhereHeIs) {
    placePoints(R"({"transform", "far", translate = {4, 8, 0},
                    {"locator", "look", custom = {wendleAILookAtMeDistance = 1, wendleAILookAtMeEnabled = 1}}})");
    const kesh::Vec3f waiting = tobrek().getPosition();
    // The same point as in the look-at-me test would draw him 7 units away, so standing still
    // shows that the variable stops that as well as the following of Maren.
    vorn::GameStateVar::set("disableFollowing", 1);
    pad().mainStick = {0, 1};
    tick(60);
    vorn::GameStateVar::set("disableFollowing", 0);
    EXPECT_GT(maren().getPosition().y, 2.0f);
    EXPECT_NEAR((tobrek().getPosition() - waiting).length(), 0, 1e-3f);
}

TEST_F(PlayerWalkTest, AFollowerToldToHoldStaysUntilHeIsToldToGoOn) {
    auto* dispatch = dynamic_cast<PlayerDispatch*>(party.getActiveControl());
    ASSERT_NE(dispatch, nullptr);
    vorn::MessageHandler* follower = dispatch->followMissions[0];
    ASSERT_NE(follower, nullptr) << "the switch hands the follower's mission to the child's control";
    Critter& tobrek = *party.getPlayer(kSlotTobrek);
    const kesh::Vec3f waiting = tobrek.getPosition();

    // The message goes straight to the mission's handler, so it is in force before the stick moves
    // her.
    follower->onMessage(vorn::Message(vorn::MessageType::HoldFollowing));
    pad().mainStick = {0, 1};
    tick(90);
    pad().mainStick = {0, 0};
    tick(30);
    EXPECT_LT((tobrek.getPosition() - waiting).length(), 0.05f);

    follower->onMessage(vorn::Message(vorn::MessageType::ResumeFollowing));
    tick(150);
    EXPECT_LT((tobrek.getPosition() - maren().getPosition()).xy().length(), 5.6f);
}

TEST_F(PlayerWalkTest, AJumpRisesAboutTwoUnitsAndLandsAgain) {
    pad().mainStick = {0, 0.5f};
    // The button stays down for the whole loop. A flight lasts 2 x 13.4 / 40, about 0.67 seconds
    // or 20 ticks, so the 60 ticks leave room for a second jump if holding were enough to start
    // one.
    pad().buttons[BUTTON_JUMP] = 1;
    float highest = rest.z;
    bool jumped = false;
    for (int i = 0; i < 60; ++i) {
        tick();
        highest = std::max(highest, maren().getPosition().z);
        jumped = jumped || state() == kCSJump;
    }
    EXPECT_TRUE(jumped);
    // The launch at the square root of 180 peaks 2.25 up under a gravity of 40; the probe stops a little short.
    EXPECT_GT(highest - rest.z, 1.8f);
    EXPECT_LT(highest - rest.z, 2.3f);
    EXPECT_NEAR(maren().getPosition().z, rest.z, 1e-3f);
    EXPECT_NE(state(), kCSJump) << "a held button jumps once";
    pad().buttons[BUTTON_JUMP] = 0;
    pad().acknowledged[BUTTON_JUMP] = false;
}

TEST_F(PlayerWalkTest, TheShortSafetyAfterABlowEndsWithoutEndingALongerOne) {
    auto* dispatch = dynamic_cast<PlayerDispatch*>(party.getActiveControl());
    ASSERT_NE(dispatch, nullptr);
    auto* control = dynamic_cast<NewPlayerControl*>(dispatch->subControl);
    ASSERT_NE(control, nullptr);
    maren().invulnerable = true;  // as a three-second safety would leave her
    // 0.1 seconds are three ticks: the flag must still be set after two and be gone after four.
    control->setTempInvulnerable(0.1f, false);
    EXPECT_TRUE(maren().tempInvulnerable);
    tick(2);
    EXPECT_TRUE(maren().tempInvulnerable);
    tick(2);
    EXPECT_FALSE(maren().tempInvulnerable);
    EXPECT_TRUE(maren().invulnerable);
    tick(5);
    EXPECT_TRUE(maren().invulnerable) << "the countdown leaves the other flag alone";
}

TEST_F(PlayerWalkTest, RandomHandsNeverLoseHer) {
    kesh::Vec2f stick;
    std::uint32_t seed = 12345;
    // The fixed seed makes a failing run repeatable. The top 24 bits fit a float exactly, so the
    // result lies in [0, 1) and is not rounded up to 1. From 12345 the first call gives the seed
    // 87628868, then 342300 after the shift and about 0.0204, which makes a stick x of about
    // -0.96.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 3000; ++i) {
        if (i % 7 == 0)
            stick = {next() * 2 - 1, next() * 2 - 1};
        pad().mainStick = stick;
        pad().buttons[BUTTON_JUMP] = next() < 0.05f ? 1.0f : 0.0f;
        // A release has to clear the acknowledgement too, or the next press would count as the old
        // one still held.
        if (pad().buttons[BUTTON_JUMP] == 0)
            pad().acknowledged[BUTTON_JUMP] = false;
        tick();
        const kesh::Vec3f at = maren().getPosition();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << "tick " << i;
        ASSERT_GT(at.z, 0.0f) << "tick " << i;
    }
}

/// A camera that looks along +X has just come on, and the stick is pushed up for 20 ticks; answers her last step.
kesh::Vec3f lastStepUnderANewCamera(PlayerWalkTest& test, Critter& child) {
    WendleCamera camera;
    camera.warp({-5, 0, 2}, vorn::coords::orient(-1.5707964f, 0, 0), nullptr);
    camera.activate();
    WendleCamStack::sPrevHeading = 0;
    WendleCamStack::sTicksSinceChange = 0;  // and nothing counts it on here
    getGameController().mainStick = {0, 1};
    test.tick(20);
    const kesh::Vec3f before = child.getPosition();
    test.tick(5);
    return child.getPosition() - before;
}

TEST_F(PlayerWalkTest, RightAfterACameraChangeTheStickKeepsTheOldFrame) {
    const kesh::Vec3f step = lastStepUnderANewCamera(*this, maren());
    EXPECT_GT(step.y, 0.3f);
    EXPECT_NEAR(step.x, 0, 0.01f);
}

TEST_F(PlayerWalkTest, AZeroSwitchTimeTakesTheNewCameraFrameAtOnce) {
    lua.run("cameraSwitch = {camera_switch_duration = 0}");
    party.switchToPlayer(kSlotMaren, false);  // a new control reads the table
    const kesh::Vec3f step = lastStepUnderANewCamera(*this, maren());
    // A duration of zero could turn the share of the switch that has passed into nought over
    // nought, so the step is checked for being finite first.
    ASSERT_TRUE(std::isfinite(step.x) && std::isfinite(step.y));
    EXPECT_GT(step.x, 0.3f);
    EXPECT_NEAR(step.y, 0, 0.01f);
}

using PlayerWalkDeathTest = support::CritterWorldTest;

// The death statement runs in a child process, so in this one the party is not initialised and
// needs no uninit. The message has to name the child whose species is not in the table.
TEST_F(PlayerWalkDeathTest, AChildWithoutASpeciesIsAFatalDataError) {
    defineSpecies(R"(playerspecies = {maren = "maren"} species = {})");
    SquadController party;
    EXPECT_DEATH(party.init(nullptr, kSlotMaren, 0), "maren");
}

TEST_F(PlayerWalkTest, TheFocusFollowerOptionPointsTheDefaultCameraAtTheFollowerAndBack) {
    WendleCamStack stack;
    vorn::CameraStack* const previous = std::exchange(sim.cameraStack, &stack);
    PlayerCamera camera;
    stack.setDefaultCamera(&camera);
    camera.activate();
    GameLevel::cbCameraFocusFollower(1);
    EXPECT_EQ(camera.getFocus(), party.getPlayer(kSlotTobrek));
    GameLevel::cbCameraFocusFollower(0);
    EXPECT_EQ(camera.getFocus(), &maren());
    // The camera and the stack are locals, so the camera is switched off and the old stack put
    // back before they go out of scope.
    camera.deactivate();
    sim.cameraStack = previous;
}

TEST_F(PlayerWalkTest, GooHoldsHerForAnOuchOverWhateverSheWasDoing) {
    auto* dispatch = dynamic_cast<PlayerDispatch*>(party.getActiveControl());
    ASSERT_NE(dispatch, nullptr);
    // No tick follows: the message itself must change the animation at once.
    dispatch->onMessage(StuckInGooMessage(nullptr, nullptr));
    EXPECT_EQ(maren().getAnimId(), critteranim::Ouch);
}

}  // namespace
}  // namespace game
