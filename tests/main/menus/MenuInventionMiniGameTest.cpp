/*
 * Builds invention mini games from entries of a Lua table and plays them with simulated stick
 * pushes and button presses. The fixture defines the entries, and its helpers open a game, wait
 * until it takes input and turn the object a quarter at a time. Results are read both from the
 * game object and from the script variables it writes, such as imgRotateLR. The number of frames
 * run after an input decides whether a turn is still under way at the next check.
 */
#include "main/menus/MenuInventionMiniGame.h"

#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/save/SaveGameMenu.h"
#include "MenuWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::MenuWorldTest;
using State = MenuInventionMiniGame::State;

class MenuInventionMiniGameTest : public MenuWorldTest {
protected:
    MenuInventionMiniGameTest() {
        vorn::SharedValue::resetTable();
        // A faceN value names the face that takes piece N: the first piece of kite fits the front
        // (1) and its second the face seen after one turn left (2), while the first of sled fits
        // after one turn right (4). The box entry asks for nine pieces but names three faces.
        lua.run(R"(inventionminigame = {
            kite = { piece_count = 2, face1 = 1, face2 = 2 },
            sled = { piece_count = 2, face1 = 4, face2 = 1 },
            box = { piece_count = 9, face1 = 1, face2 = 1, face3 = 1 },
            empty = { piece_count = 0 } })");
    }

    float state(const char* name) { return vorn::GameStateVar(name).get(); }

    MenuInventionMiniGame& play(const char* name) {
        MenuInventionMiniGame& game = open(createInventionMiniGame(name));
        step(60);
        EXPECT_EQ(game.getState(), State::Playing);
        return game;
    }
    /// A push of the stick, and the frames of a quarter turn.
    void turn(float x, float y) {
        push(x, y);
        step(20);
    }
};

TEST_F(MenuInventionMiniGameTest, OnlyAnEntryWithPiecesMakesAGame) {
    EXPECT_EQ(createInventionMiniGame("lamp"), nullptr);
    EXPECT_EQ(createInventionMiniGame("empty"), nullptr) << "it could never end";
    EXPECT_EQ(createInventionMiniGame(nullptr), nullptr);
    MenuInventionMiniGame& box = play("box");
    EXPECT_EQ(box.getPieceCount(), 3) << "three faces, three pieces at most";
    EXPECT_EQ(state("imgTotalItems"), 3);
}

TEST_F(MenuInventionMiniGameTest, FourTurnsLeftComeBackToTheFrontAndUpStopsAtTheTop) {
    play("kite");
    const float angles[] = {270, 180, 90, 0};
    for (float angle : angles) {
        turn(-1, 0);
        EXPECT_EQ(state("imgRotateLR"), angle);
    }
    turn(1, 0);
    EXPECT_EQ(state("imgRotateLR"), 90);
    turn(-1, 0);
    turn(0, 1);
    EXPECT_EQ(state("imgRotateUD"), 90);
    turn(0, 1);
    turn(-1, 0);
    EXPECT_EQ(state("imgRotateUD"), 90) << "up at the top stays";
    EXPECT_EQ(state("imgRotateLR"), 0) << "no sideways turn while tipped";
    EXPECT_EQ(MenuInventionMiniGame::faceAt(90, 0), MenuInventionMiniGame::kTop);
}

TEST_F(MenuInventionMiniGameTest, PiecesFitOnlyOnTheirFaceAndTheLastOneEndsTheGame) {
    MenuInventionMiniGame& game = play("kite");
    turn(1, 0);
    press(kesh::Button::A);
    EXPECT_EQ(game.getCurrentPiece(), 0) << "the wrong face";
    turn(-1, 0);
    press(kesh::Button::A);
    EXPECT_EQ(game.getCurrentPiece(), 1);
    step(10);
    // push() without the twenty frames of turn() leaves the quarter turn under way, so the next
    // press falls in the middle of it.
    push(-1, 0);
    ASSERT_TRUE(game.isRotating());
    press(kesh::Button::A);
    EXPECT_EQ(game.getCurrentPiece(), 1) << "not while turning";
    step(20);
    press(kesh::Button::A);
    EXPECT_EQ(game.getCurrentPiece(), 2);
    EXPECT_EQ(game.getState(), State::Assembled);
    // The last piece went on at 270 degrees. The short way to 0 is a quarter turn of nine frames,
    // which ten cover; the long way is three times as far.
    step(10);
    EXPECT_EQ(state("imgRotateLR"), 0) << "back to the front, the short way";
    press(kesh::Button::A);
    EXPECT_EQ(state("imgFinished"), 1);
    step(80);
    EXPECT_EQ(state("kite_equipped"), 1);
    EXPECT_NE(dynamic_cast<SaveGameMenu*>(level.getActiveMenu()), nullptr) << "the save menu follows";
}

TEST_F(MenuInventionMiniGameTest, AfterAFitTheStickWaitsUntilTheObjectHasTurnedBack) {
    MenuInventionMiniGame& game = play("sled");
    turn(1, 0);
    press(kesh::Button::A);
    ASSERT_EQ(game.getCurrentPiece(), 1);
    ASSERT_TRUE(game.isRotating()) << "a quarter turn back takes nine frames";
    push(1, 0);
    step(20);
    EXPECT_EQ(state("imgRotateLR"), 0) << "the push while it turned back is lost";
    EXPECT_FALSE(game.isRotating());
    turn(1, 0);
    EXPECT_EQ(state("imgRotateLR"), 90) << "once it stands, the stick turns it";
}

TEST_F(MenuInventionMiniGameTest, LeavingInMidGameStillMarksTheInvention) {
    std::unique_ptr<MenuInventionMiniGame> game = createInventionMiniGame("kite");
    step(60);
    ASSERT_EQ(game->getState(), State::Playing);
    // The test owns this game, so reset() runs the destructor in the middle of play. That alone
    // has to set kite, while kite_equipped stays 0 because the object was not finished.
    game.reset();
    EXPECT_EQ(state("kite"), 1);
    EXPECT_EQ(state("kite_equipped"), 0);
}

}  // namespace
}  // namespace game
