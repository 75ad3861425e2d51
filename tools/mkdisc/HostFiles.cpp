/*
 * Wraps the host's file operations for reading, replacing and listing files, and checks path text
 * without touching the disk. A failed read gives nullopt, while a failed write stops through fail.
 */
#include "mkdisc/HostFiles.h"

#include "mkdisc/Error.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace mkdisc {

bool staysInFolder(const std::string& path) {
    const fs::path parts(path);
    const auto isPlain = [](const fs::path& part) { return !part.empty() && part != "." && part != ".."; };
    // The test for an empty path is needed because all_of holds for no parts. "a/" is refused, as
    // it ends in an empty part.
    return !path.empty() && parts.is_relative() && std::all_of(parts.begin(), parts.end(), isPlain);
}

std::optional<std::string> readHostFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return std::nullopt;
    std::string contents(size, '\0');
    if (!std::ifstream(path, std::ios::binary).read(contents.data(), std::ssize(contents)))
        return std::nullopt;
    return contents;
}

void writeHostFile(const fs::path& path, ByteSpan bytes) {
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A missing file reads as nullopt, which equals no contents, not even empty ones.
    if (readHostFile(path) == contents)
        return;

    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path aside = fs::path(path).concat(".part");
    std::ofstream stream(aside, std::ios::binary);
    stream.write(contents.data(), std::ssize(contents));
    // Closing flushes the stream, so a late write error shows before the rename can replace the
    // old file.
    stream.close();
    if (stream)
        fs::rename(aside, path, error);
    if (!stream || error) {
        fs::remove(aside, error);
        fail("cannot write ", path);
    }
}

std::vector<std::string> listHostFiles(const fs::path& folder) {
    std::vector<std::string> paths;
    if (!fs::is_directory(folder))
        return paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            paths.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    // Directory iteration has no set order.
    std::ranges::sort(paths);
    return paths;
}

}  // namespace mkdisc
