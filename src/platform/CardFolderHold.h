// Copies of the game that change one memory-card folder take turns.
#pragma once

#include "platform/Card.h"

#include <chrono>
#include <filesystem>

namespace platform {

/// As long as a card page shows at the least: a copy of the game that holds the folder longer makes the card busy.
inline constexpr std::chrono::milliseconds kCardHoldPatience{6000};

/// The card folder held by this copy of the game for one change: an advisory lock on a file of its own in the
/// folder, which the system lets go of when the holder ends, however it ends. Readers take no hold: every file is
/// replaced whole by a rename.
class CardFolderHold {
public:
    /// The file that carries the lock. It is made once and stays; its name is no card file's.
    static constexpr const char* kLockName = "card.lock";

    /// Waits for another copy's hold in steps of 16 ms for up to `patience`.
    CardFolderHold(const std::filesystem::path& folder, std::chrono::milliseconds patience);
    ~CardFolderHold();
    CardFolderHold(const CardFolderHold&) = delete;
    CardFolderHold& operator=(const CardFolderHold&) = delete;

    /// Ready once held; Busy when another copy held on for longer than the patience; IoError when the lock cannot be
    /// taken at all.
    CardAnswer answer() const { return held; }

private:
    int lockFile = -1;
    CardAnswer held = CardAnswer::IoError;
};

}  // namespace platform
