// The in-game save menu: asks whether to save, checks the card, writes the save file into the slot chosen in the
// front end, and leads the player through every card problem on its way.
#pragma once

#include "main/frontend/PageMenu.h"
#include "main/menus/MenuTask.h"

#include <cstdint>

namespace game {

/// The pages of the save menu.
enum SaveMenuPage : int {
    kSaveQueryPage = 0,
    kSavingPage = 1,
    kSaveFinishedPage = 2,
    kProbablyBadQueryPage = 3,
    kNewFileQueryPage = 4,
    kNewFileSavingPage = 5,
    kNewFileFailedPage = 6,
    kSaveNoSpacePage = 7,
    kSaveNoCardsPage = 8,
    kSaveFormatCardPage = 9,
    kSaveFormatQueryPage = 10,
    kSaveBadFilePage = 11,
    kSaveStrangeDevicePage = 12,
    kSaveWrongLanguagePage = 13,
    kSaveBrokenCardPage = 14,
    kSaveBadFileQueryPage = 15,
    kSaveFailedPage = 16,
    kSaveFormatFailedPage = 17,
    kSaveFormattingPage = 18,
    kSaveFormatFinishedPage = 19,
    kSaveCardChangedPage = 20,
    kNoSaveVerifyPage = 21,
    kSaveDeletingPage = 22,
    kSaveDeletedPage = 23,
    kSaveDeleteFailedPage = 24,
    kSaveCheckingCardPage = 25,
    kSaveWrongCardPage = 26,
    kSaveExitPage = 27,
    kSaveOverwriteQueryPage = 28,
    kSaveOverwritingPage = 29,
    kSaveOverwriteFinishedPage = 30,
    kSaveDeleteQueryPage = 31,
    kSaveOverwriteFailedPage = 32,
    kSaveMenuPageCount = 33,
};

class SaveGameMenu : public PageMenu, public MenuTask {
public:
    // The flags of `trySaveBase`.
    static constexpr int kCompareSummary = 1;
    static constexpr int kFirstCheckOnly = 2;
    static constexpr int kSkipFirstCheck = 4;

    /// The open menu, or null.
    static inline SaveGameMenu* that_ = nullptr;
    /// The page that asked to delete the save file, to which "no" returns; -1 when none asked.
    static inline int s_deleteCancelBackPage = -1;

    /// Opens the menu on the active level. A null `done` uses the menu's own flag.
    SaveGameMenu(bool unused, bool* done);
    ~SaveGameMenu() override;

    void updateTask() override;
    void renderMenu() override;
    bool isDone() override { return closed; }
    bool pauseGame() override { return true; }

    static void previewPage(int page);

    void trySave() { trySaveBase(kCompareSummary); }
    void trySaveNoVerify() { trySaveBase(0); }
    void trySaveBase(int flags);
    void noSave() { leave(); }
    void noSaveVerify() { setCurrentPage(kNoSaveVerifyPage); }
    void done() { leave(); }
    void exit() { leave(); }
    void resetMenu() { setCurrentPage(kSaveQueryPage); }
    void checkMemoryCard();
    void makeNewSaveFile();
    void overwriteSelection();
    void formatConfirmQuery() { setCurrentPage(kSaveFormatQueryPage); }
    void format();
    void deleteConfirmQuery();
    void deleteFile();
    void deleteFileCancel();
    int updateSaving(Page* page) { return updateWriting(page, kSaveFinishedPage, false); }
    int updateOverwrite(Page* page) { return updateWriting(page, kSaveOverwriteFinishedPage, true); }
    int updateWriting(Page* page, int successPage, bool overwriting);
    int updateNewGameCreate(Page* page);
    int updateFormatting(Page* page);
    int updateFormatFinished(Page* page);
    int updateSaveFinished(Page* page);
    int updateOverwriteFinished(Page* page) { return updateSaveFinished(page); }
    int updateDeleting(Page* page);
    int updateDeleteFinished(Page* page);
    int updateCheckingMemoryCard(Page* page);
    int exitMenuCallback(Page*) {
        leave();
        return 0;
    }

    bool getDoneFlag() const { return *doneFlag; }

private:
    void buildPages();
    void leave();
    void save();

    bool unused;
    bool* doneFlag;
    bool ownDone = false;
    float savedIgnoreController = 0;
    bool savedSuppressGUI = false;
    int overwriteConfirmed = 1;
    bool closed = false;
};

/// The menu that `saveData` made last; the level that it was pushed on owns it.
extern SaveGameMenu* s_saveGameMenu;

/// Opens the save menu, unless one is open already or no level runs. `done`, when not null, is set to true once the
/// menu has finished and to false while a write is pending.
void saveData(bool unused, bool* done);
/// The change callback of the debug option "save game now".
void saveGameNow(int);

}  // namespace game
