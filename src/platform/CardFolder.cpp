#include "platform/CardFolder.h"

#include "platform/BigEndian.h"
#include "platform/CardFileReader.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <limits>
#include <span>
#include <string>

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

constinit std::atomic<unsigned> s_asidesMade = 0;

/// Writes a fresh file beside `path` under a name of this copy's own and syncs it: the name of the file written aside,
/// or an empty path. Nothing that stands at a name is removed or written through: another copy of the game may be
/// writing it, and a link cannot send the card's bytes elsewhere.
fs::path writeAside(const fs::path& path, std::span<const std::uint8_t> bytes) {
    constexpr int kNamesTried = 16;
    for (int attempt = 0; attempt < kNamesTried; ++attempt) {
        fs::path aside = path;
        aside += "." + std::to_string(getpid()) + "-" + std::to_string(s_asidesMade++) + ".new";
        const int file = host::open(aside, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file < 0)
            return {};
        const bool written = host::writeAll(file, bytes) && host::fsync(file) == 0;
        if (host::close(file) == 0 && written)
            return aside;
        unlink(aside.c_str());
        return {};
    }
    return {};
}

/// The copy of the game that wrote the file aside under this name, if it is one of ours: NAME.sav.PID-N.new or
/// NAME.info.PID-N.new, with NAME as `escape` writes it.
std::optional<pid_t> writerOfAside(std::string_view fileName) {
    const auto takeSuffix = [&](std::string_view suffix) {
        const bool taken = fileName.ends_with(suffix);
        if (taken)
            fileName.remove_suffix(suffix.size());
        return taken;
    };
    const auto takeNumber = [&](char before) -> std::optional<long long> {
        const std::size_t at = fileName.rfind(before);
        long long number = 0;
        if (at == std::string_view::npos || at + 1 == fileName.size())
            return std::nullopt;
        const auto [end, error] = std::from_chars(fileName.data() + at + 1, fileName.data() + fileName.size(), number);
        if (error != std::errc() || end != fileName.data() + fileName.size())
            return std::nullopt;
        fileName = fileName.substr(0, at);
        return number;
    };
    if (!takeSuffix(".new") || !takeNumber('-'))
        return std::nullopt;
    const std::optional<long long> writer = takeNumber('.');
    if (!writer || *writer <= 0 || *writer > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    if (!takeSuffix(kImageExtension) && !takeSuffix(kInfoExtension))
        return std::nullopt;
    if (fileName.empty() || escape(unescape(fileName)) != fileName)
        return std::nullopt;
    return static_cast<pid_t>(*writer);
}

bool isRunning(pid_t process) {
    return ::kill(process, 0) == 0 || errno == EPERM;
}

/// The files written aside by copies of the game that ended in the middle of a save, which would otherwise take up the
/// folder's room for good. Only the holder of the folder may remove them: no other copy is saving meanwhile, and a copy
/// that still runs removes its own.
void removeLeftAsides(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::optional<pid_t> writer = writerOfAside(entry->path().filename().native());
        std::error_code unknown;
        if (writer && !isRunning(*writer) && entry->symlink_status(unknown).type() == fs::file_type::regular)
            unlink(entry->path().c_str());
    }
}

/// Makes the renames in a folder last. Not every file system can, and the files are whole either way.
void syncFolder(const fs::path& path) {
    if (const int folder = host::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); folder >= 0) {
        host::fsync(folder);
        ::close(folder);
    }
}

/// Renames the file written aside over `path`. What no rename can replace there, such as a folder, is named in a line.
bool replaceWith(const fs::path& aside, const fs::path& path) {
    if (host::rename(aside, path) == 0)
        return true;
    reportIfNotAFile(path, "the save cannot be written while it stands there");
    return false;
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
    if (path.empty())
        return std::nullopt;
    std::vector<CardFileStatus> files;
    std::error_code error;
    for (fs::directory_iterator entry(path, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = unescape(entry->path().stem().native());
        if (entry->path() != pathOf(name, kImageExtension))
            continue;
        const CardFileReader image(entry->path());
        if (image.found() == CardFileReader::Found::File)
            files.push_back({name, static_cast<int>(std::min(toWholeBlocks(image.size()), kCapacityBytes))});
    }
    if (error && error != std::errc::no_such_file_or_directory)
        return std::nullopt;
    std::ranges::sort(files, {}, &CardFileStatus::name);
    return files;
}

CardAnswer CardFolder::load(CardFile& file) const {
    if (path.empty())
        return CardAnswer::IoError;
    const CardFileReader image(pathOf(file.name, kImageExtension));
    if (image.found() != CardFileReader::Found::File)
        return image.found() == CardFileReader::Found::Missing ? CardAnswer::NoFile : CardAnswer::IoError;
    if (image.size() > kCapacityBytes)
        return CardAnswer::Broken;
    // A file takes whole blocks: one that has lost the end of its last block still has all of them to write to.
    file.image.assign(toWholeBlocks(image.size()), 0);
    if (!image.read(file.image.data(), image.size()))
        return CardAnswer::IoError;

    // A save is as good without its display record.
    if (StoredDisplayInfo info; CardFileReader(pathOf(file.name, kInfoExtension)).read(&info, sizeof info))
        file.display = {info.commentAddress, info.iconAddress, info.bannerFormat, info.iconFormats, info.iconSpeeds};
    return CardAnswer::Ready;
}

CardAnswer CardFolder::store(const CardFile& file) const {
    const CardDisplayInfo& display = file.display;
    const StoredDisplayInfo info{display.commentAddress, display.iconAddress, display.bannerFormat, display.iconFormats,
                                 display.iconSpeeds};
    const fs::path infoPath = pathOf(file.name, kInfoExtension);
    const fs::path imagePath = pathOf(file.name, kImageExtension);
    std::error_code error;
    if (!path.empty())
        fs::create_directories(path, error);
    if (path.empty() || error)
        return CardAnswer::IoError;
    // Held from the first file written aside to the last rename, so that two copies of the game never interleave.
    const CardFolderHold hold(path, patience);
    if (hold.answer() != CardAnswer::Ready)
        return hold.answer();
    removeLeftAsides(path);
    // Both are written aside before either is replaced. The image goes in last: its rename is the one moment at which
    // the card holds the new save, so any failure before it leaves the old one.
    const fs::path infoAside = writeAside(infoPath, {reinterpret_cast<const std::uint8_t*>(&info), sizeof info});
    const fs::path imageAside = infoAside.empty() ? fs::path() : writeAside(imagePath, file.image);
    const bool stored = !imageAside.empty() && replaceWith(infoAside, infoPath) && replaceWith(imageAside, imagePath);
    for (const fs::path& aside : {infoAside, imageAside})
        if (!stored && !aside.empty())
            unlink(aside.c_str());
    syncFolder(path);
    return stored ? CardAnswer::Ready : CardAnswer::IoError;
}

CardAnswer CardFolder::remove(std::string_view name) const {
    if (path.empty())
        return CardAnswer::IoError;
    const fs::path imagePath = pathOf(name, kImageExtension);
    if (CardFileReader(imagePath).found() == CardFileReader::Found::Missing)
        return CardAnswer::NoFile;
    const CardFolderHold hold(path, patience);
    if (hold.answer() != CardAnswer::Ready)
        return hold.answer();
    if (unlink(imagePath.c_str()) != 0)
        return errno == ENOENT ? CardAnswer::NoFile : CardAnswer::IoError;
    if (const fs::path infoPath = pathOf(name, kInfoExtension); !reportIfNotAFile(infoPath, "it is left as it is"))
        unlink(infoPath.c_str());
    return CardAnswer::Ready;
}

}  // namespace platform
