#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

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

}  // namespace platform
