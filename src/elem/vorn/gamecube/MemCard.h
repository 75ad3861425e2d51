// The memory-card service. Each call queues one operation for a worker thread and returns at once; its outcome comes
// from `getResult` or `getResultBlocking`. What a call points at must stay valid until then. Main thread only.
#pragma once

#include "elem/kesh/util/FString.h"

#include <array>
#include <span>
#include <vector>

namespace plim {
struct SurfaceResource;
}

namespace vorn::mc {

enum class Result {
    Pending = 0,
    NoCard = 1,
    IoError = 2,
    BrokenCard = 3,
    OtherEncoding = 4,
    NoFile = 5,
    NoSpace = 6,
    BadDigest = 8,
    WrongSize = 9,
    Success = 11,
    OtherError = 12,
};

enum class SlotIdentifier { A, B };
enum class SlotStatus { Empty = 1, WrongDevice = 2, Card = 3 };
enum class Section { First, Second };

using FileName = kesh::FString<32>;
using Comment = kesh::FString<32>;

struct FileInfo {
    int section1Length = 0;
    int section2Length = 0;
    Comment comment1;
    Comment comment2;
};

/// What the console's card manager shows. A texture is left out unless it is 8-bit indexed with an RGB5A3 palette,
/// and 96 x 32 for the banner or 32 x 32 for the icon.
struct GameCubeMemoryCardIcon {
    enum class Speed { Slow, Medium, Fast };
    static constexpr int kMaxFrames = 8;

    const plim::SurfaceResource* banner = nullptr;
    const plim::SurfaceResource* icon = nullptr;
    std::array<Speed, kMaxFrames> speeds{};
    bool pingPong = true;  ///< or else the animation loops
};

struct WriteFileData {
    Comment comment1;
    Comment comment2;
    const void* section1 = nullptr;
    int section1Length = 0;
    const void* section2 = nullptr;
    int section2Length = 0;
    GameCubeMemoryCardIcon icon;
};

/// An empty slot is a success, with that status.
void probeSlot(SlotIdentifier slot, SlotStatus* status);
void formatCard(SlotIdentifier slot);
void getFreeSpace(SlotIdentifier slot, int* blocks);
/// Whether all of `files` would fit as new files.
void checkForSpace(SlotIdentifier slot, std::span<const WriteFileData> files, bool* enough);
/// Appends the names that match `pattern`, in which "*" is any run of characters and "?" any one, or none at the end.
void enumFiles(SlotIdentifier slot, const char* pattern, std::vector<FileName>* names);
/// Finds a name that begins with `base` and is not on the card.
void pickUniqueName(SlotIdentifier slot, const char* base, FileName* name);
void getFileInfo(SlotIdentifier slot, const char* name, FileInfo* info);
/// Creates the file, or overwrites one that is large enough. After a failure the card holds what it held before.
void writeFile(SlotIdentifier slot, const char* name, const WriteFileData& data);
/// Verifies the whole file and copies out one section, which must be `size` long. A failure may leave `buffer` changed.
void readFile(SlotIdentifier slot, const char* name, void* buffer, int size, Section section);
void deleteFile(SlotIdentifier slot, const char* name);

int blocksNeededFor(const WriteFileData& data);

/// The result of the last operation. It is `Pending` before the first one, and at least until the video frame after
/// the one that queued it. `progress` gets 0 while that is so, and then 1.
Result getResult(float* progress = nullptr);
/// Waits for the result retrace by retrace, with the system scheduler running a frame for each retrace after the tick
/// of the main loop's current pass; within that tick the pass has run its frame. Call it before the program ends, too.
Result getResultBlocking();

}  // namespace vorn::mc
