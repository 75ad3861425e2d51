/*
 * Produces repeatable pseudo-random words and scales them to integer and float ranges. The free
 * functions draw through one current stream, so every call advances the sequence that the others
 * see. A default-constructed stream takes its seed from a separate fixed stream and a private
 * mixer, both kept between constructions.
 */
#include "elem/kesh/math/Random.h"

#include "platform/Os.h"

#include <algorithm>
#include <random>
#include <utility>

namespace kesh {
namespace {

using Words = std::array<std::uint32_t, RandomStream::kWordCount>;

Words makeHotbits() {
    Words words{0xFFDAED61, 0x03F21E8E, 0xF0C490B8, 0x6B749750};
    constexpr int kGivenWords = 4;
    std::generate(words.begin() + kGivenWords, words.end(), std::mt19937(words.front()));
    words.back() = 0x0C423818;
    return words;
}

// Returned by reference so that setDefaultRandomStream can replace the pointer itself.
RandomStream*& defaultStream() {
    static RandomStream s_default_random;
    static RandomStream* s_current = &s_default_random;
    return s_current;
}

/// In [0, 1].
float unitDraw() {
    // Words from 0xFFFFFF80 up round to 2^32 as floats, which gives exactly 1.
    return static_cast<float>(irand()) * 0x1p-32f;
}

}  // namespace

RandomStream::RandomStream() {
    constexpr std::uint32_t kSpreadToHighBits = 45671;
    static RandomStream s_hotbits_stream(makeHotbits());
    // A generator of our own, since libraries draw from rand() when they please and runs must repeat.
    static std::minstd_rand s_mixer;
    Words seed;
    for (std::uint32_t& word : seed) {
        word = s_hotbits_stream.uniform32u() ^ static_cast<std::uint32_t>(s_mixer());
        // The mixer's values stay below 2^31, so the product is what lets it reach the top bit.
        word ^= static_cast<std::uint32_t>(s_mixer()) * kSpreadToHighBits;
    }
    initSeed(seed);
}

void RandomStream::initSeed(Seed seed) {
    std::ranges::copy(seed, words.begin());
    index = 0;
    // A triangle of forced bits makes the 32 columns independent, whatever the seed.
    constexpr int kFirstForcedWord = 3, kForcedWordStride = 7;
    for (int bit = 0; bit < 32; ++bit) {
        std::uint32_t& word = words[kFirstForcedWord + kForcedWordStride * bit];
        // Clears the bits above the forced one: word 3 only gains its top bit, while word 220
        // becomes exactly 1.
        word = (word & (0xFFFFFFFFu >> bit)) | (0x80000000u >> bit);
    }
}

std::uint32_t RandomStream::uniform32u() {
    constexpr std::uint32_t kTap = 103;
    // Wraps round the array: index 146 taps word 249, and index 147 taps word 0.
    const std::uint32_t tap = index < kWordCount - kTap ? index + kTap : index + kTap - kWordCount;
    const std::uint32_t drawn = words[index] ^= words[tap];
    if (++index == kWordCount)
        index = 0;
    return drawn;
}

RandomStream* setDefaultRandomStream(RandomStream* stream) {
    return std::exchange(defaultStream(), stream);
}

void seedRand() {
    // The position is taken modulo 250, so the time selects one of 250 starting points.
    defaultStream()->initSeedIndex(static_cast<std::uint64_t>(platform::OSGetTime()));
}

std::uint32_t irand() {
    return defaultStream()->uniform32u();
}

std::uint32_t irand(std::uint32_t count) {
    // Keeps the high half of the product: a draw of 0x80000000 with count 6 gives 3. A count of 0
    // gives 0.
    return static_cast<std::uint32_t>(std::uint64_t{irand()} * count >> 32);
}

int irand(int low, int high) {
    const auto base = static_cast<std::uint32_t>(low);
    // Unsigned wrap-around carries negative bounds: for -5 and 5 the span is 10, and a draw of 7
    // gives 2.
    return static_cast<int>(base + irand(static_cast<std::uint32_t>(high) - base));
}

float rrand(float high) {
    return high * unitDraw();
}

float rrand(float low, float high) {
    return low + (high - low) * unitDraw();
}

}  // namespace kesh
