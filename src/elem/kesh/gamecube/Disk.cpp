/*
 * Serves queued reads from up to four open disc files, whatever their alignment. A read appends a
 * request to its file's slot and wakes the reader task, which copies from the slot's buffer or
 * starts one transfer at a time. The transfer's callback records the outcome and clears the slot's
 * busy flag, and a later pass of the task carries on from there. Finished requests go back to a
 * shared list of spare nodes before their callbacks run. The same code also reports the drive's
 * state and rewrites paths to short upper-case names.
 */
#include "elem/kesh/gamecube/Disk.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "platform/Dvd.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <list>
#include <set>
#include <string>

bool g_FatalErrorHit = false;

namespace kesh {

bool g_convertNativePathsToISO9660 = false;

namespace disk {
namespace {

using platform::kDiscOffsetAlignment;
using platform::kDiscTransferAlignment;

constexpr int kBufferSize = 16384;
constexpr int kReaderTaskPriority = 8;
constexpr int kTransferPriority = 2;

// The first four fields move together as bytes arrive. `room` counts what may still be written at
// the destination and can exceed `remaining` when the read runs past the end of the file. `result`
// is fixed when the request is queued.
struct ReadRequest {
    int offset;
    std::byte* destination;
    int remaining;  ///< a direct transfer may take it below 0
    int room;
    int result;
    Callback* callback;

    void advance(int count) {
        offset += count;
        destination += count;
        remaining -= count;
        room -= count;
    }
};

using RequestList = std::list<ReadRequest>;

/// A file slot. Its buffer serves what cannot go straight to the destination: unaligned starts and tails.
struct FileInfo : platform::DVDFileInfo {
    bool inUse = false;
    bool busy = false;  ///< a transfer is in flight
    // A start of -1 with length 0 matches no offset, so the first read has to fetch.
    int bufferedStart = -1;
    int bufferedLength = 0;
    RequestList requests;
    alignas(kDiscTransferAlignment) std::byte buffer[kBufferSize];
};

class ReaderTask final : public Task {
public:
    ReaderTask() : Task(&getSystemScheduler(), kReaderTaskPriority) {}

    void updateTask() override;
    void wake() {
        if (!isScheduled())
            scheduleAt(getScheduler()->getNextFrame());
    }

    std::array<FileInfo, kMaxOpenFiles> files;
    RequestList spareRequests;
};

ReaderTask& reader() {
    static NeverDestroyed<ReaderTask> s_readerTask;
    return *s_readerTask;
}

FileInfo& openFile(int file) {
    if (file < 0 || file >= kMaxOpenFiles || !reader().files[file].inUse)
        die("Disc file %d is not open.", file);
    return reader().files[file];
}

void report(Callback* callback, int result) {
    if (callback)
        (*callback)(result);
}

// After a failed transfer the drive is in its fatal state, and the slot stays busy until it is closed.

void onDirectRead(int result, platform::DVDFileInfo* info) {
    if (result < 0)
        return;
    auto& file = static_cast<FileInfo&>(*info);
    // The front request is the one in transfer: new reads join at the back, and a request leaves
    // the front only while the slot is not busy, or on closing.
    file.requests.front().advance(result);
    file.busy = false;
}

void onBufferRead(int result, platform::DVDFileInfo* info) {
    if (result < 0)
        return;
    auto& file = static_cast<FileInfo&>(*info);
    file.bufferedLength = result;
    file.busy = false;
}

/// Returns whether the buffer had anything to give.
bool copyFromBuffer(const FileInfo& file, ReadRequest& request) {
    const int available = file.bufferedStart + file.bufferedLength - request.offset;
    if (request.offset < file.bufferedStart || available <= 0)
        return false;

    int count = std::min(request.remaining, available);
    const auto address = reinterpret_cast<std::intptr_t>(request.destination);
    // Stop at an aligned destination where that lets the rest go directly.
    if (request.remaining > available && isAligned(address - request.offset, kDiscOffsetAlignment))
        count = static_cast<int>(alignDown(address + available, kDiscTransferAlignment) - address);
    // Rounding down can leave nothing to copy; the caller then starts a transfer instead.
    if (count <= 0)
        return false;

    std::memcpy(request.destination, file.buffer + (request.offset - file.bufferedStart), count);
    request.advance(count);
    return true;
}

// The transfer starts at or just before `offset` and may run past the end of the file to an
// aligned length. The extra bytes do no harm, because a request never asks for more than the file
// holds.
void refillBuffer(FileInfo& file, int offset) {
    file.bufferedStart = alignDown(offset, kDiscOffsetAlignment);
    file.bufferedLength = 0;
    const int length = std::min(alignUp(file.length - file.bufferedStart, kDiscTransferAlignment), kBufferSize);
    DVDReadAsyncPrio(&file, file.buffer, length, file.bufferedStart, onBufferRead, kTransferPriority);
}

// Either copies and leaves the slot free for another step at once, or starts a transfer and leaves
// it busy.
void doSomeReading(FileInfo& file, ReadRequest& request) {
    if (copyFromBuffer(file, request))
        return;

    // Set before the transfer starts, because its callback is what clears the flag.
    file.busy = true;
    const int length = alignUp(request.remaining, kDiscTransferAlignment);
    const bool aligned =
        isAligned(request.offset, kDiscOffsetAlignment) && isAligned(request.destination, kDiscTransferAlignment);
    // A direct transfer writes whole aligned blocks, so it needs room for the rounding. Supposing
    // a transfer alignment of 32, 100 bytes with room for 100 would round to 128 and use the
    // buffer, while room for 4096 would let them go directly. With 20010 bytes left and as much
    // room, 20000 go directly and the last 10 through the buffer.
    if (aligned && (length > kBufferSize || length <= request.room)) {
        DVDReadAsyncPrio(&file, request.destination, std::min(length, alignDown(request.room, kDiscTransferAlignment)),
                         request.offset, onDirectRead, kTransferPriority);
    } else {
        refillBuffer(file, request.offset);
    }
}

void completeFirstRequest(FileInfo& file) {
    // The request is copied and its node released before the callback runs, since the callback may
    // queue another read, which can reuse the node, or close the file.
    const ReadRequest request = file.requests.front();
    RequestList& spare = reader().spareRequests;
    spare.splice(spare.end(), file.requests, file.requests.begin());
    report(request.callback, request.result);
}

void ReaderTask::updateTask() {
    for (FileInfo& file : files) {
        // Runs until the slot has to wait for the drive or has no requests left, so small reads
        // that the buffer can serve finish in one pass. A request for 0 bytes completes without
        // touching the disc.
        while (!file.requests.empty() && !file.busy) {
            if (file.requests.front().remaining > 0)
                doSomeReading(file, file.requests.front());
            else
                completeFirstRequest(file);
        }
        // A transfer in flight is polled: the task comes back next frame to see whether its
        // callback has cleared the flag.
        if (file.busy)
            wake();
    }
}

}  // namespace

void open(const char* path, Callback* callback) {
    const int entry = platform::DVDConvertPathToEntrynum(path);
    if (entry == platform::kNoDiscEntry) {
        report(callback, kNoFile);
        return;
    }
    auto& files = reader().files;
    const auto file = std::ranges::find(files, false, &FileInfo::inUse);
    if (file == files.end())
        die("Too many open files.");
    if (!DVDFastOpen(entry, &*file))
        die("DVDFastOpen failed.");
    // The slot is claimed only once the open has succeeded, and its buffer is marked empty so that
    // bytes of the file that held it before can't be served.
    file->inUse = true;
    file->bufferedStart = -1;
    file->bufferedLength = 0;
    report(callback, static_cast<int>(file - files.begin()));
}

void warnOfMissingFile(const char* path) {
    // Disc names match without case, so one file is one warning however it is written.
    static NeverDestroyed<std::set<std::string>> s_warned;
    std::string key = path;
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s_warned->insert(std::move(key)).second)
        dbg_dprintf("Warning: the disc has no file \"%s\".\n", path);
}

void getLength(int file, Callback* callback) {
    report(callback, openFile(file).length);
}

void read(int file, int offset, void* destination, int length, Callback* callback) {
    FileInfo& info = openFile(file);
    // Only bytes inside the file count: 100 bytes from offset 950 of a 1000-byte file give 50. A
    // negative offset, or one at or past the end, gives 0, still reported later by the task.
    const int count = offset < 0 ? 0 : std::max(0, std::min(length, info.length - offset));

    RequestList& spare = reader().spareRequests;
    // Nodes are recycled, so memory is allocated only when more requests are pending than ever
    // before.
    if (spare.empty())
        spare.emplace_back();
    spare.front() = {offset, static_cast<std::byte*>(destination), count, length, count, callback};
    info.requests.splice(info.requests.end(), spare, spare.begin());
    reader().wake();
}

void readUnaligned(int file, int offset, void* destination, int length, Callback* callback) {
    read(file, offset, destination, length, callback);
}

void close(int file, Callback* callback) {
    FileInfo& info = openFile(file);
    // Comes first and must leave no transfer in flight: a late onDirectRead would look for the
    // front request, which is about to be taken away.
    if (!DVDClose(&info))
        die("DVDClose failed");
    RequestList& spare = reader().spareRequests;
    spare.splice(spare.end(), info.requests);
    // Also frees a slot that a failed transfer had left busy.
    info.busy = false;
    info.inUse = false;
    report(callback, 0);
}

Status getStatus() {
    using platform::DriveState;
    switch (platform::DVDGetDriveStatus()) {
    case DriveState::Idle:
    case DriveState::Busy:
    case DriveState::MotorStopped:
    case DriveState::Paused: return Status::Ready;
    case DriveState::CoverOpen: return Status::CoverOpen;
    case DriveState::NoDisc: return Status::NoDisc;
    case DriveState::WrongDisc: return Status::WrongDisc;
    case DriveState::FatalError: g_FatalErrorHit = true; return Status::FatalError;
    default: return Status::Transient;
    }
}

}  // namespace disk

PathString getNativePath(const char* path) {
    PathString native(path);
    if (g_convertNativePathsToISO9660)
        makePathISO9660(native, native.data(), '/');
    return native;
}

void getNativePath(const char* path, void (*receiver)(const PathString&, void*), void* context) {
    receiver(getNativePath(path), context);
}

// "sound/LongFileName.txt" with separator '/' becomes "SOUND/LONGFILE.TXT". A slash, backslash or
// dot starts a new part. At most one character is written for each one read, so the output never
// overtakes the input and converting in place works.
void makePathISO9660(const char* source, char* destination, char separator) {
    constexpr int kMaxPartLength = 8;
    for (int partLength = 0; *source; ++source) {
        const char character = *source;
        if (character == '/' || character == '\\' || character == '.') {
            *destination++ = character != '.' && separator ? separator : character;
            partLength = 0;
        } else if (partLength < kMaxPartLength) {
            *destination++ = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
            ++partLength;
        }
    }
    *destination = '\0';
}

}  // namespace kesh
