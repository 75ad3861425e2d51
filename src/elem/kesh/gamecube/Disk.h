// Asynchronous reading of disc files, and the state of the drive. Main thread only.
#pragma once

#include "elem/kesh/util/FString.h"

/// Set for good once kesh::disk::getStatus has seen the drive's fatal error.
extern bool g_FatalErrorHit;

namespace kesh {

namespace disk {

/// Receives the result of an operation. It stays the caller's, and may be null where the result is of no interest.
class Callback {
public:
    virtual void operator()(int result) = 0;

protected:
    ~Callback() = default;
};

enum class Status { Ready = 0, CoverOpen = 1, NoDisc = 2, WrongDisc = 3, Transient = 4, FatalError = 5 };

inline constexpr int kNoFile = -1;
inline constexpr int kMaxOpenFiles = 4;

/// Reports the file's number, or kNoFile, before it returns. One file too many is fatal.
void open(const char* path, Callback* callback);

/// Reports the length in bytes before it returns.
void getLength(int file, Callback* callback);

/// Queues a read. The reader task of the system scheduler later reports how many of the bytes lie in the file; it may
/// write to all `length` bytes of the destination. Reads of one file complete in order.
void read(int file, int offset, void* destination, int length, Callback* callback);
/// The same: `read` needs no alignment, and is merely faster with it.
void readUnaligned(int file, int offset, void* destination, int length, Callback* callback);

/// Reports 0 before it returns. Reads that have not completed are dropped, and their callbacks never called.
void close(int file, Callback* callback);

Status getStatus();

/// For a caller that goes on without a file that the disc lacks: one warning line names it, the first time only.
void warnOfMissingFile(const char* path);

}  // namespace disk

/// Whether getNativePath rewrites paths with makePathISO9660.
extern bool g_convertNativePathsToISO9660;

PathString getNativePath(const char* path);
void getNativePath(const char* path, void (*receiver)(const PathString& nativePath, void* context), void* context);

/// Copies a path in capitals, with names and extensions cut to 8 characters and either slash replaced by `separator`
/// unless that is 0. `destination` may be `source`.
void makePathISO9660(const char* source, char* destination, char separator);

}  // namespace kesh
