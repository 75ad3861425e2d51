/*
 * Checks, loads and saves the game's file on the memory card in slot A, and turns the card
 * library's results into CardStatus values. The checks before loading and saving begin with
 * findGames, which fills the shared slot and game lists and waits for each result. A load is
 * split: the check starts the first read, and pollLoadGame then moves on to the digest read and
 * copies the scratch file to its target after both have succeeded. Saving can first compare the
 * card's digest with the last known one, then starts a write that pollSaveGame follows.
 */
#include "main/save/CardChecks.h"

#include "main/framework/Game.h"
#include "main/frontend/TitleOptions.h"
#include "main/save/SaveGame.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace game {

// Refilled by findGames; holds slot A or nothing.
std::vector<int> availableSlots;
// Slots that answered BrokenCard, either while listing files or in the room check before a save.
std::vector<int> unformattedSlots;
std::vector<FoundGame> foundGames;
// Refilled only when checkCardsForSaving finds no game; after other calls it holds old entries.
std::vector<int> slotsWithRoom;
// 0 while the save file itself is being read, 1 once the digest read has been queued.
int gLoadStage = 0;
// Nonzero when the load also reads a digest, which pollLoadGame must fetch and takeOverLoad must
// store.
int gReadSummary = 0;
// Set when checkCardsForSaving has read a card's file; saveGame uses it to avoid overwriting a
// game on another card.
int g_slotOnNewCardContainsGame = 0;

namespace {

using vorn::mc::Result;

constexpr int kCardSlotA = 0;

/// Where a load reads the card's file, and where it goes once the load has succeeded.
SaveGameFile s_loadScratch;
// Null means that takeOverLoad has no file to copy.
SaveGameFile* s_loadTarget = nullptr;
// Static because the read that fills it can go on after queueSummaryRead has returned.
std::array<std::uint8_t, 16> s_loadDigest{};

vorn::mc::SlotIdentifier slotId(int slot) {
    return static_cast<vorn::mc::SlotIdentifier>(slot);
}

/// The first steps of both checks: what is in slot A, and which save files it holds. `Ok` when the card is sound.
CardStatus findGames() {
    settleCommit();
    availableSlots.clear();
    vorn::mc::SlotStatus status = vorn::mc::SlotStatus::Empty;
    vorn::mc::probeSlot(slotId(kCardSlotA), &status);
    if (vorn::mc::getResultBlocking() != Result::Success)
        return CardStatus::NoCard;
    if (status == vorn::mc::SlotStatus::WrongDevice)
        return CardStatus::WrongDevice;
    if (status == vorn::mc::SlotStatus::Card)
        availableSlots.push_back(kCardSlotA);
    // Reached with an empty list for a status that is neither Card nor WrongDevice, such as Empty.
    if (availableSlots.empty())
        return CardStatus::NoCard;

    unformattedSlots.clear();
    foundGames.clear();
    for (int slot : availableSlots) {
        std::vector<vorn::mc::FileName> names;
        vorn::mc::enumFiles(slotId(slot), GAMENAME, &names);
        switch (vorn::mc::getResultBlocking()) {
        case Result::OtherEncoding: return CardStatus::OtherEncoding;
        case Result::IoError: return CardStatus::IoError;
        case Result::NoCard: return CardStatus::NoCard;
        // Noted rather than returned, and reported as NeedsFormat once the listing is over.
        case Result::BrokenCard: unformattedSlots.push_back(slot); break;
        case Result::BadDigest: return CardStatus::Damaged;
        case Result::OtherError: return CardStatus::OtherError;
        // Results not named above count as a finished listing, NoFile included. So Ok can come
        // with foundGames empty, and callers must test that themselves.
        default:
            for (const vorn::mc::FileName& name : names)
                foundGames.push_back({slot, name});
        }
    }
    return unformattedSlots.empty() ? CardStatus::Ok : CardStatus::NeedsFormat;
}

Result checkRoom(int slot, bool& enough) {
    // The library gets a pointer to this local, so the blocking wait below must come before the
    // return.
    const vorn::mc::WriteFileData description = saveFileDescription();
    vorn::mc::checkForSpace(slotId(slot), std::span(&description, 1), &enough);
    return vorn::mc::getResultBlocking();
}

/// Reads one section of the found save file, blocking.
Result readSection(void* buffer, int size, vorn::mc::Section section) {
    vorn::mc::readFile(slotId(memoryCardFile.slot), memoryCardFile.name.c_str(), buffer, size, section);
    return vorn::mc::getResultBlocking();
}

// Starts the read without waiting; the caller asks for the result.
void queueSummaryRead() {
    vorn::mc::readFile(slotId(memoryCardFile.slot), memoryCardFile.name.c_str(), s_loadDigest.data(),
                       static_cast<int>(s_loadDigest.size()), vorn::mc::Section::Second);
}

/// The load has succeeded: what was read aside becomes the save file.
void takeOverLoad() {
    if (s_loadTarget) {
        *s_loadTarget = s_loadScratch;
        // The slots hold raw bytes from the card, so each goes through endTexts before the game
        // uses it.
        for (SaveGameStruct& slot : s_loadTarget->slots)
            slot.endTexts();
    }
    if (gReadSummary)
        gLastDigest = s_loadDigest;
    // Cleared so that a later call cannot copy the scratch file over newer data.
    s_loadTarget = nullptr;
}

}  // namespace

CardStatus checkCardsForLoadingBase(SaveGameFile* file, bool load) {
    gReadSummary = load;
    if (const CardStatus status = findGames(); status != CardStatus::Ok)
        return status;

    if (!foundGames.empty() && load) {
        memoryCardFile = {foundGames.front().slot, foundGames.front().name};
        // A 1 left from an earlier load would make pollLoadGame skip the digest read.
        gLoadStage = 0;
        s_loadTarget = file;
        vorn::mc::readFile(slotId(memoryCardFile.slot), memoryCardFile.name.c_str(), &s_loadScratch,
                           sizeof s_loadScratch, vorn::mc::Section::First);
        const Result result = vorn::mc::getResult();
        // Even a read that has already succeeded answers Busy, which leaves the digest step and
        // the takeover to pollLoadGame.
        return result == Result::Success || result == Result::Pending ? CardStatus::Busy : CardStatus::BadFile;
    }

    bool enough = false;
    switch (checkRoom(kCardSlotA, enough)) {
    case Result::OtherEncoding: return CardStatus::OtherEncoding;
    case Result::IoError: return CardStatus::IoError;
    case Result::BrokenCard: return CardStatus::NeedsFormat;
    case Result::NoCard: return CardStatus::NoCard;
    case Result::BadDigest: return CardStatus::Damaged;
    case Result::OtherError: return CardStatus::OtherError;
    default: return enough ? CardStatus::NoFile : CardStatus::NoRoom;
    }
}

CardStatus checkCardsForLoading() {
    return checkCardsForLoadingBase(&gameSaveFile, true);
}

// Without load no read is started, so the null target is never used.
CardStatus checkCardsForLoadingSafe() {
    return checkCardsForLoadingBase(nullptr, false);
}

CardStatus checkCardsForSaving(bool readExisting, bool readSummary, bool keepCurrentSlot) {
    if (const CardStatus status = findGames(); status != CardStatus::Ok)
        return status;

    if (foundGames.empty()) {
        slotsWithRoom.clear();
        for (int slot : availableSlots) {
            bool enough = false;
            switch (checkRoom(slot, enough)) {
            case Result::BrokenCard: unformattedSlots.push_back(slot); break;
            case Result::Success:
                if (enough)
                    slotsWithRoom.push_back(slot);
                break;
            case Result::NoCard: return CardStatus::NoCard;
            // Other failures put the slot in neither list; if no slot is unformatted or has room,
            // the answer is NoRoom.
            default: break;
            }
        }
        // Room in one slot takes precedence over another that needs formatting.
        if (!slotsWithRoom.empty())
            return CardStatus::NoFile;
        return unformattedSlots.empty() ? CardStatus::NoRoom : CardStatus::NeedsFormat;
    }

    // Ends here with the games in memory and gLastDigest untouched.
    if (!readExisting)
        return CardStatus::Ok;
    memoryCardFile = {foundGames.front().slot, foundGames.front().name};
    // Reading into a separate copy leaves gameSaveFile as it was when either read fails.
    const auto card = std::make_unique<SaveGameFile>();
    const auto failed = [](Result result) {
        return result == Result::NoCard ? CardStatus::NoCard : CardStatus::BadFile;
    };
    if (const Result result = readSection(card.get(), sizeof *card, vorn::mc::Section::First);
        result != Result::Success)
        return failed(result);
    if (readSummary) {
        std::array<std::uint8_t, 16> summary;
        const Result result = readSection(summary.data(), static_cast<int>(summary.size()), vorn::mc::Section::Second);
        if (result != Result::Success)
            return failed(result);
        gLastDigest = summary;
    }

    // saveSlot is bounded before it serves as an index: -1 becomes 0, and kSaveSlotCount becomes
    // the last slot.
    const int current = std::clamp(g_TitleOptions.saveSlot, 0, kSaveSlotCount - 1);
    g_slotOnNewCardContainsGame = card->slots[current].inUse != 0;
    // With keepCurrentSlot and current 1, slot 1 keeps the game in memory and the other slots take
    // the card's.
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        if (!(keepCurrentSlot && slot == current)) {
            gameSaveFile.slots[slot] = card->slots[slot];
            gameSaveFile.slots[slot].endTexts();
        }
    return CardStatus::Ok;
}

CardStatus pollLoadGame(bool* done) {
    const Result result = vorn::mc::getResult();
    if (result == Result::Pending) {
        *done = false;
        return CardStatus::Busy;
    }
    // The file is now in the scratch copy but not yet accepted. If the digest read stays pending,
    // the next poll arrives with stage 1, skips this block and has its result translated below.
    if (result == Result::Success && gLoadStage == 0 && gReadSummary) {
        gLoadStage = 1;
        queueSummaryRead();
        switch (vorn::mc::getResult()) {
        case Result::Success: takeOverLoad(); return CardStatus::Finished;
        case Result::Pending: return CardStatus::Busy;
        case Result::NoFile: return CardStatus::NoFile;
        default: return CardStatus::BadFile;
        }
    }

    CardStatus status = CardStatus::OtherError;
    switch (result) {
    case Result::Success: status = CardStatus::Finished; break;
    case Result::NoCard: status = CardStatus::NoCard; break;
    case Result::IoError: status = CardStatus::IoError; break;
    case Result::BadDigest: status = CardStatus::Damaged; break;
    case Result::NoSpace: status = CardStatus::NoRoom; break;
    case Result::BrokenCard: status = CardStatus::NeedsFormat; break;
    case Result::NoFile: status = CardStatus::NoFile; break;
    case Result::OtherEncoding: status = CardStatus::OtherEncoding; break;
    default: printMCResult(result); break;
    }
    g_writingToMemCard = 0;
    // The caller's file is written on success only. A failed load forgets the target, so the old
    // content stays.
    if (status == CardStatus::Finished)
        takeOverLoad();
    else
        s_loadTarget = nullptr;
    // OtherError leaves *done as the caller had it, so a polling loop must look at the status as
    // well.
    if (status != CardStatus::OtherError)
        *done = true;
    return status;
}

CardStatus pollSaveGame(bool* done) {
    // Raised on each poll and lowered once a result is in, so it stays 1 between the polls of a
    // running write.
    g_writingToMemCard = 1;
    const Result result = vorn::mc::getResult();
    if (result == Result::Pending) {
        *done = false;
        return CardStatus::Busy;
    }
    g_writingToMemCard = 0;
    // Runs before the result is translated, and so for failures as well as for success.
    settleCommit(result);
    CardStatus status = CardStatus::OtherError;
    switch (result) {
    case Result::Success: status = CardStatus::Finished; break;
    case Result::NoCard: status = CardStatus::NoCard; break;
    case Result::IoError: status = CardStatus::IoError; break;
    case Result::NoSpace: status = CardStatus::NoRoom; break;
    default: printMCResult(result); return CardStatus::OtherError;
    }
    *done = true;
    return status;
}

// True with *done false means still running. A failure answers false and leaves *done alone.
bool pollFormat(bool* done) {
    g_writingToMemCard = 1;
    const Result result = vorn::mc::getResult();
    if (result == Result::Pending) {
        *done = false;
        return true;
    }
    g_writingToMemCard = 0;
    if (result != Result::Success)
        return false;
    *done = true;
    return true;
}

// Unlike in pollFormat, *done also becomes true on failure; the return value tells failure from
// success.
bool pollDelete(bool* done) {
    const Result result = vorn::mc::getResult();
    *done = result != Result::Pending;
    return result == Result::Pending || result == Result::Success;
}

// Ok says only that the digest was read; *sameCard says whether it equals gLastDigest. OtherError
// leaves *sameCard unwritten, so it needs a starting value, as in saveGame.
CardStatus verifySummary(int cardSlot, bool* sameCard) {
    settleCommit();
    vorn::mc::SlotStatus status = vorn::mc::SlotStatus::Empty;
    vorn::mc::probeSlot(slotId(cardSlot), &status);
    if (vorn::mc::getResultBlocking() != Result::Success)
        return CardStatus::OtherError;
    if (status != vorn::mc::SlotStatus::Card) {
        *sameCard = false;
        return CardStatus::NoCard;
    }
    std::array<std::uint8_t, 16> summary{};
    vorn::mc::readFile(slotId(cardSlot), GAMENAME, summary.data(), static_cast<int>(summary.size()),
                       vorn::mc::Section::Second);
    switch (vorn::mc::getResultBlocking()) {
    case Result::Success: *sameCard = summary == gLastDigest; return CardStatus::Ok;
    case Result::NoCard: *sameCard = false; return CardStatus::NoCard;
    case Result::IoError:
    case Result::BrokenCard:
    case Result::OtherEncoding:
    case Result::NoFile:
    case Result::BadDigest:
    // A card is present, but the expected digest cannot be read from it, so it counts as a
    // different card.
    case Result::WrongSize: *sameCard = false; return CardStatus::OtherCard;
    default: return CardStatus::OtherError;
    }
}

CardStatus saveGame(int slot, bool verify, bool* done) {
    if (verify) {
        bool sameCard = false;
        if (const CardStatus status = verifySummary(kCardSlotA, &sameCard); status != CardStatus::Ok)
            return status;
        // A different digest alone does not stop the save. If the current slot was empty when
        // checkCardsForSaving read the card, the flag is 0 and the write goes ahead.
        if (!sameCard && g_slotOnNewCardContainsGame)
            return CardStatus::OtherCard;
    }
    SaveGameStruct& save = *getSaveStruct(slot);
    // What does not fit is not written as if it were the whole game.
    if (!game::saveGame(save))
        return CardStatus::OtherError;
    // Set only after the game has been stored, so a failed store does not mark the slot, and
    // before commitData starts the write.
    save.inUse = 1;
    // Ok means that the write has started; pollSaveGame reports how it ends.
    return commitData(kCardSlotA, done) ? CardStatus::Ok : CardStatus::OtherError;
}

// Only starts the format; pollFormat follows it.
void formatCard(int cardSlot) {
    vorn::mc::formatCard(slotId(cardSlot));
}

void deleteSaveFile() {
    vorn::mc::deleteFile(slotId(kCardSlotA), GAMENAME);
    // Waits for the delete to end; the outcome is not passed on.
    vorn::mc::getResultBlocking();
}

bool memoryCardInserted(int cardSlot) {
    vorn::mc::SlotStatus status = vorn::mc::SlotStatus::Empty;
    vorn::mc::probeSlot(slotId(cardSlot), &status);
    // Only Empty is excluded, so a wrong device counts as inserted too.
    return vorn::mc::getResultBlocking() == Result::Success && status != vorn::mc::SlotStatus::Empty;
}

// The first argument is ignored and slot A is asked. When the answer is false, a result of Success
// means too little room and another result means that the check itself failed.
bool checkForEnoughFreeSpace(int, Result& result) {
    bool enough = false;
    result = checkRoom(kCardSlotA, enough);
    return result == Result::Success && enough;
}

void printMCResult(Result) {}

void printCardStatus(CardStatus) {}

}  // namespace game
