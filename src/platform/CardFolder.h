// How the memory card's files are kept on the host: NAME.sav is a file's image, and NAME.info its display record.
#pragma once

#include "platform/Card.h"
#include "platform/CardFolderHold.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace platform {

/// Every operation reports a failure of the host by its result. Other files in the folder are left alone, and so are
/// the files that other copies of the game write there, unless a copy that no longer runs left them written aside:
/// `store` removes those. Whatever is not a regular file at a card file's names counts as missing (`CardFileReader`).
/// A folder of no name is a card that cannot be used: every operation fails as on a folder that cannot be read.
class CardFolder {
public:
    /// The folder is made by the first `store`. A change waits up to `patience` for another copy of the game to let
    /// go of the folder.
    explicit CardFolder(std::filesystem::path path, std::chrono::milliseconds patience = kCardHoldPatience)
        : path(std::move(path)), patience(patience) {}

    /// The names and lengths of the files, by name.
    std::optional<std::vector<CardFileStatus>> list() const;
    /// Fills in the image and display record of `file.name`.
    CardAnswer load(CardFile& file) const;
    /// Replaces the file whole: Ready, or Busy or IoError with the old file as it was.
    CardAnswer store(const CardFile& file) const;
    CardAnswer remove(std::string_view name) const;

private:
    std::filesystem::path pathOf(std::string_view name, const char* extension) const;

    std::filesystem::path path;
    std::chrono::milliseconds patience;
};

/// For tests: lets `callsBefore` of the host calls that change the folder pass (each open, write, sync and close of a
/// file written aside, each rename, and the folder's open and sync) and fails the next one, or with `persistent` every
/// one from then on. A negative count withdraws that.
void failFolderWrites(int callsBefore, bool persistent = false);
/// Whether the single failure that `failFolderWrites` chose is still to come.
bool isFolderFaultPending();

}  // namespace platform
