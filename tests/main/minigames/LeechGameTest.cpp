/*
 * Tests the leech game in layers: the aunt and leeches as critters on a floor, the functions that
 * pick lines and start spots, and the level that aims, pans, fires and pauses. The shared
 * controller holds the aunt, her health and the places found in the scene. Bites lower that
 * health, and the level turns its end into a score at its next update. Level tests call the input
 * and firing steps by hand, so one call stands for one tick of that step. The pond fixture
 * supplies a node graph for what is looked up by name.
 */
#include "main/minigames/LeechGame.h"

#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameController.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/minigames/LeechMissions.h"
#include "main/minigames/ShootingGallery.h"
#include "support/GraphTest.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace game {
namespace {

using kesh::Vec3f;

// The stuck leech has a run speed of 0 and no special AI, for the case in which movement is
// impossible. The ordinary leech has 2 hit points, so that one blow wounds it and the next defeats
// it.
constexpr char kSpecies[] = R"(species = {
    aunt = {resourceName = "guard", baseCollisionRadius = 0.3, specialAI = "aqleech"},
    leech = {resourceName = "guard", baseCollisionRadius = 0.2, hitPoints = 2, specialAI = "leech"},
    stuck_leech = {resourceName = "guard", baseCollisionRadius = 0.2, runSpeed = 0, awareness = 0.1},
})";

float score() {
    return vorn::GameStateVar(kMiniMissionScore).get();
}

class LeechGameTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
        placeCamera({0, -6, 2});
    }
    // The critters go first, while the controller that the aunt clears herself from still exists.
    // The variable is reset because one test sets it, and a value left at 1 would hold the pad in
    // later tests.
    void TearDown() override {
        removeCritters();
        LeechMissionController::clean();
        vorn::GameStateVar::set("ignoreController", 0);
    }

    /// The aunt in her boat, registered with the game.
    Critter& seatAunt() {
        // The aunt registers with the controller during the ticks, not at the spawn, so a bite
        // sent before them would find no aunt.
        Critter& aunt = spawnWith("aunt", "aunt_leechgame", {0, 0, 1});
        tick(2);
        return aunt;
    }
    static LeechMissionController& game() { return *LeechMissionController::getLeechMissionController(); }
};

// The health goes from 3 to 2 at the first bite. The second falls within the flinch and is
// ignored, which requires kOuchTicks to be more than 20. Once the flinch is over, a third bite
// takes it to 1.
TEST_F(LeechGameTest, ABiteWhileTheAuntStillFlinchesDoesNoHarm) {
    lua.run("LeechMiniGame = {aunt_health = 3}");
    seatAunt();
    ASSERT_NE(game().getAunt(), nullptr);
    game().biteAunt();
    tick(20);
    game().biteAunt();
    EXPECT_EQ(game().getAuntHealth(), 2.0f) << "the second bite came 20 ticks after the first";
    tick(Aunt_LeechGame_Mission::kOuchTicks);
    game().biteAunt();
    EXPECT_EQ(game().getAuntHealth(), 1.0f);
}

TEST_F(LeechGameTest, WithoutAnAuntBitesDoNothing) {
    game().biteAunt();
    EXPECT_EQ(game().getAuntHealth(), 5.0f) << "the default health";
}

TEST_F(LeechGameTest, TheLastPointReportsTheLossEvenFromAFractionalHealth) {
    // The fraction shows the lower limit: 1.5 - 1 leaves 0.5, and the next bite gives 0 rather
    // than -0.5.
    lua.run("LeechMiniGame = {aunt_health = 1.5}");
    LeechGameLevel level("levels/test");
    level.setScheduler(&gameScheduler);
    EXPECT_EQ(score(), -1.0f);
    seatAunt();
    game().biteAunt();
    tick(Aunt_LeechGame_Mission::kOuchTicks + 1);
    // The loss is reported by the level, not by the bite, so an update has to run before the score
    // is read. It stays at -1 while half a point is left and becomes 5 at zero.
    level.updateTask();
    EXPECT_EQ(score(), -1.0f) << "half a point is left";
    game().biteAunt();
    EXPECT_EQ(game().getAuntHealth(), 0.0f);
    level.updateTask();
    EXPECT_EQ(score(), 5.0f);
}

TEST_F(LeechGameTest, TheAuntForgetsHerselfWhenSheGoes) {
    seatAunt();
    ASSERT_NE(game().getAunt(), nullptr);
    // The controller lives on after the aunt, so she has to clear its pointer to her as she goes.
    // The bite that follows then finds no aunt and leaves the health at its default.
    removeCritters();
    EXPECT_EQ(game().getAunt(), nullptr);
    game().biteAunt();
    EXPECT_EQ(game().getAuntHealth(), 5.0f);
}

TEST_F(LeechGameTest, TheBiteLineFollowsTheDrawAndAvoidsRepeatingTheLastCry) {
    struct Case {
        int draw;
        int lastLine;
        AuntLine line;
        int lastLineAfter;
    };
    const Case cases[] = {
        {0, 1, AuntLine::Bite14, 0}, {0, 2, AuntLine::Bite14, 0}, {0, 0, AuntLine::Bite16, 1},
        {1, 0, AuntLine::Bite16, 1}, {1, 2, AuntLine::Bite16, 1}, {1, 1, AuntLine::Bite18, 2},
        {2, 0, AuntLine::Bite18, 2}, {2, 2, AuntLine::Bite18, 2},
    };
    for (const Case& c : cases) {
        // The function writes the chosen index back through this argument, so each case works on a
        // copy.
        int lastLine = c.lastLine;
        EXPECT_EQ(chooseBiteLine(c.draw, lastLine, false), c.line) << c.draw << " after " << c.lastLine;
        EXPECT_EQ(lastLine, c.lastLineAfter) << c.draw << " after " << c.lastLine;
    }
    // The last bite has a line of its own, whatever the draw, and leaves the remembered index
    // untouched.
    int lastLine = 1;
    EXPECT_EQ(chooseBiteLine(0, lastLine, true), AuntLine::LastBite26);
    EXPECT_EQ(lastLine, 1);
    EXPECT_STREQ(LeechMissionController::lineName(AuntLine::LastBite26), "loc/dialog/english/qen_aqingame_26");
}

TEST_F(LeechGameTest, TheIdleLinesWaitForTheirRounds) {
    struct Case {
        int draw;
        int round;
        std::optional<AuntLine> line;
    };
    // Each draw has one line and the first round in which it may be heard: draw 2 from round 0,
    // draw 1 from round 1, draw 0 from round 2. A draw that comes too early yields no line at all,
    // not a substitute.
    const Case cases[] = {
        {0, 0, std::nullopt},     {0, 1, std::nullopt},     {0, 2, AuntLine::Idle24}, {1, 0, std::nullopt},
        {1, 1, AuntLine::Idle20}, {1, 2, AuntLine::Idle20}, {2, 0, AuntLine::Idle22}, {2, 2, AuntLine::Idle22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseIdleLine(c.draw, c.round), c.line) << c.draw << " in round " << c.round;
}

TEST_F(LeechGameTest, LeechesStartAtTheFirstSpotsAndNeverBeyondThoseFound) {
    // The picks are random, so each range is checked over many draws. The first argument widens
    // the choice: 0 allows the first 2 spots, 1 the first 4, and 2 all 6. With 3 spots found, the
    // result stays below 3.
    for (int i = 0; i < 200; ++i) {
        const int first = pickStartSpot(0, 6);
        EXPECT_TRUE(first == 0 || first == 1) << first;
        const int second = pickStartSpot(1, 6);
        EXPECT_TRUE(second >= 0 && second < 4) << second;
        const int later = pickStartSpot(2, 6);
        EXPECT_TRUE(later >= 0 && later < 6) << later;
        const int fewer = pickStartSpot(2, 3);
        EXPECT_TRUE(fewer >= 0 && fewer < 3) << fewer;
    }
    // With no spots there is no valid index, and -1 says so; a caller has to check for it before
    // indexing.
    EXPECT_EQ(pickStartSpot(0, 0), -1);
}

TEST_F(LeechGameTest, OneBlowCostsALeechOnePointHoweverOftenItArrives) {
    Critter& leech = spawnWith("leech", "leech_aunt", {0, 0, 1});
    tick();
    const auto hit = [&](int id) {
        // The damage is 3, more than the leech's whole health, to show that the amount is ignored
        // and each new id costs a single point.
        leech.onMessage(WendleDamageMessage(nullptr, leech.getPosition(), 3, DamageType::Shot, {}, id));
    };
    hit(9);
    hit(9);
    tick();
    EXPECT_EQ(leech.getHealth(), 1) << "one point, whatever the damage";
    tick(60);
    hit(10);
    EXPECT_EQ(leech.getHealth(), 0);
    // The leech is deleted during the ticks that follow, so it is watched through a weak pointer,
    // which turns null, instead of the plain reference.
    const kesh::WeakPtr<Critter> defeated(&leech);
    tick(150);
    EXPECT_EQ(defeated.get(), nullptr) << "the last point bursts it";
}

TEST_F(LeechGameTest, ALeechThatCannotRunStandsStill) {
    Critter& leech = spawnWith("stuck_leech", "leech_aunt", {2, 2, 1});
    // The first 60 ticks let the leech settle, and the next 60 must not move it. The finite check
    // covers a division by its zero speed, which would give infinite or NaN coordinates.
    tick(60);
    const Vec3f at = leech.getPosition();
    tick(60);
    EXPECT_TRUE(std::isfinite(leech.getPosition().x) && std::isfinite(leech.getPosition().y));
    EXPECT_NEAR((leech.getPosition() - at).horizontal().length(), 0.0f, 1e-4f);
}

class LeechLevelTest : public LeechGameTest {
protected:
    // The buttons are globals shared with other tests. Their old values were stored when the
    // fixture was constructed, before this runs, and TearDown puts them back.
    void SetUp() override {
        LeechGameTest::SetUp();
        BUTTON_PAUSE = kesh::Button::Start;
        BUTTON_CHEAT = kesh::Button::Z;
        BUTTON_ATTACK = kesh::Button::A;
        BUTTON_SWITCH_PLAYERS = kesh::Button::X;
        BUTTON_JUMP = kesh::Button::B;
        BUTTON_ACTION = kesh::Button::Y;
    }
    void TearDown() override {
        Projectile::cleanup();
        getGameController() = {};
        // The tied order has to match the order in which saved was filled, since the six values
        // share one type and a swap would compile.
        std::tie(BUTTON_PAUSE, BUTTON_CHEAT, BUTTON_ATTACK, BUTTON_SWITCH_PLAYERS, BUTTON_JUMP, BUTTON_ACTION) = saved;
        LeechGameTest::TearDown();
    }

    /// The peppermint's kind, and the effect without which a shot does not fly.
    void loadPeppermint() {
        // The same name serves as the key of the projectile table and as the name of the effect
        // graph. Both are in place before the projectile data is initialised.
        lua.run(R"(projectiles = {["inventions/popper/fx_peppermint"] = {damage = 1, size = 0.3}})");
        vorn::initNodesModule();
        disc.load(R"(file:graph{name = "inventions/popper/fx_peppermint", {"transform", "root"}})");
        ProjectileData::init();
    }

    // Changes the pad without running a tick. Releasing also clears the acknowledged flag; if it
    // stayed set, the next press would not count as a new one.
    static void press(kesh::Button button, bool down) {
        kesh::ControllerState& pad = getGameController();
        pad.buttons[button] = down ? 1.0f : 0.0f;
        if (!down)
            pad.acknowledged[button] = false;
    }

    const std::tuple<kesh::Button, kesh::Button, kesh::Button, kesh::Button, kesh::Button, kesh::Button> saved{
        BUTTON_PAUSE, BUTTON_CHEAT, BUTTON_ATTACK, BUTTON_SWITCH_PLAYERS, BUTTON_JUMP, BUTTON_ACTION};

    LeechGameLevel level{"levels/test"};
};

// Pushing right at the right edge turns the heading by -1 a call. After 41 calls it would be -41,
// but it is held at -MAXHEADINGDELTA, and the reticule stays at its limit.
TEST_F(LeechLevelTest, TheReticuleAgainstTheEdgePansOneDegreeATickUpToThirty) {
    kesh::ControllerState& pad = getGameController();
    pad.mainStick = {1.0f, 0.0f};
    level.reticule.x = LeechGameLevel::kReticuleReachX;
    level.processPuzzleInput();
    EXPECT_FLOAT_EQ(level.panHeading, -1.0f);
    for (int i = 0; i < 40; ++i)
        level.processPuzzleInput();
    EXPECT_FLOAT_EQ(level.panHeading, -LeechGameLevel::MAXHEADINGDELTA);
    EXPECT_FLOAT_EQ(level.reticule.x, LeechGameLevel::kReticuleReachX);

    // A slight push keeps the reticule at the edge but does not pan.
    level.panHeading = 0;
    pad.mainStick = {0.15f, 0.0f};
    level.processPuzzleInput();
    EXPECT_EQ(level.panHeading, 0.0f);

    // Moving away from the edge does not pan either.
    pad.mainStick = {-1.0f, 0.0f};
    level.processPuzzleInput();
    EXPECT_EQ(level.panHeading, 0.0f);
    EXPECT_FLOAT_EQ(level.reticule.x, LeechGameLevel::kReticuleReachX - LeechGameLevel::CURSORSPEED);
}

TEST_F(LeechLevelTest, EachNewPressOfAnyFireButtonFiresOnePeppermint) {
    loadPeppermint();
    // The level is not started in this test, so its camera has to be given by hand; without one it
    // does not fire.
    level.camera = vorn::activeCamera();
    ASSERT_NE(level.camera.get(), nullptr);
    press(kesh::Button::A, true);
    level.checkCollision();
    level.checkCollision();
    EXPECT_EQ(Projectile::liveCount(), 1) << "a held button fires once";
    press(kesh::Button::A, false);
    level.checkCollision();
    EXPECT_EQ(Projectile::liveCount(), 1);
    // The shot from the first press is still alive, since no tick runs, so four more presses bring
    // the count to 1 + 4 = 5.
    for (kesh::Button button : {kesh::Button::A, kesh::Button::X, kesh::Button::B, kesh::Button::Y}) {
        press(button, true);
        level.checkCollision();
        press(button, false);
    }
    EXPECT_EQ(Projectile::liveCount(), 5);
}

TEST_F(LeechLevelTest, WithoutItsCameraTheLevelNeitherAimsNorFires) {
    loadPeppermint();
    press(kesh::Button::A, true);
    level.checkCollision();
    EXPECT_EQ(Projectile::liveCount(), 0);
}

TEST_F(LeechLevelTest, IgnoringTheControllerHoldsThePadAndKeepsThePauseMenuShut) {
    // The screen has to be faded in first, so that the ignoreController variable alone decides
    // whether the pad is held.
    fader->fadeIn(0, {});
    tick(3);
    EXPECT_FALSE(level.wantControllerPaused());
    vorn::GameStateVar::set("ignoreController", 1);
    EXPECT_TRUE(level.wantControllerPaused());
    getGameController().buttons[kesh::Button::Start] = 1;
    level.processPuzzleInput();
    EXPECT_FALSE(level.isMenuPresent());

    vorn::GameStateVar::set("ignoreController", 0);
    // Start is still down from before and was not used up while the controller was ignored, so the
    // same press now opens the menu.
    level.processPuzzleInput();
    EXPECT_TRUE(level.isMenuPresent());
}

/// A pond of nodes: jump spots up to the first name missing, one of them no transform, and the level's places.
class LeechPondTest : public support::GraphTest {
protected:
    void SetUp() override {
        // The numbering is searched from 0 and ends at jumpspot_3, which does not exist. Of the
        // three names before that, the timer is passed over, which leaves two spots.
        start(R"(
            {"transform", "jumpspot_0", translate = {1, 2, 0}},
            {"timer", "jumpspot_1"},
            {"transform", "jumpspot_2", translate = {3, 0, 0.5}, rotate = {0, 0, 1.5}},
            {"transform", "jumpspot_4", translate = {9, 9, 9}},
            {"transform", "leech_target", translate = {0, -1, 0}},
            {"transform", "popperlocator", translate = {0.25, -5, 2}},
            {"transform", "cam_group", global = "animCamGroup"})");
    }
    void TearDown() override { LeechMissionController::clean(); }
};

TEST_F(LeechPondTest, TheControllerTakesTheSpotsUpToTheFirstMissingNameAndTheTarget) {
    const LeechMissionController& game = *LeechMissionController::getLeechMissionController();
    ASSERT_EQ(game.getJumpSpots().size(), 2u) << "the timer is skipped, and jumpspot_4 lies beyond the gap";
    EXPECT_EQ(game.getJumpSpots()[0], Vec3f(1, 2, 0));
    EXPECT_EQ(game.getJumpSpots()[1], Vec3f(3, 0, 0.5f));
    EXPECT_EQ(game.getLeechTarget(), Vec3f(0, -1, 0));
}

TEST_F(LeechPondTest, TheLevelFindsThePopperAndTurnsTheCameraGroupByItsPan) {
    LeechGameLevel level("levels/test");
    level.start(nullptr, false);
    EXPECT_EQ(level.popperPosition, Vec3f(0.25f, -5, 2));
    ASSERT_NE(level.camGroup, nullptr);
    // Starting at the left edge, the first call already pans, so 12 calls give 12 degrees. The
    // level keeps degrees while the node's rotation is in radians: 12 * pi / 180 is about 0.209.
    getGameController().mainStick = {-1.0f, 0.0f};
    level.reticule.x = -LeechGameLevel::kReticuleReachX;
    for (int i = 0; i < 12; ++i)
        level.processPuzzleInput();
    // This fixture's TearDown does not touch the pad, so the stick is put back here, before the
    // checks.
    getGameController() = {};
    EXPECT_FLOAT_EQ(level.panHeading, 12.0f);
    EXPECT_NEAR(get("cam_group.rotateZ"), 12.0f * 3.14159265f / 180.0f, 1e-5f);
}

}  // namespace
}  // namespace game
