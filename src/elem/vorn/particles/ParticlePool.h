// The one pool that holds every particle of every system, and the ranges of it that the systems own.
#pragma once

#include "elem/kesh/util/Circular.h"
#include "elem/vorn/particles/Particle.h"

#include <memory>

namespace vorn {

/// One system's contiguous range of the pool. Live particles are [begin, live end); the pool keeps the ranges of all
/// blocks apart and lists them in address order. A block that owns no space is alone in its ring.
class PBlock : public kesh::Circular {
public:
    PBlock() = default;
    /// Returns its space to the pool.
    ~PBlock();

    /// Makes room for up to `wanted` new particles after the live ones, marks them live and hands them out as
    /// [first, last); the records are not initialised. Returns the new live count.
    int getEmitRange(int wanted, Particle** first, Particle** last);
    /// Forgets its space without returning it; only before it has ever owned any.
    void clear() { begin = liveEnd = capacityEnd = nullptr; }
    void init(int maximum);

    Particle* getBegin() const { return begin; }
    Particle* getLiveEnd() const { return liveEnd; }
    void setLiveEnd(Particle* end) { liveEnd = end; }
    int liveCount() const { return static_cast<int>(liveEnd - begin); }
    int capacity() const { return static_cast<int>(capacityEnd - begin); }
    int getMaxCount() const { return maxCount; }
    int getPeakCount() const { return peakCount; }

private:
    friend class PPool;

    Particle* begin = nullptr;
    Particle* liveEnd = nullptr;
    Particle* capacityEnd = nullptr;
    int maxCount = 0;
    int peakCount = 0;
};

/// The fixed store of particle records. It moves blocks to keep free space together and takes back what they do
/// not use.
class PPool {
public:
    static constexpr int kParticleCount = 2000;
    static constexpr float SHRINK_TIME = 3.33f;
    static constexpr float COMPACT_TIME = 0.5f;
    static constexpr int MAX_COMPACT_MOVE = 1000;

    explicit PPool(int particleCount = kParticleCount);
    ~PPool();
    PPool(const PPool&) = delete;
    PPool& operator=(const PPool&) = delete;

    /// The pool, made on first use.
    static PPool& get();
    static bool exists();

    void updatePool(float seconds);
    /// Cuts every block down to one and a half times its peak use since the last pass.
    void shrinkBlocks();
    /// Moves blocks towards the start of the pool, once the space in use reaches past its middle.
    void compactPool();
    /// Gives the block `n` slots, or as many more as can be had; live particles beyond `n` are dropped.
    void resizeBlockInt(PBlock& block, int n);

    int slotCount() const { return static_cast<int>(storageEnd - storage.get()); }
    Particle* base() const { return storage.get(); }

private:
    struct Gap {
        Particle* start = nullptr;
        int size = 0;
        kesh::Circular* follower = nullptr;  ///< the list node to link in front of
    };

    PBlock* firstBlock() const;
    PBlock* lastBlock() const;
    PBlock* blockAfter(const PBlock& block) const;
    PBlock* blockBefore(const PBlock& block) const;
    Particle* beginAfter(const PBlock& block) const;
    bool growInPlace(PBlock& block, int n, Gap& best);
    Gap findGap(const PBlock& block, int n, Gap best) const;
    static void moveLive(PBlock& block, Particle* to);

    std::unique_ptr<Particle[]> storage;
    Particle* storageEnd;
    kesh::Circular blocks;
    float compactTimer = 0;
    float shrinkTimer = 0;
};

/// Slots handed to blocks: the sum of their capacities.
int getAllocatedParticleCount();

/// Makes the pool on the first call, then services it: the game loop calls it once a tick.
void updateParticlePool(float seconds);

}  // namespace vorn
