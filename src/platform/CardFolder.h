// How the memory card's files are kept on the host: NAME.sav is a file's image, and NAME.info its display record.
#pragma once

#include "platform/Card.h"

#include <filesystem>
#include <optional>

namespace platform {

/// Every operation reports a failure of the host by its result. Other files in the folder are left alone.
class CardFolder {
public:
    /// The folder is made by the first `store`.
    explicit CardFolder(std::filesystem::path path) : path(std::move(path)) {}

    /// The names and lengths of the files, by name.
    std::optional<std::vector<CardFileStatus>> list() const;
    /// Fills in the image and display record of `file.name`.
    CardAnswer load(CardFile& file) const;
    bool store(const CardFile& file) const;
    CardAnswer remove(std::string_view name) const;

private:
    std::filesystem::path pathOf(std::string_view name, const char* extension) const;

    std::filesystem::path path;
};

/// For tests: lets `callsBefore` of the host calls that change the folder pass (each open, write, sync and close of a
/// file written aside, each rename, and the folder's open and sync) and fails the next one, or with `persistent` every
/// one from then on. A negative count withdraws that.
void failFolderWrites(int callsBefore, bool persistent = false);
/// Whether the single failure that `failFolderWrites` chose is still to come.
bool isFolderFaultPending();

}  // namespace platform
