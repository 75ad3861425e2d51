// The memory card in slot A, kept in a host folder. A file there is replaced whole or not at all.
// The calls block, and belong to one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kCardSlotA = 0;
inline constexpr int kCardBlockSize = 8192;
inline constexpr int kCardCapacityBlocks = 251;
inline constexpr int kCardDirectoryEntries = 127;
inline constexpr int kCardMaxIconFrames = 8;

enum class CardAnswer {
    Ready,
    Busy,
    WrongDevice,
    NoCard,
    NoFile,
    IoError,
    Broken,
    NoEntry,
    NoSpace,
    NoPermission,
    BeyondFile,
    OtherEncoding,
    Refused
};

/// What the console's card manager needs to show a file. Addresses are offsets into the file.
struct CardDisplayInfo {
    enum class Speed : std::uint8_t { End, Fast, Medium, Slow };

    static constexpr std::uint8_t kIndexedColour = 1;
    static constexpr std::uint8_t kPingPong = 4;

    std::uint32_t commentAddress = 0;
    std::uint32_t iconAddress = 0;
    std::uint8_t bannerFormat = 0;  ///< also carries `kPingPong` for the icon
    std::array<std::uint8_t, kCardMaxIconFrames> iconFormats{};
    std::array<Speed, kCardMaxIconFrames> iconSpeeds{};
};

struct CardFileStatus {
    std::string name;
    int length = 0;
    CardDisplayInfo display;
};

/// An open file. Changes stay here until `CARDClose`, which drops them if any call on the file has failed.
struct CardFile {
    std::string name;
    std::vector<std::uint8_t> image;
    CardDisplayInfo display;
    bool changed = false;
    bool spoiled = false;
};

CardAnswer CARDProbeEx(int slot, int& sectorSize);
/// The calls below need the slot mounted. A card that answers `Broken` or `OtherEncoding` mounts all the same.
CardAnswer CARDMount(int slot);
void CARDUnmount();

CardAnswer CARDCheck();
CardAnswer CARDFormat();
CardAnswer CARDFreeBlocks(int& freeBytes, int& freeEntries);
/// The entries of the directory: the card's own number, or more where the folder holds more files.
int CARDDirectoryEntries();
/// `NoFile` for an empty directory entry.
CardAnswer CARDGetStatus(int entry, CardFileStatus& status);
CardAnswer CARDDelete(std::string_view name);

CardAnswer CARDOpen(std::string_view name, CardFile& file);
/// The size, a whole number of blocks, is the file's for life.
CardAnswer CARDCreate(std::string_view name, int size, CardFile& file);
CardAnswer CARDGetStatus(CardFile& file, CardFileStatus& status);
CardAnswer CARDSetStatus(CardFile& file, const CardDisplayInfo& display);
CardAnswer CARDRead(CardFile& file, std::span<std::uint8_t> destination, int offset);
CardAnswer CARDWrite(CardFile& file, std::span<const std::uint8_t> source, int offset);
CardAnswer CARDClose(CardFile& file);

/// What is in the slot, for drive scripts and tests. Formatting mends a full, broken or foreign card.
enum class CardCondition {
    Present,
    Absent,
    WrongDevice,
    Full,
    Broken,
    Foreign,  ///< formatted with the other character encoding
    Failing,  ///< answers a probe, and everything else with an input/output error
};

void setCardCondition(CardCondition condition);
/// The condition that a drive script's `card` command names: present, absent, full, broken, foreign or failing.
std::optional<CardCondition> cardConditionFromName(std::string_view name);

/// For tests: lets `callsBefore` calls pass, and makes the next one give `answer` and do nothing.
/// A negative count withdraws that.
void failCardCall(int callsBefore, CardAnswer answer = CardAnswer::IoError);
/// Whether the call that `failCardCall` chose is still to come.
bool isCardFaultPending();

}  // namespace platform
