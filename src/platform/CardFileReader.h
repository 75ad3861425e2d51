// A file of the memory card opened to read, so that nothing at the card's names can block the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

/// Whatever is not a regular file at the name (a link, a folder, a pipe, a socket, a device) is never opened nor
/// followed, and counts as missing, with one line on standard error the first time it is found.
class CardFileReader {
public:
    enum class Found { File, Missing, Unreadable };

    explicit CardFileReader(const std::filesystem::path& path);
    ~CardFileReader();
    CardFileReader(const CardFileReader&) = delete;
    CardFileReader& operator=(const CardFileReader&) = delete;

    Found found() const { return state; }
    std::uintmax_t size() const { return bytes; }
    /// Reads `size` bytes from the start; false when the file holds fewer or cannot be read.
    bool read(void* data, std::size_t size) const;

private:
    int file = -1;
    Found state = Found::Unreadable;
    std::uintmax_t bytes = 0;
};

/// Whether something other than a regular file stands at `path`. It is reported, once for each path and kind, in a
/// line that ends with `consequence`, such as "the card takes it for a missing file".
bool reportIfNotAFile(const std::filesystem::path& path, const char* consequence);
/// Reports a file at `path` that cannot be opened or used for the system's reason `error`, once for each path and
/// reason, in a line that ends with `consequence`.
void reportUnusableFile(const std::filesystem::path& path, int error, const char* consequence);

}  // namespace platform
