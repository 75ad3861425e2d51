/*
 * Runs a full-screen browser of nine pages as a state machine stepped once per task update. It
 * fades to black, loads its item once the HUD is idle, fades in, takes input while shown, and then
 * undoes this in reverse. The stick moves the focus, which is passed to the item as effect inputs,
 * and the collected piece counts decide whether a page is revealed. The handlers return Stay, so
 * the menu ends by reaching `Done` and not through the base's pending transition.
 */
#include "main/menus/MenuPuzzle.h"

#include "main/framework/Globals.h"
#include "main/framework/PlaySound.h"
#include "main/hud/InGameHUD.h"
#include "main/menus/MenuText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace game {
namespace {

constexpr int kPiecesPerPage = 25;
const kesh::Color4f kCountColor{1.0f, 1.0f, 1.0f, 0.8f};

// Kinds count from 1 and the array from 0, so kind 1 reads entry 0. A kind below 1 would read
// before the array.
int pieceCount(int kind) {
    return globals.puzzlePieceCounts[kind - 1];
}

}  // namespace

// Pages 1 to 3 need 25, 50 and 75 pieces of kind 1, and pages 5 to 7 the same of kind 3: page 6
// needs 25 * (6 - 4) = 50. Pages 4, 8 and 9 need 25 of kinds 2, 4 and 5.
bool isPuzzlePageRevealed(int page) {
    switch (page) {
    case 1:
    case 2:
    case 3: return pieceCount(1) >= kPiecesPerPage * page;
    case 4: return pieceCount(2) >= kPiecesPerPage;
    case 5:
    case 6:
    case 7: return pieceCount(3) >= kPiecesPerPage * (page - 4);
    case 8: return pieceCount(4) >= kPiecesPerPage;
    case 9: return pieceCount(5) >= kPiecesPerPage;
    default: return false;
    }
}

MenuPuzzleItem::MenuPuzzleItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored)
    : MenuItemHUD(effectName, cell, selectable, ignored), font(findHudFont(kFontName)) {
    std::snprintf(backText.data(), backText.size(), "%s", genericHelpText("mnu_back").c_str());
}

void MenuPuzzleItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {kInputFlyDirection});
}

void MenuPuzzleItem::setfocus(int page) {
    focus = page;
    inputs[kInputFree6] = static_cast<float>(page);
    // With 30 pieces of kind 1, page 2 sends 2 in the input above but 0 here, as it needs 50.
    inputs[kInputScrollDirection] = isPuzzlePageRevealed(page) ? static_cast<float>(page) : 0.0f;
}

void MenuPuzzleItem::render() {
    for (int kind = 1; kind <= Globals::kPuzzleKinds; ++kind) {
        char locator[32];
        char count[16];
        std::snprintf(locator, sizeof locator, "puzzlePieceWL%d", kind);
        std::snprintf(count, sizeof count, "%d", pieceCount(kind));
        renderTextAtLocator(count, locator, font, kCountColor);
    }
}

std::unique_ptr<MenuPuzzle2> createPuzzleMenu() {
    return std::make_unique<MenuPuzzle2>();
}

MenuPuzzle2::MenuPuzzle2() : MenuTask("puzzle") {}

MenuPuzzle2::~MenuPuzzle2() {
    // Deleted in mid-browse, at a level switch, it still gives back what it took.
    unloadMenuItems();
}

void MenuPuzzle2::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(menuCellID());
}

void MenuPuzzle2::loadMenuItems() {
    MenuTask::loadMenuItems();
    item.open(kResourceFile, kEffectName, menuCellID());
    focus = kFirstPage;
    item->setfocus(focus);
}

// Called under the black screen in `Unloading` and again by the destructor, so a normal run closes
// the item twice.
void MenuPuzzle2::unloadMenuItems() {
    item.close();
}

void MenuPuzzle2::flyOff(MenuItemDirection direction) {
    item.flyOff(direction);
}

void MenuPuzzle2::updateFlyOnDone() {
    flyOnDone = item.flownOn();
}

void MenuPuzzle2::renderMenu() {
    if (flyOnDone && item)
        item->render();
}

// Blocks input during the fades, even when the item has already flown on.
bool MenuPuzzle2::takesInput() const {
    return state == State::Shown && !controllerIgnoredByScript();
}

MenuResult MenuPuzzle2::handleStickMove(StickDirection direction, int) {
    if (!takesInput() || !item)
        return MenuResult::Stay;
    const bool back = direction == StickDirection::Up || direction == StickDirection::Left;
    if (back && focus != kFirstPage)
        playSound("menus/sounds/up");
    if (!back && focus != kLastPage)
        playSound("menus/sounds/down");
    // The clamp stops at both ends without wrapping. The sound tests above use the old focus, so a
    // push past page 1 or 9 is silent.
    focus = std::clamp(focus + (back ? -1 : 1), kFirstPage, kLastPage);
    item->setfocus(focus);
    return MenuResult::Stay;
}

MenuResult MenuPuzzle2::handleButtonPress(ButtonPress press, int) {
    // Only the state changes here; the fade starts at the next `stepState`, which runs before
    // input in each update.
    if (takesInput() && press == ButtonPress::Cancel)
        state = State::Leaving;
    return MenuResult::Stay;
}

void MenuPuzzle2::updateTask() {
    stepState();
    MenuTask::updateTask();
}

void MenuPuzzle2::stepState() {
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    switch (state) {
    case State::FadingOut:
        fadeScreen(true, kFadeSeconds);
        if (hud) {
            hud->flyoff();
            hud->seriousFlyOff();
        }
        state = State::Loading;
        break;
    case State::Loading:
        // Waiting for both the fade and the HUD keeps the load behind a black screen.
        if (screenFadeComplete() && (!hud || hud->isIdle())) {
            init();
            state = State::FadingIn;
        }
        break;
    case State::FadingIn:
        fadeScreen(false, kFadeSeconds);
        state = State::WaitingForFadeIn;
        break;
    case State::WaitingForFadeIn:
        if (screenFadeComplete())
            state = State::Shown;
        break;
    case State::Shown: break;
    case State::Leaving:
        fadeScreen(true, kFadeSeconds);
        state = State::Unloading;
        break;
    case State::Unloading:
        // The item goes and the HUD returns while the screen is still black, so neither change is
        // seen.
        if (screenFadeComplete()) {
            unloadMenuItems();
            if (hud) {
                hud->seriousFlyOn();
                hud->flyon();
            }
            state = State::FadingBack;
        }
        break;
    case State::FadingBack:
        fadeScreen(false, kFadeSeconds);
        state = State::WaitingForFadeBack;
        break;
    case State::WaitingForFadeBack:
        if (screenFadeComplete())
            state = State::Done;
        break;
    case State::Done: break;
    }
}

}  // namespace game
