/*
 * Hands out contiguous ranges of one fixed particle array to blocks. Emission grows a block
 * through resizeBlockInt, which extends it in place or moves it to a gap; updatePool later cuts
 * unused slots and packs blocks towards the base. The ring of blocks must stay in address order,
 * since gaps are measured between neighbours. Resizing and compaction can move records, so
 * particle pointers must not be kept across them.
 */
#include "elem/vorn/particles/ParticlePool.h"

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

int s_pAllocCount = 0;
std::unique_ptr<PPool> s_particlePool;

int slotsBetween(const Particle* from, const Particle* to) {
    return static_cast<int>(to - from);
}

/// Changes a block's capacity and keeps the count of handed-out slots in step.
void resizeCounted(PPool& pool, PBlock& block, int n) {
    // The block may get less than `n`, so its real capacity is counted: going from 16, asking for
    // 64 and getting 40 adds 24.
    s_pAllocCount -= block.capacity();
    pool.resizeBlockInt(block, n);
    s_pAllocCount += block.capacity();
}

}  // namespace

int getAllocatedParticleCount() {
    return s_pAllocCount;
}

void updateParticlePool(float seconds) {
    PPool::get().updatePool(seconds);
}

PBlock::~PBlock() {
    // Without the test, get would make a new pool when none exists.
    if (begin && PPool::exists())
        resizeCounted(PPool::get(), *this, 0);
    removeNode();
}

void PBlock::init(int maximum) {
    clear();
    maxCount = std::max(maximum, 0);
}

int PBlock::getEmitRange(int wanted, Particle** first, Particle** last) {
    const int live = liveCount();
    wanted = std::clamp(wanted, 0, std::max(maxCount - live, 0));
    int target = live + wanted;
    if (target > capacity()) {
        // Asks for more than is wanted, to make resizes rarer: 14 live of 16 slots with 5 wanted
        // asks for max(32, 14 + 20) = 34, within the maximum.
        const int grow = std::max(4 * wanted, 16);
        resizeCounted(PPool::get(), *this, std::min(maxCount, std::max(2 * capacity(), live + grow)));
        // A crowded pool may give less than asked, so the range can come out short or empty.
        target = std::min(capacity(), live + wanted);
    }
    *first = begin + live;
    liveEnd = begin + target;
    *last = liveEnd;
    peakCount = std::max(peakCount, target);
    return target;
}

PPool::PPool(int particleCount)
    : storage(std::make_unique<Particle[]>(particleCount)), storageEnd(storage.get() + particleCount) {}

PPool::~PPool() {
    while (!blocks.isAlone()) {
        PBlock* block = firstBlock();
        block->removeNode();
        block->clear();
    }
    s_pAllocCount = 0;
}

PPool& PPool::get() {
    if (!s_particlePool)
        s_particlePool = std::make_unique<PPool>();
    return *s_particlePool;
}

bool PPool::exists() {
    return s_particlePool != nullptr;
}

PBlock* PPool::firstBlock() const {
    // The ring's head is a plain node and not a block, so it must not be cast to one.
    return blocks.isAlone() ? nullptr : static_cast<PBlock*>(blocks.getNextNode());
}

PBlock* PPool::lastBlock() const {
    return blocks.isAlone() ? nullptr : static_cast<PBlock*>(blocks.getPrevNode());
}

PBlock* PPool::blockAfter(const PBlock& block) const {
    kesh::Circular* next = block.getNextNode();
    return next == &blocks ? nullptr : static_cast<PBlock*>(next);
}

PBlock* PPool::blockBefore(const PBlock& block) const {
    kesh::Circular* previous = block.getPrevNode();
    return previous == &blocks ? nullptr : static_cast<PBlock*>(previous);
}

Particle* PPool::beginAfter(const PBlock& block) const {
    const PBlock* next = blockAfter(block);
    return next ? next->begin : storageEnd;
}

void PPool::moveLive(PBlock& block, Particle* to) {
    const int live = block.liveCount();
    // The old and new ranges may overlap, hence memmove. The capacity end is left to the caller.
    if (to != block.begin && live > 0)
        std::memmove(static_cast<void*>(to), block.begin, sizeof(Particle) * live);
    block.begin = to;
    block.liveEnd = to + live;
}

void PPool::updatePool(float seconds) {
    shrinkTimer += seconds;
    if (shrinkTimer >= SHRINK_TIME) {
        shrinkTimer = 0;
        shrinkBlocks();
    }
    compactTimer += seconds;
    if (compactTimer >= COMPACT_TIME) {
        compactTimer = 0;
        compactPool();
    }
}

void PPool::shrinkBlocks() {
    for (PBlock* block = firstBlock(); block;) {
        // Fetched first, because a cut to 0 takes the block out of the ring.
        PBlock* next = blockAfter(*block);
        // A peak of 20 keeps 30 slots; a peak of 0 gives everything back.
        const int target = block->peakCount + block->peakCount / 2;
        if (block->capacity() > target)
            resizeCounted(*this, *block, target);
        block->peakCount = block->liveCount();
        block = next;
    }
}

void PPool::compactPool() {
    const PBlock* last = lastBlock();
    // The last block's end is the top of the used space: with 2000 slots, nothing moves until it
    // reaches 1000.
    if (!last || slotsBetween(base(), last->capacityEnd) < slotCount() / 2)
        return;
    Particle* cursor = base();
    int moved = 0;
    for (PBlock* block = firstBlock(); block;) {
        if (block->begin == cursor) {
            cursor = block->capacityEnd;
            block = blockAfter(*block);
            continue;
        }
        PBlock* mover = block;
        PBlock* tail = lastBlock();
        // A last block that fits whole into the hole fills it without shifting the others;
        // otherwise the block after the hole slides down.
        if (tail != block && tail->capacity() <= slotsBetween(cursor, block->begin)) {
            block->insertPrev(tail);
            mover = tail;
        }
        const int capacity = mover->capacity();
        moveLive(*mover, cursor);
        mover->capacityEnd = cursor + capacity;
        moved += mover->liveCount();
        // Limits the copying in one pass; a later pass goes on from there.
        if (moved >= MAX_COMPACT_MOVE)
            return;
        cursor = mover->capacityEnd;
        // After a tail move this is the same block again, now tested against the new cursor.
        block = blockAfter(*mover);
    }
}

// Tries the room just after the block, then the room that reaches down to the block before it. On failure `best`
// holds the whole span around the block.
bool PPool::growInPlace(PBlock& block, int n, Gap& best) {
    const int after = slotsBetween(block.begin, beginAfter(block));
    if (after >= n) {
        block.capacityEnd = block.begin + n;
        return true;
    }
    // Takes all the room behind even though it is not enough; the block keeps this gain if no
    // larger span turns up.
    if (after > block.capacity())
        block.capacityEnd = block.begin + after;

    const PBlock* previous = blockBefore(block);
    Particle* const floor = previous ? previous->capacityEnd : base();
    const int before = slotsBetween(floor, block.capacityEnd);
    if (before >= n) {
        // The start moves down and the capacity end stays: a block on slots 100 to 125 that needs
        // 32 now starts at 93.
        moveLive(block, block.begin - (n - block.capacity()));
        return true;
    }
    best = {floor, before, block.getNextNode()};
    return false;
}

// Visits the gaps after each block from the last towards the first, then the gap at the pool's base.
PPool::Gap PPool::findGap(const PBlock& block, int n, Gap best) const {
    for (const kesh::Circular* node = blocks.getPrevNode(); node != &blocks; node = node->getPrevNode()) {
        const auto& owner = static_cast<const PBlock&>(*node);
        if (&owner == &block)
            continue;
        const PBlock* next = blockAfter(owner);
        kesh::Circular* follower = owner.getNextNode();
        Particle* gapEnd = storageEnd;
        if (next == &block) {
            // The block is about to leave: the gap reaches to the block after it.
            gapEnd = beginAfter(block);
            follower = block.getNextNode();
        } else if (next) {
            gapEnd = next->begin;
        }
        const int size = slotsBetween(owner.capacityEnd, gapEnd);
        if (size <= best.size)
            continue;
        best = {owner.capacityEnd, size, follower};
        if (size >= n) {
            // Leaves the owner room up to its maximum if possible. For an owner on slots 0 to 50
            // with maximum 200 and a gap ending at 400, a request for 100 starts at 200, but one
            // for 250 starts at 150.
            Particle* const roomy = std::min(owner.begin + owner.maxCount, gapEnd);
            const int rest = slotsBetween(roomy, gapEnd);
            best = rest >= n ? Gap{roomy, rest, follower} : Gap{gapEnd - n, n, follower};
            return best;
        }
    }
    const PBlock* first = firstBlock();
    // The block is about to leave, so its own slots count as part of the gap at the base.
    if (first == &block)
        first = blockAfter(block);
    Particle* const baseEnd = first ? first->begin : storageEnd;
    const int size = slotsBetween(base(), baseEnd);
    if (size > best.size)
        best = {base(), size, first ? const_cast<PBlock*>(first) : const_cast<kesh::Circular*>(&blocks)};
    return best;
}

void PPool::resizeBlockInt(PBlock& block, int n) {
    n = std::max(n, 0);
    if (n == block.capacity())
        return;
    if (n < block.capacity()) {
        if (n == 0) {
            block.removeNode();
            block.clear();
            return;
        }
        block.capacityEnd = block.begin + n;
        block.liveEnd = block.begin + std::min(n, block.liveCount());
        return;
    }
    Gap best;
    if (block.begin && growInPlace(block, n, best))
        return;
    best = findGap(block, n, best);
    // No span beats what the block already has, so it stays where it is; a new block in a full
    // pool stays without space.
    if (best.size <= block.capacity())
        return;
    if (best.follower == &block)
        best.follower = block.getNextNode();
    block.removeNode();
    moveLive(block, best.start);
    block.capacityEnd = best.start + std::min(best.size, n);
    best.follower->insertPrev(&block);
}

}  // namespace vorn
