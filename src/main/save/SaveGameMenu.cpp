/*
 * Runs the in-game save dialog: a set of pages for asking, waiting and reporting, built from the
 * table `kPages`. A page either has buttons, whose actions lead on, or a per-frame callback that
 * moves on by itself. Saving goes through `trySaveBase`, which checks the card and then shows the
 * page for the problem or calls `save`; after a format, a new file or a confirmed overwrite the
 * same checks run again. The active level owns the menu, and the caller learns of its end through
 * `doneFlag`.
 */
#include "main/save/SaveGameMenu.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Game.h"
#include "main/framework/GameController.h"
#include "main/frontend/FrontEndPages.h"
#include "main/frontend/PageControls.h"
#include "main/frontend/TitleOptions.h"
#include "main/levels/BaseLevel.h"
#include "main/save/CardChecks.h"
#include "main/save/SaveGame.h"

#include <array>
#include <memory>
#include <string_view>

namespace game {
namespace {

constexpr const char* kMemcardFile = "memcard.res";
constexpr float kMusicFadeSeconds = 0.5f;
constexpr float kQuestionButtonWidth = 192;
constexpr float kRecheckSeconds = 2.0f;

using Action = void (SaveGameMenu::*)();
using Update = int (SaveGameMenu::*)(Page*);

enum class Layout { None, Packed, Vertical };

struct SaveButton {
    const char* key = nullptr;
    Action action = nullptr;
};

// One row of the dialog table. In `kPages` a row without buttons has `Layout::None` and a
// `perFrame` callback, and a row with buttons has no callback. A new row needs one or the other,
// or nothing on the page leads away from it.
struct SavePage {
    int index;
    const char* title;
    float titleY;
    std::array<SaveButton, 3> buttons;
    // The button the page starts on, counted from 0. The questions that would erase or overwrite
    // something start on 1, their "no", so that a hasty press picks the refusal.
    int focus;
    Layout layout;
    float x, firstY, lastOrStep;
    Update perFrame;
    const char* waitPicture;
    int back;
};

using M = SaveGameMenu;
constexpr const char* kNoWait = nullptr;
constexpr const char* kDiscWait = kLoadingWaitPicture;
constexpr const char* kCardWait = kFrontEndWaitPicture;

// clang-format off
constexpr std::array<SavePage, kSaveMenuPageCount> kPages{{
    {kSaveQueryPage, "save_query", 130, {{{"yes", &M::trySave}, {"no", &M::noSave}}}, 0, Layout::Packed, -96, 0,
     -120, nullptr, kNoWait, kNoPage},
    {kSavingPage, "saving_wait", 30, {}, 0, Layout::None, 0, 0, 0, &M::updateSaving, kDiscWait, kNoPage},
    {kSaveFinishedPage, "save_finished", 50, {}, 0, Layout::None, 0, 0, 0, &M::updateSaveFinished, kDiscWait,
     kNoPage},
    {kProbablyBadQueryPage, "new_game_query_probably_bad", 130, {{{"yes", &M::trySave}, {"no", &M::noSave}}}, 1,
     Layout::Packed, -96, 0, -120, nullptr, kNoWait, kNoPage},
    {kNewFileQueryPage, "new_game_query", 130, {{{"yes", &M::makeNewSaveFile}, {"no", &M::resetMenu}}}, 1,
     Layout::Packed, -96, 0, -120, nullptr, kNoWait, kNoPage},
    {kNewFileSavingPage, "saving_wait", 30, {}, 0, Layout::None, 0, 0, 0, &M::updateNewGameCreate, kCardWait,
     kNoPage},
    {kNewFileFailedPage, "failed_making_savefile", 90, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}},
     0, Layout::Vertical, -240, -75, -170, nullptr, kNoWait, kSaveQueryPage},
    {kSaveNoSpacePage, "no_space", 80, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}}, 1,
     Layout::Vertical, -230, -100, -200, nullptr, kNoWait, kNoPage},
    {kSaveNoCardsPage, "no_cards", 130, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}}, 1,
     Layout::Packed, -128, 0, -120, nullptr, kNoWait, kNoPage},
    {kSaveFormatCardPage, "format_card", 130,
     {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}, {"format", &M::formatConfirmQuery}}}, 0,
     Layout::Packed, -230, -15, -90, nullptr, kNoWait, kNoPage},
    {kSaveFormatQueryPage, "will_delete_query", 85, {{{"yes", &M::format}, {"no", &M::resetMenu}}}, 1,
     Layout::Packed, -96, -75, -90, nullptr, kNoWait, kNoPage},
    {kSaveBadFilePage, "bad_savegame", 123,
     {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}, {"delete", &M::deleteConfirmQuery}}}, 0,
     Layout::Packed, -230, -20, -90, nullptr, kNoWait, kNoPage},
    {kSaveStrangeDevicePage, "strange_device", 130, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}}, 0,
     Layout::Packed, -128, 0, -120, nullptr, kNoWait, kNoPage},
    {kSaveWrongLanguagePage, "wrong_language", 125,
     {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}, {"format", &M::formatConfirmQuery}}}, 0,
     Layout::Packed, -230, -30, -88, nullptr, kNoWait, kNoPage},
    {kSaveBrokenCardPage, "broken_card", 130, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}}, 0,
     Layout::Packed, -128, -20, -100, nullptr, kNoWait, kNoPage},
    {kSaveBadFileQueryPage, "bad_savegame", 130, {{{"yes", &M::deleteConfirmQuery}, {"no", &M::resetMenu}}}, 1,
     Layout::Packed, -96, 0, -120, nullptr, kNoWait, kNoPage},
    {kSaveFailedPage, "failed_making_savefile", 90, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}}, 0,
     Layout::Vertical, -137, -75, -170, nullptr, kNoWait, kNoPage},
    {kSaveFormatFailedPage, "failed_formatting_card", 90, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}},
     0, Layout::Vertical, -137, -75, -170, nullptr, kNoWait, kNoPage},
    {kSaveFormattingPage, "formatting_wait", 50, {}, 0, Layout::None, 0, 0, 0, &M::updateFormatting, kDiscWait,
     kNoPage},
    {kSaveFormatFinishedPage, "format_finished", 50, {}, 0, Layout::None, 0, 0, 0, &M::updateFormatFinished,
     kDiscWait, kNoPage},
    {kSaveCardChangedPage, "card_changed", 100, {{{"yes", &M::trySaveNoVerify}, {"no", &M::resetMenu}}}, 1,
     Layout::Packed, -96, -60, -85, nullptr, kNoWait, kNoPage},
    {kNoSaveVerifyPage, "no_save_verify", 130, {{{"yes", &M::noSave}, {"no", &M::resetMenu}}}, 1, Layout::Packed,
     -96, 0, -120, nullptr, kNoWait, kNoPage},
    {kSaveDeletingPage, "deleting_wait", 50, {}, 0, Layout::None, 0, 0, 0, &M::updateDeleting, kDiscWait, kNoPage},
    {kSaveDeletedPage, "deleting_finished", 50, {}, 0, Layout::None, 0, 0, 0, &M::updateDeleteFinished, kDiscWait,
     kNoPage},
    {kSaveDeleteFailedPage, "delete_failed", 130, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}}, 0,
     Layout::Packed, -230, -55, -95, nullptr, kNoWait, kSaveQueryPage},
    {kSaveCheckingCardPage, "checking_card", 30, {}, 0, Layout::None, 0, 0, 0, &M::updateCheckingMemoryCard,
     kCardWait, kNoPage},
    {kSaveWrongCardPage, "mc_changed", 130, {{{"ok", &M::resetMenu}}}, 0, Layout::Vertical, -96, -20, -140, nullptr,
     kNoWait, kNoPage},
    {kSaveExitPage, nullptr, 0, {}, 0, Layout::None, 0, 0, 0, &M::exitMenuCallback, kNoWait, kNoPage},
    {kSaveOverwriteQueryPage, "overwrite_query", 120, {{{"yes", &M::overwriteSelection}, {"no", &M::resetMenu}}}, 1,
     Layout::Vertical, -230, -40, -160, nullptr, kNoWait, kSaveQueryPage},
    {kSaveOverwritingPage, "overwriting", 30, {}, 0, Layout::None, 0, 0, 0, &M::updateOverwrite, kCardWait, kNoPage},
    {kSaveOverwriteFinishedPage, "overwrite_finished", 30, {}, 0, Layout::None, 0, 0, 0, &M::updateOverwriteFinished,
     kCardWait, kNoPage},
    {kSaveDeleteQueryPage, "will_delete_file_query", 85, {{{"yes", &M::deleteFile}, {"no", &M::deleteFileCancel}}},
     1, Layout::Packed, -96, -75, -90, nullptr, kNoWait, kNoPage},
    {kSaveOverwriteFailedPage, "overwrite_failed", 90, {{{"no_save", &M::noSave}, {"retry", &M::checkMemoryCard}}},
     0, Layout::Vertical, -240, -75, -170, nullptr, kNoWait, kSaveQueryPage},
}};
// clang-format on

bool isQuestionButton(const char* key) {
    const std::string_view name = key;
    return name == "yes" || name == "no" || name == "ok";
}

vorn::GameStateVar& ignoreController() {
    static auto& s_value = *new vorn::GameStateVar("ignoreController");
    return s_value;
}

struct SaveMenuDebugOptions {
    kesh::DebugOption saveNow{"save game now", 0, 0, 2, saveGameNow};
    kesh::DebugOption preview{"@ Preview Save Game Page", 0, 0, 33, SaveGameMenu::previewPage};
};

[[maybe_unused]] const SaveMenuDebugOptions& s_debugOptions = *new SaveMenuDebugOptions;

// Waits for the probe to end. Whatever is in the slot counts, usable or not, so the answer only
// tells an empty slot from other troubles; a failed probe counts as empty.
bool cardInSlot() {
    vorn::mc::SlotStatus status = vorn::mc::SlotStatus::Empty;
    vorn::mc::probeSlot(vorn::mc::SlotIdentifier::A, &status);
    return vorn::mc::getResultBlocking() == vorn::mc::Result::Success && status != vorn::mc::SlotStatus::Empty;
}

}  // namespace

SaveGameMenu* s_saveGameMenu = nullptr;

void saveData(bool unused, bool* done) {
    // One menu at a time, and only over a running level: a second call, from a script, does nothing.
    if (SaveGameMenu::that_ || !BaseLevel::activeLevel())
        return;
    // The constructor hands the new menu to the level, which owns it from then on, so it must not
    // be deleted here. This pointer only serves to find it, and the destructor clears it.
    s_saveGameMenu = new SaveGameMenu(unused, done);
}

void saveGameNow(int) {
    saveData(false, nullptr);
}

// Changes `ignoreController` and `suppressGUI` for the life of the menu and keeps their old values
// for the destructor. Without a caller's flag `doneFlag` points at `ownDone`, so the other methods
// can write through it without a null test. A caller's flag has to outlive the menu.
SaveGameMenu::SaveGameMenu(bool unusedFlag, bool* done)
    : PageMenu(kSaveQueryPage, kMenuFont), MenuTask(""), unused(unusedFlag), doneFlag(done ? done : &ownDone) {
    wendle::loadResFile(kMemcardFile, wendle::Cache::Startup, {});
    savedIgnoreController = ignoreController().get();
    ignoreController() = 0.0f;
    if (vorn::g_sim) {
        savedSuppressGUI = vorn::g_sim->signals.suppressGUI;
        vorn::g_sim->signals.suppressGUI = false;
    }
    getGameController().rumble = 0.0f;
    vorn::DynamicMusic::stopMusic(kMusicFadeSeconds);
    buildPages();
    setCurrentPage(kSaveQueryPage);
    that_ = this;
    BaseLevel::activeLevel()->pushNewMenu(std::unique_ptr<MenuTask>(this));
}

// Puts back what the constructor changed. The pointers are cleared only if they still name this
// menu, and `that_` has to become null here or `saveData` would turn down each later save.
SaveGameMenu::~SaveGameMenu() {
    wendle::unloadResFile(kMemcardFile);
    ignoreController() = savedIgnoreController;
    if (vorn::g_sim)
        vorn::g_sim->signals.suppressGUI = savedSuppressGUI;
    if (that_ == this)
        that_ = nullptr;
    if (s_saveGameMenu == this)
        s_saveGameMenu = nullptr;
    if (BaseLevel* level = BaseLevel::activeLevel())
        level->playDefaultMusic();
}

void SaveGameMenu::buildPages() {
    for (const SavePage& spec : kPages) {
        Page* page = addDialogPage(*this, spec.index, spec.title, spec.titleY);
        for (const SaveButton& button : spec.buttons) {
            if (!button.key)
                continue;
            const float width =
                isQuestionButton(button.key) ? kQuestionButtonWidth : frontEndButtonWidth(ButtonWidth::Dialog);
            addDialogButton(*page, button.key, width, static_cast<PageAction>(button.action));
        }
        if (spec.waitPicture)
            addWaitPicture(*page, spec.waitPicture);
        if (spec.layout == Layout::Packed)
            page->layoutPackedVert(spec.x, spec.firstY, spec.lastOrStep);
        else if (spec.layout == Layout::Vertical)
            page->layoutVert(spec.x, spec.firstY, spec.lastOrStep);
        page->setDefaultFocus(spec.focus);
        page->backPage = spec.back;
        if (spec.perFrame)
            page->updateCallback = static_cast<PageUpdate>(spec.perFrame);
    }
    // The title includes the number of blocks the save needs, so it can be set only after the loop
    // has created the page.
    getPage(kSaveNoSpacePage)->setFormattedTitle("no_space", vorn::mc::blocksNeededFor(saveFileDescription()));
}

// Each run queues the next one; without that the pages and their callbacks would stop after a
// single update.
void SaveGameMenu::updateTask() {
    PageMenu::update();
    scheduleIn(1);
}

void SaveGameMenu::renderMenu() {
    render();
}

void SaveGameMenu::previewPage(int page) {
    s_previewingPages = true;
    if (that_)
        that_->setCurrentPage(static_cast<unsigned>(page));
}

// The flag tells the caller that the menu is over, not that a game was saved: it becomes true here
// whatever happened before.
void SaveGameMenu::leave() {
    *doneFlag = true;
    finished = true;
    closed = true;
}

// Puts the running game into the chosen slot and queues the write of the whole file. Reaching the
// saving page means only that the write was accepted; the callback of that page finds out how it
// ends.
void SaveGameMenu::save() {
    gameSaveFile.soundEffectsVolume = g_TitleOptions.soundEffectsVolume;
    gameSaveFile.musicVolume = g_TitleOptions.musicVolume;
    gameSaveFile.rumbleEnabled = g_TitleOptions.rumbleEnable ? 1u : 0u;
    const int slot = getSlotSelection();
    SaveGameStruct& record = *getSaveStruct(slot);
    // A game that does not fit its slot is not written as if it were whole.
    if (!game::saveGame(record)) {
        setCurrentPage(kSaveFailedPage);
        return;
    }
    record.inUse = 1;
    if (commitData(0, doneFlag) == 0) {
        setCurrentPage(kSaveFailedPage);
        return;
    }
    // While this stays 1, `trySaveBase` skips the overwrite question, so a retry after a failed
    // write does not ask again.
    overwriteConfirmed = 1;
    startPageTimer(-1);
    setCurrentPage(kSavingPage);
}

// Decides whether the card can be written, and shows a page if not. The first check finds a bad
// file or a missing card, the second also room, format and kind of device. `kSkipFirstCheck`
// leaves out the first, `kFirstCheckOnly` stops before the second, and `kCompareSummary` adds the
// comparison with the card's summary. For a used slot the first pass ends at the overwrite
// question; "yes" sets `overwriteConfirmed` and calls here again, and the second pass can reach
// `save`.
void SaveGameMenu::trySaveBase(int flags) {
    if (!(flags & kSkipFirstCheck)) {
        CardStatus status = checkCardsForLoadingBase(nullptr, false);
        bool done = false;
        // The check may need several card operations, so each Busy is answered by waiting for the
        // current one and polling again. The game stands still here until a final status is known.
        while (status == CardStatus::Busy) {
            vorn::mc::getResultBlocking();
            status = pollLoadGame(&done);
        }
        if (status == CardStatus::BadFile || status == CardStatus::Damaged || status == CardStatus::OtherError) {
            setCurrentPage(kSaveBadFilePage);
            return;
        }
        if (status == CardStatus::NoCard) {
            setCurrentPage(kSaveNoCardsPage);
            return;
        }
    }
    // With no trouble found, the current page is left as it was; `updateCheckingMemoryCard` reads
    // that as a pass.
    if (flags & kFirstCheckOnly)
        return;

    const CardStatus status = checkCardsForSaving(true, false, true);
    printCardStatus(status);
    switch (status) {
    case CardStatus::Ok: {
        if (g_slotOnNewCardContainsGame && overwriteConfirmed == 0) {
            setCurrentPage(kSaveOverwriteQueryPage);
            return;
        }
        if (flags & kCompareSummary) {
            bool sameCard = false;
            const CardStatus verified = verifySummary(0, &sameCard);
            // `OtherCard` asks in each case. A summary that was read but differs asks only if the
            // slot on the card holds a game, since a free slot has nothing to lose.
            if (verified == CardStatus::OtherCard ||
                (verified == CardStatus::Ok && !sameCard && g_slotOnNewCardContainsGame)) {
                setCurrentPage(kSaveCardChangedPage);
                return;
            }
            if (verified == CardStatus::NoCard) {
                setCurrentPage(kSaveNoCardsPage);
                return;
            }
            if (verified == CardStatus::OtherError) {
                setCurrentPage(kSaveFailedPage);
                return;
            }
        }
        save();
        return;
    }
    case CardStatus::NoFile:
    case CardStatus::Finished: save(); return;
    case CardStatus::NoRoom: setCurrentPage(kSaveNoSpacePage); return;
    case CardStatus::NoCard: setCurrentPage(kSaveNoCardsPage); return;
    case CardStatus::NeedsFormat: setCurrentPage(kSaveFormatCardPage); return;
    case CardStatus::WrongDevice: setCurrentPage(kSaveStrangeDevicePage); return;
    case CardStatus::OtherEncoding: setCurrentPage(kSaveWrongLanguagePage); return;
    case CardStatus::BadFile:
    case CardStatus::Damaged: setCurrentPage(kSaveBadFilePage); return;
    case CardStatus::IoError: setCurrentPage(kSaveBrokenCardPage); return;
    default: setCurrentPage(kSaveFailedPage); return;
    }
}

// Does not look at the write until the page timer has run out, so the wait page stays readable
// even when the card is quick. If the write is still Busy then, the page stays and the next frame
// asks again. `overwriting` only picks the page for failures without a case of their own.
int SaveGameMenu::updateWriting(Page*, int successPage, bool overwriting) {
    if (!checkPageTimerElapsed())
        return 0;
    const CardStatus status = pollSaveGame(doneFlag);
    switch (status) {
    case CardStatus::Busy: return 0;
    case CardStatus::Finished:
        startPageTimer(-1);
        setCurrentPage(static_cast<unsigned>(successPage));
        return 0;
    case CardStatus::IoError: setCurrentPage(kSaveBrokenCardPage); return 0;
    case CardStatus::NoRoom: setCurrentPage(kSaveNoSpacePage); return 0;
    default: setCurrentPage(overwriting ? kSaveOverwriteFailedPage : kSaveFailedPage); return 0;
    }
}

int SaveGameMenu::updateSaveFinished(Page*) {
    if (checkPageTimerElapsed())
        leave();
    return 0;
}

void SaveGameMenu::overwriteSelection() {
    overwriteConfirmed = 1;
    trySaveBase(kCompareSummary);
}

// Clears all three slots in memory, not just the chosen one, and writes that empty file first. The
// running game is saved by the `trySaveBase` that follows: here if the write finished at once,
// otherwise from `updateNewGameCreate`.
void SaveGameMenu::makeNewSaveFile() {
    newSaveFile();
    bool written = true;
    if (commitData(0, &written) == 0) {
        setCurrentPage(kNewFileFailedPage);
        return;
    }
    startPageTimer(-1);
    if (written)
        trySaveBase(kCompareSummary);
    else
        setCurrentPage(kNewFileSavingPage);
}

int SaveGameMenu::updateNewGameCreate(Page*) {
    const CardStatus status = pollSaveGame(doneFlag);
    // The flag is tested before the timer, so a finished write goes on to the real save at once,
    // while errors wait for the timer.
    if (*doneFlag) {
        trySaveBase(kCompareSummary);
        return 0;
    }
    if (!checkPageTimerElapsed())
        return 0;
    switch (status) {
    case CardStatus::Busy: return 0;
    case CardStatus::NoRoom: setCurrentPage(kSaveNoSpacePage); return 0;
    case CardStatus::IoError: setCurrentPage(kSaveBrokenCardPage); return 0;
    case CardStatus::NoCard:
    case CardStatus::OtherError: setCurrentPage(kSaveFailedPage); return 0;
    default: setCurrentPage(kNewFileFailedPage); return 0;
    }
}

// Checks the card anew, because it may have been swapped while the question was on screen. Only a
// card that needs a format or has the other encoding is formatted. With another status, such as a
// card whose file is fine, the page for a wrong card comes up and nothing is erased.
void SaveGameMenu::format() {
    const CardStatus status = checkCardsForLoadingSafe();
    printCardStatus(status);
    if (status == CardStatus::NoCard) {
        setCurrentPage(kSaveNoCardsPage);
        return;
    }
    if (status != CardStatus::NeedsFormat && status != CardStatus::OtherEncoding) {
        setCurrentPage(kSaveWrongCardPage);
        return;
    }
    vorn::mc::formatCard(vorn::mc::SlotIdentifier::A);
    // Raised before the result is known, so that a pending format holds back the reset button from
    // the start; an immediate success or failure lowers it again below.
    g_writingToMemCard = 1;
    switch (vorn::mc::getResult()) {
    case vorn::mc::Result::Pending:
        startPageTimer(-1);
        setCurrentPage(kSaveFormattingPage);
        return;
    case vorn::mc::Result::Success:
        g_writingToMemCard = 0;
        startPageTimer(-1);
        setCurrentPage(kSaveFormatFinishedPage);
        return;
    default: g_writingToMemCard = 0; setCurrentPage(kSaveFormatFailedPage);
    }
}

int SaveGameMenu::updateFormatting(Page*) {
    bool done = false;
    if (!pollFormat(&done)) {
        setCurrentPage(kSaveFormatFailedPage);
        return 0;
    }
    // A failure shows at once, but a success also waits for the timer, so that the wait page does
    // not just flash by.
    if (done && checkPageTimerElapsed()) {
        startPageTimer(-1);
        setCurrentPage(kSaveFormatFinishedPage);
    }
    return 0;
}

int SaveGameMenu::updateFormatFinished(Page*) {
    if (checkPageTimerElapsed())
        trySaveBase(kCompareSummary);
    return 0;
}

// The question can be opened from more than one page, so the current one is noted for
// `deleteFileCancel` to return to.
void SaveGameMenu::deleteConfirmQuery() {
    s_deleteCancelBackPage = getCurrentPage();
    setCurrentPage(kSaveDeleteQueryPage);
}

void SaveGameMenu::deleteFileCancel() {
    setCurrentPage(static_cast<unsigned>(s_deleteCancelBackPage >= 0 ? s_deleteCancelBackPage : kSaveQueryPage));
    s_deleteCancelBackPage = -1;
}

// Deletes the whole card file, so the games of all three slots go with it; `gameSaveFile` in
// memory is not touched. The call waits for the result, so on success the deleting page comes up
// when the work is already done and stays for its timer.
void SaveGameMenu::deleteFile() {
    startPageTimer(-1);
    vorn::mc::deleteFile(vorn::mc::SlotIdentifier::A, GAMENAME);
    if (vorn::mc::getResultBlocking() == vorn::mc::Result::Success) {
        startPageTimer(-1);
        setCurrentPage(kSaveDeletingPage);
        return;
    }
    setCurrentPage(cardInSlot() ? kSaveDeleteFailedPage : kSaveNoCardsPage);
}

int SaveGameMenu::updateDeleting(Page*) {
    const vorn::mc::Result result = vorn::mc::getResult();
    if (result != vorn::mc::Result::Pending && result != vorn::mc::Result::Success) {
        setCurrentPage(kSaveDeleteFailedPage);
        return 0;
    }
    if (checkPageTimerElapsed()) {
        startPageTimer(-1);
        setCurrentPage(kSaveDeletedPage);
    }
    return 0;
}

int SaveGameMenu::updateDeleteFinished(Page*) {
    if (checkPageTimerElapsed())
        setCurrentPage(kSaveQueryPage);
    return 0;
}

void SaveGameMenu::checkMemoryCard() {
    startPageTimer(-1);
    setCurrentPage(cardInSlot() ? kSaveCheckingCardPage : kSaveNoCardsPage);
}

// Works in two steps, told apart by `s_destination`. The first call runs the check, notes the page
// it chose and puts the checking page back; later calls wait out `kRecheckSeconds` and then go to
// the noted page. At 60 frames a second the wait lasts through tick 120 and ends on tick 121.
int SaveGameMenu::updateCheckingMemoryCard(Page*) {
    static int s_destination = kNoPage;
    static std::uint32_t s_startTick = 0;
    kesh::Scheduler* scheduler = getScheduler();
    const std::uint32_t now = scheduler ? scheduler->getCurrentFrame() : 0;
    if (s_destination == kNoPage) {
        trySaveBase(kFirstCheckOnly);
        // An empty slot is reported without the wait. `s_destination` is still `kNoPage` here, so
        // the next visit starts with a new check.
        if (getCurrentPage() == kSaveNoCardsPage)
            return 0;
        s_destination = getCurrentPage();
        setCurrentPage(kSaveCheckingCardPage);
        s_startTick = now;
        return 0;
    }
    const float ticksPerSecond = scheduler ? scheduler->getFrameRate() : vorn::g_updateTicksPerSecond;
    if (static_cast<float>(now - s_startTick) <= kRecheckSeconds * ticksPerSecond)
        return 0;
    const int destination = s_destination;
    s_destination = kNoPage;
    s_startTick = 0;
    // The card may have been pulled out during the wait, so the noted page counts only if the slot
    // is still filled.
    if (!cardInSlot()) {
        setCurrentPage(kSaveNoCardsPage);
        return 0;
    }
    // The noted page is the checking page itself when the first check found no trouble. The save
    // then goes on with the second check, without repeating the first.
    if (destination == kSaveCheckingCardPage)
        trySaveBase(kCompareSummary | kSkipFirstCheck);
    else
        setCurrentPage(static_cast<unsigned>(destination));
    return 0;
}

}  // namespace game
