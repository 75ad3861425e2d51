#include "platform/CardFolder.h"

#include "platform/BigEndian.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kImageExtension = ".sav";
constexpr const char* kInfoExtension = ".info";
constexpr std::uintmax_t kCapacityBytes = kCardCapacityBlocks * kCardBlockSize;

struct StoredDisplayInfo {
    Be<std::uint32_t> commentAddress;
    Be<std::uint32_t> iconAddress;
    std::uint8_t bannerFormat;
    std::array<std::uint8_t, kCardMaxIconFrames> iconFormats;
    std::array<CardDisplayInfo::Speed, kCardMaxIconFrames> iconSpeeds;
};
static_assert(sizeof(StoredDisplayInfo) == 25);

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openFile(const fs::path& path, const char* mode) {
    return {std::fopen(path.c_str(), mode), std::fclose};
}

/// Card names may hold slashes and dots, so all but letters and digits become %XX.
std::string escape(std::string_view name) {
    std::string escaped;
    for (const unsigned char character : name) {
        char text[sizeof "%XX"];
        std::snprintf(text, sizeof text, std::isalnum(character) ? "%c" : "%%%02X", character);
        escaped += text;
    }
    return escaped;
}

std::string unescape(std::string_view escaped) {
    std::string name;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        unsigned char character = escaped[i];
        if (character == '%' && i + 2 < escaped.size()) {
            std::from_chars(escaped.data() + i + 1, escaped.data() + i + 3, character, 16);
            i += 2;
        }
        name += static_cast<char>(character);
    }
    return name;
}

bool readWhole(const fs::path& path, void* data, std::size_t size) {
    const File file = openFile(path, "rb");
    return file && (size == 0 || std::fread(data, size, 1, file.get()) == 1);
}

bool writeAndSync(const fs::path& path, const void* data, std::size_t size) {
    const File file = openFile(path, "wb");
    return file && std::fwrite(data, 1, size, file.get()) == size && std::fflush(file.get()) == 0 &&
           fsync(fileno(file.get())) == 0;
}

fs::path asideOf(const fs::path& path) {
    return fs::path(path) += ".new";
}

/// Makes the renames in a folder last. Not every file system can, and the files are whole either way.
void syncFolder(const fs::path& path) {
    if (const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY); folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

}  // namespace

fs::path CardFolder::pathOf(std::string_view name, const char* extension) const {
    return path / (escape(name) + extension);
}

std::optional<std::vector<CardFileStatus>> CardFolder::list() const {
    std::vector<CardFileStatus> files;
    std::error_code error;
    for (fs::directory_iterator entry(path, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = unescape(entry->path().stem().native());
        std::error_code notAFile;
        const std::uintmax_t size = entry->file_size(notAFile);
        if (!notAFile && entry->path() == pathOf(name, kImageExtension))
            files.push_back({name, static_cast<int>(std::min(size, kCapacityBytes))});
    }
    if (error && error != std::errc::no_such_file_or_directory)
        return std::nullopt;
    std::ranges::sort(files, {}, &CardFileStatus::name);
    return files;
}

CardAnswer CardFolder::load(CardFile& file) const {
    const fs::path imagePath = pathOf(file.name, kImageExtension);
    std::error_code error;
    const std::uintmax_t size = fs::file_size(imagePath, error);
    if (error)
        return error == std::errc::no_such_file_or_directory ? CardAnswer::NoFile : CardAnswer::IoError;
    if (size > kCapacityBytes)
        return CardAnswer::Broken;
    file.image.resize(size);
    if (!readWhole(imagePath, file.image.data(), size))
        return CardAnswer::IoError;

    // A save is as good without its display record.
    if (StoredDisplayInfo info; readWhole(pathOf(file.name, kInfoExtension), &info, sizeof info))
        file.display = {info.commentAddress, info.iconAddress, info.bannerFormat, info.iconFormats, info.iconSpeeds};
    return CardAnswer::Ready;
}

bool CardFolder::store(const CardFile& file) const {
    const CardDisplayInfo& display = file.display;
    const StoredDisplayInfo info{display.commentAddress, display.iconAddress, display.bannerFormat, display.iconFormats,
                                 display.iconSpeeds};
    const fs::path infoPath = pathOf(file.name, kInfoExtension);
    const fs::path imagePath = pathOf(file.name, kImageExtension);
    // Both are written aside before either is replaced, so a failure on the way leaves the old pair whole. The image
    // goes first: once it is in, the card holds the new save.
    std::error_code error;
    fs::create_directories(path, error);
    const bool stored = !error && writeAndSync(asideOf(infoPath), &info, sizeof info) &&
                        writeAndSync(asideOf(imagePath), file.image.data(), file.image.size()) &&
                        std::rename(asideOf(imagePath).c_str(), imagePath.c_str()) == 0 &&
                        std::rename(asideOf(infoPath).c_str(), infoPath.c_str()) == 0;
    fs::remove(asideOf(infoPath), error);
    fs::remove(asideOf(imagePath), error);
    syncFolder(path);
    return stored;
}

CardAnswer CardFolder::remove(std::string_view name) const {
    std::error_code error;
    if (!fs::remove(pathOf(name, kImageExtension), error))
        return error ? CardAnswer::IoError : CardAnswer::NoFile;
    fs::remove(pathOf(name, kInfoExtension), error);
    return CardAnswer::Ready;
}

}  // namespace platform
