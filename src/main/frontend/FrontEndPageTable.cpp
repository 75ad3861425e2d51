// The front end's pages as tables: the front and extras pages, the slot pages, and every card dialog and wait page.
#include "main/frontend/FrontEnd.h"
#include "main/frontend/FrontEndPages.h"
#include "main/frontend/PageControls.h"
#include "main/save/SaveGame.h"

#include <array>
#include <cstdint>

namespace game {
namespace {

using Action = void (FrontEnd::*)();
using Update = int (FrontEnd::*)(Page*);
using W = ButtonWidth;

// Chooses the layout call in buildDialog and with it the meaning of DialogPage::lastOrStep. The
// front and extras pages are Packed; the other dialogs in the table are Spread.
enum class Layout { Packed, Spread };

// One button of a dialog. A null key marks an unused row: a page that lists fewer than four
// buttons has the rest filled from these defaults, and buildDialog skips them. The rows of one
// page share a width in the table, so its buttons line up.
struct ButtonRow {
    const char* key = nullptr;
    W width = W::Main;
    Action action = nullptr;
};

// Everything buildDialog needs for one page of buttons. The table fills it by position, so a field
// that is added or moved here has to be matched in every entry of kDialogs.
struct DialogPage {
    // The number the page is registered under in the menu, and the one getPage later finds it by.
    // It is independent of the entry's place in the table.
    int index;
    // Text key of the title, or null for a page without one, as on the front and extras pages.
    const char* title;
    float titleY;
    // Added from first to last, which makes a button's place here its control index as long as
    // unused rows come at the end.
    std::array<ButtonRow, 4> buttons;
    Layout layout;
    // For Packed pages the last value is a step: the table's -96 is one kDialogButtonHeight
    // downwards. For Spread pages it is the end of the range that starts at firstY, such as -40 to
    // -160.
    float x, firstY, lastOrStep;
    // Index of the button that starts with the focus. The yes and no queries for overwriting,
    // formatting and deleting use 1, so an accidental press lands on "no" and destroys nothing.
    int focus;
    // Page to go back to, or kNoPage where there is none. The overwrite query returns to the new
    // game slots, while the other dialogs that name a page lead to the front or, from there,
    // nowhere else.
    int back;
};

// clang-format off
constexpr std::array kDialogs{
    DialogPage{kFrontPage, nullptr, 0,
               {{{"newgame", W::Main, &FrontEnd::gotoNewGamePage}, {"loadgame", W::Main, &FrontEnd::gotoLoadGamePage},
                 {"options", W::Main, &FrontEnd::gotoOptionsPage}, {"extra", W::Main, &FrontEnd::gotoExtraPage}}},
               Layout::Packed, -230, 90, -96, kNoPage, kNoPage},
    DialogPage{kExtrasPage, nullptr, 0,
               {{{"eloadgame", W::Main, &FrontEnd::gotoLoadGamePage2}, {"bonus", W::Main, &FrontEnd::gotoBonusPage},
                 {"worldmap", W::Main, &FrontEnd::gotoWorldMapPage}, {"credits", W::Main, &FrontEnd::gotoCreditsPage}}},
               Layout::Packed, -230, 90, -96, 0, kFrontPage},
    DialogPage{kOverwriteQueryPage, "overwrite_query", 120,
               {{{"yes", W::Main, &FrontEnd::overwriteSelection}, {"no", W::Main, &FrontEnd::backupToPreviousPage}}},
               Layout::Spread, -230, -40, -160, 1, kNewGameSlotsPage},
    DialogPage{kNewGameQueryPage, "new_game_query", 110,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard},
                 {"create_new_savefile", W::Dialog, &FrontEnd::makeNewSaveFile}}},
               Layout::Spread, -230, -40, -180, 0, kFrontPage},
    DialogPage{kCreateFailedPage, "failed_making_savefile", 90,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -75, -160, 0, kFrontPage},
    DialogPage{kNoCardsPage, "no_cards", 130,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -40, -160, 0, kFrontPage},
    DialogPage{kNoCardsForLoadingPage, "no_cards_for_loading", 130,
               {{{"ok", W::Dialog, &FrontEnd::resetToFront}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -40, -160, 0, kFrontPage},
    DialogPage{kNoSpacePage, "frontend_no_space", 95,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard},
                 {"manage_mc", W::Dialog, &FrontEnd::resetToManageMemoryCard}}},
               Layout::Spread, -230, -80, -210, 0, kFrontPage},
    DialogPage{kFormatCardPage, "format_card", 110,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard},
                 {"format", W::Dialog, &FrontEnd::showFormatForNewGameQuery}}},
               Layout::Spread, -230, -40, -180, 0, kFrontPage},
    DialogPage{kFormatQueryPage, "will_delete_query", 90,
               {{{"yes", W::Main, &FrontEnd::formatForNewGame}, {"no", W::Main, &FrontEnd::backupToPreviousPage}}},
               Layout::Spread, -230, -75, -160, 1, kFrontPage},
    DialogPage{kFormatFailedPage, "failed_formatting_card", 90,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -75, -160, 0, kFrontPage},
    DialogPage{kFormatCardLoadPage, "format_card", 110,
               {{{"no_load", W::Load, &FrontEnd::noSavePlay}, {"retry", W::Load, &FrontEnd::checkMemoryCard},
                 {"format", W::Load, &FrontEnd::showFormatForLoadingQuery}}},
               Layout::Spread, -230, -40, -180, 0, kFrontPage},
    DialogPage{kFormatQueryLoadPage, "will_delete_query", 90,
               {{{"yes", W::Main, &FrontEnd::formatForLoading}, {"no", W::Main, &FrontEnd::backupToPreviousPage}}},
               Layout::Spread, -230, -75, -160, 1, kFrontPage},
    DialogPage{kFormatFailedLoadPage, "failed_formatting_card", 90,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -75, -160, 0, kFrontPage},
    DialogPage{kBadSaveGamePage, "bad_savegame", 105,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard},
                 {"delete", W::Dialog, &FrontEnd::deleteFileConfirm}}},
               Layout::Spread, -230, -40, -190, 0, kFrontPage},
    DialogPage{kStrangeDevicePage, "strange_device", 130,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -40, -160, 0, kFrontPage},
    DialogPage{kStrangeDeviceLoadPage, "strange_device", 130,
               {{{"no_load", W::Load, &FrontEnd::noSavePlay}, {"retry", W::Load, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -40, -160, 0, kFrontPage},
    DialogPage{kWrongLanguagePage, "wrong_language", 105,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard},
                 {"format", W::Dialog, &FrontEnd::showFormatForNewGameQuery}}},
               Layout::Spread, -230, -50, -180, 0, kFrontPage},
    DialogPage{kWrongLanguageLoadPage, "wrong_language", 105,
               {{{"no_load", W::Load, &FrontEnd::noSavePlay}, {"retry", W::Load, &FrontEnd::checkMemoryCard},
                 {"format", W::Load, &FrontEnd::showFormatForLoadingQuery}}},
               Layout::Spread, -230, -50, -180, 0, kFrontPage},
    DialogPage{kBrokenCardPage, "broken_card", 105,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -70, -160, 0, kFrontPage},
    DialogPage{kBrokenCardLoadPage, "broken_card_load", 105,
               {{{"no_load", W::Load, &FrontEnd::noSavePlay}, {"retry", W::Load, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -70, -160, 0, kFrontPage},
    DialogPage{kMakingFileFailedPage, "failed_making_savefile", 90,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -75, -160, 0, kFrontPage},
    DialogPage{kLoadFailedPage, "failed_loading_savefile", 120,
               {{{"ok", W::Load, &FrontEnd::resetToFront}, {"retry", W::Load, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -40, -160, 0, kFrontPage},
    DialogPage{kCorruptFilePage, "corrupt_file", 120,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard},
                 {"delete", W::Dialog, &FrontEnd::deleteFile}}},
               Layout::Spread, -230, -40, -190, 0, kFrontPage},
    DialogPage{kCorruptFileLoadPage, "corrupt_file", 120,
               {{{"no_load", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard},
                 {"delete", W::Dialog, &FrontEnd::deleteFile}}},
               Layout::Spread, -230, -40, -190, 0, kFrontPage},
    DialogPage{kDeletedPage, "deleting_finished", 30, {{{"ok", W::Main, &FrontEnd::resetToFront}}}, Layout::Spread,
               -230, -40, -160, 0, kNoPage},
    DialogPage{kDeleteQueryPage, "will_delete_file_query", 90,
               {{{"yes", W::Main, &FrontEnd::deleteFile}, {"no", W::Main, &FrontEnd::backupToPreviousPage}}},
               Layout::Spread, -230, -65, -160, 1, kNoPage},
    DialogPage{kDeleteFailedPage, "delete_failed", 120,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -40, -160, 0, kFrontPage},
    DialogPage{kNewGameNoticePage, "new_game_query", 110, {{{"ok", W::Main, &FrontEnd::resetToFront}}},
               Layout::Spread, -230, -60, -160, 0, kFrontPage},
    DialogPage{kNoSaveDataPage, "no_save_data_to_load", 90, {{{"ok", W::Main, &FrontEnd::resetToFront}}},
               Layout::Spread, -230, -60, -160, 0, kNoPage},
    DialogPage{kEmptySlotPage, "cant_load_empty_slot", 100, {{{"ok", W::Main, &FrontEnd::resetToFront}}},
               Layout::Spread, -230, -40, -160, 0, kNoPage},
    DialogPage{kOverwriteFailedPage, "overwrite_failed", 90,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -75, -160, 0, kFrontPage},
    DialogPage{kCardChangedPage, "mc_changed", 110, {{{"ok", W::Main, &FrontEnd::resetToFront}}}, Layout::Spread,
               -230, -60, -160, 0, kNoPage},
    DialogPage{kNoSaveFilePage, "no_save_file", 90, {{{"ok", W::Main, &FrontEnd::resetToFront}}}, Layout::Spread,
               -230, -70, -160, 0, kNoPage},
    DialogPage{kNoEmptySlotsPage, "warn_no_empty_slots", 100,
               {{{"ok", W::Main, &FrontEnd::gotoNewGamePageNoCheck}}}, Layout::Spread, -230, -40, -160, 0, kFrontPage},
    DialogPage{kSlotSaveFailedPage, "failed_making_savefile", 90,
               {{{"no_save", W::Dialog, &FrontEnd::noSavePlay}, {"retry", W::Dialog, &FrontEnd::checkMemoryCard}}},
               Layout::Spread, -230, -75, -160, 0, kFrontPage},
};

// A page without buttons that is shown while work goes on or to announce its end. With nothing to
// press, it relies on its update member to move the menu along.
struct WaitPage {
    int index;
    const char* title;
    Update update;
};

// Pages may share a title and still need separate entries, because the update member decides what
// follows. Formatting is listed twice with the same "formatting_wait" text, once on the way to a
// new game and once on the way to loading.
constexpr std::array kWaitPages{
    WaitPage{kCreateSavingPage, "saving_wait", &FrontEnd::updateNewGameCreate},
    WaitPage{kCreateFinishedPage, "save_finished", &FrontEnd::updateCreateFinished},
    WaitPage{kLoadingPage, "loading_wait", &FrontEnd::updateLoading},
    WaitPage{kLoadedPage, "loading_complete", &FrontEnd::updateLoaded},
    WaitPage{kFormattingPage, "formatting_wait", &FrontEnd::updateFormattingForNewGame},
    WaitPage{kFormatFinishedPage, "format_finished", &FrontEnd::updateFormatFinished},
    WaitPage{kFormattingLoadPage, "formatting_wait", &FrontEnd::updateFormattingForLoad},
    WaitPage{kFormatFinishedLoadPage, "format_finished", &FrontEnd::updateFormatForLoadFinished},
    WaitPage{kDeletingPage, "deleting_wait", &FrontEnd::updateDeleting},
    WaitPage{kOverwritingPage, "overwriting", &FrontEnd::updateOverwrite},
    WaitPage{kOverwriteFinishedPage, "overwrite_finished", &FrontEnd::updateOverwriteFinished},
    WaitPage{kCheckingCardPage, "checking_card", &FrontEnd::updateCheckingMemoryCard},
    WaitPage{kSlotSavingPage, "saving_wait", &FrontEnd::updateNewGameSaving},
    WaitPage{kSlotSaveFinishedPage, "save_finished", &FrontEnd::updateNewGameSaveFinished},
    WaitPage{kNewGameWaitingPage, "checking_card", &FrontEnd::updateNewGameWaiting},
    WaitPage{kNewGameWaitedPage, "newgame_waited", &FrontEnd::updateNewGameWaited},
};
// clang-format on

constexpr float kWaitTitleY = 30;
// Narrower than the row it stands in, because LabelledButton draws its value panel to the right.
// With the button at x -255 and 168 wide, the panel gets 2 * 255 - 168 = 342 units and the row
// ends at 255.
constexpr kesh::Vec2f kSlotButtonSize{168, 84};
constexpr float kSlotTitleY = 133;

// Converts a FrontEnd member pointer to the base menu's type, which the controls store and call
// through a menu pointer. The call is valid only when that menu really is a FrontEnd, which the
// builders ensure by taking a FrontEnd reference.
PageAction action(Action member) {
    return static_cast<PageAction>(member);
}

// The same conversion for the members that take the page and return an int, under the same
// condition.
PageUpdate pageUpdate(Update member) {
    return static_cast<PageUpdate>(member);
}

// Turns one table entry into a page. The buttons have to be added before the layout call, which
// places the controls the page already holds, and before the focus is set by index.
void buildDialog(FrontEnd& menu, const DialogPage& spec) {
    Page* page = addDialogPage(menu, spec.index, nullptr, spec.titleY);
    // This title carries a number, the blocks a save file takes, so it is formatted with that
    // argument instead of being set as plain text. The branch does not test for a null title, so
    // the entry must keep one.
    if (spec.index == kNoSpacePage)
        page->setFormattedTitle(spec.title, FrontEnd::saveFileBlocks());
    else if (spec.title)
        page->setTitle(spec.title);
    // Rows without a key are passed over and add no control, so a page with one listed button gets
    // one control and not four.
    for (const ButtonRow& button : spec.buttons) {
        if (button.key)
            addDialogButton(*page, button.key, frontEndButtonWidth(button.width), action(button.action));
    }
    // The same three numbers go to either call, but the third is read differently: as the step
    // between buttons here, as the position of the last one below.
    if (spec.layout == Layout::Packed)
        page->layoutPackedVert(spec.x, spec.firstY, spec.lastOrStep);
    else
        page->layoutVert(spec.x, spec.firstY, spec.lastOrStep);
    page->setDefaultFocus(spec.focus);
    page->backPage = spec.back;
}

// Builds a page with one button per save slot. The same slot number picks the text key, the action
// and the value given to the label callback, so the entries of `choices` must be in slot order.
// There are three keys and three actions, so kSaveSlotCount must not exceed 3.
void buildSlotPage(FrontEnd& menu, int index, std::array<Action, 3> choices, PageLabelUpdate label) {
    Page* page = addDialogPage(menu, index, "game_title", kSlotTitleY);
    static constexpr const char* kKeys[] = {"slot_1", "slot_2", "slot_3"};
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        // The slot number itself travels in the pointer, which must never be dereferenced. Slot 0
        // arrives as a null pointer, so the label callback has to accept null as the first slot
        // and not as a missing value.
        void* user = reinterpret_cast<void*>(static_cast<std::intptr_t>(slot));
        page->addControl(new LabelledButton(kKeys[slot], kSlotButtonSize, action(choices[slot]), label, user, page,
                                            kDialogButtonTexture, kDialogButtonBrightTexture, nullptr));
    }
    // The x of -255 also sets the width of the value panel, which LabelledButton works out from
    // its own position.
    page->layoutVert(-255, 0, -120);
    page->setDefaultFocus(0);
    page->backPage = kFrontPage;
}

// Sets up a page with no title and no controls of its own; what happens on it comes from the
// callbacks. The world map and bonus pages get the same three, so nothing but the index tells them
// apart here.
void buildExtrasMenuPage(FrontEnd& menu, int index) {
    Page* page = addDialogPage(menu, index, nullptr, 0);
    page->backPage = kExtrasPage;
    page->updateCallback = pageUpdate(&FrontEnd::updateWorldMap);
    page->confirmCallback = action(&FrontEnd::confirmWorldMap);
    page->cancelCallback = action(&FrontEnd::cancelWorldMap);
}

}  // namespace

// The table is built first because the lines after it look pages up again and use the result
// without a null test. kFrontPage and kExtrasPage must therefore stay in kDialogs.
void FrontEnd::buildNavigationPages() {
    for (const DialogPage& spec : kDialogs)
        buildDialog(*this, spec);
    Page* front = getPage(kFrontPage);
    // The table gives the front page kNoPage as its default focus, so the first button is focused
    // once here by hand.
    front->setFocus(0);
    front->updateCallback = pageUpdate(&FrontEnd::updateFrontPage);
    // Set on top of the back page from the table; DialogPage has no field for callbacks, so such
    // extras are added after the build.
    getPage(kExtrasPage)->cancelCallback = action(&FrontEnd::cancelExtra);

    // Both slot pages share their keys and layout. They differ in the three actions and in the
    // member that fills in the value beside each slot.
    buildSlotPage(*this, kNewGameSlotsPage, {&FrontEnd::newGame0, &FrontEnd::newGame1, &FrontEnd::newGame2},
                  static_cast<PageLabelUpdate>(&FrontEnd::updateNew));
    buildSlotPage(*this, kLoadSlotsPage, {&FrontEnd::loadGame0, &FrontEnd::loadGame1, &FrontEnd::loadGame2},
                  static_cast<PageLabelUpdate>(&FrontEnd::updateLoad));
    buildExtrasMenuPage(*this, kWorldMapPage);
    buildExtrasMenuPage(*this, kBonusPage);
}

// Builds the wait pages only; the card dialogs with buttons come from kDialogs in
// buildNavigationPages.
void FrontEnd::buildCardPages() {
    for (const WaitPage& spec : kWaitPages) {
        Page* page = addDialogPage(*this, spec.index, spec.title, kWaitTitleY);
        addWaitPicture(*page, kFrontEndWaitPicture);
        // The wait picture is the page's first control, so index 0 is the picture itself.
        page->setDefaultFocus(0);
        // No way back is offered while the page waits, which leaves the update member to choose
        // the next page.
        page->backPage = kNoPage;
        page->updateCallback = pageUpdate(spec.update);
    }
}

}  // namespace game
