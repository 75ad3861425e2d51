/*
 * Owns the resource pools and swaps files in the background. The pools sit in a std::list, so the
 * pointers handed out stay valid while other pools come and go. The task closes pending files over
 * as many updates as their listeners need, and opens the pending loads only when no unload is
 * left.
 */
#include "elem/vorn/resource/ResourceManager.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/resource/ResourceFile.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

constexpr int kUnloaderTaskPriority = 9;

ResourceManager::Pools& pools() {
    static kesh::NeverDestroyed<ResourceManager::Pools> s_pools;
    return *s_pools;
}

}  // namespace

ResourcePool* ResourceManager::createPool(std::size_t size, int maxBlocks) {
    return &pools().emplace_back(size, maxBlocks);
}

ResourcePool* ResourceManager::createPool(kesh::PackablePool* pool) {
    return &pools().emplace_back(pool);
}

void ResourceManager::destroyPool(ResourcePool* pool) {
    const auto found = std::ranges::find_if(pools(), [pool](const ResourcePool& entry) { return &entry == pool; });
    if (found == pools().end())
        return;
    // Both globals are cleared before the erase, which destroys the pool along with any packable
    // pool it owns. A packable pool that belongs to the caller lives on, so it may stay the
    // allocation pool.
    if (ResourcePool::s_defaultPool == pool)
        ResourcePool::s_defaultPool = nullptr;
    if (pool->ownedPool && ResourceFile::allocationPool == pool->pool)
        ResourceFile::setAllocationPool(nullptr);
    pools().erase(found);
}

ResourceManager::Pools::iterator ResourceManager::begin_pools() {
    return pools().begin();
}

ResourceManager::Pools::iterator ResourceManager::end_pools() {
    return pools().end();
}

ResFileUnloaderTask::ResFileUnloaderTask() : Task(&kesh::getSystemScheduler(), kUnloaderTaskPriority) {}

void ResFileUnloaderTask::updateTask() {
    // The list is emptied before the walk, so files that are still held can be put back on it for
    // the next update.
    for (ResourceFile* file : std::exchange(pendingUnloads, {})) {
        if (unloadMemoryRange(*file, kesh::UnloadSpeed::Fast))
            file->close();
        else
            pendingUnloads.push_back(file);
    }
    if (pendingUnloads.empty())
        startLoads();
    else if (!isScheduled())
        scheduleSoon();
}

void ResFileUnloaderTask::startLoads() {
    if (pendingLoads.empty())
        return;
    // Compacts after the closes and before the opens, so that the space given back can be joined
    // up for the incoming files.
    ResourceFile::compactAllocationPool();
    for (const kesh::PathString& name : std::exchange(pendingLoads, {}))
        ResourcePool::getDefaultPool(true)->load(name, false, false);
}

}  // namespace vorn
