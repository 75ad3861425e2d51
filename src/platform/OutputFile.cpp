#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace platform {
namespace {

/// Whether `path` names a regular file, or nothing.
bool isFileOrNothing(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 ? errno == ENOENT : S_ISREG(status.st_mode);
}

bool writeAll(int file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// Writes the bytes beside `path` under a name that nothing else has, and renames that over `path`.
std::string replaceWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
    static constinit std::atomic<unsigned> s_written = 0;
    std::string aside;
    int file = -1;
    for (int attempt = 0; attempt < 16 && file < 0; ++attempt) {
        aside = path + "." + std::to_string(::getpid()) + "-" + std::to_string(s_written++) + ".new";
        file = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0)
        return std::strerror(errno);
    const bool written = writeAll(file, bytes);
    const int writeError = errno;
    const bool kept = ::close(file) == 0 && written && ::rename(aside.c_str(), path.c_str()) == 0;
    if (kept)
        return {};
    const int error = written ? errno : writeError;
    ::unlink(aside.c_str());
    return std::strerror(error);
}

/// The regular file that `path` reaches through its links, if it reaches one.
std::optional<std::string> linkedFile(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    struct stat status {};
    if (!resolved || ::stat(resolved.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return resolved.get();
}

}  // namespace

OutputFile openOutputFile(const std::string& path, bool update) {
    struct stat status {};
    const bool found = ::stat(path.c_str(), &status) == 0;
    // A pipe opened to be read as well would have the game for its reader, and never refuse, so only a regular file is
    // updated.
    update = update && (!found || S_ISREG(status.st_mode));
    const int flags = (update ? O_RDWR : O_WRONLY | O_TRUNC) | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int file = ::open(path.c_str(), flags, 0666);
    if (file < 0) {
        const bool unreadPipe = errno == ENXIO && found && S_ISFIFO(status.st_mode);
        return {.failure = unreadPipe ? "no program reads that pipe" : std::strerror(errno)};
    }
    // Only the open must not wait: a reader that is slow to take the bytes holds the writes up, as a slow disc would.
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
    if (::fstat(file, &status) != 0 || (update && !S_ISREG(status.st_mode))) {
        // Another file took the name meanwhile.
        ::close(file);
        return openOutputFile(path, false);
    }
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        std::signal(SIGPIPE, SIG_IGN);
    std::FILE* stream = ::fdopen(file, update ? "r+" : "w");
    if (!stream) {
        const int error = errno;
        ::close(file);
        return {.failure = std::strerror(error)};
    }
    return {.stream = stream, .seekable = S_ISREG(status.st_mode)};
}

std::string writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (isFileOrNothing(path))
        return replaceWhole(path, bytes);
    if (const std::optional<std::string> target = linkedFile(path))
        return replaceWhole(*target, bytes);
    const OutputFile opened = openOutputFile(path);
    if (!opened.stream)
        return opened.failure;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), opened.stream) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(opened.stream) == 0;
    if (written && closed)
        return {};
    return std::strerror(written ? errno : writeError);
}

}  // namespace platform
