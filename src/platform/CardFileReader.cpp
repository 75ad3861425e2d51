/*
 * Opens a card file in the constructor, settles there whether it is a file, missing or unreadable,
 * and keeps the descriptor for `read` until destruction. The warnings share one process-wide
 * record, guarded by a mutex, so a path that is polled again and again is reported once per
 * problem.
 */
#include "platform/CardFileReader.h"

#include "platform/Os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTakenForMissing = "the card takes it for a missing file";

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return "a link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

/// Reports what is wrong with `path` once for each path and `what`, in a line that ends with `consequence`.
void reportOnce(const fs::path& path, const std::string& what, const char* consequence) {
    // Allocated and never freed, so a report made while statics are being destroyed at exit still
    // finds them alive.
    static auto& s_mutex = *new std::mutex;
    static auto& s_reported = *new std::set<std::string>;
    const std::lock_guard lock(s_mutex);
    // A path cannot contain a null character, so the separator keeps different pairs of path and
    // problem from joining into the same key.
    if (s_reported.insert(path.native() + '\0' + what).second)
        OSReport("Warning: %s %s: %s.\n", path.c_str(), what.c_str(), consequence);
}

void reportOnce(const fs::path& path, mode_t mode, const char* consequence) {
    reportOnce(path, std::string("is ") + kindOf(mode) + ", not a file", consequence);
}

}  // namespace

bool reportIfNotAFile(const fs::path& path, const char* consequence) {
    struct stat status {};
    // `lstat` examines a link itself, not its target. If the call fails, as when nothing has the
    // name, there is nothing to report.
    if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return false;
    reportOnce(path, status.st_mode, consequence);
    return true;
}

void reportUnusableFile(const fs::path& path, int error, const char* consequence) {
    reportOnce(path, std::string("cannot be used (") + std::strerror(error) + ")", consequence);
}

CardFileReader::CardFileReader(const fs::path& path) {
    if (reportIfNotAFile(path, kTakenForMissing)) {
        state = Found::Missing;
        return;
    }
    // Looked at first, and checked again once open, in case something else took the name in between.
    file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        // `errno` is tested first, before the second look can overwrite it. That look catches a
        // link that appeared in between, which `O_NOFOLLOW` refuses to open.
        const bool missing = errno == ENOENT || reportIfNotAFile(path, kTakenForMissing);
        state = missing ? Found::Missing : Found::Unreadable;
        return;
    }
    struct stat status {};
    // The state is still Unreadable here, and the destructor closes the descriptor.
    if (::fstat(file, &status) != 0)
        return;
    if (!S_ISREG(status.st_mode)) {
        reportOnce(path, status.st_mode, kTakenForMissing);
        state = Found::Missing;
        return;
    }
    state = Found::File;
    bytes = static_cast<std::uintmax_t>(status.st_size);
}

CardFileReader::~CardFileReader() {
    if (file >= 0)
        ::close(file);
}

bool CardFileReader::read(void* data, std::size_t size) const {
    if (state != Found::File)
        return false;
    auto* bytesRead = static_cast<char*>(data);
    for (std::size_t done = 0; done < size;) {
        // `pread` leaves the descriptor's position alone, so repeated reads each start at the
        // beginning of the file.
        const ssize_t got = ::pread(file, bytesRead + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before `size` bytes; the buffer may already be partly filled.
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace platform
