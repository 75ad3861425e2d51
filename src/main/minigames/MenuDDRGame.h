// The piano game: the controlled child plays a piano while notes fall across the screen, and the player presses
// each note's button as it reaches the line. Three rounds, each passed with at most four misses.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"
#include "main/hud/MenuItemHUD.h"
#include "main/menus/MenuTask.h"
#include "main/minigames/MidiPlayer.h"

#include <memory>
#include <vector>

namespace plim {
struct FontResource;
}

namespace game {

class AIDispatch;
class MenuDDRGame;

/// The game's panel, drawn wholly by its effect: input 3 and 4 fly it in, 6 says whether the note in play is within
/// the tolerance, 7 pulses the misses (0 to 5), 8 the round (1 to 3).
class DDRBGItem : public MenuItemHUD {
public:
    static constexpr int kTextLength = 60;

    DDRBGItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored);
    ~DDRBGItem() override;

    /// The inputs, and then the pulses cleared.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void render() override {}
    /// At most 59 characters; null clears it.
    void setText(const char* line);
    void setComment(const char* line);
    void setMiss(int misses);
    void setRound(int round);
    void setInTime(bool inTime);
    void resetFlyIn();
    /// Plays the hit effect of a note type at the effect's node "targetzone_loc".
    void explodenote(int type);

    const char* getText() const { return text.c_str(); }
    const char* getComment() const { return comment.c_str(); }

private:
    const plim::FontResource* font = nullptr;
    kesh::FString<kTextLength> text;
    kesh::FString<kTextLength> comment;
};

/// The controlled child at the piano: sits idle and strikes the keys when told.
class MarenPlayingPianoMission : public AIMission, public kesh::Weakable {
public:
    enum PianoState : int { Sit = 0, Idle = 1, HitA = 2, HitD = 3, HitC = 4, HitB = 5, Striking = 6, Leave = 7 };

    kesh::FrameResult update() override;

    int pianoState = Sit;

private:
    void play(const char* anim, bool loop);
};

class MenuDDRGame : public MenuTask {
public:
    enum class State : int {
        FlyingOn = 0,
        Playing = 1,
        Judging = 2,
        Lost = 3,
        Passed = 4,
        GameOver = 5,
        Finished = 6,
    };
    static constexpr int kRounds = 3;
    static constexpr int kAllowedMisses = 4;
    static constexpr const char* kSong = "test";

    MenuDDRGame();
    ~MenuDDRGame() override;

    void updateTask() override;
    void loadMenuItems() override;
    void unloadMenuItems() override;
    MenuResult handleController(float dt, int port) override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;
    void init() override;
    void renderMenu() override;
    /// The world runs on under the piano, so that the characters animate.
    bool pauseGame() override { return false; }

    /// To the carried youngest child, who conducts; nothing without one.
    void sendPimPackMessage(const char* name);
    void resetFlyOff();

    State getState() const { return state; }
    MidiPlayer& getPlayer() { return player; }
    DDRBGItem* getPanel() const { return panel.get(); }
    MarenPlayingPianoMission* getPianoMission() const { return pianoMission.get(); }

private:
    friend void marenPlayingPianoMission(AIDispatch* dispatch, MenuDDRGame* game);

    void readTexts();
    void startPiano();
    void playRound();
    void judgeRound();
    void loseRound();
    void restartRound();
    void startNextRound();
    void pressPianoButton(int press);

    std::unique_ptr<DDRBGItem> panel;
    MidiPlayer player;
    State state = State::FlyingOn;
    float lastMisses = 0.0f;
    std::vector<kesh::FString<60>> scoreStrings;
    std::vector<kesh::FString<60>> commentStrings;
    int transitionCount = 0;
    kesh::WeakPtr<MarenPlayingPianoMission> pianoMission;  ///< owned by the child's dispatch
};

/// Pushes the piano mission on `dispatch` and tells the game about it.
void marenPlayingPianoMission(AIDispatch* dispatch, MenuDDRGame* game);

}  // namespace game
