/*
 * Runs the repeat-the-sequence game as a phase machine that step() advances once per update:
 * arrows are shown one at a time, then the player's stick moves are compared with them.
 * handleController() queues moves during the player's turn and playerTurn() takes them out, so
 * moves are not judged where they are read. shown is the index of the round's last arrow, not a
 * count, and position walks the sequence both for showing and for repeating. transitionCount is
 * the wait counter that the phases share.
 */
#include "main/minigames/SimonSaysGame.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/hud/InGameHUD.h"
#include "main/menus/MenuText.h"
#include "main/minigames/MiniGameTables.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

enum KeyInput { kLit = kInputFree6, kEntered = kInputScrollDirection };
enum BackgroundInput { kCorrect = kInputFree6, kNewLevel = kInputScrollDirection };

constexpr const char* kBackgroundEffect = "menus/lockpick_minigame/fx_gamescreen";
// Indexed by Arrow, so the order must stay up, right, down, left; sequence entries and queued
// presses use the same numbers.
constexpr const char* kKeyEffects[4] = {
    "menus/lockpick_minigame/fx_arrowup",
    "menus/lockpick_minigame/fx_arrowright",
    "menus/lockpick_minigame/fx_arrowdown",
    "menus/lockpick_minigame/fx_arrowleft",
};
constexpr const char* kNarratorLines[] = {
    "loc/dialog/english/wdl_wdingame_49",
    "loc/dialog/english/wdl_wdingame_50",
    "loc/dialog/english/wdl_wdingame_52",
    "loc/dialog/english/wdl_wdingame_56",
};
constexpr const char* kPraiseLines[] = {
    "loc/dialog/english/mrn_mareningame_131",
    "loc/dialog/english/mrn_mareningame_133",
    "loc/dialog/english/mrn_mareningame_135",
    "loc/dialog/english/mrn_mareningame_137",
};
/// The readiness test passes after this many asks.
constexpr int kTransitionTicks = 3;
constexpr int kLastAnnouncedLevel = 3;
/// Past this many arrows the older child may cheer, with a chance of one in (12 - arrows).
constexpr int kPraiseFrom = 4;
constexpr int kPraiseOdds = 12;

void setScore(float score) {
    vorn::GameStateVar::set("mini_mission_score", score);
}

bool newlyPressed(const kesh::ControllerState& pad, kesh::Button button) {
    return pad.buttons[button] > 0 && !pad.acknowledged[button];
}

}  // namespace

SimonKey::~SimonKey() = default;

void SimonKey::getEffectIOArrayInput(vorn::EffectIOArray* effectInputs) const {
    MenuItem::getEffectIOArrayInput(effectInputs);
    // Cleared after the base call, which thus still sees the 1 from checkSequence(); the next call
    // finds 0, which makes the input a pulse.
    inputs[kEntered] = 0.0f;
}

SimonBG::~SimonBG() = default;

void SimonBG::getEffectIOArrayInput(vorn::EffectIOArray* effectInputs) const {
    MenuItem::getEffectIOArrayInput(effectInputs);
    if (inputs[kCorrect] != 0.0f)
        inputs[kCorrect] = 0.0f;
    inputs[kNewLevel] = 0.0f;
}

void SimonBG::newRound(int n) {
    if (n <= kLastAnnouncedLevel)
        setInput(kNewLevel, static_cast<float>(n));
}

SimonSaysGame::SimonSaysGame() : MenuTask("") {
    // Set before anything is played, so a game torn down before it is won leaves the same score as
    // one the player quit.
    setScore(-2.0f);
    numLevels = tableOrEmpty("SimonSays").getInt("numlevels", 1);
    level = 0;
    init();
}

SimonSaysGame::~SimonSaysGame() {
    cleanButtonBuffer();
    unloadMenuItems();
}

void SimonSaysGame::init() {
    loadMenuItems();
}

void SimonSaysGame::loadMenuItems() {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD()) {
        hud->seriousFlyOff();
        hud->flyoff();
    }
    MenuTask::loadMenuItems();
    const auto load = [](MenuItem& item) {
        item.load(MenuItemDirection::FlyOn, {0, 0, 0});
        item.select(0, true, false);
    };
    background = std::make_unique<SimonBG>(kBackgroundEffect, menuCellID(), true, true);
    load(*background);
    for (int arrow = 0; arrow < 4; ++arrow) {
        keys[arrow] = std::make_unique<SimonKey>(kKeyEffects[arrow], menuCellID(), true, true);
        load(*keys[arrow]);
    }
}

void SimonSaysGame::unloadMenuItems() {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->seriousFlyOn();
    for (auto& key : keys)
        key.reset();
    background.reset();
}

void SimonSaysGame::initLevel() {
    // Levels count from 0, so the first reads "SSlevel_0". Neither phase nor transitionCount is
    // touched in this method; the callers settle them.
    const vorn::ConfigTable table =
        subTableOrEmpty(tableOrEmpty("SimonSays"), kesh::FString<24>::formatted("SSlevel_%d", level).c_str());
    // The sequence has room for eight arrows.
    numPattern = std::min(table.getInt("num_pattern", 1), kMaxPattern);
    speed = table.getFloat("speed", 1.0f);
    accel = table.getFloat("accel", 0.0f);
    shown = 2;
    position = 0;
    failed = false;
    lastKey = 0;
    cleanButtonBuffer();
    generateSequence();
    position = 0;
}

/// No arrow comes three times in a row. A level shorter than its first showing shows up arrows past its end.
void SimonSaysGame::generateSequence() {
    sequence.fill(kUp);
    for (int i = 0; i < numPattern; ++i) {
        // A draw is repeated only while it equals both predecessors: after 1, 1 another 1 is drawn
        // again, while 1, 2, 1 stands.
        do {
            sequence[i] = kesh::irand(0, 4);
        } while (i >= 2 && sequence[i] == sequence[i - 1] && sequence[i] == sequence[i - 2]);
    }
}

void SimonSaysGame::cleanButtonBuffer() {
    pressQueue = {};
}

void SimonSaysGame::updateTask() {
    if (!controllerPulled)
        step(getScheduler()->getScaledFrameTime());
    MenuTask::updateTask();
}

void SimonSaysGame::step(float dt) {
    switch (phase) {
    case Phase::StartLevel: resetRound(); [[fallthrough]];
    case Phase::ClearPresses:
        cleanButtonBuffer();
        phase = Phase::WaitToShow;
        break;
    case Phase::WaitToShow:
        // The counter is not reset between arrows, so once it has passed the limit, later arrows
        // wait only for an idle background.
        if (!readyToTransition())
            break;
        // With a positive accel, longer rounds show faster: speed 1 and accel 0.1 give 0.8 at
        // shown 2 and 0.6 at shown 4. The clamp keeps the time from vanishing or going negative.
        delay = std::clamp(speed - accel * static_cast<float>(shown), kShortestShow, kLongestShow);
        showKey(sequence[position]);
        phase = Phase::Showing;
        break;
    case Phase::Showing:
        delay -= dt;
        if (delay >= 0.0f)
            break;
        hideKey(sequence[position]);
        phase = Phase::WaitToShow;
        // With shown at 2, positions 0, 1 and 2 are shown, and the step to 3 hands over to the
        // player.
        if (++position > shown) {
            phase = Phase::PlayerTurn;
            position = 0;
        }
        break;
    case Phase::PlayerTurn: playerTurn(); break;
    case Phase::Correct:
        if (readyToTransition())
            phase = Phase::ClearPresses;
        break;
    case Phase::Failed:
        delay -= dt;
        // The fraction of the remaining time makes the flashes: the keys are lit at 1.9 and 0.9,
        // dark at 1.4 and 0.4.
        showAllKeys(delay - std::floor(delay) > 0.5f);
        if (delay < 0.0f) {
            // Just below zero the fraction is near 1 and has lit the keys again, so they must be
            // darkened here. position is 0 and shown unchanged, so the same arrows are replayed.
            showAllKeys(false);
            phase = Phase::WaitToShow;
        }
        break;
    case Phase::Won:
        flyOff(MenuItemDirection::FlyOff);
        pendingTransition = MenuResult::Leave;
        phase = Phase::Finished;
        setScore(-1.0f);
        break;
    case Phase::Finished: break;
    }
}

void SimonSaysGame::resetRound() {
    shown = 2;
    initLevel();
    transitionCount = 0;
}

void SimonSaysGame::playerTurn() {
    // After a wrong arrow the turn lingers until that arrow's key is idle. Arrows queued meanwhile
    // are dropped when Failed begins.
    if (failed) {
        if (++transitionCount <= kTransitionTicks || !readyForSpin())
            return;
        phase = Phase::Failed;
        position = 0;
        failed = false;
        delay = kFailSeconds;
        cleanButtonBuffer();
        playRandomDialogLine(kNarratorLines);
        return;
    }
    // The empty test comes first, so the counter advances only while a press waits.
    // checkSequence() zeroes it, which holds the next arrow back until at least the fourth such
    // update.
    if (!pressQueue.empty() && ++transitionCount > kTransitionTicks && readyForSpin()) {
        const int arrow = pressQueue.front();
        pressQueue.pop();
        if (!checkSequence(arrow))
            return;
    }
    if (isSequenceDone()) {
        ++shown;
        phase = Phase::Correct;
        transitionCount = 0;
        position = 0;
        background->setInput(kCorrect, 1.0f);
        // initLevel() caps numPattern at 8, which keeps shown within 8 and the argument at 4 or
        // more; at shown 5 the chance is one in 7.
        if (shown > kPraiseFrom && kesh::irand(static_cast<std::uint32_t>(kPraiseOdds - shown)) == 0)
            playRandomDialogLine(kPraiseLines);
    }
    // With numPattern 5 the player repeats three, four and five arrows; the last success raises
    // shown from 4 to 5 and ends the level.
    if (isLevelDone())
        incLevel();
}

bool SimonSaysGame::checkSequence(int arrow) {
    lastKey = arrow;
    keys[arrow]->setInput(kEntered, 1.0f);
    transitionCount = 0;
    if (arrow != sequence[position]) {
        failed = true;
        return false;
    }
    ++position;
    return true;
}

void SimonSaysGame::incLevel() {
    ++level;
    if (isGameDone()) {
        phase = Phase::Won;
        return;
    }
    background->newRound(level);
    // The phase stays as it was, so after a completed repetition the new level begins by way of
    // Correct, which waits for the background.
    initLevel();
}

bool SimonSaysGame::readyForSpin() const {
    return keys[lastKey]->isIdle();
}

void SimonSaysGame::showKey(int arrow) {
    keys[arrow]->setInput(kLit, 1.0f);
}

void SimonSaysGame::hideKey(int arrow) {
    keys[arrow]->setInput(kLit, 0.0f);
}

void SimonSaysGame::showAllKeys(bool lit) {
    for (int arrow = 0; arrow < 4; ++arrow)
        lit ? showKey(arrow) : hideKey(arrow);
}

MenuResult SimonSaysGame::handleController(float dt, int port) {
    const kesh::ControllerState& pad = getGameController();
    if (controllerPulled || !pad.connected || phase != Phase::PlayerTurn)
        return MenuResult::Stay;
    port = std::clamp(port, 0, kesh::kControllerCount - 1);
    MenuResult result = MenuResult::Stay;
    if (inputAge[port] > 0 && newlyPressed(pad, BUTTON_MENU))
        result = handleButtonPress(ButtonPress::Menu, port);

    // The arrows in the order of the stick directions.
    static constexpr Arrow kArrows[] = {kRight, kLeft, kUp, kDown};
    const StickRead read = readStick(pad, port);
    for (std::size_t i = 0; i < kStickDirections.size(); ++i) {
        if (read.now[i] && !read.was[i]) {
            result = handleStickMove(kStickDirections[i], port);
            pressQueue.push(kArrows[i]);
        }
    }
    previousStick[port] = read.stick;
    inputAge[port] += dt;
    return result;
}

MenuResult SimonSaysGame::handleButtonPress(ButtonPress press, int port) {
    const MenuResult result = MenuTask::handleButtonPress(press, port);
    if (press != ButtonPress::Menu)
        return result;
    flyOff(MenuItemDirection::FlyOff);
    setScore(-2.0f);
    return MenuResult::Leave;
}

bool SimonSaysGame::readyToTransition() {
    // Asking has a side effect: the increment runs first, so a call counts even while the
    // background is busy.
    return ++transitionCount > kTransitionTicks && background->isIdle();
}

// Uses the background and keys without a null test, so it must run while they are loaded.
void SimonSaysGame::flyOff(MenuItemDirection direction) {
    transitionCount = 0;
    MenuTask::flyOff(direction);
    background->flyOff(direction);
    for (auto& key : keys)
        key->flyOff(direction);
}

void SimonSaysGame::updateFlyOnDone() {
    flyOnDone = background->isIdle();
}

}  // namespace game
