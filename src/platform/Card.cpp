/*
 * Simulates a memory card on top of a host folder. Work on the card's file system is gated by
 * `reachFileSystem`, which weighs a planned fault, the slot's condition and the mount. An open
 * file is a copy in memory: `CARDOpen` loads it or `CARDCreate` makes it, reads and writes touch
 * only that copy, and `CARDClose` stores it. The directory listing is shared by the calls and
 * dropped wherever the folder may change, to be read again at the next use.
 */
#include "platform/Card.h"

#include "platform/CardFolder.h"
#include "platform/HostSettings.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform {
namespace {

using enum CardAnswer;

constexpr std::size_t kMaxNameLength = 31;

constinit std::atomic<CardCondition> s_condition = CardCondition::Present;
constinit std::atomic<int> s_callsBeforeFault = -1;
constinit std::atomic<CardAnswer> s_faultAnswer = IoError;
constinit bool s_mounted = false;
/// The folder's files as the card's directory, listed once while the card is mounted and again after a change.
std::optional<std::vector<CardFileStatus>> s_directory;

CardFolder folder() {
    return CardFolder(hostSettings().cardFolder);
}

// Lists the folder on first need. A failed listing gives null and is not kept, so the next call
// tries again. The pointer holds only until `forgetDirectory`.
const std::vector<CardFileStatus>* directory() {
    if (!s_directory)
        s_directory = folder().list();
    return s_directory ? &*s_directory : nullptr;
}

void forgetDirectory() {
    s_directory.reset();
}

/// What the slot answers to any call at all.
CardAnswer reachSlot() {
    // The count falls by one with each call and ends at -1, which means no fault is planned. With
    // a count of 2, three calls see 2, 1 and 0: the third gets the fault, and the fourth passes.
    if (s_callsBeforeFault >= 0 && s_callsBeforeFault-- == 0)
        return s_faultAnswer;
    switch (s_condition) {
    case CardCondition::Absent: return NoCard;
    case CardCondition::WrongDevice: return WrongDevice;
    // Full, broken, foreign and failing cards still answer a probe as Ready; their faults show
    // only in calls that go further.
    default: return Ready;
    }
}

/// What the card answers to a call that needs its file system.
CardAnswer reachFileSystem() {
    if (const CardAnswer answer = reachSlot(); answer != Ready)
        return answer;
    // An unmounted card is treated as an absent one. A full card falls through to Ready, because
    // only `measureFreeRoom` tells it apart.
    switch (s_mounted ? s_condition.load() : CardCondition::Absent) {
    case CardCondition::Absent: return NoCard;
    case CardCondition::Failing: return IoError;
    case CardCondition::Broken: return Broken;
    case CardCondition::Foreign: return OtherEncoding;
    default: return Ready;
    }
}

bool needsFormatting(CardAnswer answer) {
    return answer == Broken || answer == OtherEncoding;
}

/// Runs `call` if the file system can be reached.
CardAnswer onCard(auto&& call) {
    const CardAnswer answer = reachFileSystem();
    return answer == Ready ? call() : answer;
}

/// The same for a call on an open file, which a failure spoils.
CardAnswer onFile(CardFile& file, auto&& call) {
    const CardAnswer answer = onCard(call);
    // A refused range counts too: one `BeyondFile` is enough to make `CARDClose` drop all the
    // changes to the file.
    file.spoiled |= answer != Ready;
    return answer;
}

bool isValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           std::ranges::all_of(name, [](char c) { return c >= ' ' && c <= '~'; });
}

bool liesWithin(const CardFile& file, int offset, std::size_t size) {
    // The sign is tested first because the sum is unsigned, where a negative offset would turn
    // into a huge number.
    return offset >= 0 && offset + size <= file.image.size();
}

CardAnswer measureFreeRoom(int& freeBytes, int& freeEntries) {
    const auto* files = directory();
    if (!files)
        return IoError;
    int freeBlocks = s_condition == CardCondition::Full ? 0 : kCardCapacityBlocks;
    // Lengths round up to whole blocks: 8193 bytes give (8193 + 8191) / 8192 = 2 blocks, which
    // leaves 249 of 251.
    for (const CardFileStatus& file : *files)
        freeBlocks -= (file.length + kCardBlockSize - 1) / kCardBlockSize;
    // The folder can hold more than a real card would, so both results stop at zero instead of
    // going negative.
    freeBytes = std::max(freeBlocks, 0) * kCardBlockSize;
    freeEntries = std::max(kCardDirectoryEntries - static_cast<int>(files->size()), 0);
    return Ready;
}

}  // namespace

CardAnswer CARDProbeEx(int slot, int& sectorSize) {
    sectorSize = kCardBlockSize;
    return slot == kCardSlotA ? reachSlot() : NoCard;
}

CardAnswer CARDMount(int slot) {
    forgetDirectory();
    // Mounted provisionally, since `reachFileSystem` answers `NoCard` otherwise. The mount then
    // stays only for a usable card or one that formatting can mend.
    s_mounted = slot == kCardSlotA;
    const CardAnswer answer = reachFileSystem();
    s_mounted = answer == Ready || needsFormatting(answer);
    return answer;
}

void CARDUnmount() {
    s_mounted = false;
    forgetDirectory();
}

CardAnswer CARDCheck() {
    return onCard([] { return directory() ? Ready : IoError; });
}

CardAnswer CARDFormat() {
    if (const CardAnswer answer = reachFileSystem(); answer != Ready && !needsFormatting(answer))
        return answer;
    const auto files = folder().list();
    const auto erase = [](const CardFileStatus& file) { return folder().remove(file.name) == Ready; };
    // Stops at the first file that cannot be removed. The ones before it are already gone, and the
    // card keeps its old condition.
    const bool erased = files && std::ranges::all_of(*files, erase);
    forgetDirectory();
    if (!erased)
        return IoError;
    s_condition = CardCondition::Present;
    return Ready;
}

CardAnswer CARDFreeBlocks(int& freeBytes, int& freeEntries) {
    return onCard([&] { return measureFreeRoom(freeBytes, freeEntries); });
}

int CARDDirectoryEntries() {
    const auto* files = directory();
    // Does not pass through `reachFileSystem`, so it neither requires a mount nor uses up a
    // planned fault.
    return std::max(kCardDirectoryEntries, files ? static_cast<int>(files->size()) : 0);
}

CardAnswer CARDGetStatus(int entry, CardFileStatus& status) {
    return onCard([&] {
        const auto* files = directory();
        if (!files)
            return IoError;
        // An entry is a position in a listing sorted by name, so adding or deleting a file can
        // shift the entries after it.
        if (entry < 0 || entry >= std::ssize(*files))
            return NoFile;
        status = (*files)[entry];
        return Ready;
    });
}

CardAnswer CARDDelete(std::string_view name) {
    return onCard([&] {
        forgetDirectory();
        return isValidName(name) ? folder().remove(name) : NoFile;
    });
}

CardAnswer CARDOpen(std::string_view name, CardFile& file) {
    // The handle is reset before the card is asked, so after a failure it holds just the name and
    // the `spoiled` mark.
    file = {.name = std::string(name)};
    return onFile(file, [&] { return isValidName(name) ? folder().load(file) : NoFile; });
}

CardAnswer CARDCreate(std::string_view name, int size, CardFile& file) {
    file = {.name = std::string(name)};
    return onFile(file, [&] {
        if (!isValidName(name) || size <= 0 || size % kCardBlockSize != 0)
            return Refused;
        int freeBytes = 0;
        int freeEntries = 0;
        if (const CardAnswer answer = measureFreeRoom(freeBytes, freeEntries); answer != Ready)
            return answer;
        // When both entries and room are lacking, the missing entry is the one reported.
        if (freeEntries == 0 || freeBytes < size)
            return freeEntries == 0 ? NoEntry : NoSpace;
        // The new file exists only in memory, filled with zeros; the folder first sees it when
        // `CARDClose` finds it changed.
        file.image.resize(size);
        return Ready;
    });
}

CardAnswer CARDGetStatus(CardFile& file, CardFileStatus& status) {
    return onFile(file, [&] {
        status = {file.name, static_cast<int>(file.image.size()), file.display};
        return Ready;
    });
}

CardAnswer CARDSetStatus(CardFile& file, const CardDisplayInfo& display) {
    return onFile(file, [&] {
        file.display = display;
        file.changed = true;
        return Ready;
    });
}

CardAnswer CARDRead(CardFile& file, std::span<std::uint8_t> destination, int offset) {
    return onFile(file, [&] {
        if (!liesWithin(file, offset, destination.size()))
            return BeyondFile;
        std::copy_n(file.image.begin() + offset, destination.size(), destination.begin());
        return Ready;
    });
}

CardAnswer CARDWrite(CardFile& file, std::span<const std::uint8_t> source, int offset) {
    return onFile(file, [&] {
        if (!liesWithin(file, offset, source.size()))
            return BeyondFile;
        std::ranges::copy(source, file.image.begin() + offset);
        file.changed = true;
        return Ready;
    });
}

CardAnswer CARDClose(CardFile& file) {
    // Emptied first, so the handle is closed whatever the answer is. A spoiled file then gives
    // Ready, its failure having been answered by the earlier call.
    const CardFile closed = std::exchange(file, {});
    if (closed.spoiled)
        return Ready;
    return onCard([&] {
        if (!closed.changed)
            return Ready;
        // Dropped even if the store fails, so that the next listing shows what the folder really
        // holds.
        forgetDirectory();
        return folder().store(closed);
    });
}

void setCardCondition(CardCondition condition) {
    s_condition = condition;
}

std::optional<CardCondition> cardConditionFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, CardCondition> kNames[] = {
        {"present", CardCondition::Present}, {"absent", CardCondition::Absent},   {"full", CardCondition::Full},
        {"broken", CardCondition::Broken},   {"foreign", CardCondition::Foreign}, {"failing", CardCondition::Failing},
    };
    // `WrongDevice` has no name in the table, so it can be set only through `setCardCondition`.
    for (const auto& [known, condition] : kNames)
        if (known == name)
            return condition;
    return std::nullopt;
}

void failCardCall(int callsBefore, CardAnswer answer) {
    // The answer is stored before the count that arms it, so a call that meets the new count finds
    // its answer in place.
    s_faultAnswer = answer;
    s_callsBeforeFault = callsBefore;
}

bool isCardFaultPending() {
    return s_callsBeforeFault >= 0;
}

}  // namespace platform
