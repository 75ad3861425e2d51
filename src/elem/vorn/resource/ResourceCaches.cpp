/*
 * Keeps resource files in four caches and answers lookups of records by name and type. Loading,
 * preloading and unloading first look for the file in all the caches. An entry's active flag
 * decides whether lookups see the file, apart from whether its data is in memory. One manager
 * object holds the caches; until initResourceManager() makes it, lookups by file name find
 * nothing, while getCache() ends the program.
 */
#include "elem/vorn/resource/ResourceCaches.h"

#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/IndexResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/resource/ResourceUsageInfo.h"
#include "elem/vorn/resource/SynchronousLoad.h"
#include "elem/vorn/resource/WLResourceFileCache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ranges>
#include <utility>

namespace wendle {
namespace {

using Status = vorn::ResourceFile::Status;

constexpr std::size_t kLevelPoolSize = 0x700000;
constexpr std::size_t kPlayerPoolSize = 0x140000;
constexpr std::size_t kVirtualMemoryPoolSize = 0x300000;
// When two active files hold a record of the same name and type, the file in the earlier cache of
// this list wins.
constexpr Cache kSearchOrder[] = {Cache::Level, Cache::Player, Cache::Startup, Cache::VirtualMemory};

const kesh::DebugOption s_report("resource mgr reporting", 0, 0, 2);

struct WLResourceManager {
    // Listed in the order of Cache's values, by which getCache() indexes.
    std::array<WLResourceFileCache, 4> caches{WLResourceFileCache(0), WLResourceFileCache(kLevelPoolSize),
                                              WLResourceFileCache(kPlayerPoolSize),
                                              WLResourceFileCache(kVirtualMemoryPoolSize)};
    vorn::ResourceUsageInfo usage;  ///< as of the last report, for a debugger to show
};

WLResourceManager* sResourceMgr = nullptr;

/// None before the manager is made.
std::span<WLResourceFileCache> allCaches() {
    return sResourceMgr ? sResourceMgr->caches : std::span<WLResourceFileCache>();
}

WLResourceFileCache& getCache(Cache cache) {
    const auto index = static_cast<std::size_t>(cache);
    if (index >= allCaches().size())
        kesh::die("There is no resource cache %zu.", index);
    return allCaches()[index];
}

WLResourceFile* findEntry(const char* name) {
    for (const WLResourceFileCache& cache : allCaches()) {
        if (WLResourceFile* entry = cache.find(name))
            return entry;
    }
    return nullptr;
}

void report() {
    if (!s_report)
        return;
    sResourceMgr->usage = {};
    for (const WLResourceFileCache& cache : allCaches()) {
        // borrowFreePool() has emptied this cache, and its pool is in use elsewhere.
        if (cache.lent)
            continue;
        for (const auto& entry : cache.getFiles()) {
            vorn::ResourceUsageInfo usage;
            entry->file->getResourceUsage(&usage);
            sResourceMgr->usage.merge(usage);
        }
    }
}

// Gives null for a file that is not active, that has no index at the moment, or that holds the
// name with another type.
void* findRecord(const WLResourceFile& entry, const char* name, plim::TypeCode type) {
    const plim::IndexResource* index = entry.active ? entry.file->getIndex() : nullptr;
    const plim::IndexResource::Entry* found = index ? index->findResource(name) : nullptr;
    return found && found->type == type ? found->record.get() : nullptr;
}

}  // namespace

plim::FontResource* glindeFont = nullptr;

// A repeated call closes the files of the earlier manager and starts again with empty caches.
void initResourceManager() {
    shutdownResourceManager();
    sResourceMgr = new WLResourceManager;
}

void shutdownResourceManager() {
    for (WLResourceFileCache& cache : allCaches() | std::views::reverse)
        cache.clear();
    delete std::exchange(sResourceMgr, nullptr);
}

void loadResFile(const char* name, Cache cache, vorn::LoadFlags flags) {
    WLResourceFile* entry = findEntry(name);
    if (entry && entry->active)
        return;
    // A file that some cache already holds, preloaded or unloaded, is activated where it is, and
    // the cache argument goes unused.
    if (!entry)
        entry = &getCache(cache).open(name, flags, true);
    // Needed for an entry that was found while its background load is still running.
    vorn::hurryLoad(*entry->file);
    entry->preloaded = false;
    // After a failure the entry stays in its cache, inactive, and findEntry() returns it to the
    // next call.
    entry->active = entry->file->getStatus() == Status::Loaded;
    report();
}

void preloadResFile(const char* name, Cache cache, vorn::LoadFlags flags) {
    if (findEntry(name))
        return;
    // loadResFile() clears this mark when it takes the file into use.
    getCache(cache).open(name, flags, false).preloaded = true;
    report();
}

void unloadResFile(const char* name) {
    WLResourceFile* entry = findEntry(name);
    if (!entry || !entry->active)
        return;
    entry->active = false;
    // Only the start-up cache gives memory back at this point. In the others the entry stays, so a
    // loadResFile() that still finds it can activate it again.
    if (getCache(Cache::Startup).find(name) == entry)
        getCache(Cache::Startup).flush();
    report();
}

void unloadCache(Cache cache) {
    // Only the flags change; even for the start-up cache nothing is flushed here.
    for (const auto& entry : getCache(cache).getFiles())
        entry->active = false;
}

Status getResFileStatus(const char* name) {
    const vorn::ResourceFile* file = findResourceFile(name);
    return file ? file->getStatus() : Status::Failed;
}

bool isResFileActive(const char* name) {
    const WLResourceFile* entry = findEntry(name);
    return entry && entry->active;
}

vorn::ResourceFile* findResourceFile(const char* name) {
    const WLResourceFile* entry = findEntry(name);
    return entry ? entry->file : nullptr;
}

const plim::IndexResource* getResourceFileIndex(const char* name) {
    const vorn::ResourceFile* file = findResourceFile(name);
    return file ? file->getIndex() : nullptr;
}

bool isDiskBusy() {
    const auto isLoading = [](const auto& entry) { return entry->file->getStatus() == Status::Loading; };
    return std::ranges::any_of(allCaches(), [&](const WLResourceFileCache& cache) {
        return std::ranges::any_of(cache.getFiles(), isLoading);
    });
}

bool suspendCache(Cache cache) {
    getCache(cache).suspend();
    return true;
}

bool resumeCache(Cache cache) {
    getCache(cache).resume();
    return true;
}

kesh::PackablePool* borrowFreePool() {
    WLResourceFileCache& cache = getCache(Cache::Level);
    // The files must be gone before the borrower writes to the pool, as their data lies in it.
    cache.clear();
    cache.lent = true;
    report();
    return cache.getPool();
}

void returnFreePool(kesh::PackablePool* pool) {
    // The pool itself identifies its cache; a pool that belongs to none of them is ignored.
    const auto cache = std::ranges::find(allCaches(), pool, &WLResourceFileCache::getPool);
    if (cache == allCaches().end())
        return;
    cache->lent = false;
    report();
}

void* findResource(vorn::ResourceFile** file, const char* name, plim::TypeCode type) {
    if (!name || !*name)
        return nullptr;
    // Answered ahead of the manager check, so this font can be found even while there are no
    // caches. The answer is null until glindeFont is set.
    if (type == plim::typeCode("font") && std::strcmp(name, kBuiltInFontName) == 0)
        return glindeFont;
    if (!sResourceMgr)
        return nullptr;

    // Read before the search, because *file is also where the result goes. It is left unchanged
    // when nothing is found.
    const vorn::ResourceFile* onlyFile = file ? *file : nullptr;
    for (const Cache cache : kSearchOrder) {
        for (const auto& entry : getCache(cache).getFiles()) {
            void* record = !onlyFile || onlyFile == entry->file ? findRecord(*entry, name, type) : nullptr;
            if (!record)
                continue;
            if (file)
                *file = entry->file;
            return record;
        }
    }
    return nullptr;
}

}  // namespace wendle

namespace vorn {

void* findResource(const char* name, plim::TypeCode type, ResourcePool*) {
    return wendle::findResource(nullptr, name, type);
}

void* findResource(const char* name, plim::TypeCode type, ResourceFile*) {
    return wendle::findResource(nullptr, name, type);
}

void dbgLoadResourceFile(const char* name) {
    const kesh::ScopedHeap scope(kesh::kSystemHeap);
    wendle::loadResFile(name, wendle::Cache::Startup);
}

}  // namespace vorn
