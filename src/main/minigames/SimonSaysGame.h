// The lock-pick game: four arrow keys light up in a sequence, and the player repeats it with the stick.
#pragma once

#include "main/menus/MenuItem.h"
#include "main/menus/MenuTask.h"

#include <array>
#include <memory>
#include <queue>

namespace game {

/// An arrow key. Input 6 is 1 while it is lit; input 7 pulses when the player enters its arrow.
class SimonKey : public MenuItem {
public:
    using MenuItem::MenuItem;
    ~SimonKey() override;
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
};

/// The screen behind the keys. Input 6 pulses on a correct repetition, input 7 with the number of a new level.
class SimonBG : public MenuItem {
public:
    using MenuItem::MenuItem;
    ~SimonBG() override;
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    /// Announces level `n`; only levels 1 to 3 have a picture.
    void newRound(int n);
};

/// A menu of the mini-game level. Each level shows three arrows first and one more after each correct repetition,
/// until its "num_pattern" arrows have been repeated. Winning the last level writes -1 into "mini_mission_score";
/// leaving writes -2.
class SimonSaysGame : public MenuTask {
public:
    enum class Phase : int {
        StartLevel = 0,
        ClearPresses = 1,
        WaitToShow = 2,
        Showing = 3,
        PlayerTurn = 4,
        Correct = 5,
        Failed = 6,
        Won = 7,
        Finished = 8,
    };
    enum Arrow : int { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

    static constexpr int kMaxPattern = 8;
    static constexpr float kFailSeconds = 2.0f;
    static constexpr float kShortestShow = 0.12f;
    static constexpr float kLongestShow = 2.0f;

    SimonSaysGame();
    ~SimonSaysGame() override;

    void updateTask() override;
    void initLevel() override;
    void loadMenuItems() override;
    void unloadMenuItems() override;
    /// Only in the player's turn: stick moves queue arrows, and the menu button leaves.
    MenuResult handleController(float dt, int port) override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;
    void init() override;

    Phase getPhase() const { return phase; }
    const std::array<int, kMaxPattern>& getSequence() const { return sequence; }
    int getLevel() const { return level; }
    int getShown() const { return shown; }
    int getNumPattern() const { return numPattern; }
    float getDelay() const { return delay; }
    SimonKey* getKey(int arrow) const { return keys[arrow].get(); }
    SimonBG* getBackground() const { return background.get(); }

private:
    void step(float dt);
    void generateSequence();
    void playerTurn();
    /// Compares the first queued arrow once the compared one's key is idle again; false on a wrong arrow.
    bool checkSequence(int arrow);
    void cleanButtonBuffer();
    void showKey(int arrow);
    void hideKey(int arrow);
    void showAllKeys(bool lit);
    void resetRound();
    void incLevel();
    bool isSequenceDone() const { return position > shown; }
    bool isLevelDone() const { return shown >= numPattern; }
    bool isGameDone() const { return level >= numLevels; }
    bool readyForSpin() const;

    Phase phase = Phase::StartLevel;
    std::unique_ptr<SimonBG> background;
    std::array<std::unique_ptr<SimonKey>, 4> keys;
    std::queue<int> pressQueue;
    bool failed = false;
    float delay = kFailSeconds;
    std::array<int, kMaxPattern> sequence{};
    int lastKey = 0;
    int numLevels = 1;
    int numPattern = 1;
    float speed = 1.0f;
    float accel = 0.0f;
    int level = 0;
    int shown = 2;
    int position = 0;
    int transitionCount = 0;
};

}  // namespace game
