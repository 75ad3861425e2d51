// The save file: three save slots and the options, kept in memory as `gameSaveFile` and written whole to the card
// file "VESKGE". A slot is also the live store of the levels' node-graph states while a game is played.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "platform/BigEndian.h"

#include <array>
#include <cstdint>
#include <span>

namespace game {

inline constexpr int kSaveSlotCount = 3;
inline constexpr int kMaxSavedLevels = 60;
inline constexpr int kLevelStateAreaSize = 20000;
inline constexpr int kSharedValueAreaSize = 20000;
inline constexpr int kCheckpointRecordSize = 148;
inline constexpr int kSaveNameLength = 40;
inline constexpr int kSavePathLength = 80;
inline constexpr int kPuzzleKinds = 5;

/// One saved game. All zero bytes is an empty slot.
struct SaveGameStruct {
    /// An empty slot.
    SaveGameStruct();

    /// The entry of `level` in the name table, or -1. With `create` a new name takes the first empty entry.
    int findLevelSlot(const char* level, bool create);
    /// Hands the active level the state saved for `level`; false when there is none, and the level starts afresh.
    bool loadNodegraphData(const char* level);
    /// Stores the active level's state under `level` and records it as the level to resume at. False for a level that
    /// keeps no state, and when the state finds no room; the slot's levels are then as they were.
    bool saveNodegraphData(const char* level);
    /// Ends each text within its field. A file this game writes always has them so; a damaged card's may not, and the
    /// menus and the level switch read them as strings.
    void endTexts();
    /// The saved bytes of entry `index`; empty when the offsets do not describe a blob inside the area.
    std::span<const std::uint8_t> levelState(int index) const;

    platform::Be<std::uint32_t> inUse;
    char name[kSaveNameLength];
    std::uint8_t reserved0[4];
    char levelPath[kSavePathLength];
    char startLocator[kSavePathLength];
    std::uint8_t reserved1[4];
    std::uint8_t puzzlePieces[kPuzzleKinds];
    char levelNames[kMaxSavedLevels][kSavePathLength];
    std::uint8_t levelStates[kLevelStateAreaSize];
    std::uint8_t reserved2[3];
    platform::Be<std::int32_t> levelOffsets[kMaxSavedLevels + 1];
    std::uint8_t sharedValues[kSharedValueAreaSize];
    std::uint8_t checkpoint[kCheckpointRecordSize];
};
static_assert(sizeof(SaveGameStruct) == 45412);

struct SaveGameFile {
    std::uint8_t stamp[16];
    platform::Be<float> soundEffectsVolume;
    platform::Be<float> musicVolume;
    platform::Be<std::uint32_t> rumbleEnabled;
    SaveGameStruct slots[kSaveSlotCount];
};
static_assert(sizeof(SaveGameFile) == 136264);

/// Where the save file was found or goes.
struct MemoryCardFile {
    int slot = 0;
    kesh::FString<32> name;
};

inline constexpr const char* GAMENAME = "VESKGE";
/// The first comment line of the card file.
inline constexpr const char* kProductTitle = "Ostravel";

extern SaveGameFile gameSaveFile;
extern int mostRecentSaveSlot;
extern MemoryCardFile memoryCardFile;
extern std::array<std::uint8_t, 16> gLastDigest;
/// 1 while a write or a format is pending; the reset button waits for it.
extern int g_writingToMemCard;
/// Not 0 while the front end's extras browse levels: saving a level then leaves the level to resume alone.
extern int g_fromFEndPageID;

/// Slot `index` (0 to 2), which becomes the most recent slot; -1 for the most recent slot.
SaveGameStruct* getSaveStruct(int index);
/// Slot `index` (0 to 2) for a look: the most recent slot stays as it is.
SaveGameStruct* peekSaveStruct(int index);
/// Names the current slot from the story's progress.
void setSaveGameName(float progress);
/// The help-text key that names a slot at `progress`; null from 1000 on.
const char* saveNameKey(float progress);
int deleteSaveGame(int index);
void newSaveFile();
/// Stamps the file and queues its write to the card. 1 when the write was queued (`*done` 0) or finished (`*done`
/// 1); 0 when it failed at once. The new stamp becomes the one the card is known by (`gLastDigest`) only once the
/// write has landed: a failed write leaves the card, and so the stamp, as they were.
int commitData(int cardSlot, bool* done);
/// Takes `result`, the end of the write that `commitData` queued, for its stamp. Nothing without such a write.
void settleCommit(vorn::mc::Result result);
/// The same with the card service's result, waiting for it: for code about to queue another card operation.
void settleCommit();
float getSavedMusicVolume();
float getSavedSoundVolume();
bool getSavedRumbleEnable();
const char* getGameName();

}  // namespace game
