// One of the game's caches: its files and its memory.
#pragma once

#include "elem/kesh/memory/PackablePool.h"
#include "elem/vorn/resource/ResourceFile.h"

#include <memory>
#include <string>
#include <vector>

namespace wendle {

/// A cached file. Destroying it lets frames pass until the file's listeners have let go, then closes the file.
struct WLResourceFile {
    WLResourceFile(vorn::ResourceFile* file, std::string name) : file(file), name(std::move(name)) {}
    WLResourceFile(const WLResourceFile&) = delete;
    ~WLResourceFile();

    vorn::ResourceFile* const file;
    const std::string name;
    bool active = false;     ///< loaded and not unloaded since
    bool preloaded = false;  ///< kept for a load that has yet to come
};

class WLResourceFileCache {
public:
    using Files = std::vector<std::unique_ptr<WLResourceFile>>;

    /// With a size of 0 the cache has no pool, and its files go on the heaps.
    explicit WLResourceFileCache(std::size_t poolSize);
    ~WLResourceFileCache();

    /// In load order, without those that are suspended.
    const Files& getFiles() const { return files; }
    kesh::PackablePool* getPool() const { return pool.get(); }
    WLResourceFile* find(const char* name) const;

    /// Flushes the cache, then opens the file as a new entry that is not active.
    WLResourceFile& open(const char* name, vorn::LoadFlags flags, bool wait);
    /// Destroys the entries that are neither active nor preloaded.
    void flush();
    void clear();

    void suspend();
    void resume();

    bool lent = false;

private:
    bool isSuspended() const { return allocator != nullptr; }

    std::unique_ptr<kesh::PackablePool> pool;
    Files suspendedFiles;
    std::unique_ptr<vorn::ResFileAllocator> allocator;  ///< a heap over the pool's memory, while suspended
    Files files;
};

}  // namespace wendle
