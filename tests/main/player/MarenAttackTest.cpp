/*
 * Plays an attack by writing the controller state and ticking the world, then checks the attack
 * stage, the aim and the number of live projectiles. The fixture sets up the tables and nodes,
 * puts Maren into a party and lets her settle; a test then takes up an invention, may set a
 * target, and presses the button. The aim closes half of the remaining angle per tick, and the
 * shot leaves once the rest is small enough. Pad, targeter, attack button and projectiles are
 * shared by the whole program, so the destructor resets them.
 */
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/items/Inhaler.h"
#include "main/items/InventionData.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SquadController.h"
#include "main/player/Targeter.h"
#include "support/game/CritterWorld.h"
#include "support/game/Dummy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace game {
namespace {

using Stage = NewPlayerControl::AttackStage;

/// Maren under the pad on a floor with her inventions' tables, and a box ahead of her to shoot at.
class MarenAttackTest : public support::CritterWorldTest {
protected:
    // The body name is spliced into Maren's resourceName below, which lets a derived fixture give
    // her one that does not exist.
    explicit MarenAttackTest(const std::string& body = "hench") {
        lua.run(R"(
            inventions = {inhaler = {refireTime = 1, exhaleSpeed = 15}, bopper = {}}
            projectiles = {["inventions/inhaler/fx_apple"] = {damage = 2, size = 0.5},
                           ["inventions/popper/fx_peppermint"] = {damage = 3, size = 0.5}})");
        vorn::initNodesModule();
        disc.load(R"(file:graph{name = "inventions/inhaler/fx_apple", {"transform", "root"}}
                     file:graph{name = "inventions/popper/fx_peppermint", {"transform", "root"}})");
        InventionData::init();
        ProjectileData::init();
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {
                tobrek = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 2, runSpeed = 5},
                maren = {resourceName = ")" +
                      body + R"(", baseCollisionRadius = 0.5, walkSpeed = 2, runSpeed = 5},
                hench = {baseCollisionRadius = 0.5},
            })");
        addFloor();
        BUTTON_ATTACK = kesh::Button::X;
        party.init(nullptr, kSlotMaren, 0);
        maren().warp({0, 0, 1}, {0, 0, 0, 1}, nullptr);
        // She starts above the floor and needs time to drop onto it, since an attack does not
        // start from a fall.
        tick(30);
    }
    ~MarenAttackTest() override {
        pad() = {};
        // Dummies are locals of the test body and are already gone when this runs, so the shared
        // targeter must not keep a pointer to one.
        Targeter::getGlobalTargeter()->attackTarget = nullptr;
        party.uninit();
        Projectile::cleanup();
        BUTTON_ATTACK = kesh::Button{};
    }

    Critter& maren() const { return *party.getPlayer(kSlotMaren); }
    NewPlayerControl& control() const {
        // The player control sits inside the party's dispatch. The reference cast throws if the
        // active control is no PlayerDispatch; the cast of subControl is unchecked.
        return *static_cast<NewPlayerControl*>(dynamic_cast<PlayerDispatch&>(*party.getActiveControl()).subControl);
    }
    static kesh::ControllerState& pad() { return getGameController(); }
    /// Takes up `name` and lets the dispatch settle with it held.
    void hold(const char* name) {
        maren().activateInvention(name);
        tick(2);
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(maren().isHolding(name));
    }
    static void target(vorn::Thing* thing) { Targeter::getGlobalTargeter()->attackTarget = thing; }
    // Headings count from +y and grow to the left, so a target at (-4, 4) lies at +45 degrees.
    // This needs a body, so it cannot be used in the fixture without one.
    float spineHeading() const { return vorn::coords::heading(maren().getBody()->getBone("spine0")->local.row(1)); }

    SquadController party;
};

TEST_F(MarenAttackTest, APressFiresThePopperOnceAndTheAttackEndsAsSoonAsItCanFireAgain) {
    support::Dummy box({{-1, 4, 0}, {1, 5, 2}});
    hold("popper");
    pad().buttons[BUTTON_ATTACK] = 1;
    tick();
    // Without a target she aims straight ahead, where her spine already points: aimed and fired in one tick.
    EXPECT_EQ(control().getAttackTarget(), nullptr);
    EXPECT_EQ(Projectile::liveCount(), 1);
    EXPECT_EQ(control().getAttackStage(), Stage::Playing);
    // The attack marks the press as taken, and that mark goes with the held button not firing
    // again in the thirty ticks below.
    EXPECT_TRUE(pad().acknowledged[BUTTON_ATTACK]);
    tick();
    EXPECT_EQ(control().getAttackStage(), Stage::Idle) << "the popper can fire again at once";
    EXPECT_EQ(Projectile::liveCount(), 1) << "while its shot still flies";

    tick(30);  // the button is still held: no second shot
    EXPECT_EQ(Projectile::liveCount(), 0);
    // Must hold before the first entry is read; it also shows that the held button caused no
    // second hit.
    ASSERT_EQ(box.damages.size(), 1u);
    EXPECT_EQ(box.damages[0].amount, 3);
    EXPECT_EQ(box.damages[0].sender, &maren());
    pad().buttons[BUTTON_ATTACK] = 0;
    // The test fills the pad by hand, so it also clears the mark, then ticks once with the button
    // up to make the next press a new one.
    pad().acknowledged[BUTTON_ATTACK] = false;
    tick();
    pad().buttons[BUTTON_ATTACK] = 1;
    tick();
    EXPECT_EQ(Projectile::liveCount(), 1) << "a second press fires again";
}

TEST_F(MarenAttackTest, SheTurnsHerSpineHalfWayEachTickAndFiresOnlyOnceItPointsAtTheTarget) {
    // Ahead and to her left, 45 degrees.
    Critter& other = spawn("hench", {-4, 4, 1});
    hold("popper");
    target(&other);
    pad().buttons[BUTTON_ATTACK] = 1;
    tick();
    // 22.5 degrees turned, 22.5 to go: not yet within a sixteenth of a turn.
    EXPECT_EQ(control().getAttackStage(), Stage::Aiming);
    EXPECT_EQ(control().getAttackTarget(), &other);
    EXPECT_NEAR(control().getAimYaw(), std::numbers::pi_v<float> / 8, 0.03f);
    EXPECT_NEAR(spineHeading(), control().getAimYaw(), 1e-4f) << "the bone carries the aim";
    EXPECT_EQ(Projectile::liveCount(), 0);
    tick();
    // Half of the remaining 22.5 degrees is added: 22.5 + 11.25 = 33.75. That leaves 11.25, inside
    // the limit of a sixteenth of a turn, 22.5, so the shot goes.
    EXPECT_NEAR(control().getAimYaw(), 3 * std::numbers::pi_v<float> / 16, 0.03f);
    EXPECT_EQ(Projectile::liveCount(), 1) << "aimed, and fired in the same tick";
}

TEST_F(MarenAttackTest, AnInhalerAttackLastsThroughTheRefireWait) {
    hold("inhaler");
    pad().buttons[BUTTON_ATTACK] = 1;
    tick();
    EXPECT_EQ(control().getAttackStage(), Stage::Playing);
    // At thirty ticks to the second the wait is still running 21 ticks after the press and is over
    // after 41.
    tick(20);
    EXPECT_EQ(control().getAttackStage(), Stage::Playing) << "the refire wait of a second holds the attack";
    tick(20);
    EXPECT_EQ(control().getAttackStage(), Stage::Idle);
}

TEST_F(MarenAttackTest, ATargetThatTheSpineCannotTurnToIsDroppedAndTheAimStartsAgain) {
    support::Dummy right({{3.5f, 3.5f, 0}, {4.5f, 4.5f, 2}});       // -45 degrees
    support::Dummy behind({{-4.5f, -1.5f, 0}, {-3.5f, -0.5f, 2}});  // about +104 degrees
    hold("inhaler");                                                // whose refire wait keeps the attack going
    target(&right);
    pad().buttons[BUTTON_ATTACK] = 1;
    // Six halvings of 45 degrees leave 45 / 64, about 0.7 degrees or 0.012 radians, within the
    // tolerance of 0.02 below.
    tick(6);
    ASSERT_EQ(control().getAttackStage(), Stage::Playing);
    EXPECT_NEAR(control().getAimYaw(), -std::numbers::pi_v<float> / 4, 0.02f);
    target(&behind);
    tick();  // the new target is taken up; this tick holds the aim
    EXPECT_EQ(control().getAttackTarget(), &behind);
    // From -45 to +90 is 135 degrees, over the limit of 90. The attack itself survives and goes
    // back to aiming without a target.
    tick();  // held to +90 degrees, that is more than a quarter turn from -45: dropped
    EXPECT_EQ(control().getAttackTarget(), nullptr);
    EXPECT_EQ(control().getAttackStage(), Stage::Aiming);
}

TEST_F(MarenAttackTest, TheAttackButtonFiresOnlyTheAimedInventionsAndOnlyFromStatesThatMayAttack) {
    hold("popper");
    maren().warp({0, 0, 4}, {0, 0, 0, 1}, nullptr);
    tick(2);
    ASSERT_EQ(control().getState(), kCSFall);
    pad().buttons[BUTTON_ATTACK] = 1;
    tick();
    EXPECT_EQ(control().getAttackStage(), Stage::Idle) << "not in the air";
    // A press that starts no attack is left unmarked, so it is not used up.
    EXPECT_FALSE(pad().acknowledged[BUTTON_ATTACK]);

    pad().buttons[BUTTON_ATTACK] = 0;
    maren().deactivateInvention();
    // Long enough to land from height 4, so that the flashlight's press is refused for the
    // invention and not for the fall.
    tick(40);
    hold("flashlight");
    pad().buttons[BUTTON_ATTACK] = 1;
    tick();
    EXPECT_EQ(control().getAttackStage(), Stage::Idle) << "a flashlight is not aimed";
    EXPECT_FALSE(pad().acknowledged[BUTTON_ATTACK]);
}

/// Maren of a species that has no body on the disc.
class MarenWithoutBodyTest : public MarenAttackTest {
protected:
    MarenWithoutBodyTest() : MarenAttackTest("nobody") {}
};

TEST_F(MarenWithoutBodyTest, WithoutASpineToTurnSheStillAimsAndFires) {
    ASSERT_EQ(maren().getBody(), nullptr);
    Critter& other = spawn("hench", {-4, 4, 1});
    hold("popper");
    target(&other);
    pad().buttons[BUTTON_ATTACK] = 1;
    tick(3);
    // Three ticks turn 22.5 + 11.25 + 5.625 = 39.375 degrees of the 45, which is 7/32 of pi. The
    // yaw is kept by the control, so it advances even with no bone to carry it.
    EXPECT_NEAR(control().getAimYaw(), 7 * std::numbers::pi_v<float> / 32, 0.03f);
    EXPECT_EQ(Projectile::liveCount(), 1);
}

}  // namespace
}  // namespace game
