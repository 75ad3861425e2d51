// One resource file, being loaded or loaded. Files are read one at a time, in the order of opening, by the frames of
// the system scheduler. Main thread only.
#pragma once

#include "elem/kesh/util/Flags.h"

#include <cstddef>
#include <cstdint>

namespace kesh {
class MonitoredMemoryRange;
class PackablePool;
}  // namespace kesh

namespace kesh::disk {
class Callback;
}

namespace plim {
struct IndexResource;
struct ResourceFileHeader;
struct ResourceFileMetaData;
}  // namespace plim

namespace vorn {

struct ResourceUsageInfo;

enum class LoadFlag : std::uint32_t {
    Permanent = 1,      ///< with a pool: the data area never moves, and is never given back
    AudioOnDisc = 2,    ///< the audio section stays on the disc, and the file open for readAuxData
    NoMemoryRange = 4,  ///< no listener hears of the data area
    AudioFromTop = 8,   ///< the audio block comes from the top of audio memory
    GameHeap = 0x10000  ///< for a cache without a pool: the data area comes from the game heap
};
KESH_FLAGS(LoadFlag);
using LoadFlags = kesh::Flags<LoadFlag>;

/// Where the data area of a file without a pool comes from.
class ResFileAllocator {
public:
    virtual ~ResFileAllocator() = default;
    /// Null on failure.
    virtual void* allocate(std::size_t alignment, std::size_t size) = 0;
    virtual void free(void* block) = 0;
};

class ResourceFile {
public:
    enum class Status {
        Loading = 0,  ///< queued or being read
        Failed = 1,   ///< not on the disc
        Loaded = 2,
    };

    /// Queues a file, and with `wait` returns only when it is no longer loading. Never null; `close` disposes of it.
    /// The data area comes from `pool`, else allocationPool, else `allocator`, else the system allocator.
    /// A damaged file or a lack of memory is fatal.
    static ResourceFile* open(const char* name, LoadFlags flags, bool wait, kesh::PackablePool* pool = nullptr,
                              ResFileAllocator* allocator = nullptr);

    virtual Status getStatus() const = 0;
    virtual const char* getFilename() const = 0;
    /// Null unless the file is loaded and its data is present.
    virtual const plim::IndexResource* getIndex() const = 0;
    /// Covers the data area; may be null.
    virtual kesh::MonitoredMemoryRange* getMonitoredMemoryRange() const = 0;

    /// Reads from the audio section of a file loaded with LoadFlag::AudioOnDisc, as kesh::disk::read does.
    virtual void readAuxData(int offset, void* destination, int length, kesh::disk::Callback* callback) = 0;

    /// A suspended file leaves `usage` as it is.
    virtual void getResourceUsage(ResourceUsageInfo* usage) const = 0;

    /// Lets the owner use the data area for something else, though the file keeps its claim to it. A file that is
    /// being read is loaded first.
    virtual void suspend() = 0;
    /// Reads a suspended file into the same place again, and waits for that. If it is gone from the disc, it has
    /// failed.
    virtual void resume() = 0;
    /// Abandons any load, gives all memory back and destroys this object.
    virtual void close() = 0;

    /// The pool of files opened without one; may be null.
    static kesh::PackablePool* allocationPool;
    static void createAllocationPool(std::size_t size, int maxBlocks);
    static void destroyAllocationPool();
    static void setAllocationPool(kesh::PackablePool* pool) { allocationPool = pool; }
    static void compactAllocationPool();

    /// Sets kesh::g_convertNativePathsToISO9660. The loader itself takes names as they are.
    static void convertPathsToISO9660(bool convert);

    /// Dies unless this program can read the file, and registers the record types that only the file knows.
    static void verifyAndSpecVersions(const char* name, const plim::ResourceFileHeader* header);

    /// Patches the absolute pointers of every record in the data area. The metadata has been range-checked.
    static void applyAbsoluteFixups(const plim::ResourceFileMetaData* metaData, void* dataArea,
                                    std::uint32_t audioBase);

protected:
    virtual ~ResourceFile() = default;
};

}  // namespace vorn
