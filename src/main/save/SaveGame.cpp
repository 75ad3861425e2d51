/*
 * Keeps the save file in memory, changes its slots and queues its write to the memory card. While
 * a game runs, a level's state is packed into and unpacked from a slot; nothing reaches the card
 * until `commitData` copies the whole file and queues that copy. The stamp of the write waits in
 * `s_committingStamp` until `settleCommit` learns the result, and only a success moves it into
 * `gLastDigest` and `gameSaveFile`. Calls that name no slot of their own fall back on
 * `mostRecentSaveSlot`.
 */
#include "main/save/SaveGame.h"

#include "main/save/CardChecks.h"

#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/Md5.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/framework/Localization.h"
#include "main/frontend/TitleOptions.h"
#include "main/levels/BaseLevel.h"
#include "platform/Os.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace game {

SaveGameFile gameSaveFile{};
int mostRecentSaveSlot = 0;
MemoryCardFile memoryCardFile;
std::array<std::uint8_t, 16> gLastDigest{};
int g_writingToMemCard = 0;
int g_fromFEndPageID = 0;

namespace {

constexpr const char* kFinalSaveLevel = "levels/finale/tower_top";
constexpr int kMaxNameCharacters = kSaveNameLength - 1;

struct MissionName {
    float threshold;
    const char* key;
};

// Sorted by rising threshold, which `saveNameKey` relies on: it stops at the first entry above the
// progress and takes the one before. A progress of 5 stops at 9 and gives the key of 4,
// "save_game_02". The entry at 1000 closes the range that starts at 78.
constexpr MissionName s_missionNames[] = {
    {0, "save_game_00"},  {1, "save_game_01"},  {4, "save_game_02"},  {9, "save_game_03"},    {10, "save_game_04"},
    {12, "save_game_05"}, {14, "save_game_25"}, {15, "save_game_06"}, {17, "save_game_07"},   {23, "save_game_08"},
    {25, "save_game_09"}, {28, "save_game_10"}, {30, "save_game_11"}, {39, "save_game_12"},   {41, "save_game_27"},
    {43, "save_game_23"}, {47, "save_game_28"}, {49, "save_game_13"}, {53, "save_game_14"},   {55, "save_game_15"},
    {56, "save_game_26"}, {60, "save_game_16"}, {64, "save_game_17"}, {66, "save_game_24"},   {68, "save_game_18"},
    {71, "save_game_19"}, {73, "save_game_20"}, {78, "save_game_22"}, {1000, "save_game_29"},
};

/// The stamp of the write that `commitData` queued, until its result is known.
std::optional<std::array<std::uint8_t, 16>> s_committingStamp;

vorn::GameStateVar& finalSave() {
    static vorn::GameStateVar s_finalSave("final_save");
    return s_finalSave;
}

/// A text field as stored: up to its terminator or its end, whichever comes first.
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Cuts the text to N - 1 bytes and clears the whole field first, so a terminator follows it and no
// bytes of a longer, older text stay behind.
template <std::size_t N>
void storeText(char (&field)[N], std::string_view text) {
    const std::string_view cut = kesh::cutUtf8(text, N - 1);
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy(cut.begin(), cut.end(), field);
}

// Moves an out-of-range number to the nearest slot: 7 becomes 2 and -1 becomes 0. A function that
// gives -1 its own meaning, like `getSaveStruct`, has to test for it first.
int clampSlot(int slot) {
    return std::clamp(slot, 0, kSaveSlotCount - 1);
}

/// `base` followed by " (n)", the base shortened so that the number always fits.
std::string numberedName(std::string_view base, int n) {
    // For n = 2 the suffix is " (2)", four characters, which leaves 35 of the 39 for the base. The
    // `min` below keeps the subtraction from going under zero.
    const std::string suffix = " (" + std::to_string(n) + ")";
    return std::string(
               kesh::cutUtf8(base, kMaxNameCharacters - std::min<std::size_t>(suffix.size(), kMaxNameCharacters))) +
           suffix;
}

bool nameClashes(int current, std::string_view candidate) {
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        if (slot != current && fieldText(gameSaveFile.slots[slot].name) == candidate)
            return true;
    return false;
}

// The result points at `image` and `stamp` and does not copy them, so both must stay alive and
// unchanged until the card operation has ended. The callers pass static objects for this reason.
vorn::mc::WriteFileData describeSaveFile(const SaveGameFile& image, const std::array<std::uint8_t, 16>& stamp) {
    vorn::mc::WriteFileData data;
    data.comment1 = kProductTitle;
    data.comment2 = Localization::getLocalization().getSaveGameComment1();
    data.section1 = &image;
    data.section1Length = sizeof image;
    data.section2 = stamp.data();
    data.section2Length = static_cast<int>(stamp.size());
    data.icon.banner = vorn::findResource<plim::SurfaceResource>("memcard/gcbanner.tif");
    data.icon.icon = vorn::findResource<plim::SurfaceResource>("memcard/gc_icon.tif");
    data.icon.pingPong = true;
    return data;
}

}  // namespace

SaveGameStruct::SaveGameStruct() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

// Names fill the table from the front without gaps, so the first empty entry ends the search. A
// null level counts as an empty name, which matches no entry. With all 60 entries taken by other
// levels the result is -1, even with `create`.
int SaveGameStruct::findLevelSlot(const char* level, bool create) {
    const std::string_view wanted = level ? level : "";
    for (int j = 0; j < kMaxSavedLevels; ++j) {
        const std::string_view entry = fieldText(levelNames[j]);
        if (!entry.empty() && kesh::equalsIgnoringCase(entry, wanted))
            return j;
        if (entry.empty()) {
            if (!create)
                return -1;
            storeText(levelNames[j], wanted);
            return j;
        }
    }
    return -1;
}

void SaveGameStruct::endTexts() {
    name[kSaveNameLength - 1] = '\0';
    levelPath[kSavePathLength - 1] = '\0';
    startLocator[kSavePathLength - 1] = '\0';
    for (char* level : levelNames)
        level[kSavePathLength - 1] = '\0';
}

std::span<const std::uint8_t> SaveGameStruct::levelState(int index) const {
    if (index < 0 || index >= kMaxSavedLevels)
        return {};
    // Entry i owns the bytes from `levelOffsets[i]` up to `levelOffsets[i + 1]`. An entry not
    // saved yet has an end of 0, so with a begin of 500 the range runs backwards and the result is
    // empty.
    const int begin = levelOffsets[index];
    const int end = levelOffsets[index + 1];
    if (begin < 0 || begin > end || end > kLevelStateAreaSize)
        return {};
    return std::span(levelStates).subspan(begin, end - begin);
}

bool SaveGameStruct::loadNodegraphData(const char* level) {
    BaseLevel* active = BaseLevel::activeLevel();
    const int index = findLevelSlot(level, false);
    const std::span<const std::uint8_t> state = levelState(index);
    if (index < 0 || state.empty()) {
        if (active)
            active->load(nullptr);
        return false;
    }
    kesh::BitUnpacker unpacker(state.data(), state.size());
    if (active)
        active->load(&unpacker);
    return true;
}

bool SaveGameStruct::saveNodegraphData(const char* level) {
    BaseLevel* active = BaseLevel::activeLevel();
    if (!active)
        return false;
    if (!active->isGameLevel()) {
        active->save(nullptr);
        return false;
    }

    // The level packs into scratch first, so that a state without room leaves every other level's as it was.
    int index = findLevelSlot(level, false);
    // A new name goes into the table only once the state is known to fit. Until then `index` is
    // just the first empty entry, or 60 when the table is full.
    const bool isNew = index < 0;
    if (isNew)
        index = std::find_if(std::begin(levelNames), std::end(levelNames),
                             [](const auto& name) { return name[0] == '\0'; }) -
                std::begin(levelNames);
    const int begin = index < kMaxSavedLevels ? int(levelOffsets[index]) : -1;
    const bool roomKnown = index < kMaxSavedLevels && begin >= 0 && begin <= kLevelStateAreaSize;
    static std::uint8_t s_scratch[kLevelStateAreaSize];
    kesh::BitPacker packer(s_scratch, roomKnown ? kLevelStateAreaSize - begin : 0);
    active->save(&packer);

    bool stored = false;
    if (roomKnown && packer.overflow() == 0) {
        const int written = static_cast<int>(packer.size());
        const int end = levelOffsets[index + 1];
        const bool firstSave = end == 0;
        // The first save fixes how many bytes an entry owns, because the next entry begins where
        // it ends. If entry 0 first saves 300 bytes and entry 1 then 200, the offsets are 0, 300,
        // 500. A later state of entry 0 may use up to 300 bytes; a larger one is refused, as it
        // would run into entry 1.
        if (firstSave || (end >= begin && end <= kLevelStateAreaSize && written <= end - begin)) {
            if (isNew)
                findLevelSlot(level, true);
            std::copy_n(s_scratch, written, levelStates + begin);
            if (firstSave)
                levelOffsets[index + 1] = begin + written;
            stored = true;
        }
    }

    // The level to resume at is recorded even when the state found no room. Once `final_save` is
    // set it is the fixed final level, whatever `level` says.
    if (g_fromFEndPageID == 0)
        storeText(levelPath, finalSave().get() != 0 ? std::string_view(kFinalSaveLevel) : std::string_view(level));
    return stored;
}

SaveGameStruct* getSaveStruct(int index) {
    if (index >= 0)
        mostRecentSaveSlot = clampSlot(index);
    return &gameSaveFile.slots[clampSlot(mostRecentSaveSlot)];
}

SaveGameStruct* peekSaveStruct(int index) {
    return &gameSaveFile.slots[clampSlot(index)];
}

const char* saveNameKey(float progress) {
    const auto after = std::find_if(std::begin(s_missionNames), std::end(s_missionNames),
                                    [&](const MissionName& entry) { return entry.threshold > progress; });
    if (after == std::end(s_missionNames))
        return nullptr;
    return after == std::begin(s_missionNames) ? after->key : std::prev(after)->key;
}

void setSaveGameName(float progress) {
    const char* key = saveNameKey(progress);
    if (!key)
        return;
    const vorn::ConfigTable entry(("helptext.generic." + std::string(key)).c_str());
    const std::string base(kesh::cutUtf8(entry.getString("text", key), kMaxNameCharacters));

    const int current = clampSlot(g_TitleOptions.saveSlot);
    std::string candidate = base;
    // If the two other slots hold "Harbor" and "Harbor (2)", the loop passes over both and settles
    // on "Harbor (3)".
    for (int n = 2; nameClashes(current, candidate); ++n)
        candidate = numberedName(base, n);
    storeText(gameSaveFile.slots[current].name, candidate);
    mostRecentSaveSlot = current;
}

int deleteSaveGame(int index) {
    index = clampSlot(index);
    gameSaveFile.slots[index] = SaveGameStruct();
    // The most recent slot should not stay on a deleted game while another exists, so it moves to
    // the lowest slot in use, or to 0 when there is none.
    if (index == mostRecentSaveSlot) {
        mostRecentSaveSlot = 0;
        for (int slot = 0; slot < kSaveSlotCount; ++slot)
            if (gameSaveFile.slots[slot].inUse != 0) {
                mostRecentSaveSlot = slot;
                break;
            }
    }
    return 1;
}

void newSaveFile() {
    memoryCardFile = {.slot = 0, .name = GAMENAME};
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        deleteSaveGame(slot);
}

int commitData(int cardSlot, bool* done) {
    // The worker reads the file while the game goes on changing it, so it writes a copy made now.
    static SaveGameFile s_image;
    static std::array<std::uint8_t, 16> s_stamp;
    // An earlier write may still be reading `s_image` and `s_stamp`, so its end is awaited before
    // either is overwritten. This call waits only for a write from `commitData`; the next one
    // covers other card operations.
    settleCommit();
    vorn::mc::getResultBlocking();

    gameSaveFile.soundEffectsVolume = g_TitleOptions.soundEffectsVolume;
    gameSaveFile.musicVolume = g_TitleOptions.musicVolume;
    gameSaveFile.rumbleEnabled = g_TitleOptions.rumbleEnable ? 1 : 0;

    const platform::Be<std::uint64_t> time = static_cast<std::uint64_t>(platform::OSGetTime());
    kesh::MD5Digest digest;
    kesh::calcMD5(&time, sizeof time, digest);
    s_image = gameSaveFile;
    s_stamp = digest.bytes;
    // Only the copy carries the new stamp for now. `gameSaveFile` keeps the old one until
    // `settleCommit` sees a success.
    std::memcpy(s_image.stamp, s_stamp.data(), s_stamp.size());
    s_committingStamp = s_stamp;

    vorn::mc::writeFile(static_cast<vorn::mc::SlotIdentifier>(cardSlot), GAMENAME, describeSaveFile(s_image, s_stamp));
    const vorn::mc::Result result = vorn::mc::getResult();
    switch (result) {
    case vorn::mc::Result::Success:
        settleCommit(result);
        if (done)
            *done = true;
        return 1;
    case vorn::mc::Result::Pending:
        g_writingToMemCard = 1;
        if (done)
            *done = false;
        return 1;
    default: settleCommit(result); return 0;
    }
}

void settleCommit(vorn::mc::Result result) {
    if (!s_committingStamp || result == vorn::mc::Result::Pending)
        return;
    if (result == vorn::mc::Result::Success) {
        gLastDigest = *s_committingStamp;
        std::memcpy(gameSaveFile.stamp, gLastDigest.data(), gLastDigest.size());
    }
    // Cleared after a failure as well, so that a later result cannot be taken for this write's.
    s_committingStamp.reset();
}

void settleCommit() {
    if (s_committingStamp)
        settleCommit(vorn::mc::getResultBlocking());
}

vorn::mc::WriteFileData saveFileDescription() {
    static const SaveGameFile s_empty{};
    static const std::array<std::uint8_t, 16> s_noStamp{};
    return describeSaveFile(s_empty, s_noStamp);
}

float getSavedMusicVolume() {
    return gameSaveFile.musicVolume;
}

float getSavedSoundVolume() {
    return gameSaveFile.soundEffectsVolume;
}

bool getSavedRumbleEnable() {
    return gameSaveFile.rumbleEnabled != 0;
}

const char* getGameName() {
    return GAMENAME;
}

}  // namespace game
