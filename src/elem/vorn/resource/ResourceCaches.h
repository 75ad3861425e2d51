// The four caches in which the game keeps its resource files. File names match without regard to case. An unloaded
// file stays in memory until the next new file goes into its cache, so loading it again before that costs nothing.
// Records are found with FindResource.h. Main thread only.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/resource/ResourceFile.h"

#include <set>

namespace wendle {

enum class Cache {
    Startup = 0,        ///< on the heaps; an unloaded file is freed at once
    Level = 1,          ///< 7 MB
    Player = 2,         ///< 1.25 MB
    VirtualMemory = 3,  ///< 3 MB, for scripts and animations
};

void initResourceManager();
/// Closes every file. Does nothing when there are no caches.
void shutdownResourceManager();

/// The game's step that disposes of finished effects, called in each frame spent waiting for listeners to let go of
/// a file. May be null.
void setUnloadUnusedEffectsHook(void (*unloadUnusedEffects)());

/// Makes the file active, loading it into `cache` unless some cache holds it, and returns when it is loaded or has
/// failed. A missing file is not reported, and not looked for again until its cache takes another file.
void loadResFile(const char* name, Cache cache, vorn::LoadFlags flags = {});
/// Starts the load in the background. Lookups see the file only after a loadResFile.
void preloadResFile(const char* name, Cache cache, vorn::LoadFlags flags = {});
/// Both leave alone a file that is only preloaded.
void unloadResFile(const char* name);
void unloadCache(Cache cache);

/// Failed for a file that no cache holds.
vorn::ResourceFile::Status getResFileStatus(const char* name);
bool isResFileActive(const char* name);
/// Both may give null.
vorn::ResourceFile* findResourceFile(const char* name);
const plim::IndexResource* getResourceFileIndex(const char* name);
/// Whether any cached file is still loading.
bool isDiskBusy();

/// Hides the files of a cache that has a pool, and places the files loaded into it from now on over their memory.
/// Both return true.
bool suspendCache(Cache cache);
/// Closes the files loaded meanwhile and reads the hidden ones again, to the same addresses.
bool resumeCache(Cache cache);

/// Closes every file of the level cache and lends its pool.
kesh::PackablePool* borrowFreePool();
void returnFreePool(kesh::PackablePool* pool);

}  // namespace wendle

namespace vorn {

class ResourcePool;

/// The debug menus' load: into the start-up cache, on the system allocator.
void dbgLoadResourceFile(const char* name);

// The engine's own way of keeping sets of files, which the caches replace: these do nothing.
using ResourceFileSet = std::set<kesh::PathString>;
inline void loadResourceFileSet(const ResourceFileSet&, bool) {}
inline void getCurrentResourceFileSet(ResourceFileSet&) {}
inline bool loadResourceFilePermanently(const char*, bool) {
    return false;
}
inline bool resourceFilesLoading(ResourcePool*) {
    return false;
}
inline int getRMInfo(int, kesh::PathString*, ResourceFile**, bool*) {
    return 0;
}

}  // namespace vorn
