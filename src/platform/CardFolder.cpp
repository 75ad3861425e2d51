#include "platform/CardFolder.h"

#include "platform/BigEndian.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <span>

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

// The host calls that change the folder, which a test can make fail (`failFolderWrites`).
constinit std::atomic<int> s_callsBeforeFault = -1;
constinit std::atomic<bool> s_faultPersists = false;

namespace host {

bool fails() {
    if (s_callsBeforeFault < 0)
        return false;
    if (s_callsBeforeFault > 0) {
        --s_callsBeforeFault;
        return false;
    }
    if (!s_faultPersists)
        s_callsBeforeFault = -1;
    errno = EIO;
    return true;
}

int open(const fs::path& path, int flags, mode_t mode) {
    return fails() ? -1 : ::open(path.c_str(), flags, mode);
}

bool writeAll(int file, std::span<const std::uint8_t> bytes) {
    if (fails())
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

int fsync(int file) {
    return fails() ? -1 : ::fsync(file);
}

int close(int file) {
    if (fails()) {
        ::close(file);
        return -1;
    }
    return ::close(file);
}

int rename(const fs::path& from, const fs::path& to) {
    return fails() ? -1 : std::rename(from.c_str(), to.c_str());
}

}  // namespace host

fs::path asideOf(const fs::path& path) {
    return fs::path(path) += ".new";
}

/// Writes a fresh file at `path` and syncs it. Whatever stood at the name is removed first and never written
/// through: a link planted there cannot send the card's bytes elsewhere.
bool writeAside(const fs::path& path, std::span<const std::uint8_t> bytes) {
    unlink(path.c_str());
    const int file = host::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const bool written = host::writeAll(file, bytes) && host::fsync(file) == 0;
    return host::close(file) == 0 && written;
}

/// Makes the renames in a folder last. Not every file system can, and the files are whole either way.
void syncFolder(const fs::path& path) {
    if (const int folder = host::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); folder >= 0) {
        host::fsync(folder);
        ::close(folder);
    }
}

std::uintmax_t toWholeBlocks(std::uintmax_t size) {
    return (size + kCardBlockSize - 1) / kCardBlockSize * kCardBlockSize;
}

}  // namespace

void failFolderWrites(int callsBefore, bool persistent) {
    s_faultPersists = persistent;
    s_callsBeforeFault = callsBefore;
}

bool isFolderFaultPending() {
    return s_callsBeforeFault >= 0 && !s_faultPersists;
}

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
            files.push_back({name, static_cast<int>(std::min(toWholeBlocks(size), kCapacityBytes))});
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
    // A file takes whole blocks: one that has lost the end of its last block still has all of them to write to.
    file.image.assign(toWholeBlocks(size), 0);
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
    // Both are written aside before either is replaced. The image goes in last: its rename is the one moment at which
    // the card holds the new save, so any failure before it leaves the old one.
    std::error_code error;
    fs::create_directories(path, error);
    const bool stored = !error &&
                        writeAside(asideOf(infoPath), {reinterpret_cast<const std::uint8_t*>(&info), sizeof info}) &&
                        writeAside(asideOf(imagePath), file.image) && host::rename(asideOf(infoPath), infoPath) == 0 &&
                        host::rename(asideOf(imagePath), imagePath) == 0;
    unlink(asideOf(infoPath).c_str());
    unlink(asideOf(imagePath).c_str());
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
