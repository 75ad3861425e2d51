/*
 * Runs the invention assembly game as a state machine that updateTask steps once per call. It goes
 * through a screen fade, loading, play, a second fade and saving to Done, the one state in which
 * readyToTransition returns true. The stick and button handlers do not turn the object themselves:
 * they set target angles and `rotating`, and turn then moves the angles on later updates. The
 * angles live in shared game-state variables rather than in members, so each test of the current
 * face reads them back from there.
 */
#include "main/menus/MenuInventionMiniGame.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/hud/InGameHUD.h"
#include "main/menus/MenuText.h"
#include "main/player/SquadController.h"
#include "main/save/SaveGameMenu.h"

#include <cmath>
#include <cstdio>

namespace game {
namespace {

constexpr const char* kTable = "inventionminigame";
constexpr float kStep = 5;
constexpr float kFastStep = 10;
constexpr float kPopOnSeconds = 2.0f;
// The buffer in stepState cuts longer names to this length. The suffix "_equipped" takes 9
// characters, so an invention name of up to 20 keeps it whole.
constexpr std::size_t kMaxVariableName = 29;

// The game-state variables that the effects share.
constexpr const char* kRotateLR = "imgRotateLR";
constexpr const char* kRotateUD = "imgRotateUD";
constexpr const char* kCurrentItem = "imgCurrentItem";
constexpr const char* kTotalItems = "imgTotalItems";
constexpr const char* kFinished = "imgFinished";

float variable(const char* name) {
    return vorn::SharedValue::findOrCreate(name)->value;
}

void set(const char* name, float value) {
    vorn::GameStateVar::set(name, value);
}

std::string entryPath(const std::string& name) {
    char path[128];
    std::snprintf(path, sizeof path, "%s.%s", kTable, name.c_str());
    return path;
}

/// `key` with the piece's number after it.
std::string numbered(const char* key, int piece, const char* suffix = "") {
    char text[48];
    std::snprintf(text, sizeof text, "%s%d%s", key, piece, suffix);
    return text;
}

/// Moves `angle` a step towards `target`, landing on it within a step.
void approach(float& angle, float target, float step) {
    // The exact landing matters, because faceAt and handleStickMove compare angles with ==. From 0
    // to 90 in steps of 5 takes 18 calls, the last one assigning 90 itself.
    if (std::fabs(target - angle) <= step)
        angle = target;
    else
        angle += angle < target ? step : -step;
}

}  // namespace

std::unique_ptr<MenuInventionMiniGame> createInventionMiniGame(const char* name) {
    // This must come first, since entryPath takes a std::string, which cannot be built from a null
    // pointer.
    if (!name)
        return nullptr;
    vorn::ConfigTable entry;
    if (!entry.findTable(entryPath(name).c_str()))
        return nullptr;
    // A game without pieces could never end.
    if (entry.getInt("piece_count", 0) < 1)
        return nullptr;
    return std::make_unique<MenuInventionMiniGame>(name);
}

MenuInventionMiniGame::MenuInventionMiniGame(const char* inventionName)
    : PausableMenuTask("inventionminigame"), name(inventionName ? inventionName : "") {
    // These variables outlive any one game, so values left by an earlier one, such as imgFinished
    // at 1, have to be cleared before the effects read them.
    for (const char* shared : {kRotateLR, kRotateUD, kCurrentItem, kTotalItems, kFinished})
        set(shared, 0);
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->pauseTimerMission();
}

MenuInventionMiniGame::~MenuInventionMiniGame() {
    if (!name.empty())
        set(name.c_str(), 1);
    // Covers a game destroyed before it reached the Unloading state. Inside a destructor the
    // virtual call resolves to this class's own version.
    unloadMenuItems();
    for (vorn::EffectHandle& handle : effects)
        handle.uninit();
}

// The tilt is tested first, so at 90 or -90 the left-right angle no longer matters: (90, 180) is
// kTop, not kBack. The comparisons are exact and an angle in mid-turn falls through to kFront, so
// the answer means something only at rest, with leftRight brought back to 0, 90, 180 or 270 by
// turn.
int MenuInventionMiniGame::faceAt(float upDown, float leftRight) {
    if (upDown == 90)
        return kTop;
    if (upDown == -90)
        return kBottom;
    if (leftRight == 90)
        return kRightTurn;
    if (leftRight == 180)
        return kBack;
    if (leftRight == 270)
        return kLeftTurn;
    return kFront;
}

void MenuInventionMiniGame::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(menuCellID());
}

// The `rotating` test keeps out the angles between two faces. The bound on currentPiece has to
// stand before the array access, because currentPiece equals pieceCount once the last piece is in.
bool MenuInventionMiniGame::currentPieceFits() const {
    return state == State::Playing && !rotating && currentPiece < pieceCount &&
           faceAt(variable(kRotateUD), variable(kRotateLR)) == faces[currentPiece];
}

void MenuInventionMiniGame::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    // In the other states the array is left as it came, not zeroed. In Assembled, input 0 still
    // carries the full count while input 1 is 0.
    if (state != State::Playing && state != State::Assembled)
        return;
    (*inputs)[0] = static_cast<float>(currentPiece);
    (*inputs)[1] = currentPieceFits() ? 1.0f : 0.0f;
}

void MenuInventionMiniGame::startEffect(vorn::EffectHandle* handle, const char* effectName, plim::CellID cell,
                                        const kesh::Vec3f& position, vorn::EffectDriver* driver) {
    kesh::Mat4f origin;
    origin.setTranslation(position);
    const plim::CellSet cells = cell == plim::CellID::INVALID ? plim::CellSet{} : plim::CellSet::of(cell);
    handle->init(effectName, cells, {}, driver, &origin, vorn::g_sim ? vorn::g_sim->menuScheduler : nullptr,
                 vorn::EffectHandle::kEffectPriority);
}

kesh::Vec3f MenuInventionMiniGame::frameNodePosition(const char* nodeName) const {
    vorn::Node* node = item ? item->getEffect().getGlobalNode(nodeName) : nullptr;
    const vorn::TransformNode* transform = node ? node->isTransformNode() : nullptr;
    return transform ? transform->getWorldTransform().translation() : kesh::Vec3f::zero;
}

void MenuInventionMiniGame::loadMenuItems(const char* frameEffect) {
    char file[160];
    std::snprintf(file, sizeof file, "menus/inventionminigame/%s.res", name.c_str());
    MenuTask::loadMenuItems();
    // The frame has to be opened before the other effects start, because frameNodePosition takes
    // their places from nodes in the frame's effect.
    item.open(file, frameEffect, menuCellID());

    const vorn::ConfigTable entry(entryPath(name).c_str());
    // The upper limit protects the fixed arrays: three faces, and four effects with the centre in
    // slot 0. Pieces are numbered from 1 in the table and in `effects`, but from 0 in `faces`.
    pieceCount = std::clamp(entry.getInt("piece_count", 0), 0, kMaxPieces);
    set(kTotalItems, static_cast<float>(pieceCount));
    startEffect(&effects[0], entry.getString("center_effect", ""), menuCellID(), frameNodePosition("wl_centerShape"),
                this);
    for (int piece = 1; piece <= pieceCount; ++piece) {
        // Without an entry the face is -1, which faceAt never returns.
        faces[piece - 1] = entry.getInt(numbered("face", piece).c_str(), -1);
        startEffect(&effects[piece], entry.getString(numbered("piece", piece).c_str(), ""), menuCellID(),
                    frameNodePosition(numbered("wl_", piece, "Shape").c_str()), nullptr);
    }
}

void MenuInventionMiniGame::unloadMenuItems() {
    if (!item)
        return;
    for (int handle = 0; handle <= pieceCount; ++handle)
        effects[handle].stop(false);
    item.close();
}

void MenuInventionMiniGame::flyOff(MenuItemDirection direction) {
    item.flyOff(direction);
}

void MenuInventionMiniGame::updateFlyOnDone() {
    flyOnDone = item.flownOn();
}

bool MenuInventionMiniGame::takesInput() const {
    return (state == State::Playing || state == State::Assembled) && !controllerIgnoredByScript();
}

MenuResult MenuInventionMiniGame::handleStickMove(StickDirection direction, int port) {
    if (!takesInput())
        return MenuResult::Stay;
    // The base class gets the direction even during a turn; only a new turn is refused.
    MenuTask::handleStickMove(direction, port);
    if (rotating)
        return MenuResult::Stay;
    const float upDown = variable(kRotateUD);
    const float leftRight = variable(kRotateLR);
    switch (direction) {
    case StickDirection::Up:
        // Tilt moves between -90, 0 and 90. Pushing Up at 90 leaves the target alone but still
        // sets `rotating`, which the next call of turn clears because both angles are already
        // there.
        if (upDown == 0)
            targetUpDown = 90;
        else if (upDown == -90)
            targetUpDown = 0;
        rotating = true;
        break;
    case StickDirection::Down:
        if (upDown == 0)
            targetUpDown = -90;
        else if (upDown == 90)
            targetUpDown = 0;
        rotating = true;
        break;
    case StickDirection::Left:
    case StickDirection::Right:
        // A tilted object ignores Left and Right. Its left-right angle is kept meanwhile, so one
        // tilted up from 180 comes back down to 180.
        if (upDown == 0) {
            targetLeftRight = leftRight + (direction == StickDirection::Left ? -90.0f : 90.0f);
            rotating = true;
        }
        break;
    }
    return MenuResult::Stay;
}

MenuResult MenuInventionMiniGame::handleButtonPress(ButtonPress press, int port) {
    if (!takesInput())
        return MenuResult::Stay;
    const MenuResult result = PausableMenuTask::handleButtonPress(press, port);
    if (press != ButtonPress::Accept)
        return result;
    if (state == State::Playing && currentPieceFits()) {
        ++currentPiece;
        set(kCurrentItem, static_cast<float>(currentPiece));
        if (currentPiece >= pieceCount)
            state = State::Assembled;
        // Fitting a piece brings the object back to its front at the fast step. From 270 it goes
        // on to 360, 9 updates at 10 degrees, instead of back through 180; from 90 or 180 it goes
        // down to 0.
        targetLeftRight = variable(kRotateLR) > 180 ? 360.0f : 0.0f;
        targetUpDown = 0;
        fast = true;
        rotating = true;
        // Returning here keeps the press that fits the last piece from also leaving the game:
        // Assembled waits for another Accept.
        return result;
    }
    if (state == State::Assembled) {
        if (item)
            item->lock(0, true, false);
        flyOff(MenuItemDirection::FlyOff);
        state = State::Leaving;
        set(kFinished, 1);
        return MenuResult::Leave;
    }
    return result;
}

void MenuInventionMiniGame::turn() {
    if (!rotating)
        return;
    const float step = fast ? kFastStep : kStep;
    float upDown = variable(kRotateUD);
    float leftRight = variable(kRotateLR);
    approach(upDown, targetUpDown, step);
    approach(leftRight, targetLeftRight, step);
    // Brings a finished turn back into the range 0 to 270. A Left from 0 ends at -90 and becomes
    // 270; a Right from 270 ends at 360 and becomes 0. The target is rewritten with the angle,
    // otherwise the next update would turn the object all the way back.
    if (leftRight == targetLeftRight) {
        if (leftRight <= -89)
            leftRight = 270;
        else if (leftRight >= 359)
            leftRight = 0;
        targetLeftRight = leftRight;
    }
    set(kRotateUD, upDown);
    set(kRotateLR, leftRight);
    if (upDown == targetUpDown && leftRight == targetLeftRight) {
        rotating = false;
        fast = false;
    }
}

void MenuInventionMiniGame::stepState() {
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    switch (state) {
    case State::FadingOut:
        fadeScreen(true, kFadeSeconds);
        state = State::Loading;
        break;
    case State::Loading:
        // The HUD leaves and the items load only once the fade is complete; Unloading waits in the
        // same way before it reverses both.
        if (!screenFadeComplete())
            break;
        if (hud) {
            hud->flyoff();
            hud->seriousFlyOff();
        }
        loadMenuItems(kFrameEffect);
        state = State::FadingIn;
        break;
    case State::FadingIn:
        fadeScreen(false, kFadeSeconds);
        state = State::WaitingForFadeIn;
        break;
    case State::WaitingForFadeIn:
        if (screenFadeComplete())
            state = State::Playing;
        break;
    case State::Playing:
    case State::Assembled: turn(); break;
    case State::Leaving:
        fadeScreen(true, kFadeSeconds);
        state = State::Unloading;
        break;
    case State::Unloading:
        if (!screenFadeComplete())
            break;
        unloadMenuItems();
        if (hud) {
            hud->seriousFlyOn();
            hud->popon(kPopOnSeconds);
        }
        state = State::FadingBack;
        break;
    case State::FadingBack:
        fadeScreen(false, kFadeSeconds);
        state = State::Finishing;
        break;
    case State::Finishing: {
        if (!screenFadeComplete())
            break;
        char equipped[kMaxVariableName + 1];
        std::snprintf(equipped, sizeof equipped, "%s_equipped", name.c_str());
        set(equipped, 1);
        const SquadController* squad = SquadController::getController();
        if (Critter* player = squad ? squad->getActivePlayer() : nullptr; player && player->getHeldThing())
            player->deactivateInvention();
        // Called after the equipped variable is set and the held invention deactivated; saving
        // earlier could leave those changes out.
        saveData(false, nullptr);
        state = State::Done;
        break;
    }
    case State::Done: break;
    }
}

void MenuInventionMiniGame::updateTask() {
    stepState();
    MenuTask::updateTask();
}

}  // namespace game
