// The random number generator, and draws from the default stream that every random choice of the game shares.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kesh {

/// The R250 shift-register generator.
class RandomStream {
public:
    static constexpr int kWordCount = 250;
    using Seed = std::span<const std::uint32_t, kWordCount>;

    /// Each stream made this way differs from the last, but every run of the program makes the same ones.
    RandomStream();
    explicit RandomStream(Seed seed) { initSeed(seed); }

    void initSeed(Seed seed);
    /// Moves the read position and leaves the words alone.
    void initSeedIndex(std::uint64_t value) { index = static_cast<std::uint32_t>(value) % kWordCount; }
    std::uint32_t uniform32u();

private:
    std::array<std::uint32_t, kWordCount> words;
    std::uint32_t index = 0;
};

/// Returns the stream that was the default. The new one must live for as long as it is installed.
RandomStream* setDefaultRandomStream(RandomStream* stream);
/// Moves the default stream's read position by the time base.
void seedRand();

std::uint32_t irand();
/// In [0, count).
std::uint32_t irand(std::uint32_t count);
/// In [low, high).
int irand(int low, int high);
/// In [0, high]: rounding can give the upper bound itself.
float rrand(float high);
/// In [low, high].
float rrand(float low, float high);

}  // namespace kesh
