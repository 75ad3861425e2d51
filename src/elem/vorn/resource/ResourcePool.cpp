/*
 * Keeps a set of open files whose data areas come from one packable pool. Loading opens a file and
 * appends an entry; unloading asks the file's memory range to let go first, and closes the file
 * and drops the entry only when it has. The entries sit in a vector, so a pointer from find, begin
 * or end holds only until the next load or unload.
 */
#include "elem/vorn/resource/ResourcePool.h"

#include "elem/vorn/resource/ResourceFile.h"
#include "elem/vorn/resource/ResourceManager.h"

#include <algorithm>

namespace vorn {

ResourcePool* ResourcePool::s_defaultPool = nullptr;

bool unloadMemoryRange(const ResourceFile& file, kesh::UnloadSpeed speed) {
    kesh::MonitoredMemoryRange* range = file.getMonitoredMemoryRange();
    return !range || range->unload(speed);
}

// Relies on ownedPool being declared before pool, and so initialised first.
ResourcePool::ResourcePool(std::size_t size, int maxBlocks)
    : ownedPool(kesh::PackablePool::make(size, maxBlocks)), pool(ownedPool.get()) {}

ResourceFile* ResourcePool::load(const char* name, bool permanent, bool wait) {
    ResourceFile* file = ResourceFile::open(name, permanent ? LoadFlag::Permanent : LoadFlags(), wait, pool);
    // Without `wait` the entry may go in while its file is still loading.
    files.push_back({file, name, permanent, searchEnabled});
    return file;
}

bool ResourcePool::unload(LoadedFile* entry, kesh::UnloadSpeed speed) {
    // The test for end() comes first, since find gives that for a missing file and it must not be
    // dereferenced.
    if (entry == end() || !unloadMemoryRange(*entry->file, speed))
        return false;
    unload(entry, entry + 1, true);
    return true;
}

void ResourcePool::unload(LoadedFile* first, LoadedFile* last, bool close) {
    if (close)
        std::for_each(first, last, [](const LoadedFile& entry) { entry.file->close(); });
    files.erase(files.begin() + (first - begin()), files.begin() + (last - begin()));
}

bool ResourcePool::unloadAll(kesh::UnloadSpeed speed) {
    bool allUnloaded = true;
    // Uses &= rather than a short-circuiting &&, so every range is asked even after one has
    // refused. If one of three files is still held, all three entries stay, but the other two have
    // been told as well.
    for (const LoadedFile& entry : files)
        allUnloaded &= unloadMemoryRange(*entry.file, speed);
    if (allUnloaded)
        unload(begin(), end(), true);
    return allUnloaded;
}

ResourcePool::LoadedFile* ResourcePool::find(const ResourceFile* file) {
    return std::ranges::find(*this, file, &LoadedFile::file);
}

ResourcePool::LoadedFile* ResourcePool::find(const char* name) {
    // load does not look for an existing entry, so a name loaded twice has two, and this finds the
    // older.
    return std::ranges::find_if(*this, [name](const LoadedFile& entry) { return entry.name == name; });
}

void ResourcePool::enableSearch(bool enable) {
    searchEnabled = enable;
    for (LoadedFile& entry : files)
        entry.searchable = enable;
}

void ResourcePool::enableSearch(const char* name, bool enable) {
    if (LoadedFile* entry = find(name); entry != end())
        entry->searchable = enable;
}

void ResourcePool::compact() {
    if (pool)
        pool->compactMovableBlocks();
}

bool ResourcePool::isInUse() const {
    return std::ranges::any_of(files, [](const LoadedFile& entry) {
        // A file without a memory range never counts as in use.
        const kesh::MonitoredMemoryRange* range = entry.file->getMonitoredMemoryRange();
        return range && !range->isUnloaded();
    });
}

ResourcePool* ResourcePool::getDefaultPool(bool create) {
    // The new pool only borrows the allocation pool, which may be null; ResourceFile::open then
    // falls back to its other sources.
    if (!s_defaultPool && create)
        s_defaultPool = ResourceManager::createPool(ResourceFile::allocationPool);
    return s_defaultPool;
}

void ResourcePool::setDefaultPool(ResourcePool* resourcePool) {
    s_defaultPool = resourcePool;
    ResourceFile::setAllocationPool(resourcePool ? resourcePool->pool : nullptr);
}

}  // namespace vorn
