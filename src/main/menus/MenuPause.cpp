/*
 * Runs the pause menu as a state machine: presses change `state` and `cursor`, and each update
 * moves on the states that wait for the frame's animation. The drawing is left to one
 * `MenuPauseItem`, which has a page and cursor of its own, so a page switch has to set both sides.
 * Setup is put off to the first update, and the destructor undoes it only if that update ran.
 */
#include "main/menus/MenuPause.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/framework/PlaySound.h"
#include "main/frontend/TitleOptions.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/TextManager.h"
#include "main/levels/BaseLevel.h"
#include "main/menus/MenuPauseItem.h"
#include "main/menus/MenuPuzzle.h"
#include "main/menus/MenuText.h"
#include "main/save/SaveGame.h"

#include <algorithm>

namespace game {
namespace {

/// Calls of `readyToTransition` that a page change waits for at least.
constexpr int kReadyCalls = 3;
/// Bytes that a pause text keeps.
constexpr std::size_t kMaxPauseTextBytes = 31;
/// Bytes that the plain entry of a pause text keeps; the console variant of its key may stand in for it.
constexpr std::size_t kMaxPlainTextBytes = 119;

struct PauseText {
    const char* key;
    const char* fallback;
};

// The order is tied to `MenuPauseItem`: entry 0 is the heading, rows 0 to 7 read entries 1 to 8,
// the quit question takes 9 to 12, and yes and no are 13 and 14. An entry put in between shifts
// the later texts.
constexpr PauseText kPauseTexts[] = {
    {"pausemenu_label", "Paused"},
    {"pausemenu_1", "Resume Game"},
    {"pausemenu_2", "QRT FILE"},
    {"pausemenu_3", "MISSION"},
    {"pausemenu_4", "OPTION"},
    {"pausemenu_5", "QUIT_GAME"},
    {"pausemenu_6", "MUSIC VOLUME"},
    {"pausemenu_7", "SOUND VOLUME"},
    {"pausemenu_8", "PAD RUMBLE"},
    {"mnu_areyousure1", "Are you sure you"},
    {"mnu_areyousure2", "want to quit?"},
    {"mnu_areyousure3", "Unsaved progress"},
    {"mnu_areyousure4", "will be lost."},
    {"mnu_yes", "XXX"},
    {"mnu_no", "YYY"},
};

/// Table paths are built in 40-character strings.
std::string tablePath(const char* format, const char* key) {
    char path[40];
    std::snprintf(path, sizeof path, format, key);
    return path;
}

/// The plain entry's text, at most 119 bytes, or the built-in one; then the console variant of the key over it.
std::string getPauseText(const char* key, const char* fallback) {
    const std::string whole = helpTextAt(tablePath("helptext.generic.%s", key).c_str(), fallback);
    const std::string plain(kesh::cutUtf8(whole, kMaxPlainTextBytes));
    return helpTextAt(tablePath("helptext.generic.gc_%s", key).c_str(), plain.c_str());
}

}  // namespace

// The script's lock is read here because `updateTask` clears it, and the destructor has to know
// whether to set it again.
MenuPause::MenuPause(bool single)
    : MenuTask("pause"), singleEntry(single), controllerWasIgnored(controllerIgnoredByScript()) {}

MenuPause::~MenuPause() {
    // While `initPending` is still set, no sound was paused, no item loaded and no text manager
    // swapped, so there is nothing to put back.
    if (!initPending) {
        vorn::resumeAllSounds();
        unloadMenuItems();
        if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
            hud->flyoff();
        if (vorn::g_sim)
            vorn::g_sim->helpText = std::move(savedTextManager);
    }
    if (controllerWasIgnored)
        vorn::GameStateVar::set("ignoreController", 1);
}

void MenuPause::loadStrings() {
    MenuPauseItem::sm_text.clear();
    for (const PauseText& text : kPauseTexts)
        MenuPauseItem::sm_text.emplace_back(kesh::cutUtf8(getPauseText(text.key, text.fallback), kMaxPauseTextBytes));
}

// The item must exist before `flyOff`, which hands it the direction; despite its name the call
// starts the fly-in here. The world's text manager is kept in `savedTextManager` until the
// destructor moves it back.
void MenuPause::init() {
    loadMenuItems();
    flyOff(MenuItemDirection::FlyOn);
    readyCounter = 0;
    cursor = 0;
    state = State::FlyingIn;
    if (vorn::g_sim)
        TextManager::make(vorn::g_sim->menuScheduler, &savedTextManager);
    vorn::pauseAllSounds();
    getGameController().rumble = 0;
    kesh::RumbleHandle::setRumbleState(false, false);
}

void MenuPause::loadMenuItems() {
    flyOnDone = false;
    item = std::make_unique<MenuPauseItem>(kEffectName, menuCellID(), singleEntry, true, false);
    item->load(MenuItemDirection::FlyOn, {0, 0, 0});
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyon();
}

void MenuPause::unloadMenuItems() {
    item.reset();
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyoff();
}

bool MenuPause::sequencerSettled() const {
    return !item || item->isIdle();
}

// Ends in `FlyingIn` for either direction. A caller that wants another state, such as `leave`, has
// to set it after this call, or it is overwritten.
void MenuPause::flyOff(MenuItemDirection direction) {
    flyOnDone = false;
    readyCounter = 0;
    if (item)
        item->flyOff(direction);
    state = State::FlyingIn;
}

void MenuPause::updateFlyOnDone() {
    flyOnDone = sequencerSettled();
}

// Counts its own calls, so asking has an effect: after a reset the first three calls fail and the
// fourth is the first that can succeed. The wait matters because a sequencer that has not started
// to move yet looks settled.
bool MenuPause::readyToTransition() {
    ++readyCounter;
    return readyCounter > kReadyCalls && sequencerSettled();
}

void MenuPause::updateTask() {
    if (initPending) {
        initPending = false;
        init();
        scheduleIn(1);
        return;
    }
    // Set on every update: the music is heard only while the cursor is on its row, at the level
    // being chosen there, and is off otherwise.
    g_TitleOptions.setMusicVolume(item && item->getCursor() == MenuPauseItem::RowMusic ? item->getMusicVolume()
                                                                                       : MenuPauseItem::VOLUME_OFF);
    // Ends the trial rumble that `handleOption` starts. At 60 ticks a second the half second of
    // `RUMBLE_TIME` is 30 frames.
    const float rumbleFrames = vorn::g_updateTicksPerSecond * MenuPauseItem::RUMBLE_TIME;
    if (item &&
        static_cast<float>(kesh::getSystemScheduler().getCurrentFrame()) - item->getRumbleStartFrame() >= rumbleFrames)
        getGameController().rumble = 0;

    const BaseLevel* level = BaseLevel::activeLevel();
    // While another menu is the active one, this one only keeps itself scheduled. `stepState` is
    // not reached, and that is what holds `UnderPuzzleMenu` until the puzzle menu is gone.
    if (level && level->getActiveMenu() != this) {
        scheduleIn(1);
        return;
    }
    // A lock that the script sets during the pause is remembered too, before it is cleared.
    if (controllerIgnoredByScript())
        controllerWasIgnored = true;
    vorn::GameStateVar::set("ignoreController", 0);
    MenuTask::updateTask();
    stepState();
}

// `Settling` holds the page back one more update after the fly-in. The states that take no step
// here wait for a press.
void MenuPause::stepState() {
    switch (state) {
    case State::FlyingIn:
        if (readyToTransition())
            state = State::Settling;
        break;
    case State::Settling: state = State::PausePage; break;
    case State::OptionsFlyingIn:
        if (readyToTransition())
            state = State::OptionsPage;
        break;
    case State::FileChosen:
        // Set before the push, so that the next step, taken once this menu is active again, brings
        // the frame back.
        state = State::UnderPuzzleMenu;
        if (BaseLevel* active = BaseLevel::activeLevel())
            active->pushNewMenu(createPuzzleMenu());
        break;
    case State::UnderPuzzleMenu:
        flyOff(MenuItemDirection::FlyOn);
        if (item) {
            item->turnOnText();
            item->fadeInText();
        }
        state = State::FlyingIn;
        break;
    default: break;
    }
}

void MenuPause::beginPageSwitch() {
    flyOnDone = false;
    readyCounter = 0;
}

// `row` is the entry that led to the page being left, so the cursor returns to it. The switches
// use `item` unchecked; `handleButtonPress` has checked it.
void MenuPause::switchToPause(int row) {
    beginPageSwitch();
    state = State::FlyingIn;
    cursor = row;
    item->setCursor(row);
    item->switchToPause();
}

void MenuPause::switchToOption() {
    beginPageSwitch();
    state = State::OptionsFlyingIn;
    cursor = MenuPauseItem::RowMusic;
    item->setCursor(cursor);
    item->switchToOption();
}

void MenuPause::switchToMission() {
    beginPageSwitch();
    state = State::MissionPage;
    item->switchToMission();
}

void MenuPause::switchToQuitConfirm() {
    beginPageSwitch();
    state = State::QuitConfirm;
    // The cursor starts on no, so a second Accept goes back instead of quitting.
    cursor = MenuPauseItem::RowNo;
    item->setCursor(cursor);
    item->switchToQuitConfirm();
}

void MenuPause::leave() {
    flyOff(MenuItemDirection::FlyOff);
    state = State::Leaving;
    item->turnOffControls();
    item->turnOffText();
}

void MenuPause::quit() {
    // Static because the simulation is given its address, which must stay valid after this call
    // returns.
    static vorn::LevelSwitchRequest s_quit{{}, kQuitLevel, {}};
    if (vorn::g_sim)
        vorn::g_sim->signals.pendingLevelSwitch = &s_quit;
    g_TitleOptions.setMusicVolume(item->getMusicVolume());
    vorn::DynamicMusic::stopMusic(0);
    g_fromFEndPageID = 0;
}

MenuResult MenuPause::handleButtonPress(ButtonPress press, int) {
    if (!item)
        return MenuResult::Stay;
    // Pause closes the menu from any page and keeps changed options; only Cancel on the options
    // page takes them back.
    if (press == ButtonPress::Pause) {
        leave();
        return MenuResult::Leave;
    }
    if (press == ButtonPress::Cancel) {
        if (state == State::OptionsPage) {
            item->resetOptionsToPreviousSettings();
            switchToPause(MenuPauseItem::RowOption);
        } else if (state == State::MissionPage) {
            switchToPause(MenuPauseItem::RowMission);
        }
        return MenuResult::Stay;
    }
    if (press != ButtonPress::Accept)
        return MenuResult::Stay;
    switch (state) {
    case State::PausePage:
        switch (cursor) {
        case MenuPauseItem::RowResume: leave(); return MenuResult::Leave;
        case MenuPauseItem::RowFile:
            // The call count was already passed on the way to `PausePage`, so this asks only
            // whether the frame is at rest; if it is not, the press is dropped.
            if (readyToTransition()) {
                item->turnOffText();
                flyOff(MenuItemDirection::FlyOff);
                state = State::FileChosen;
            }
            break;
        case MenuPauseItem::RowMission: switchToMission(); break;
        case MenuPauseItem::RowOption:
            item->saveCurrentOptionSettings();
            switchToOption();
            break;
        case MenuPauseItem::RowQuit: switchToQuitConfirm(); break;
        default: break;
        }
        break;
    case State::OptionsPage: switchToPause(MenuPauseItem::RowOption); break;
    case State::QuitConfirm:
        if (cursor == MenuPauseItem::RowYes)
            quit();
        else if (cursor == MenuPauseItem::RowNo)
            switchToPause(MenuPauseItem::RowQuit);
        break;
    default: break;
    }
    return MenuResult::Stay;
}

MenuResult MenuPause::handleStickMove(StickDirection direction, int) {
    if (!item || singleEntry)
        return MenuResult::Stay;
    switch (direction) {
    case StickDirection::Up:
    case StickDirection::Down: {
        // On the pause page, Up on row 0 gives -1, is held at 0 and, being equal to `before`,
        // makes no sound.
        const int before = cursor;
        if (state != State::MissionPage)
            cursor += direction == StickDirection::Up ? -1 : 1;
        if (state == State::PausePage)
            cursor = std::clamp(cursor, int{MenuPauseItem::RowResume}, int{MenuPauseItem::RowQuit});
        else if (state == State::OptionsPage)
            cursor = std::clamp(cursor, int{MenuPauseItem::RowMusic}, int{MenuPauseItem::RowRumble});
        else if (state == State::QuitConfirm)
            cursor = std::clamp(cursor, int{MenuPauseItem::RowYes}, int{MenuPauseItem::RowNo});
        item->setCursor(cursor);
        if (cursor != before)
            playSound(direction == StickDirection::Up ? "menus/sounds/up" : "menus/sounds/down");
        break;
    }
    case StickDirection::Left: item->handleOption(-1); break;
    case StickDirection::Right: item->handleOption(1); break;
    }
    return MenuResult::Stay;
}

void MenuPause::renderMenu() {
    if (item)
        item->render();
}

}  // namespace game
