// What the game makes of memory-card slot A before it loads or writes its save file, and of a running card operation.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/gamecube/MemCard.h"

#include <vector>

namespace game {

struct SaveGameFile;

enum class CardStatus {
    Ok = 0,        ///< a save file is on the card; for a save call, the write has started
    NoFile = 1,    ///< no save file, but room for one
    Finished = 2,  ///< the load or save is done
    NoRoom = 3,
    NoCard = 4,
    NeedsFormat = 5,
    WrongDevice = 6,
    OtherEncoding = 7,
    BadFile = 9,
    IoError = 10,
    Damaged = 11,
    OtherCard = 12,  ///< not the card last saved to or loaded from
    Busy = 14,
    OtherError = 15,
};

struct FoundGame {
    int slot = 0;
    kesh::FString<32> name;
};

extern std::vector<int> availableSlots;
extern std::vector<int> unformattedSlots;
extern std::vector<FoundGame> foundGames;
extern std::vector<int> slotsWithRoom;
extern int gLoadStage;
extern int gReadSummary;
extern int g_slotOnNewCardContainsGame;

/// The description that room checks and the block count shown use: that of the file `commitData` writes.
vorn::mc::WriteFileData saveFileDescription();

// These wait for the card frame by frame.
CardStatus checkCardsForSaving(bool readExisting, bool readSummary, bool keepCurrentSlot);
/// With `load` and a save file on the card, starts reading it and answers `Busy`; `pollLoadGame` finishes. The file
/// is read aside and becomes `*file` only once it has been verified.
CardStatus checkCardsForLoadingBase(SaveGameFile* file, bool load);
CardStatus checkCardsForLoading();
CardStatus checkCardsForLoadingSafe();
CardStatus verifySummary(int cardSlot, bool* sameCard);
CardStatus saveGame(int slot, bool verify, bool* done);
void deleteSaveFile();
bool memoryCardInserted(int cardSlot);
bool checkForEnoughFreeSpace(int unused, vorn::mc::Result& result);

// These read the running operation's result once a frame.
CardStatus pollLoadGame(bool* done);
CardStatus pollSaveGame(bool* done);
bool pollFormat(bool* done);
bool pollDelete(bool* done);
void formatCard(int cardSlot);

void printMCResult(vorn::mc::Result);
void printCardStatus(CardStatus);

}  // namespace game
