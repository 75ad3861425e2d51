/*
 * Takes an exclusive flock on a file in the folder while the object is constructed, and lets go by
 * closing the descriptor. The answer starts as IoError, so each early return on a failure leaves
 * it standing; only a passed deadline or a won lock changes it.
 */
#include "platform/CardFolderHold.h"

#include "platform/CardFileReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform {
namespace {

constexpr std::chrono::milliseconds kStep{16};
constexpr const char* kRefusal = "no copy of the game can save to the card while it stands there";

}  // namespace

CardFolderHold::CardFolderHold(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
    const std::filesystem::path path = folder / kLockName;
    // O_NOFOLLOW refuses a symbolic link at this name. O_CLOEXEC matters because a started program
    // that inherited the descriptor would keep the lock alive.
    lockFile = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    const int openError = errno;
    struct stat status {};
    if (lockFile < 0 || ::fstat(lockFile, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = lockFile < 0 ? openError : errno;
        if (!reportIfNotAFile(path, kRefusal))
            reportUnusableFile(path, error, kRefusal);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(lockFile, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            reportUnusableFile(path, errno, kRefusal);
            return;
        }
        // Checked after an attempt, so even a patience of 0 tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            held = CardAnswer::Busy;
            return;
        }
        std::this_thread::sleep_for(kStep);
    }
    held = CardAnswer::Ready;
}

CardFolderHold::~CardFolderHold() {
    // Closing the file lets go of the lock.
    if (lockFile >= 0)
        ::close(lockFile);
}

}  // namespace platform
