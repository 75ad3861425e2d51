/*
 * Checks Pim's movement from the slope formulas, called as plain functions, up to whole modes run
 * by a player dispatch in a ticking world. The fixtures spawn her, exchange her control for the
 * one under test and let her land; the tests then write the pad, tick, and read her position or
 * the top mode of the newest dispatch thread. The pad, the shared values that switch the
 * side-scroller and the jet pack, and the navigation system are global, so the first fixture's
 * destructor resets them. Many of the expected speeds come from the species table in the fixture.
 */
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/nav/PimNavigationSystem.h"
#include "main/player/PimGroundControlMode.h"
#include "main/player/PimJetPack.h"
#include "main/player/PimSlideControl.h"
#include "main/player/PlayerDispatch.h"
#include "support/Speakers.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace game {
namespace {

constexpr float kFacingX = -1.5707964f;  // the heading of +x

TEST(PimSlope, FrictionAlwaysWorksAgainstTheSlope) {
    struct Case {
        float a, b, c, e, expected;
    };
    // The first case is 10 * (0.5 - 0.8 * 0.25) = 3. With -0.5 the friction term changes sign too:
    // 10 * (-0.5 + 0.2) = -3. Zero counts with the positive side: 2 * (0 - 1 * 0.5) = -1. Without
    // friction 10 * 0.5 = 5 remains.
    for (const Case& c : {Case{0.5f, 0.8f, 0.25f, 10, 3}, Case{-0.5f, 0.8f, 0.25f, 10, -3}, Case{0, 1, 0.5f, 2, -1},
                          Case{0.5f, 0.8f, 0, 10, 5}})
        EXPECT_NEAR(calcSlideAccelaration(c.a, c.b, c.c, c.e), c.expected, 1e-5f) << c.a << " " << c.b;
}

TEST(PimSlope, TheDirectionIsLaidOntoTheGround) {
    // Ground rising towards +y at 45 degrees; the way along +y climbs it, the way along +x stays level.
    const kesh::Vec3f normal = kesh::Vec3f{0, -1, 1}.normalized();
    // The way in has length 2 and the result length 1: the direction is normalised.
    const kesh::Vec3f up = calcSlideDirection(normal, {0, 2, 0});
    EXPECT_NEAR(up.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(up.z, std::sqrt(0.5f), 1e-5f);
    // The height in the input is dropped before the way is laid onto the slope; otherwise 0.7
    // would tilt the result.
    const kesh::Vec3f across = calcSlideDirection(normal, {1, 0, 0.7f});
    EXPECT_NEAR(across.x, 1, 1e-5f);
    EXPECT_NEAR(across.z, 0, 1e-5f);
    EXPECT_EQ(calcSlideDirection({1, 0, 0}, {1, 0, 0}), kesh::Vec3f::zero) << "a wall has no ground plane";
    // A way that points straight up has no level part to follow, so the answer is zero and not a
    // division by zero.
    EXPECT_EQ(calcSlideDirection({0, 0, 1}, {0, 0, 1}), kesh::Vec3f::zero);
}

/// Pim under the pad on a floor at height 0, on a player dispatch with her ground mode, facing +x.
class PimControlTest : public support::CritterWorldTest {
protected:
    PimControlTest() {
        // The slide speeds are listed out of order on purpose of lookup by angle, not position.
        // The resourceName differs from the species name, which the footstep test depends on, and
        // the fidget times lie far beyond the length of a test.
        defineSpecies(R"(
            species = {
                pim = {resourceName = "hench", baseCollisionRadius = 0.3, walkSpeed = 2, runSpeed = 5,
                       fidgetMinTime = 100, fidgetMaxTime = 100,
                       slideAngleSpeeds = {[30] = 12, [10] = 4, [20] = 8}},
            })");
        addFloor();
        pad() = {};
        pim = &spawnPlayer("pim", {0, 0, 1});
        pim->warp({0, 0, 1}, vorn::coords::orient(kFacingX, 0, 0), nullptr);
        // Takes over the control that spawnPlayer installed and deletes it when the constructor
        // ends, by which time the new one is in place. This relies on setControl not deleting the
        // old one itself.
        std::unique_ptr<CritterControl> previous(pim->getControl());
        control = makePimControl(nullptr);
        pim->setControl(control);
        CritterInit init;
        init.missions = "none";
        control->initCritter(pim, init);
        // The warp turned the critter; the control has a heading of its own, which must agree with
        // it.
        control->heading = kFacingX;
        sideScroller(1);
        tick(30);
        // Taken after she has dropped to the floor; later checks measure against this point.
        rest = pim->getPosition();
    }
    ~PimControlTest() override {
        pad() = {};
        sideScroller(0);
        jetPack(0);
        gPimNavSystem.reset();
    }

    static kesh::ControllerState& pad() { return getGameController(); }
    static void sideScroller(float on) { vorn::SharedValue::findOrCreate("PimSideScroller")->value = on; }
    static void jetPack(float on) { vorn::SharedValue::findOrCreate("jumper")->value = on; }
    void hold(kesh::Button button) {
        pad().buttons[button] = 1;
        // Clearing the mark makes this a fresh press, even if an earlier press of the same button
        // was taken.
        pad().acknowledged[button] = false;
    }
    void release(kesh::Button button) { pad().buttons[button] = 0; }
    void press(kesh::Button button, int ticks = 2) {
        hold(button);
        // The button goes up after these ticks, so the game notices the release only at the next
        // tick the test runs.
        tick(ticks);
        release(button);
    }
    /// The top mode of the newest thread.
    kesh::DispatchFrame* topMode() const {
        // The loop lets the last thread win. With no thread the result is null, and a dynamic_cast
        // of null is null too, so the mode checks fail without a crash.
        kesh::DispatchFrame* top = nullptr;
        for (const kesh::DispatchThread& thread : control->getDispatcher().getThreads())
            top = thread.getTopFrame();
        return top;
    }
    /// As the dispatch does when goo hits her.
    void stick() {
        // The feature comes first because the goo mode gives way to the ground mode on the first
        // tick that finds it missing.
        pim->setFeatures(pim->getFeatures() | feature::kStuckInGoo);
        kesh::Dispatcher::ScopedSpawn scope(&control->getDispatcher());
        control->getDispatcher().suspendAllThreads();
        pimstuckinGooMission(control, nullptr);
    }
    float facing() const { return vorn::coords::heading(pim->getOrient()); }

    Critter* pim = nullptr;
    PlayerDispatch* control = nullptr;
    kesh::Vec3f rest;
};

TEST_F(PimControlTest, StandsOnTheFloor) {
    // Her position is the middle of her body, so at rest it lies one vertical radius above the
    // floor at 0.
    EXPECT_NEAR(rest.z, pim->bodyZRadius(), 2e-3f);
    EXPECT_NE(dynamic_cast<PimGroundControlMode*>(topMode()), nullptr);
}

TEST_F(PimControlTest, OnlyTheStickXMovesHerAtTheBandsOfHerSpecies) {
    struct Case {
        float x, scale, expected;
    };
    // Walk 2, run 5: each band starts at three quarters of its speed; a positive scale is taken as it is.
    for (const Case& c :
         {Case{0.19f, -1, 0}, Case{0.2f, -1, 1.5f}, Case{-0.5f, -1, 3.75f}, Case{1, -1, 5}, Case{0.5f, 8, 4}}) {
        // The large y must have no effect on the speed.
        pad().mainStick = {c.x, 0.9f};
        tick();
        kesh::Vec3f direction;
        // Preset to values that no case expects, so an output left unwritten shows up.
        float speed = -1;
        bool reversed = true;
        readPimStickState(*control, {1, 0, 0}, direction, speed, reversed, c.scale);
        EXPECT_NEAR(speed, c.expected, 1e-5f) << c.x;
        if (c.expected == 0)
            EXPECT_FALSE(reversed);
        else
            EXPECT_EQ(reversed, c.x < 0) << "the stick points back along the way";
    }
}

TEST_F(PimControlTest, PushingTheStickAgainstHerFacingTurnsHerAboutOnTheSpot) {
    pad().mainStick = {-1, 0};
    tick();
    // Wrapping the difference keeps a half turn to the left and one to the right from comparing as
    // a full turn apart.
    EXPECT_NEAR(kesh::wrapAngle(facing() - (kFacingX + kesh::kPi)), 0, 1e-4f);
    EXPECT_NEAR(pim->getPosition().x, rest.x, 1e-4f);
    EXPECT_NEAR(pim->getPosition().y, rest.y, 1e-4f);
    tick(30);
    EXPECT_LT(pim->getPosition().x, rest.x - 1) << "then she runs the new way";
}

TEST_F(PimControlTest, TheStickRunsHerAlongThePathAndHoldsHerOnItsLine) {
    // The path runs at y = 0.5 while she stands at y = 0, so she has to be drawn over to the line
    // as she runs. Its condition returns true, which keeps it open throughout.
    gPimNavSystem.addPath(std::make_unique<PimNavigationPath>(
        std::vector<kesh::Vec3f>{{-8, 0.5f, 0}, {0, 0.5f, 0}, {8, 0.5f, 0}}, [] { return true; }));
    gPimNavSystem.buildMap();
    pad().mainStick = {1, 0};
    tick(30);
    EXPECT_NEAR(pim->getPosition().y, 0.5f, 1e-3f);
    EXPECT_GT(pim->getPosition().x, rest.x + 1);
    EXPECT_NEAR(kesh::wrapAngle(facing() - kFacingX), 0, 1e-3f);
}

TEST_F(PimControlTest, HerFootstepsAreTheSoundsOfHerSpeciesNameNotOfItsFiles) {
    // Her species draws on the files of another; her steps are her own.
    disc.load(R"(file:sound{name = "characters/pim/sounds/walkl", seconds = 0.1}
                 file:sound{name = "characters/pim/sounds/walkr", seconds = 0.1})");
    // If both names were the same, the test could not tell which of them the footsteps are looked
    // up by.
    ASSERT_STRNE(pim->getSpecies().resourceName.c_str(), "pim");
    support::Speakers speakers;
    pad().mainStick = {1, 0};
    for (int each = 0; each < 60; ++each) {
        tick();
        // The speakers advance in step with the game, so a sound started in any of the sixty ticks
        // has a chance to be heard.
        speakers.tick();
    }
    EXPECT_GE(speakers.heard().left.onset(), 0) << "no footstep was heard";
}

TEST_F(PimControlTest, WithoutTheJetPackTheJumpButtonOnlyHops) {
    press(BUTTON_JUMP);
    tick(20);
    EXPECT_NEAR(pim->getPosition().z, rest.z, 1e-3f);
    EXPECT_NE(dynamic_cast<PimGroundControlMode*>(topMode()), nullptr);
}

TEST_F(PimControlTest, TheJetPackLaunchesHerSteeplyAndSheLandsWhereSheCameDown) {
    jetPack(1);
    press(BUTTON_JUMP, 1);
    ASSERT_NE(dynamic_cast<PimJetPackJump*>(topMode()), nullptr);
    // Ten units a second at 70 degrees: about 2.2 up under gravity 20.
    float highest = rest.z;
    for (int i = 0; i < 60; ++i) {
        tick();
        highest = std::max(highest, pim->getPosition().z);
    }
    EXPECT_NEAR(highest - rest.z, 2.2f, 0.25f);
    EXPECT_NEAR(pim->getPosition().z, rest.z, 2e-3f);
    // Ten at 70 degrees is about 3.4 forwards and 9.4 upwards. Under gravity 20 the flight lasts 2
    // * 9.4 / 20, about 0.94 seconds, which carries her roughly 3 units.
    EXPECT_GT(pim->getPosition().x, rest.x + 1) << "the launch leans the way she faces";
    EXPECT_NE(dynamic_cast<PimGroundControlMode*>(topMode()), nullptr);
}

TEST_F(PimControlTest, OnlyAFreshBouncePressInMidAirTurnsAFullLaunchIntoAButtBounce) {
    jetPack(1);
    hold(BUTTON_ATTACK);  // held since before the jump
    press(BUTTON_JUMP, 1);
    tick(5);
    EXPECT_NE(dynamic_cast<PimJetPackJump*>(topMode()), nullptr);
    release(BUTTON_ATTACK);
    // This tick lets the game see the button up; without it the next hold would look like the old
    // one going on.
    tick();
    hold(BUTTON_ATTACK);
    tick();
    EXPECT_NE(dynamic_cast<PimButtBounce*>(topMode()), nullptr);
    release(BUTTON_ATTACK);
    const float hung = pim->getPosition().z;
    // Five ticks are a sixth of a second, still within the quarter second of hanging.
    tick(5);
    EXPECT_NEAR(pim->getPosition().z, hung, 1e-4f) << "she hangs for a quarter second";
    tick(40);
    EXPECT_NEAR(pim->getPosition().z, rest.z, 2e-3f);
}

TEST_F(PimControlTest, GooHoldsHerUntilTheThirdReleaseOfTheJumpButton) {
    stick();
    pad().mainStick = {1, 0};
    // Two presses with their releases must not free her, nor may the stick held to the right move
    // her.
    for (int escape = 0; escape < 2; ++escape) {
        tick(3);
        press(BUTTON_JUMP);
        tick(40);
        EXPECT_NE(dynamic_cast<PimStuckInGoo*>(topMode()), nullptr) << escape;
        EXPECT_NEAR(pim->getPosition().x, rest.x, 1e-4f);
    }
    // Centred before the last press, so that the hop goes straight up and the x check below holds.
    pad().mainStick = {};
    tick(3);
    press(BUTTON_JUMP);
    // The release made at the end of press is seen in this tick, and that is what frees her.
    tick();
    ASSERT_NE(dynamic_cast<PimJetPackJump*>(topMode()), nullptr);
    EXPECT_FALSE(pim->hasAnyFeature(feature::kStuckInGoo));
    // Three presses are far short of the half second of charge: a hop straight up at 5.
    tick(4);
    EXPECT_GT(pim->getPosition().z, rest.z + 0.1f);
    EXPECT_NEAR(pim->getPosition().x, rest.x, 0.05f);
}

TEST_F(PimControlTest, GooLetsGoAsSoonAsSomethingElseFreesHer) {
    stick();
    tick(5);
    ASSERT_NE(dynamic_cast<PimStuckInGoo*>(topMode()), nullptr);
    pim->setFeatures(pim->getFeatures() & ~feature::kStuckInGoo);
    tick();
    EXPECT_NE(dynamic_cast<PimGroundControlMode*>(topMode()), nullptr);
}

TEST_F(PimControlTest, TheSlopeTableIsClampedAtBothEndsAndInterpolatedBetween) {
    PimSlideControl slide;
    slide.buildSlopeDetailsMap(pim->getSpecies().configTable);
    struct Case {
        float angle, expected;
    };
    // An angle of 15 lies halfway between 10 and 20, so its speed is halfway between 4 and 8.
    // Below 10 and above 30 the nearest entry's speed holds.
    for (const Case& c : {Case{5, 4}, Case{10, 4}, Case{15, 6}, Case{30, 12}, Case{45, 12}})
        EXPECT_NEAR(slide.calculateMaxSpeed(c.angle), c.expected, 1e-5f) << c.angle;
    EXPECT_EQ(PimSlideControl().calculateMaxSpeed(20), 0) << "an empty table";
}

TEST_F(PimControlTest, TheDragSettlesHerAtTheTableSpeedAndTheBoostMovesIt) {
    PimSlideControl slide;
    slide.buildSlopeDetailsMap(pim->getSpecies().configTable);
    // 20 degrees downhill, friction 0.1 and gravity 20: the pull is 20 (sin - 0.1 cos).
    const float angle = 20 * 0.017453292f;
    const float pull = 20 * (std::sin(angle) - 0.1f * std::cos(angle));
    struct Case {
        float boost, settles;
    };
    for (const Case& c : {Case{0, 8}, Case{1, 4}, Case{-1, 4}, Case{0.5f, 6}}) {
        slide.setBoostInput(c.boost);
        // Downhill angles are negative here, while the table is keyed by the steepness alone.
        const float k = slide.calculateDragCoeff(-20);
        // She settles where drag times speed squared equals the pull. At 20 degrees the pull is
        // about 4.96 and the table says 8, so the coefficient is about 4.96 / 64 = 0.078. A full
        // boost either way halves the settling speed to 4, and half a boost gives 6.
        EXPECT_NEAR(k * c.settles * c.settles, pull, 1e-4f) << c.boost;
    }
    EXPECT_EQ(slide.calculateDragCoeff(5), 0) << "no drag uphill";
    EXPECT_EQ(PimSlideControl().calculateDragCoeff(-20), 0) << "no settling speed, no drag";
}

TEST_F(PimControlTest, TheSlidePullsDownhillWhicheverWaySheFaces) {
    const PimSlideControl slide;
    const kesh::Vec3f down = kesh::Vec3f{0, 1, -1}.normalized();
    const kesh::Vec3f pullDown = slide.calculateSlide(down);
    // Facing uphill must still give a pull that points downhill, which is why both results are
    // compared with the same vector.
    const kesh::Vec3f pullUp = slide.calculateSlide(-down);
    EXPECT_GT(dot(pullDown, down), 0);
    EXPECT_GT(dot(pullUp, down), 0);
    EXPECT_GT(pullUp.length(), pullDown.length()) << "friction only while she goes down";
}

/// Pim on her slide dispatch on level ground, facing +y, outside any side-scroller section.
class PimSlideTest : public support::CritterWorldTest {
protected:
    PimSlideTest() {
        defineSpecies(R"(
            species = {
                pim = {resourceName = "hench", baseCollisionRadius = 0.3, slideAngleSpeeds = {[0] = 3, [30] = 9}},
            })");
        addFloor();
        getGameController() = {};
        pim = &spawnPlayer("pim", {0, 0, 1});
        // As in the fixture above, the old control is held here and deleted after the new one has
        // taken its place.
        std::unique_ptr<CritterControl> previous(pim->getControl());
        control = makePimSlideControl(nullptr);
        pim->setControl(control);
        CritterInit init;
        init.missions = "none";
        control->initCritter(pim, init);
        tick(20);
        rest = pim->getPosition();
    }
    ~PimSlideTest() override { getGameController() = {}; }

    Critter* pim = nullptr;
    PlayerDispatch* control = nullptr;
    kesh::Vec3f rest;
};

TEST_F(PimSlideTest, OnLevelGroundSheKeepsHerSpeedAndTheJumpNeedsAFreshPress) {
    control->setVelocity({0, 3, 0});
    tick(30);
    // On the level there is no pull for a drag to balance, so the speed set by the test stays.
    EXPECT_NEAR(control->getVelocity().y, 3, 1e-3f) << "neither pull nor drag on the level";
    EXPECT_NEAR(pim->getPosition().z, rest.z, 2e-3f);

    getGameController().buttons[BUTTON_JUMP] = 1;
    float highest = rest.z;
    // A jump of ten under gravity 20 lasts about one second, 30 ticks. After 75 ticks she is long
    // down, whereas a button that repeated would have her near the top of a third jump.
    for (int each = 0; each < 75; ++each) {
        tick();
        highest = std::max(highest, pim->getPosition().z);
    }
    // Ten up against the fall's gravity of 20 (and a little drag): about two and a half.
    EXPECT_GT(highest, rest.z + 2);
    EXPECT_NEAR(pim->getPosition().z, rest.z, 0.05f) << "held down, the button does not jump again on landing";
    getGameController().buttons[BUTTON_JUMP] = 0;
}

}  // namespace
}  // namespace game
