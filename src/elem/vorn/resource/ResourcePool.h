// The engine's own way of keeping resource files: sets of them that share a packable pool. The game uses the caches
// of ResourceCaches.h instead. Main thread only.
#pragma once

#include "elem/kesh/memory/PackablePool.h"
#include "elem/kesh/util/FString.h"

#include <memory>
#include <vector>

namespace vorn {

class ResourceFile;

/// Names are compared exactly.
class ResourcePool {
public:
    struct LoadedFile {
        ResourceFile* file;
        kesh::PathString name;
        bool permanent;
        bool searchable;
    };

    /// With a packable pool of its own.
    ResourcePool(std::size_t size, int maxBlocks);
    /// Over one that stays the caller's.
    explicit ResourcePool(kesh::PackablePool* pool) : pool(pool) {}
    ResourcePool(ResourcePool&&) = default;
    ~ResourcePool() { unloadAll(kesh::UnloadSpeed::Immediate); }

    ResourceFile* load(const char* name, bool permanent, bool wait);

    /// Asks the file's listeners to let go. If they have, closes the file and returns true; otherwise the file stays,
    /// and goes on unloading. False also for a file that is not here.
    bool unload(LoadedFile* entry, kesh::UnloadSpeed speed);
    bool unload(const char* name, kesh::UnloadSpeed speed) { return unload(find(name), speed); }
    /// Always immediate.
    bool unload(ResourceFile* file, kesh::UnloadSpeed) { return unload(find(file), kesh::UnloadSpeed::Immediate); }
    /// Removes a run of entries, closing their files or leaving them to the caller.
    void unload(LoadedFile* first, LoadedFile* last, bool close);
    /// Closes all the files once the listeners of every one have let go, and none before.
    bool unloadAll(kesh::UnloadSpeed speed);

    /// Both give `end()` for a file that is not here.
    LoadedFile* find(const ResourceFile* file);
    LoadedFile* find(const char* name);
    LoadedFile* begin() { return files.data(); }
    LoadedFile* end() { return files.data() + files.size(); }

    /// For every file, present and future.
    void enableSearch(bool enable);
    void enableSearch(const char* name, bool enable);

    void compact();
    /// Whether the memory range of any file has yet to be unloaded.
    bool isInUse() const;

    /// Null when there is none, unless `create` makes one over ResourceFile::allocationPool.
    static ResourcePool* getDefaultPool(bool create);
    /// Also makes its packable pool the ResourceFile::allocationPool. May be null.
    static void setDefaultPool(ResourcePool* resourcePool);

private:
    friend class ResourceManager;

    static ResourcePool* s_defaultPool;

    std::unique_ptr<kesh::PackablePool> ownedPool;
    kesh::PackablePool* pool;
    std::vector<LoadedFile> files;
    bool searchEnabled = true;
};

/// Asks the file's memory range to unload, and returns whether it has. A file without one has nothing to wait for.
bool unloadMemoryRange(const ResourceFile& file, kesh::UnloadSpeed speed);

}  // namespace vorn
