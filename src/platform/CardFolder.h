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

}  // namespace platform
