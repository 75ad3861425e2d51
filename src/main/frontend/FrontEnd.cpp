/*
 * Runs the title menu: sets it up, moves between its pages and tells the owning level how it
 * ended. update() returns -1 until the page menu reports its end, then the exit kind that finish()
 * recorded. The world map and bonus pages hand over to a menu pushed on the active level, and
 * updateWorldMap() goes back to the extras page once no menu is active there. The global
 * `g_fromFEndPageID` outlives the object, which lets a new front end reopen the extras page from
 * which a level or movie was started.
 */
#include "main/frontend/FrontEnd.h"

#include "main/menus/MenuBonus.h"

#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"
#include "main/frontend/FrontEndPages.h"
#include "main/frontend/PageControls.h"
#include "main/frontend/TitleOptions.h"
#include "main/levels/BaseLevel.h"
#include "main/levels/GameLevel.h"
#include "main/menus/MenuBonus.h"
#include "main/menus/MenuTask.h"
#include "main/save/CardChecks.h"
#include "main/save/SaveGame.h"
#include "main/save/SaveGameMenu.h"

#include <cstring>

namespace game {
namespace {

constexpr const char* kMemcardFile = "memcard.res";
/// The title's music loop, which lies with the title level's data.
constexpr const char* kFrontEndMusic = "frontend/music_loop";
constexpr float kMusicFadeSeconds = 0.5f;

struct FrontEndGameStates {
    vorn::GameStateVar ignoreController;
    vorn::GameStateVar mainButtonWidth;
    vorn::GameStateVar dialogButtonWidth;

    FrontEndGameStates() {
        ignoreController.init("ignoreController", 0.0f);
        mainButtonWidth.init("* frontend/main button width", 230.0f);
        dialogButtonWidth.init("* frontend/dlg button width", 295.0f);
    }
};

// Built on the first call and never deleted, so no destructor runs at program exit while other
// code may still read the widths.
FrontEndGameStates& frontEndStates() {
    static auto& s_states = *new FrontEndGameStates;
    return s_states;
}

struct FrontEndDebugOptions {
    // `saveGameTest` has two overloads; only the static one that takes an int can serve as this
    // plain callback, not the parameterless member.
    kesh::DebugOption saveGame{"@ Save Game", 0, 0, 2, FrontEnd::saveGameTest};
    kesh::DebugOption copy12{"@ Copy Save #1 to Save #2", 0, 0, 2, FrontEnd::saveGameCopy12};
    kesh::DebugOption copy23{"@ Copy Save #2 to Save #3", 0, 0, 2, FrontEnd::saveGameCopy23};
};

// Registered as the program starts, so that the scripts' `options` table finds them.
[[maybe_unused]] const FrontEndDebugOptions& s_debugOptions = *new FrontEndDebugOptions;

// Slots count from 0, so "Copy Save #1 to Save #2" is copySlot(0, 1). Only the copies in memory
// change: nothing is committed to the card here, and `s_inUse` keeps its old flags until
// refreshInUse() runs.
void copySlot(int from, int to) {
    std::memcpy(static_cast<void*>(peekSaveStruct(to)), peekSaveStruct(from), sizeof(SaveGameStruct));
}

}  // namespace

float frontEndButtonWidth(ButtonWidth width) {
    switch (width) {
    case ButtonWidth::Main: return frontEndStates().mainButtonWidth.get();
    case ButtonWidth::Dialog: return frontEndStates().dialogButtonWidth.get();
    case ButtonWidth::Load: return 285.0f;
    }
    // Reached only by a value that matches none of the cases above.
    return 285.0f;
}

FrontEnd::FrontEnd() : PageMenu(kFrontPage, kMenuFont) {
    wendle::loadResFile(kMemcardFile, wendle::Cache::Level, {});
    vorn::DynamicMusic::stopMusic(kMusicFadeSeconds);
    playFrontEndMusic();
    kesh::RumbleHandle::setRumbleState(false, false);
    buildPages();
    setCurrentPage(kFrontPage);
    // `waitticks` is static and keeps its value from an earlier front end, so each new one sets it
    // again.
    waitticks = 1;
    frontEndStates().ignoreController = 0.0f;
}

FrontEnd::~FrontEnd() {
    wendle::unloadResFile(kMemcardFile);
}

void FrontEnd::playFrontEndMusic() {
    if (const auto* loop = vorn::findResource<plim::SoundDataResource>(kFrontEndMusic))
        vorn::Sound::playAndRelease(loop, plim::MusicChannel | vorn::Sound::kLooping);
}

void FrontEnd::buildPages() {
    buildNavigationPages();
    buildOptionsPage();
    buildCardPages();
}

int FrontEnd::saveFileBlocks() {
    return vorn::mc::blocksNeededFor(saveFileDescription());
}

int FrontEnd::update() {
    if (PageMenu::update() == 0)
        return static_cast<int>(FrontEndExit::None);
    return static_cast<int>(exitKind);
}

// The front page is current for a moment before updateFrontPage() reopens the pending menu.
// Drawing nothing until gotoExtraMenuPage() clears the global keeps that page from flashing up.
void FrontEnd::render() {
    if (g_fromFEndPageID == kFromBonusMenu || g_fromFEndPageID == kFromWorldMap)
        return;
    PageMenu::render();
}

int FrontEnd::getSaveGameSlot() {
    return getSlotSelection();
}

void FrontEnd::setSlotSelection(int slot) {
    game::setSlotSelection(slot);
}

int FrontEnd::getSlotSelection() {
    return game::getSlotSelection();
}

void FrontEnd::finish(FrontEndExit kind) {
    exitKind = kind;
    finished = true;
}

void FrontEnd::gotoExtraMenuPage(int which) {
    switch (which) {
    case kFromBonusMenu: openExtrasMenu(kBonusPage); break;
    case kFromWorldMap: openExtrasMenu(kWorldMapPage); break;
    case kFromExtrasPage:
        setCurrentPage(kExtrasPage);
        extrasOpen = true;
        break;
    default: return;
    }
    // The request is used up here; otherwise updateFrontPage() would jump away again each time the
    // player came back to the front page. An unknown value returns above and leaves both variables
    // alone.
    g_fromFEndPageID = kFromNowhere;
    waitticks = 1;
}

// The page changes even when no level is active; no menu is pushed then, and updateWorldMap()
// treats that like a menu that has closed.
void FrontEnd::openExtrasMenu(int page) {
    setCurrentPage(page);
    BaseLevel* level = BaseLevel::activeLevel();
    if (!level)
        return;
    if (page == kBonusPage)
        level->pushNewMenu(std::make_unique<MenuBonus>());
    else if (page == kWorldMapPage)
        level->pushNewMenu(std::make_unique<MenuWorldMap>());
}

void FrontEnd::gotoNewGamePage() {
    newGame(false);
}

void FrontEnd::gotoLoadGamePage() {
    loadGame();
}

void FrontEnd::gotoOptionsPage() {
    setCurrentPage(kOptionsPage);
}

void FrontEnd::gotoExtraPage() {
    setCurrentPage(kExtrasPage);
    extrasOpen = true;
}

void FrontEnd::gotoNewGamePageNoCheck() {
    setCurrentPage(kNewGameSlotsPage);
}

void FrontEnd::resetToFront() {
    setCurrentPage(kFrontPage);
}

// One page is remembered, not a stack: after going back, the memory is reset, so a second call in
// a row leads to the front page.
void FrontEnd::backupToPreviousPage() {
    setCurrentPage(static_cast<unsigned>(gPreviousPage));
    gPreviousPage = kFrontPage;
}

// The two values set after loadGame() matter when the player backs out to the front page: with
// `waitticks` at 0, the first updateFrontPage() goes straight on to the extras page.
void FrontEnd::gotoLoadGamePage2() {
    loadGame();
    waitticks = 0;
    g_fromFEndPageID = kFromExtrasPage;
}

void FrontEnd::gotoBonusPage() {
    openExtrasMenu(kBonusPage);
}

void FrontEnd::gotoWorldMapPage() {
    openExtrasMenu(kWorldMapPage);
}

// `nextLevel` is what the owner reads through getNextLevel() on a SwitchLevel exit, so it is set
// before finish().
void FrontEnd::gotoCreditsPage() {
    nextLevel = kCreditsLevel;
    g_fromFEndPageID = kFromExtrasPage;
    finish(FrontEndExit::SwitchLevel);
}

void FrontEnd::cancelExtra() {
    setCurrentPage(kFrontPage);
    extrasOpen = false;
}

int FrontEnd::updateWorldMap(Page*) {
    BaseLevel* level = BaseLevel::activeLevel();
    if (!level || !level->getActiveMenu()) {
        setCurrentPage(kExtrasPage);
        extrasOpen = true;
    }
    return 0;
}

void FrontEnd::cancelWorldMap() {
    gotoExtraPage();
}

// With `waitticks` at 1, the first tick only counts down to 0 and the second acts on the pending
// page. `extrasOpen` is cleared first, because gotoExtraMenuPage() may set it again in the same
// call.
int FrontEnd::updateFrontPage(Page*) {
    extrasOpen = false;
    if (waitticks > 0)
        --waitticks;
    else
        gotoExtraMenuPage(g_fromFEndPageID);
    return 0;
}

void FrontEnd::updateNew(Control* control, void* user) {
    updateSlotLabel(control, user);
}

void FrontEnd::updateLoad(Control* control, void* user) {
    updateSlotLabel(control, user);
}

// `user` is not a pointer to anything: it carries the slot number itself, so a value of 2 means
// the third slot. Numbers outside the slots leave the label as it is.
void FrontEnd::updateSlotLabel(Control* control, void* user) {
    auto* button = static_cast<LabelledButton*>(control);
    const int slot = static_cast<int>(reinterpret_cast<std::intptr_t>(user));
    if (slot < 0 || slot >= kSaveSlotCount)
        return;
    if (s_inUse[slot])
        button->setValueText(peekSaveStruct(slot)->name);
    else
        button->setValueText(getString("unused").c_str());
}

void FrontEnd::exit() {
    s_inUse[getSlotSelection()] = 1;
    finish(FrontEndExit::ResumeSlot);
}

void FrontEnd::exitToLevel() {
    finish(FrontEndExit::SwitchLevel);
}

void FrontEnd::exitToNewGame() {
    finish(FrontEndExit::NewGame);
}

// Wipes the state of any game played before; loadGame() calls this before it looks at the card.
void FrontEnd::initStates() {
    clearAllPersistentData();
    clearGameStates();
    GameLevel::resetActivePlayer();
    globals.init();
}

void FrontEnd::saveGameTest() {
    SaveGameStruct& slot = *peekSaveStruct(getSlotSelection());
    std::strcpy(slot.name, "Test Game");
    std::strcpy(slot.levelPath, "levels/act1/west_hallway/cin1a");
    std::strcpy(slot.startLocator, "startSpot");
    saveData(false, nullptr);
}

// Points the selected slot at the current level and locator, then saves. Without a running sim the
// slot keeps its old level path; texts too long for their fields are cut to fit.
void FrontEnd::saveGameTest(int) {
    SaveGameStruct& slot = *peekSaveStruct(getSlotSelection());
    if (vorn::g_sim)
        std::snprintf(slot.levelPath, sizeof slot.levelPath, "%s", vorn::g_sim->levelName.c_str());
    std::snprintf(slot.startLocator, sizeof slot.startLocator, "%s", globals.currentLocator.c_str());
    saveData(false, nullptr);
}

void FrontEnd::saveGameCopy12(int) {
    copySlot(0, 1);
}

void FrontEnd::saveGameCopy23(int) {
    copySlot(1, 2);
}

}  // namespace game
