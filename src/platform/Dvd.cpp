/*
 * Maps disc paths to files in a host folder, numbers them as entries, opens them as descriptors
 * and reads them with pread. The drive's state, entry table and waiting transfers live in one
 * shared object. A read joins the queue and is served at once while the drive works; otherwise it
 * stays there until a later call finds the drive working. A failed read makes the state fatal,
 * which stops the queue.
 */
#include "platform/Dvd.h"

#include "platform/HostSettings.h"
#include "platform/Os.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr int kTransferFailed = -1;

struct Transfer {
    // Also the key by which DVDClose finds a file's transfers, and the descriptor is read through
    // it only when the transfer is performed.
    DVDFileInfo* file;
    void* destination;
    int length;
    int offset;
    DVDCallback callback;
    int priority;
};

struct Drive {
    DriveState state = DriveState::Idle;
    std::vector<std::string> entries;  ///< host paths, by entry number
    std::vector<Transfer> waiting;
};

Drive& drive() {
    // Never destroyed, so code that runs during program exit can still reach the drive.
    static Drive* const s_drive = new Drive;
    return *s_drive;
}

/// The child of `folder` with that name in any case; empty when there is none.
fs::path findChild(const fs::path& folder, const fs::path& name) {
    std::error_code error;
    // The exact name wins, so on a host that tells case apart, both Map.bin and map.bin can be
    // reached.
    if (fs::exists(folder / name, error))
        return folder / name;
    for (fs::directory_iterator child(folder, error), end; child != end; child.increment(error)) {
        if (strcasecmp(child->path().filename().c_str(), name.c_str()) == 0)
            return child->path();
    }
    return {};
}

// Compares whole path components, so /disc2/a is not inside /disc although the text begins alike.
// Links are not resolved here; callers pass canonical paths.
bool isInside(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

void perform(const Transfer& transfer) {
    ssize_t count;
    do {
        count = pread(transfer.file->descriptor, transfer.destination, transfer.length, transfer.offset);
    } while (count < 0 && errno == EINTR);

    // Zero bytes means that the offset lies at or past the end of the file, and counts as a
    // failure too. The state changes before the callback runs, so a read requested from the
    // callback waits instead of being tried.
    if (count <= 0) {
        OSReport("The disc cannot be read: %s\n", count < 0 ? std::strerror(errno) : "a file ends early");
        drive().state = DriveState::FatalError;
    }
    const InterruptLock lock;
    transfer.callback(count > 0 ? static_cast<int>(count) : kTransferFailed, transfer.file);
}

void serveWaitingTransfers() {
    std::vector<Transfer>& waiting = drive().waiting;
    while (!waiting.empty() && DVDCheckDisk()) {
        // Among equal priorities the earliest request wins, as min_element returns the first
        // smallest.
        const auto first = std::ranges::min_element(waiting, {}, &Transfer::priority);
        // Copied and removed before it is performed, because the callback may queue another read
        // or close a file, and either changes the vector.
        const Transfer transfer = *first;
        waiting.erase(first);
        perform(transfer);
    }
}

}  // namespace

void DVDInit() {
    const std::string& folder = hostSettings().discFolder;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        OSFatal(("There is no disc folder at \"" + folder +
                 "\": build the sample disc with ./play, or set OSTRAVEL_DISC to a disc folder.")
                    .c_str());
    }
    // Entry numbers already given out and transfers still waiting are kept.
    drive().state = DriveState::Idle;
}

std::string findDiscFile(const char* path) {
    const fs::path wanted(path ? path : "");
    std::error_code error;
    const fs::path root = fs::canonical(hostSettings().discFolder, error);
    if (error || wanted.is_absolute())
        return {};

    fs::path found = root;
    for (const fs::path& name : wanted) {
        // Matching one name at a time lets every folder differ in case: MAPS/Town.bin finds
        // maps/town.bin. An empty result ends the walk, and so does "..".
        found = name == ".." ? fs::path() : findChild(found, name);
        if (found.empty())
            return {};
    }
    // Resolving links first lets isInside judge where the file really is. A null or empty path
    // arrives here as the root, which is no regular file, and gives "".
    found = fs::canonical(found, error);
    return !error && isInside(found, root) && fs::is_regular_file(found, error) ? found.string() : std::string();
}

std::vector<std::string> listDiscFiles(const char* folder) {
    std::error_code error;
    const fs::path root = fs::canonical(hostSettings().discFolder, error);
    const fs::path wanted = folder ? folder : "";
    fs::path start = root;
    // A leading "/" is dropped here, so "/maps" lists the same files as "maps", whereas
    // findDiscFile refuses an absolute path.
    for (const fs::path& name : wanted.relative_path()) {
        start = name == ".." ? fs::path() : findChild(start, name);
        if (start.empty())
            return {};
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator entry(start, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error)) {
        // Kept apart from `error`, which ends the loop: a broken link skips one entry and the walk
        // goes on.
        std::error_code unreadable;
        const fs::path found = fs::canonical(entry->path(), unreadable);
        if (!unreadable && isInside(found, root) && fs::is_regular_file(found, unreadable))
            files.push_back(entry->path().lexically_relative(root).generic_string());
    }
    std::ranges::sort(files);
    return files;
}

int DVDConvertPathToEntrynum(const char* path) {
    const std::string hostPath = findDiscFile(path);
    if (hostPath.empty())
        return kNoDiscEntry;
    std::vector<std::string>& entries = drive().entries;
    // A path not seen before gets the table's size as its index, which is where push_back then
    // puts it. Paths that differ only in case share a number when they resolve to the same host
    // file.
    const auto entry = std::ranges::find(entries, hostPath) - entries.begin();
    if (entry == std::ssize(entries))
        entries.push_back(hostPath);
    return static_cast<int>(entry);
}

bool DVDFastOpen(int entry, DVDFileInfo* file) {
    if (entry < 0 || entry >= std::ssize(drive().entries))
        return false;
    const int descriptor = open(drive().entries[entry].c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const off_t length = lseek(descriptor, 0, SEEK_END);
    // The margin lets a length be rounded up to a multiple of 32 without overflowing an int.
    if (length < 0 || length > INT_MAX - kDiscTransferAlignment) {
        close(descriptor);
        return false;
    }
    *file = {static_cast<int>(length), descriptor};
    return true;
}

bool DVDClose(DVDFileInfo* file) {
    // Dropped before the descriptor is closed, so no later transfer reads through a number that
    // the system may have given to another file.
    std::erase_if(drive().waiting, [file](const Transfer& transfer) { return transfer.file == file; });
    const bool closed = close(file->descriptor) == 0;
    *file = {};
    return closed;
}

// The callback may run before this returns, so whatever it uses must be ready before the call.
void DVDReadAsyncPrio(DVDFileInfo* file, void* destination, int length, int offset, DVDCallback callback,
                      int priority) {
    drive().waiting.push_back({file, destination, length, offset, callback, priority});
    serveWaitingTransfers();
}

DriveState DVDGetDriveStatus() {
    return drive().state;
}

bool DVDCheckDisk() {
    switch (drive().state) {
    case DriveState::Idle:
    case DriveState::Busy:
    case DriveState::MotorStopped:
    case DriveState::Paused: return true;
    // Retrying lands here as well, so transfers wait through it.
    default: return false;
    }
}

void setDriveState(DriveState state) {
    drive().state = state;
    // Callbacks of waiting transfers run inside this call when the new state is a working one.
    serveWaitingTransfers();
}

void setDiscCoverOpen(bool open) {
    // Closing the cover gives Idle whatever the state was before, Paused or WrongDisc included.
    if (drive().state != DriveState::FatalError)
        setDriveState(open ? DriveState::CoverOpen : DriveState::Idle);
}

}  // namespace platform
