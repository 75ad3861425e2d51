/*
 * Drives a player character through the action states, mostly by pressing pad buttons, and
 * elsewhere by forcing transitions or sending messages. A test calls start() with a slot, which
 * binds the buttons, creates the party and waits for the child to settle; control() then reaches
 * the state machine through the active player's dispatch. state() is read between ticks to follow
 * the changes. The pad and the button bindings are global, and the destructor clears those that
 * start() set.
 */
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/player/CSMessage.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SpecialStates.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// One older child under the pad on a floor, every action on its own button; no camera.
class PlayerActionStatesTest : public support::CritterWorldTest {
protected:
    void start(int slot) {
        defineOlderChildren();
        addFloor();
        BUTTON_JUMP = kesh::Button::A;
        BUTTON_STILTS = kesh::Button::Y;
        BUTTON_ATTACK = kesh::Button::X;
        BUTTON_CHEAT_FLY = kesh::Button::Z;
        party.init(nullptr, slot, 0);
        child().warp({0, 0, 1}, {0, 0, 0, 1}, nullptr);
        tick(60);
        // Two seconds let the child drop from the warp height and come to rest; heights and slides
        // are measured from here, so rest means nothing before start().
        rest = child().getPosition();
    }
    ~PlayerActionStatesTest() override {
        pad() = {};
        party.uninit();
        BUTTON_JUMP = BUTTON_STILTS = BUTTON_ATTACK = BUTTON_CHEAT_FLY = kesh::Button{};
    }

    Critter& child() const { return *party.getActivePlayer(); }
    NewPlayerControl& control() const {
        // Valid only after start() and while the dispatch's subControl is the player's state
        // machine.
        auto* dispatch = dynamic_cast<PlayerDispatch*>(party.getActiveControl());
        return *dynamic_cast<NewPlayerControl*>(dispatch->subControl);
    }
    int state() const { return control().getState(); }
    static kesh::ControllerState& pad() { return getGameController(); }
    static void press(kesh::Button button) { pad().buttons[button] = 1; }
    static void release(kesh::Button button) {
        pad().buttons[button] = 0;
        pad().acknowledged[button] = false;
    }
    /// Ticks until the state is `id`, at most `limit` ticks; whether it came.
    bool tickUntil(int id, int limit) {
        // The state is tested before each tick, so a state already reached costs no tick.
        for (int i = 0; i < limit && state() != id; ++i)
            tick();
        return state() == id;
    }

    SquadController party;
    kesh::Vec3f rest;
};

TEST_F(PlayerActionStatesTest, TobrekGlidesOnASecondPressOnlyWithTheShoes) {
    start(kSlotTobrek);
    // Without the shoes first: the code after the loop goes on from the second round, with the
    // child gliding and the jump button still down.
    for (bool shoes : {false, true}) {
        vorn::SharedValue::findOrCreate("shoes_allowed")->value = 1;
        vorn::SharedValue::findOrCreate("shoes")->value = shoes ? 1.0f : 0.0f;
        press(BUTTON_JUMP);
        ASSERT_TRUE(tickUntil(kCSJump, 5));
        tick(8);  // rising
        release(BUTTON_JUMP);
        tick();
        press(BUTTON_JUMP);
        tick(3);
        EXPECT_EQ(state() == kCSJumpGlide, shoes) << "shoes " << shoes;
        // Back on the floor and idle, so the next round's press starts a jump of its own.
        if (!shoes) {
            release(BUTTON_JUMP);
            ASSERT_TRUE(tickUntil(kCSIdle, 120));
        }
    }
    // Held, the glide sinks far slower than a fall; let go, it ends and the child comes down.
    const float top = child().getPosition().z;
    tick(30);
    EXPECT_EQ(state(), kCSJumpGlide);
    EXPECT_GT(child().getPosition().z, rest.z + 0.5f) << "from " << top;
    release(BUTTON_JUMP);
    tick(3);  // the release ends the glide, the end stops the shoes, and the fall follows in the next tick
    EXPECT_TRUE(state() == kCSFall || state() == kCSJumpLand) << state();
    tick(60);
    EXPECT_NEAR(child().getPosition().z, rest.z, 1e-3f);
}

TEST_F(PlayerActionStatesTest, EachJumpInTheCheatFlightClimbsAUnitASecondFasterAndEachSecondSlowsIt) {
    start(kSlotMaren);
    kesh::DebugOption cheats("enable cheat buttons");
    cheats.set(1);
    press(BUTTON_CHEAT_FLY);
    ASSERT_TRUE(tickUntil(kCSCheat, 3));
    // The tick after each release lets the button be seen up, so three presses count as three and
    // the climb reaches 3 units a second.
    for (int i = 0; i < 3; ++i) {
        press(BUTTON_JUMP);
        tick();
        release(BUTTON_JUMP);
        tick();
    }
    const float before = child().getPosition().z;
    tick(10);
    // Ten ticks are about 0.334 s, so a climb of 1.001 units gives 3.0. This window and the next,
    // some 46 to 59 ticks into the flight, each fall between two slowdowns.
    EXPECT_NEAR((child().getPosition().z - before) / (10 / 29.97f), 3.0f, 0.01f);
    tick(30);  // a second since the flight began
    const float later = child().getPosition().z;
    tick(10);
    EXPECT_NEAR((child().getPosition().z - later) / (10 / 29.97f), 2.0f, 0.01f);
    release(BUTTON_CHEAT_FLY);
    tick(2);
    EXPECT_EQ(state(), kCSFall);
    cheats.set(0);
}

TEST_F(PlayerActionStatesTest, ASkidAtFullSpeedSlowsForHalfASecondThenPops) {
    start(kSlotMaren);
    ASSERT_EQ(state(), kCSIdle);
    const CSParamBlockTyped<CSSkid::ParamBlock> full({.factor = 1});
    // Push leaves the idle beneath the skid, and that is what the pop uncovers at the end.
    control().handleTransition(TransitionType::Push, kCSSkid, &full);
    int ticks = 0;
    // The cap of 60 turns a skid that does not end into a failed check instead of a hang.
    while (state() == kCSSkid && ticks < 60) {
        tick();
        ++ticks;
    }
    // 0.75 of the factor at 1.5 a second is 0.5 s: 15 ticks, then the pop in the next.
    EXPECT_NEAR(ticks, 16, 1);
    EXPECT_EQ(state(), kCSIdle) << "the idle below is resumed";
    EXPECT_GT(child().getPosition().y - rest.y, 0.5f) << "she slid forward";
}

TEST_F(PlayerActionStatesTest, APlayAnimWithoutANextStateEndsInTheDefaultState) {
    start(kSlotMaren);
    // ClearAndPush leaves nothing beneath the animation and the null parameters name no next
    // state, so the machine has to find one itself.
    control().handleTransition(TransitionType::ClearAndPush, kCSPlayAnim, nullptr);
    tick(3);
    ASSERT_NE(control().topState(), nullptr) << "the machine must not stop";
    EXPECT_TRUE(state() == kCSIdleReset || state() == kCSIdle) << state();
}

TEST_F(PlayerActionStatesTest, ABlowHurtsThenIdlesAndBeingCaughtPlaysTheCatchThenTheDefeat) {
    start(kSlotMaren);
    globals.setGroupHealth(10);
    child().onMessage(WendleDamageMessage(nullptr, child().getPosition(), 1, DamageType::Melee, {0, 1, 0}));
    tick();
    EXPECT_EQ(state(), kCSOuch);
    EXPECT_TRUE(tickUntil(kCSIdle, 120)) << "the hurt state ends in idle";
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 9);

    child().onMessage(CSNotifyMessage(nullptr, "defeat_caught"));
    tick();
    EXPECT_EQ(state(), kCSPlayAnim);
    EXPECT_TRUE(tickUntil(kCSDefeat, 120));
}

TEST_F(PlayerActionStatesTest, ABlowInTheAttacksShortWindowNeitherCostsHealthNorHurtsAndOneAfterItDoes) {
    start(kSlotTobrek);
    globals.setGroupHealth(10);
    control().setTempInvulnerable(0.5f, false);  // as the swing opens it
    const auto blow = [this] {
        child().onMessage(WendleDamageMessage(nullptr, child().getPosition(), 1, DamageType::Melee, {0, 1, 0}));
    };
    blow();
    // The first tick of the window; with the 15 below, 16 have passed by the second blow, against
    // 0.5 x 29.97 = 14.985.
    tick();
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 10);
    EXPECT_NE(state(), kCSOuch);

    tick(15);  // half a second is 15 ticks; the window has closed
    ASSERT_FALSE(child().tempInvulnerable);
    blow();
    tick();
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 9);
    EXPECT_EQ(state(), kCSOuch);
}

TEST_F(PlayerActionStatesTest, AFirstPersonViewEndedFromOutsideShowsTheChildAgain) {
    start(kSlotMaren);
    control().handleTransition(TransitionType::Replace, kCSFirstPerson, nullptr);
    tick();
    ASSERT_EQ(state(), kCSFirstPerson);
    EXPECT_FALSE(child().visible);
    EXPECT_TRUE(globals.firstPersonCameraActive);
    control().handleTransition(TransitionType::Replace, kCSIdle, nullptr);
    // No tick comes between the transition and these checks: leaving the state must itself show
    // the child and clear the flag.
    EXPECT_TRUE(child().visible);
    EXPECT_FALSE(globals.firstPersonCameraActive);
}

TEST_F(PlayerActionStatesTest, InFirstPersonTobreksShootPressIsUsedUpUnlessShootingIsOff) {
    start(kSlotTobrek);
    // start() does not bind this button and the destructor does not clear it, so the test does
    // both.
    BUTTON_SHOOT = kesh::Button::B;
    struct Case {
        float disableShooting;
        bool acknowledged;
    };
    // He holds no ocular: nothing fires, but the press is taken all the same.
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        control().handleTransition(TransitionType::Replace, kCSFirstPerson, nullptr);
        vorn::SharedValue::findOrCreate("disableShooting")->value = c.disableShooting;
        // Clears any acknowledged flag left from the round before, so the value read after the
        // tick belongs to this press.
        release(BUTTON_SHOOT);
        press(BUTTON_SHOOT);
        tick();
        EXPECT_EQ(pad().acknowledged[BUTTON_SHOOT], c.acknowledged) << c.disableShooting;
    }
    release(BUTTON_SHOOT);
    vorn::SharedValue::findOrCreate("disableShooting")->value = 0;
    BUTTON_SHOOT = kesh::Button{};
}

}  // namespace
}  // namespace game
