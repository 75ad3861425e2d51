/*
 * Checks how a child moves with his back to a wall: drawn in to a fixed gap, edging left or right
 * with the stick, stopping at the wall's end and being hurt. The sidle variable has to be set
 * while the party is initialised, and the control made then stays in its sidle states after the
 * variable is cleared. Most tests stand him at a known gap, push the stick for a counted number of
 * ticks and read the distance to the wall, the y travelled and the state id.
 */
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/player/CritterStateControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SidleStates.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
/// The small level's wall has its face at x = 0.25, from y = -5.75 to 5.75.
constexpr float kWallFace = 0.25f;

/// Tobrek under the pad in a sidle section, his back to the small level's wall.
class SidleTest : public support::CritterWorldTest {
protected:
    // A walk speed of 1 keeps the distances in the tests easy to work out. Health is filled up so
    // that the blow in the last test has something to take from.
    SidleTest() {
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {
                tobrek = {resourceName = "hench", baseCollisionRadius = 0.1, walkSpeed = 1, runSpeed = 3},
                maren = {resourceName = "hench", baseCollisionRadius = 0.5, walkSpeed = 1, runSpeed = 3},
            })");
        loadSmallLevel();
        vorn::GameStateVar::set("sidle", 1);
        party.init(nullptr, kSlotTobrek, 0);
        vorn::GameStateVar::set("sidle", 0);
        globals.setGroupHealth(globals.maxGroupHealth);
    }
    ~SidleTest() override {
        pad() = {};
        party.uninit();
    }

    /// Stands him `gap` in front of the wall, facing away from it, and lets him settle onto the floor.
    void standAt(float gap, float y = 0) {
        // A heading of a quarter turn points him along -X, away from the face. A gap of 0.625 puts
        // his middle at x = -0.375.
        tobrek().warp({kWallFace - gap, y, 1}, vorn::coords::orient(kPi / 2, 0, 0), nullptr);
        tick(20);
    }
    Critter& tobrek() const { return *party.getPlayer(kSlotTobrek); }
    static kesh::ControllerState& pad() { return getGameController(); }
    CritterStateControl* control() const {
        const auto* dispatch = dynamic_cast<PlayerDispatch*>(party.getActiveControl());
        return dispatch ? dispatch->subControl : nullptr;
    }
    int state() const { return control() ? control()->getState() : -1; }

    SquadController party;
};

TEST_F(SidleTest, StandingHeIsDrawnBackToTheWall) {
    standAt(0.625f);
    ASSERT_EQ(state(), kCSSidleIdle);
    const float gap = kWallFace - tobrek().getPosition().x;
    EXPECT_LT(gap, 0.625f);
    EXPECT_GT(gap, 0.125f) << "drawn in at the gap's rate, so never quite reaching it";
    // The pull weakens as he gets closer. An offset of 0.5 has to shrink 250-fold to come within
    // the 0.002 allowed, hence the long wait.
    tick(200);
    EXPECT_NEAR(kWallFace - tobrek().getPosition().x, 0.125f, 2e-3f);
    EXPECT_NEAR(tobrek().getOrient().transformYAxis().x, -1, 1e-3f) << "his back to the wall";
}

TEST_F(SidleTest, WithoutAWallBehindHimNothingTurnsHim) {
    // Six units out, no wall is in reach, and a heading of 1 lines up with nothing, so any turning
    // or pull would show.
    tobrek().warp({-6, 0, 1}, vorn::coords::orient(1, 0, 0), nullptr);
    tick(20);
    ASSERT_EQ(state(), kCSSidleIdle);
    EXPECT_NEAR(vorn::coords::heading(tobrek().getOrient()), 1, 1e-4f);
    EXPECT_NEAR(tobrek().getPosition().x, -6, 1e-4f);
}

TEST_F(SidleTest, TheStickEdgesHimAlongTheWallOnTheSideItIsNearer) {
    standAt(0.125f);
    struct Case {
        kesh::Vec2f stick;
        float direction;  ///< along y: his right is +y
    } const cases[] = {
        {{0, 1}, 1},
        {{0.3f, -1}, -1},
        {{-1, 0}, 1},  // straight away from the wall: to his right
        {{1, 0}, 1},   // and straight into it
    };
    for (const Case& c : cases) {
        // Each case starts again from the same spot, so the distance covered by one does not push
        // the next towards the wall's end.
        standAt(0.125f);
        const float y = tobrek().getPosition().y;
        pad().mainStick = c.stick;
        tick(31);
        pad().mainStick = {};
        // The stick is already released, but no tick has run since, so the state is still that of
        // the last push.
        EXPECT_EQ(state(), kCSSidleMove);
        const float moved = tobrek().getPosition().y - y;
        // Multiplying by the direction folds both sides into one check: a move of -2 with
        // direction -1 counts as 2.
        EXPECT_GT(moved * c.direction, 1.5f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(kWallFace - tobrek().getPosition().x, 0.125f, 0.02f) << "still against the wall";
        tick(5);
        EXPECT_EQ(state(), kCSSidleIdle) << "let go, he stands";
    }
}

TEST_F(SidleTest, ALightPushStillMovesAtHalfSpeed) {
    standAt(0.125f);
    pad().mainStick = {0, 0.3f};
    // The first ticks are left out so that the start does not count in the measured second.
    // Without the lower limit a push of 0.3 would give 0.9, well outside the tolerance.
    tick(5);
    const float y = tobrek().getPosition().y;
    tick(30);
    pad().mainStick = {};
    // Three times the walk speed at least halved: 1.5 a second.
    EXPECT_NEAR(tobrek().getPosition().y - y, 1.5f, 0.1f);
}

TEST_F(SidleTest, AtTheEndOfTheWallHePlaysTheCornerInsteadOfSteppingPast) {
    standAt(0.125f, 5.0f);
    pad().mainStick = {0, 1};
    int reached = -1;
    // Stops at the first tick of the one-shot, since the state passes by itself. At up to 3 a
    // second, 60 ticks could carry him 6 units, far past the end 0.75 away.
    for (int i = 0; i < 60 && reached != kCSSidleOneshot; ++i) {
        tick();
        reached = state();
    }
    EXPECT_EQ(reached, kCSSidleOneshot);
    EXPECT_LT(tobrek().getPosition().y, 5.75f + 0.5f + 0.1f) << "stopped at the wall's end";
    pad().mainStick = {};
    tick(60);
    EXPECT_EQ(state(), kCSSidleIdle) << "once the one-shot is over";
}

TEST_F(SidleTest, AHitWhileSidlingCostsHealthAndLeadsToTheSidlingHurt) {
    standAt(0.125f);
    const float before = globals.getGroupHealth();
    const WendleDamageMessage blow(nullptr, tobrek().getPosition(), 2, DamageType::Melee, {1, 0, 0});
    control()->queueMessage(CSDamageMessage(&tobrek(), blow));
    // Working off the queue by hand applies the blow without a tick, so nothing else can change
    // health or state in between.
    control()->processMessageQueue();
    EXPECT_EQ(state(), kCSSidleOuch);
    EXPECT_EQ(globals.getGroupHealth(), before - 2);
}

}  // namespace
}  // namespace game
