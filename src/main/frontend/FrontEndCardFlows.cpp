// The front end's memory-card flows: the checks and card operations that starting or loading a game runs, and the
// page that each card status leads to.
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"
#include "main/frontend/FrontEnd.h"
#include "main/frontend/TitleOptions.h"
#include "main/levels/GameLevel.h"
#include "main/save/CardChecks.h"
#include "main/save/SaveGame.h"
#include "platform/Os.h"

#include <cstring>
#include <string_view>

namespace game {
namespace {

// Page numbers start at 0, so a negative value cannot be mistaken for a page.
constexpr int kNoChange = -1;
constexpr std::size_t kSlotNameLimit = 39;

std::uint32_t systemFrame() {
    return kesh::getSystemScheduler().getCurrentFrame();
}

/// The page that a failed new-game check leads to; `kNoChange` for the statuses that change nothing.
int newGameProblemPage(CardStatus status) {
    switch (status) {
    case CardStatus::NoRoom: return kNoSpacePage;
    case CardStatus::NoCard: return kNoCardsPage;
    case CardStatus::NeedsFormat: return kFormatCardPage;
    case CardStatus::WrongDevice: return kStrangeDevicePage;
    case CardStatus::OtherEncoding: return kWrongLanguagePage;
    case CardStatus::BadFile: return kBadSaveGamePage;
    case CardStatus::IoError: return kBrokenCardPage;
    case CardStatus::Damaged: return kCorruptFilePage;
    case CardStatus::OtherError: return kMakingFileFailedPage;
    // Covers NoFile too, which newGame() and updateNewGameWaiting() deal with before they come
    // here.
    default: return kNoChange;
    }
}

// Unlike the new-game table, this one gives NoFile a page, shared with NoRoom: either way there is
// nothing to load.
int loadProblemPage(CardStatus status) {
    switch (status) {
    case CardStatus::NoFile:
    case CardStatus::NoRoom: return kNoSaveDataPage;
    case CardStatus::NoCard: return kNoCardsForLoadingPage;
    case CardStatus::NeedsFormat: return kFormatCardLoadPage;
    case CardStatus::WrongDevice: return kStrangeDeviceLoadPage;
    case CardStatus::OtherEncoding: return kWrongLanguageLoadPage;
    case CardStatus::BadFile:
    case CardStatus::OtherError: return kLoadFailedPage;
    case CardStatus::IoError: return kBrokenCardLoadPage;
    case CardStatus::Damaged: return kCorruptFileLoadPage;
    default: return kNoChange;
    }
}

/// The slot's name shows the start of the story when it begins with the name of the story's first save.
bool savedAtTheStart(const SaveGameStruct& slot) {
    const vorn::ConfigTable entry("helptext.generic.save_game_00");
    std::string_view start = entry.getString("text", "????");
    start = start.substr(0, kSlotNameLimit);
    // Compares only as many characters as `start` holds. A text of 50 characters is cut to 39 and
    // must match in those 39; one of 12 matches any name that begins with the same 12.
    return std::strncmp(slot.name, start.data(), start.size()) == 0 && start.size() <= sizeof slot.name;
}

/// A check that started reading a save file answers `Busy`: waits for the read, so that nothing else is queued on the
/// card meanwhile and the slots read afterwards are those of the card.
CardStatus finishRead(CardStatus status) {
    bool done = false;
    // The status alone ends the loop; `done` is there because pollLoadGame() wants it. The whole
    // game waits here, as no tick runs in between.
    while (status == CardStatus::Busy) {
        vorn::mc::getResultBlocking();
        status = pollLoadGame(&done);
    }
    return status;
}

}  // namespace

// The pages and choices read `s_inUse`, not the save structs, so this must run after a card read
// has ended and before a slot page shows.
void FrontEnd::refreshInUse() {
    for (int i = 0; i < kSaveSlotCount; ++i)
        s_inUse[i] = peekSaveStruct(i)->inUse != 0;
}

// Empties the struct and the flag together so that the two agree; the card itself is not written.
void FrontEnd::clearSelectedSlot() {
    const int slot = getSlotSelection();
    *peekSaveStruct(slot) = SaveGameStruct();
    s_inUse[slot] = 0;
}

// Checks the card and picks the first page of the new-game flow. `create` says what to do when the
// card holds no save file: true makes one at once, as after formatting; false has the player asked
// first.
void FrontEnd::newGame(bool create) {
    mode = Mode::NewGame;
    noFileNoticePending = false;
    const CardStatus status = checkCardsForSaving(true, true, false);
    printCardStatus(status);
    switch (status) {
    case CardStatus::Ok:
    case CardStatus::Finished:
        refreshInUse();
        if (s_inUse[0] && s_inUse[1] && s_inUse[2]) {
            setCurrentPage(kNoEmptySlotsPage);
            return;
        }
        startMinimumWait();
        setCurrentPage(kNewGameWaitingPage);
        return;
    // The card is still being read: updateNewGameWaiting() polls it from the next ticks on and
    // repeats the test for a free slot when the read ends.
    case CardStatus::Busy:
        startMinimumWait();
        setCurrentPage(kNewGameWaitingPage);
        return;
    case CardStatus::NoFile:
        if (create) {
            makeNewSaveFile();
            return;
        }
        // No card operation is running that could report the missing file later, so this flag
        // makes updateNewGameWaiting() see NoFile until the minimum wait is over.
        noFileNoticePending = true;
        startMinimumWait();
        setCurrentPage(kNewGameWaitingPage);
        return;
    default: showNewGameStatus(status);
    }
}

void FrontEnd::showNewGameStatus(CardStatus status) {
    if (const int page = newGameProblemPage(status); page != kNoChange)
        setCurrentPage(static_cast<unsigned>(page));
}

void FrontEnd::showLoadStatus(CardStatus status) {
    if (const int page = loadProblemPage(status); page != kNoChange)
        setCurrentPage(static_cast<unsigned>(page));
}

int FrontEnd::updateNewGameWaiting(Page*) {
    bool done = false;
    // With the notice pending, the card is not polled at all, since its answer would replace
    // NoFile.
    CardStatus status = noFileNoticePending ? CardStatus::NoFile : pollSaveGame(&done);
    // A missing card overrides both the poll and the notice, and takes the default branch without
    // waiting for the timer.
    if (!memoryCardInserted(0))
        status = CardStatus::NoCard;
    printCardStatus(status);
    switch (status) {
    case CardStatus::Ok:
    case CardStatus::Finished:
        if (!checkPageTimerElapsed())
            return 0;
        // newGame() may have left while the read was still busy, so the flags are taken again from
        // the structs now read.
        refreshInUse();
        setCurrentPage(s_inUse[0] && s_inUse[1] && s_inUse[2] ? kNoEmptySlotsPage : kNewGameSlotsPage);
        return 0;
    case CardStatus::NoFile:
        if (!checkPageTimerElapsed())
            return 0;
        noFileNoticePending = false;
        setCurrentPage(kNewGameQueryPage);
        return 0;
    case CardStatus::Busy:
        // The timer is a minimum, not a limit: while the card is busy the waiting page stays,
        // however long that takes.
        if (checkPageTimerElapsed())
            setCurrentPage(kNewGameWaitingPage);
        return 0;
    default:
        // The card was pulled or went wrong: leave at once, and forget the notice that belonged to it.
        noFileNoticePending = false;
        showNewGameStatus(status);
        return 0;
    }
}

int FrontEnd::updateNewGameWaited(Page*) {
    if (checkPageTimerElapsed())
        setCurrentPage(kNewGameSlotsPage);
    return 0;
}

// A used slot needs the player's consent first, with the current page remembered for going back. A
// free slot 0 starts the game without a write, while slots 1 and 2 are saved to the card before
// the game starts.
void FrontEnd::chooseNewGameSlot(int slot) {
    setSlotSelection(slot);
    if (s_inUse[slot]) {
        gPreviousPage = getCurrentPage();
        setCurrentPage(kOverwriteQueryPage);
        return;
    }
    if (slot == 0) {
        finish(FrontEndExit::NewGame);
        return;
    }
    saveNewGameAtStart(slot);
}

void FrontEnd::saveNewGameAtStart(int slot) {
    *peekSaveStruct(slot) = SaveGameStruct();
    s_inUse[slot] = 1;
    setNewSaveGameName(slot);
    bool done = true;
    // A result of 0 means the write did not get going, so there is nothing to poll and the failure
    // page shows at once.
    if (commitData(0, &done) == 0) {
        setCurrentPage(kSlotSaveFailedPage);
        return;
    }
    startMinimumWait();
    setCurrentPage(kSlotSavingPage);
}

// setSaveGameName() is given no slot, hence the selection comes first. `inUse` in the struct must
// be set before the commit, since refreshInUse() derives the flags from it after a later load.
void FrontEnd::setNewSaveGameName(int slot) {
    setSlotSelection(slot);
    setSaveGameName(0.0f);
    peekSaveStruct(slot)->inUse = 1;
}

void FrontEnd::resetToUnusedSaveGame(int slot) {
    *peekSaveStruct(getSlotSelection()) = SaveGameStruct();
    s_inUse[slot] = 0;
}

// Busy with `done` unset returns the current page, so the caller stays where it is; Busy with
// `done` set counts as success, as does Finished. Every other status is a failure and clears the
// slot, even if `done` is set.
int FrontEnd::writeOutcome(CardStatus status, bool done, int successPage, int failurePage) {
    int next = done ? successPage : getCurrentPage();
    switch (status) {
    case CardStatus::Finished: return successPage;
    case CardStatus::Busy: return next;
    case CardStatus::IoError: next = kBrokenCardPage; break;
    case CardStatus::NoRoom: next = kNoSpacePage; break;
    default: next = failurePage; break;
    }
    // The callers' flows fill in the slot before the write starts, so after a failure it would
    // otherwise pass for a saved game.
    clearSelectedSlot();
    return next;
}

// Polls and judges the write on every tick, so a failure clears the slot at once, while the page
// changes only when the timer has run out. If the write is still busy then, `next` is this same
// page and a new wait begins.
int FrontEnd::updateNewGameSaving(Page*) {
    bool done = false;
    const CardStatus status = pollSaveGame(&done);
    printCardStatus(status);
    const int next = writeOutcome(status, done, kSlotSaveFinishedPage, kSlotSaveFailedPage);
    if (checkPageTimerElapsed()) {
        startMinimumWait();
        setCurrentPage(static_cast<unsigned>(next));
    }
    return 0;
}

int FrontEnd::updateNewGameSaveFinished(Page*) {
    if (checkPageTimerElapsed())
        finish(FrontEndExit::NewGame);
    return 0;
}

void FrontEnd::makeNewSaveFile() {
    newSaveFile();
    s_inUse = {};
    vorn::mc::Result result = vorn::mc::Result::Pending;
    // A false answer has two meanings, told apart by `result`: Success means that the check worked
    // and found too little room, anything else that the check itself failed, in which case the
    // card is examined again from the start.
    if (!checkForEnoughFreeSpace(0, result)) {
        if (result == vorn::mc::Result::Success) {
            setCurrentPage(kNoSpacePage);
            return;
        }
        startCardRecheck();
        return;
    }
    setSlotSelection(0);
    setNewSaveGameName(0);
    bool done = true;
    if (commitData(0, &done) == 0) {
        // Slot 0 was filled in for this write; as the write did not start, it is emptied again.
        resetToUnusedSaveGame(0);
        setCurrentPage(kCreateFailedPage);
        return;
    }
    startMinimumWait();
    setCurrentPage(kCreateSavingPage);
}

// Looks at the timer before polling, so the card is asked once per wait rather than on every tick.
// A busy answer leads back to this page with a new wait.
int FrontEnd::updateNewGameCreate(Page*) {
    if (!checkPageTimerElapsed())
        return 0;
    bool done = false;
    const CardStatus status = pollSaveGame(&done);
    printCardStatus(status);
    const int next = writeOutcome(status, done, kCreateFinishedPage, kMakingFileFailedPage);
    startMinimumWait();
    setCurrentPage(static_cast<unsigned>(next));
    return 0;
}

int FrontEnd::updateCreateFinished(Page*) {
    if (!checkPageTimerElapsed())
        return 0;
    setSlotSelection(0);
    // makeNewSaveFile() clears all the flags and marks only the struct as used, so this is still 0
    // unless refreshInUse() has run since. The usual way is therefore straight on to the new game.
    if (s_inUse[0]) {
        gPreviousPage = getCurrentPage();
        setCurrentPage(kOverwriteQueryPage);
        return 0;
    }
    finish(FrontEndExit::NewGame);
    return 0;
}

void FrontEnd::overwriteSelection() {
    const int slot = getSlotSelection();
    s_inUse[slot] = 0;
    *peekSaveStruct(slot) = SaveGameStruct();
    setNewSaveGameName(slot);
    bool done = true;
    if (commitData(0, &done) == 0) {
        setCurrentPage(kOverwriteFailedPage);
        return;
    }
    // The write can be complete by the time commitData() returns; then there is nothing to poll
    // and the page for a write in progress is skipped.
    if (done) {
        setCurrentPage(kOverwriteFinishedPage);
        return;
    }
    startMinimumWait();
    setCurrentPage(kOverwritingPage);
}

int FrontEnd::updateOverwrite(Page*) {
    bool done = false;
    const CardStatus status = pollSaveGame(&done);
    printCardStatus(status);
    if (!checkPageTimerElapsed())
        return 0;
    // Judged only after the wait, on this tick's poll; the results of the earlier ticks are just
    // printed.
    const int next = writeOutcome(status, done, kOverwriteFinishedPage, kOverwriteFailedPage);
    startMinimumWait();
    setCurrentPage(static_cast<unsigned>(next));
    return 0;
}

int FrontEnd::updateOverwriteFinished(Page*) {
    if (checkPageTimerElapsed())
        finish(FrontEndExit::NewGame);
    return 0;
}

void FrontEnd::loadGame() {
    mode = Mode::Load;
    startMinimumWait();
    initStates();
    const CardStatus status = checkCardsForLoading();
    printCardStatus(status);
    switch (status) {
    case CardStatus::Ok:
    case CardStatus::Finished: refreshInUse(); [[fallthrough]];
    case CardStatus::Busy:
        // Starts the timer again, so that the time spent on the check above does not shorten the
        // time that the page is shown.
        startMinimumWait();
        setCurrentPage(kLoadingPage);
        return;
    default: showLoadStatus(status);
    }
}

int FrontEnd::updateLoading(Page*) {
    bool done = false;
    const CardStatus status = pollLoadGame(&done);
    printCardStatus(status);
    if (!checkPageTimerElapsed())
        return 0;
    int next = getCurrentPage();
    switch (status) {
    case CardStatus::Busy: break;
    case CardStatus::Ok:
    case CardStatus::Finished:
        // The slot page reads these flags for its labels and choices, so they must be fresh before
        // it opens.
        refreshInUse();
        next = kLoadSlotsPage;
        break;
    case CardStatus::NoFile: next = kNoSaveDataPage; break;
    case CardStatus::NoCard: next = kNoCardsForLoadingPage; break;
    case CardStatus::IoError: next = kBrokenCardLoadPage; break;
    case CardStatus::Damaged: next = kCorruptFileLoadPage; break;
    case CardStatus::NoRoom: next = kNoSpacePage; break;
    default: next = kLoadFailedPage; break;
    }
    startMinimumWait();
    setCurrentPage(static_cast<unsigned>(next));
    return 0;
}

void FrontEnd::chooseLoadSlot(int slot) {
    setSlotSelection(slot);
    if (!s_inUse[slot]) {
        setCurrentPage(kEmptySlotPage);
        return;
    }
    setOptionsFromLoad();
    startMinimumWait();
    setCurrentPage(kLoadedPage);
}

// A slot saved at the very start holds no progress to resume: it begins a new game, or goes back
// to the extras page if the load was started with the extras open. Any other slot is resumed.
int FrontEnd::updateLoaded(Page*) {
    if (!checkPageTimerElapsed())
        return 0;
    const int slot = getSlotSelection();
    if (savedAtTheStart(*peekSaveStruct(slot))) {
        if (extrasOpen)
            gotoExtraMenuPage(kFromExtrasPage);
        else
            finish(FrontEndExit::NewGame);
        return 0;
    }
    s_inUse[slot] = 1;
    finish(FrontEndExit::ResumeSlot);
    return 0;
}

void FrontEnd::checkMemoryCard() {
    startCardRecheck();
}

// Notes the time and whether a card is in now, for updateCheckingMemoryCard() to compare with
// later. `mode` must already be set, as it decides which flow starts over.
void FrontEnd::startCardRecheck() {
    cardCheckStart = systemFrame();
    startMinimumWait();
    s_memcardPresentAtStartOfCheck = memoryCardInserted(0);
    setCurrentPage(kCheckingCardPage);
}

int FrontEnd::updateCheckingMemoryCard(Page*) {
    // The unsigned subtraction stays right when the frame counter wraps: from 0xFFFFFFF0 to 0x10
    // gives 32 frames.
    const float waited = static_cast<float>(systemFrame() - cardCheckStart);
    // Turns seconds into ticks: 2 seconds at 60 ticks per second would make 120 frames to wait.
    if (waited < s_minProgressTime * vorn::g_updateTicksPerSecond)
        return 0;
    // Only a card that vanished during the wait is reported here. If none was in at the start, the
    // flow below runs anew and finds out for itself.
    if (s_memcardPresentAtStartOfCheck && !memoryCardInserted(0)) {
        setCurrentPage(mode == Mode::Load ? kNoCardsForLoadingPage : kNoCardsPage);
        return 0;
    }
    if (mode == Mode::Load)
        loadGame();
    else
        newGame(false);
    return 0;
}

// Reads the card again before offering to format it, since it may have been swapped while the last
// page was up. Any status outside the cases below, such as Finished after reading a save file,
// leads to the card-changed page instead of the query.
void FrontEnd::showFormatForNewGameQuery() {
    const CardStatus status = finishRead(checkCardsForLoading());
    printCardStatus(status);
    switch (status) {
    case CardStatus::NoCard: setCurrentPage(kNoCardsPage); return;
    case CardStatus::Ok:
    case CardStatus::NeedsFormat:
    case CardStatus::OtherEncoding:
        gPreviousPage = getCurrentPage();
        setCurrentPage(kFormatQueryPage);
        return;
    default: refreshInUse(); setCurrentPage(kCardChangedPage);
    }
}

// Asks without looking at the card; formatCardFor() does so before it erases anything.
void FrontEnd::showFormatForLoadingQuery() {
    gPreviousPage = getCurrentPage();
    setCurrentPage(kFormatQueryLoadPage);
}

void FrontEnd::formatForNewGame() {
    formatCardFor(Mode::NewGame);
}

void FrontEnd::formatForLoading() {
    formatCardFor(Mode::Load);
}

void FrontEnd::formatCardFor(Mode flow) {
    const bool newGame = flow == Mode::NewGame;
    // The player may have changed cards while the query was up, so the check is repeated right
    // before formatting. Only the three statuses tested below let it go ahead.
    const CardStatus status = finishRead(checkCardsForLoading());
    printCardStatus(status);
    if (status == CardStatus::NoCard && newGame) {
        setCurrentPage(kNoCardsPage);
        return;
    }
    if (status != CardStatus::Ok && status != CardStatus::NeedsFormat && status != CardStatus::OtherEncoding) {
        // The check may have read another card's slots into memory, so the flags must follow them.
        refreshInUse();
        setCurrentPage(kCardChangedPage);
        return;
    }
    formatCard(0);
    bool done = false;
    // The return value and `done` say different things: false means that the format failed, while
    // true with `done` unset means that it is still running.
    if (!pollFormat(&done)) {
        setCurrentPage(newGame ? kFormatFailedPage : kFormatFailedLoadPage);
        return;
    }
    startMinimumWait();
    setCurrentPage(newGame ? kFormattingPage : kFormattingLoadPage);
}

int FrontEnd::updateFormatting(int failedPage, int finishedPage) {
    bool done = false;
    if (!pollFormat(&done)) {
        setCurrentPage(static_cast<unsigned>(failedPage));
        return 0;
    }
    // Success needs both the end of the format and the minimum wait, whereas a failure above
    // leaves the page at once.
    if (checkPageTimerElapsed() && done) {
        startMinimumWait();
        setCurrentPage(static_cast<unsigned>(finishedPage));
    }
    return 0;
}

int FrontEnd::updateFormattingForNewGame(Page*) {
    return updateFormatting(kFormatFailedPage, kFormatFinishedPage);
}

int FrontEnd::updateFormattingForLoad(Page*) {
    return updateFormatting(kFormatFailedLoadPage, kFormatFinishedLoadPage);
}

int FrontEnd::updateFormatFinished(Page*) {
    // The player has already agreed to erase the card, so true lets the save file be made without
    // another question.
    if (checkPageTimerElapsed())
        newGame(true);
    return 0;
}

int FrontEnd::updateFormatForLoadFinished(Page*) {
    if (checkPageTimerElapsed())
        loadGame();
    return 0;
}

void FrontEnd::deleteFileConfirm() {
    gPreviousPage = getCurrentPage();
    setCurrentPage(kDeleteQueryPage);
}

void FrontEnd::deleteFile() {
    startMinimumWait();
    deleteSaveFile();
    bool done = false;
    if (!pollDelete(&done)) {
        // A failed delete is put down to a missing card if none is in now, otherwise to the delete
        // itself.
        setCurrentPage(memoryCardInserted(0) ? kDeleteFailedPage : kNoCardsPage);
        return;
    }
    startMinimumWait();
    setCurrentPage(kDeletingPage);
}

int FrontEnd::updateDeleting(Page*) {
    bool done = false;
    if (!pollDelete(&done)) {
        setCurrentPage(kDeleteFailedPage);
        return 0;
    }
    // The delete has finished before this page shows; the timer alone decides when it goes.
    if (checkPageTimerElapsed()) {
        startMinimumWait();
        setCurrentPage(kDeletedPage);
    }
    return 0;
}

// Starts a game with slot 0 selected but empty, and writes nothing to the card. Clearing
// `g_fromFEndPageID` keeps the next front end from reopening an extras page.
void FrontEnd::noSavePlay() {
    setSlotSelection(0);
    s_inUse[0] = 0;
    *peekSaveStruct(0) = SaveGameStruct();
    g_fromFEndPageID = kFromNowhere;
    finish(FrontEndExit::NewGame);
}

void FrontEnd::resetToManageMemoryCard() {
    vorn::stopAllSounds(true);
    // A fade of 0 seconds, as the reset follows immediately and leaves no time for one.
    vorn::DynamicMusic::stopMusic(0);
    // The last argument asks for the console's own menu, where memory cards are managed, instead
    // of a restart of the game.
    platform::OSResetSystem(platform::ResetKind::HotReset, 0, true);
}

}  // namespace game
