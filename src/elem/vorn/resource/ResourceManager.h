// The owner of the resource pools, and the task that swaps their files in the background.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/vorn/resource/ResourcePool.h"

#include <list>
#include <set>
#include <vector>

namespace vorn {

class ResourceManager {
public:
    using Pools = std::list<ResourcePool>;

    /// As the constructors of ResourcePool.
    static ResourcePool* createPool(std::size_t size, int maxBlocks);
    static ResourcePool* createPool(kesh::PackablePool* pool);
    /// Ignores a pool that was not made here.
    static void destroyPool(ResourcePool* pool);

    static Pools::iterator begin_pools();
    static Pools::iterator end_pools();
};

/// Once scheduled, closes the outgoing files as their listeners let go. When the last has gone it compacts the
/// allocation pool and starts loading the incoming ones into the default pool.
class ResFileUnloaderTask final : public kesh::Task {
public:
    ResFileUnloaderTask();

    void updateTask() override;

    std::vector<ResourceFile*> pendingUnloads;
    std::set<kesh::PathString> pendingLoads;

private:
    void startLoads();
};

}  // namespace vorn
