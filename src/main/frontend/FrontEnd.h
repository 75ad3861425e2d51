// The title front end: the page menu behind the title level, with the new-game and load flows through the memory
// card, the options page and the extras.
#pragma once

#include "main/frontend/PageMenu.h"

#include <array>
#include <cstdint>

namespace game {

enum class CardStatus;

/// The pages of the front end. The card dialogs come in a new-game and a load variant where their names say so.
enum FrontEndPage : int {
    kFrontPage = 0,
    kNewGameSlotsPage = 1,
    kLoadSlotsPage = 2,
    kOptionsPage = 3,
    kExtrasPage = 4,
    kWorldMapPage = 5,
    kBonusPage = 6,
    kOverwriteQueryPage = 7,
    kNewGameQueryPage = 8,
    kCreateFailedPage = 9,
    kCreateSavingPage = 10,
    kCreateFinishedPage = 11,
    kLoadingPage = 12,
    kLoadedPage = 13,
    kNoCardsPage = 14,
    kNoCardsForLoadingPage = 15,
    kNoSpacePage = 16,
    kFormatCardPage = 17,
    kFormattingPage = 18,
    kFormatFinishedPage = 19,
    kFormatQueryPage = 20,
    kFormatFailedPage = 21,
    kFormatCardLoadPage = 22,
    kFormattingLoadPage = 23,
    kFormatFinishedLoadPage = 24,
    kFormatQueryLoadPage = 25,
    kFormatFailedLoadPage = 26,
    kBadSaveGamePage = 27,
    kStrangeDevicePage = 28,
    kStrangeDeviceLoadPage = 29,
    kWrongLanguagePage = 30,
    kWrongLanguageLoadPage = 31,
    kBrokenCardPage = 32,
    kBrokenCardLoadPage = 33,
    kMakingFileFailedPage = 34,
    kLoadFailedPage = 35,
    kCorruptFilePage = 36,
    kCorruptFileLoadPage = 37,
    kDeletingPage = 38,
    kDeletedPage = 39,
    kDeleteQueryPage = 40,
    kDeleteFailedPage = 41,
    kNewGameNoticePage = 42,
    kNoSaveDataPage = 43,
    kEmptySlotPage = 44,
    kOverwritingPage = 45,
    kOverwriteFinishedPage = 46,
    kOverwriteFailedPage = 47,
    kCardChangedPage = 48,
    kCheckingCardPage = 49,
    kNoSaveFilePage = 50,
    kNoEmptySlotsPage = 51,
    kSlotSavingPage = 52,
    kSlotSaveFailedPage = 53,
    kSlotSaveFinishedPage = 54,
    kNewGameWaitingPage = 55,
    kNewGameWaitedPage = 56,
    kFrontEndPageCount = 57,
};

/// What the front end asks of the level that owns it once it has finished.
enum class FrontEndExit : int { None = -1, ResumeSlot = 0, SwitchLevel = 1, NewGame = 2 };

/// Which extras page a new front end reopens: the level or movie that an extras menu started has ended.
enum FromFrontEndPage : int { kFromNowhere = 0, kFromBonusMenu = 1, kFromWorldMap = 2, kFromExtrasPage = 3 };

class FrontEnd : public PageMenu {
public:
    static constexpr float VOLUME_OFF = -100.0f;
    static constexpr float VOLUME_LOW = -10.0f;
    static constexpr float VOLUME_MED = -5.0f;
    static constexpr float VOLUME_HIGH = 0.0f;
    /// Seconds of one rumble test on the options page.
    static constexpr float RUMBLE_TIME = 0.5f;
    static constexpr const char* kCreditsLevel = "loc/movies/english/credits";
    /// The blocks of the save file shown on the no-room page.
    static int saveFileBlocks();

    FrontEnd();
    ~FrontEnd();

    /// One tick: -1 while the front end runs, else what it asks of its owner.
    int update();
    void render();
    const char* getNextLevel() const { return nextLevel.c_str(); }
    static int getSaveGameSlot();
    /// 1 the bonus menu, 2 the world map, 3 the extras page; other values do nothing.
    void gotoExtraMenuPage(int which);
    static void setSlotSelection(int slot);
    static int getSlotSelection();

    // The navigation pages.
    void gotoNewGamePage();
    void gotoLoadGamePage();
    void gotoOptionsPage();
    void gotoExtraPage();
    void gotoNewGamePageNoCheck();
    void resetToFront();
    void backupToPreviousPage();
    void gotoLoadGamePage2();
    void gotoBonusPage();
    void gotoWorldMapPage();
    void gotoCreditsPage();
    void cancelExtra();
    int updateWorldMap(Page* page);
    void confirmWorldMap() {}
    void cancelWorldMap();
    int updateFrontPage(Page* page);
    void updateNew(Control* control, void* user);
    void updateLoad(Control* control, void* user);

    // Operations that nothing calls; kept for the game's own tools.
    void exit();
    void exitToLevel();
    void exitToNewGame();
    void initStates();
    void gotoDashboard() {}
    int updateGotoDashboard(Page*) { return 0; }
    void saveGameTest();

    // The memory-card flows.
    void newGame(bool create);
    void loadGame();
    void checkMemoryCard();
    void noSavePlay();
    void resetToManageMemoryCard();
    void newGame0() { chooseNewGameSlot(0); }
    void newGame1() { chooseNewGameSlot(1); }
    void newGame2() { chooseNewGameSlot(2); }
    void loadGame0() { chooseLoadSlot(0); }
    void loadGame1() { chooseLoadSlot(1); }
    void loadGame2() { chooseLoadSlot(2); }
    void makeNewSaveFile();
    void saveNewGameAtStart(int slot);
    void overwriteSelection();
    void setNewSaveGameName(int slot);
    void resetToUnusedSaveGame(int slot);
    void showFormatForNewGameQuery();
    void showFormatForLoadingQuery();
    void formatForNewGame();
    void formatForLoading();
    void deleteFileConfirm();
    void deleteFile();
    int updateNewGameWaiting(Page* page);
    int updateNewGameWaited(Page* page);
    int updateCheckingMemoryCard(Page* page);
    int updateLoading(Page* page);
    int updateLoaded(Page* page);
    int updateNewGameCreate(Page* page);
    int updateCreateFinished(Page* page);
    int updateNewGameSaving(Page* page);
    int updateNewGameSaveFinished(Page* page);
    int updateOverwrite(Page* page);
    int updateOverwriteFinished(Page* page);
    int updateFormattingForNewGame(Page* page);
    int updateFormattingForLoad(Page* page);
    int updateFormatFinished(Page* page);
    int updateFormatForLoadFinished(Page* page);
    int updateDeleting(Page* page);

    // The options page.
    void setOptionsInTitle();
    void setOptionsFromCurrentSettings();
    void setOptionsFromLoad();
    void setMusicLevel(int level);
    void setSoundLevel(int level);
    void setRumbleLevel(int setting);
    void resetDefaults();
    void confirmOptions();
    void cancelOptions();
    int updateOptions(Page* page);

    // The debug options' callbacks.
    static void saveGameTest(int);
    static void saveGameCopy12(int);
    static void saveGameCopy23(int);

    FrontEndExit getExitKind() const { return exitKind; }
    bool isExtrasOpen() const { return extrasOpen; }
    int getMode() const { return static_cast<int>(mode); }

    /// The front end's copy of each slot's in-use word.
    static inline std::array<int, 3> s_inUse{};
    static inline int gPreviousPage = 0;
    static inline int s_memcardPresentAtStartOfCheck = 0;
    static inline int waitticks = 1;
    static inline int optionsMusicSetting = -1;
    static inline int optionsSoundSetting = -1;
    static inline int optionsRumbleSetting = 0;
    static inline int originalOptionsMusicSetting = -1;
    static inline int originalOptionsSoundSetting = -1;
    static inline int originalOptionsRumbleSetting = 0;

private:
    enum class Mode : int { None = 0, NewGame = 1, Load = 2 };

    void buildPages();
    void buildNavigationPages();
    void buildCardPages();
    void buildOptionsPage();
    void playFrontEndMusic();
    void finish(FrontEndExit kind);
    void startMinimumWait() { startPageTimer(-1); }
    void refreshInUse();
    void clearSelectedSlot();
    void chooseNewGameSlot(int slot);
    void chooseLoadSlot(int slot);
    void showNewGameStatus(CardStatus status);
    void showLoadStatus(CardStatus status);
    /// The shared outcome of polling a slot write: the page to go to, and whether the slot must be cleared.
    int writeOutcome(CardStatus status, bool done, int successPage, int failurePage);
    void startCardRecheck();
    void formatCardFor(Mode flow);
    int updateFormatting(int failedPage, int finishedPage);
    void updateSlotLabel(Control* control, void* user);
    void openExtrasMenu(int page);

    std::uint32_t rumbleTestStart = 0;
    bool optionsEntered = true;
    std::uint32_t cardCheckStart = 0;
    Mode mode = Mode::None;
    bool noFileNoticePending = false;
    bool extrasOpen = false;
    FrontEndExit exitKind = FrontEndExit::None;
    kesh::FString<256> nextLevel;
};

}  // namespace game
