// The disc drive, over the host folder HostSettings::discFolder. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class DriveState {
    FatalError = -1,
    Idle = 0,
    Busy = 1,
    NoDisc = 4,
    CoverOpen = 5,
    WrongDisc = 6,
    MotorStopped = 7,
    Paused = 8,
    Retrying = 11,
};

/// An open file. It must stay where it is until it is closed.
struct DVDFileInfo {
    int length = 0;
    int descriptor = -1;
};

/// Runs as an interrupt, with the number of bytes read or a negative error.
using DVDCallback = void (*)(int result, DVDFileInfo* file);

inline constexpr int kNoDiscEntry = -1;
inline constexpr int kDiscOffsetAlignment = 4;
inline constexpr int kDiscTransferAlignment = 32;

/// Starts the drive. Without a disc folder the program ends, saying where it looked and how to put that right.
void DVDInit();

/// The host path of a file on the disc, or "" when there is none. Names match without regard to case. A path that is
/// absolute, has ".." in it or leads out of the disc folder through a link names nothing.
std::string findDiscFile(const char* path);

/// The paths, relative to the disc and with "/" between names, of the files in `folder` of the disc and in the folders
/// within it, sorted; empty when the disc has no such folder. Links that lead out of the disc are left out.
std::vector<std::string> listDiscFiles(const char* folder);

/// The number by which the file can be opened, or kNoDiscEntry.
int DVDConvertPathToEntrynum(const char* path);
bool DVDFastOpen(int entry, DVDFileInfo* file);
/// Cancels the file's waiting transfers, whose callbacks are never called.
bool DVDClose(DVDFileInfo* file);

/// Reads `length` bytes, or up to the end of the file. A working drive completes the transfer inside the call;
/// otherwise it waits until the drive works again, and lower priority numbers go first. A transfer that the host
/// fails, or that finds nothing to read, leaves the drive in its fatal state.
void DVDReadAsyncPrio(DVDFileInfo* file, void* destination, int length, int offset, DVDCallback callback, int priority);

DriveState DVDGetDriveStatus();
/// Whether the right disc is in a working drive.
bool DVDCheckDisk();

/// The host's side of the drive, for drive scripts and tests.
void setDriveState(DriveState state);
/// Like setDriveState, but no cure for a fatal error.
void setDiscCoverOpen(bool open);

}  // namespace platform
