/*
 * Owns the open resource files of one cache, by name, and the optional pool that they load into.
 * Opening flushes unused entries first, and destroying an entry may let frames pass, so other code
 * can run in the middle of a flush or clear. Suspending sets the current files aside and turns the
 * pool's memory into a temporary heap for other files; resuming destroys those and brings the
 * first set back. Whether the temporary heap exists is what tells the two states apart.
 */
#include "elem/vorn/resource/WLResourceFileCache.h"

#include "elem/kesh/gamecube/Hardware.h"
#include "elem/kesh/memory/MallocHeap.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/DataArea.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/resource/ResourcePool.h"

#include <strings.h>

#include <algorithm>
#include <utility>

namespace wendle {
namespace {

constexpr int kMaxPoolBlocks = 64;
constexpr float kUnloadFrameRate = 60.0f;

void (*s_unloadUnusedEffects)() = nullptr;

class ResPoolAllocator final : public vorn::ResFileAllocator {
public:
    explicit ResPoolAllocator(std::span<std::byte> memory) : heap(memory.size(), memory.data()) {}

    void* allocate(std::size_t alignment, std::size_t size) override { return heap.memalign(alignment, size); }
    void free(void* block) override { heap.free(block); }

private:
    kesh::MallocHeap heap;
};

vorn::ResFileAllocator* gameHeapAllocator() {
    // Built on the first call and, being NeverDestroyed, still usable while other static objects
    // are torn down.
    static kesh::NeverDestroyed<vorn::HeapResFileAllocator> s_gameHeapAllocator(kesh::kGameHeap);
    return &*s_gameHeapAllocator;
}

/// Each entry leaves the list before it is destroyed, because whatever runs meanwhile may use the caches.
template <class Predicate>
void destroyIf(WLResourceFileCache::Files& files, Predicate doomed) {
    // The search starts over each time, because frames that pass during a destructor may change
    // the list and invalidate an iterator.
    for (auto next = std::ranges::find_if(files, doomed); next != files.end();
         next = std::ranges::find_if(files, doomed)) {
        const std::unique_ptr<WLResourceFile> entry = std::move(*next);
        files.erase(next);
    }
}

}  // namespace

void setUnloadUnusedEffectsHook(void (*unloadUnusedEffects)()) {
    s_unloadUnusedEffects = unloadUnusedEffects;
}

WLResourceFile::~WLResourceFile() {
    // Each refusal costs one frame, in which listeners can let go; the hook then gets a chance to
    // drop effects that may still hold on. The file must not close before the range is released.
    while (!vorn::unloadMemoryRange(*file, kesh::UnloadSpeed::Fast)) {
        kesh::getSystemScheduler().setFrameTiming(1.0f / kUnloadFrameRate, kUnloadFrameRate);
        kesh::waitForNextFrame();
        if (s_unloadUnusedEffects)
            s_unloadUnusedEffects();
    }
    file->close();
}

WLResourceFileCache::WLResourceFileCache(std::size_t poolSize)
    : pool(poolSize ? kesh::PackablePool::make(poolSize, kMaxPoolBlocks) : nullptr) {}

// Members are destroyed in reverse order of declaration, so the open files go before the allocator
// and the pool that they may lie in.
WLResourceFileCache::~WLResourceFileCache() = default;

WLResourceFile* WLResourceFileCache::find(const char* name) const {
    const auto hasName = [name](const auto& entry) { return strcasecmp(entry->name.c_str(), name) == 0; };
    const auto found = std::ranges::find_if(files, hasName);
    return found == files.end() ? nullptr : found->get();
}

WLResourceFile& WLResourceFileCache::open(const char* name, vorn::LoadFlags flags, bool wait) {
    std::string ownName = name;  // the caller's may lie in a file that the flush frees
    // Runs before the state is read below, since frames may pass in it.
    flush();
    vorn::ResFileAllocator* heap = flags.has(vorn::LoadFlag::GameHeap) ? gameHeapAllocator() : nullptr;
    vorn::ResourceFile* file = isSuspended()
                                   ? vorn::ResourceFile::open(ownName.c_str(), flags, wait, nullptr, allocator.get())
                                   : vorn::ResourceFile::open(ownName.c_str(), flags, wait, pool.get(), heap);
    // The list holds pointers, so the returned reference survives later growth of the vector, but
    // not the destruction of the entry.
    return *files.emplace_back(std::make_unique<WLResourceFile>(file, std::move(ownName)));
}

void WLResourceFileCache::flush() {
    destroyIf(files, [](const auto& entry) { return !entry->active && !entry->preloaded; });
}

void WLResourceFileCache::clear() {
    destroyIf(files, [](const auto&) { return true; });
}

void WLResourceFileCache::suspend() {
    if (!pool || isSuspended())
        return;
    // From here on, find and flush no longer see these files.
    suspendedFiles = std::exchange(files, {});
    for (const auto& entry : suspendedFiles)
        entry->file->suspend();
    // Comes after the files are suspended, because the new heap takes over the same memory.
    allocator = std::make_unique<ResPoolAllocator>(pool->getBackingStore());
}

void WLResourceFileCache::resume() {
    if (!isSuspended())
        return;
    // The files opened since suspend lie in the temporary heap, so they must go before it does.
    clear();
    const std::span<std::byte> memory = pool->getBackingStore();
    // Sounds may still refer to this memory, which the returning files are about to take back.
    vorn::releaseAllSoundsInRange(memory.data(), static_cast<int>(memory.size()));
    allocator.reset();
    for (auto& entry : std::exchange(suspendedFiles, {})) {
        entry->file->resume();
        files.push_back(std::move(entry));
    }
}

}  // namespace wendle
