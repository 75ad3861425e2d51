/*
 * Hands out and takes back stretches of one fixed region of auxiliary memory, and copies data into
 * that memory. A single Region, built on first use, links its blocks from the lowest address to
 * the highest; allocating splits a free block and freeing merges it with free neighbours. The
 * public functions hold the region's lock for the whole of a list operation. Uploads are
 * independent of the blocks: they claim one of four request slots with interrupts locked out, and
 * the completion gives the slot back.
 */
#include "elem/vorn/gamecube/AudioMemory.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "platform/AuxMemory.h"
#include "platform/Os.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace gamecube {
namespace {

using Block = AudioMemoryBlock;

constexpr std::uint32_t kGranularity = 32;
constexpr std::uint32_t kSmallestRemainder = 1024;
constexpr std::uint32_t kVirtualMemorySize = 8 << 20;
constexpr std::uint32_t kDeadSpace = 64 << 10;
constexpr std::uint32_t kRegionStart = platform::ARGetBaseAddress() + kVirtualMemorySize;
// The region's size is a multiple of 32 and requests are rounded up to one, so both parts of a
// split stay multiples of 32 as well.
constexpr std::uint32_t kRegionSize =
    kesh::alignDown(platform::ARGetSize() - kVirtualMemorySize - kDeadSpace, kGranularity);
constexpr std::size_t kSpareDescriptors = 64;

bool isFree(const Block* block) {
    return block && block->state == Block::State::Free;
}

class Region {
public:
    Region() {
        while (spare.size() < kSpareDescriptors)
            spare.push_back(std::make_unique<Block>());
        leftmost = rightmost = takeDescriptor();
        *leftmost = {Block::State::Free, nullptr, nullptr, kRegionStart, kRegionSize};
    }

    Block* allocate(std::uint32_t size, bool fromTop) {
        Block* block = fromTop ? rightmost : leftmost;
        // The comparison is strict: a free block of exactly the wanted size is passed over.
        while (block && !(isFree(block) && block->size > size))
            block = fromTop ? block->left : block->right;
        if (!block)
            return nullptr;
        // A remainder below 1024 bytes stays with the block, which keeps slivers out of the list.
        // A request for 100 bytes arrives here as 128: a free block of 1120 is given whole, since
        // only 992 would be left, while one of 1152 is split and keeps 1024.
        if (block->size - size >= kSmallestRemainder)
            block = fromTop ? splitTop(*block, size) : splitBottom(*block, size);
        block->state = Block::State::Allocated;
        return block;
    }

    // Keeps the rule that no two free blocks are neighbours. The descriptor may be recycled or
    // deleted by the merge, so the caller's pointer is dead afterwards.
    void free(Block* block) {
        block->state = Block::State::Free;
        if (isFree(block->left)) {
            block = block->left;
            absorb(*block, block->right);
            // The first merge relinked the list, so the right neighbour is now the one above the
            // block just freed.
            if (isFree(block->right))
                absorb(*block, block->right);
        } else if (isFree(block->right)) {
            absorb(*block->right, block);
        }
    }

    Block* findAllocated(std::uint32_t address) const {
        Block* block = leftmost;
        while (block && (isFree(block) || block->address != address))
            block = block->right;
        return block;
    }

    std::mutex lock;

private:
    Block* splitBottom(Block& block, std::uint32_t size) {
        // Inserted before the address moves up, because the new part takes over the old address.
        Block* part = insert(block.left, &block, block.address, size);
        block.address += size;
        block.size -= size;
        return part;
    }

    Block* splitTop(Block& block, std::uint32_t size) {
        // Shrinking comes first, as the new part starts where the shortened block ends: 256 bytes
        // off a block of 4096 leave 3840, and the part starts 3840 bytes in.
        block.size -= size;
        return insert(&block, block.right, block.address + block.size, size);
    }

    Block* insert(Block* left, Block* right, std::uint32_t address, std::uint32_t size) {
        Block* block = takeDescriptor();
        *block = {Block::State::Free, left, right, address, size};
        (left ? left->right : leftmost) = block;
        (right ? right->left : rightmost) = block;
        return block;
    }

    void absorb(Block& block, Block* neighbour) {
        // The neighbour may lie on either side, so the lower address wins.
        block.address = std::min(block.address, neighbour->address);
        block.size += neighbour->size;
        (neighbour->left ? neighbour->left->right : leftmost) = neighbour->right;
        (neighbour->right ? neighbour->right->left : rightmost) = neighbour->left;

        // Owns the unlinked descriptor from here on, so it is deleted on return if the spare list
        // is full.
        std::unique_ptr<Block> descriptor(neighbour);
        *descriptor = {};
        if (spare.size() < kSpareDescriptors)
            spare.push_back(std::move(descriptor));
    }

    Block* takeDescriptor() {
        if (spare.empty())
            return new Block;
        Block* descriptor = spare.back().release();
        spare.pop_back();
        return descriptor;
    }

    Block* leftmost;
    Block* rightmost;
    std::vector<std::unique_ptr<Block>> spare;
};

Region& region() {
    static kesh::NeverDestroyed<Region> s_region;
    return *s_region;
}

struct Upload : platform::ARQRequest {
    bool busy = false;
    void (*onDone)(void*) = nullptr;
    void* context = nullptr;
};

std::array<Upload, 4> s_arqRequests;

void finishUpload(platform::ARQRequest* request) {
    auto& upload = static_cast<Upload&>(*request);
    // The slot stays busy while the callback runs, so an upload started from there takes another
    // slot.
    if (upload.onDone)
        upload.onDone(upload.context);
    upload.busy = false;
}

}  // namespace

AudioMemoryBlock* audioMemAlloc(std::uint32_t size, bool fromTop) {
    // Tested before rounding, since a size near the 32-bit limit would round up to 0.
    if (size > kRegionSize)
        return nullptr;
    const std::scoped_lock lock(region().lock);
    return region().allocate(kesh::alignUp(size, kGranularity), fromTop);
}

void audioMemFree(AudioMemoryBlock* block) {
    const std::scoped_lock lock(region().lock);
    if (block)
        region().free(block);
}

void audioMemFree(std::uint32_t address) {
    const std::scoped_lock lock(region().lock);
    if (Block* block = region().findAllocated(address))
        region().free(block);
}

// Only a completion callback can find a slot busy or its transfer unfinished, and waiting there would never end.

void audioMemUploadAsync(std::uint32_t address, const void* source, int size, void (*callback)(void*), void* context) {
    const platform::InterruptLock lock;
    const auto upload = std::ranges::find(s_arqRequests, false, &Upload::busy);
    if (upload == s_arqRequests.end())
        kesh::die("Too many uploads to audio memory from one completion.");
    *upload = {{source, address, static_cast<std::uint32_t>(size), finishUpload}, true, callback, context};
    ARQPostRequest(&*upload);
}

void audioMemUpload(std::uint32_t address, const void* source, int size) {
    bool done = false;
    const auto setDone = [](void* flag) { *static_cast<bool*>(flag) = true; };
    audioMemUploadAsync(address, source, size, setDone, &done);
    // The flag lives on this stack frame, so returning early would leave a later completion
    // writing to a dead variable.
    if (!done)
        kesh::die("A completion cannot wait for an upload to audio memory.");
}

}  // namespace gamecube
