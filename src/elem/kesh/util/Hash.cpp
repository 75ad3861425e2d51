/*
 * Hashes bytes by stirring twelve at a time into three 32-bit words, and pointers by looking up
 * their low four bytes in a random table. uhash sends the whole blocks and then one closing block,
 * even if no bytes are left, through HashState and returns its third word. The arithmetic is
 * unsigned and wraps.
 */
#include "elem/kesh/util/Hash.h"

#include "elem/kesh/math/Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

namespace kesh {
namespace {

struct HashState {
    static constexpr std::uint32_t kGoldenRatio = 0x9E3779B9;

    std::uint32_t a = kGoldenRatio, b = kGoldenRatio, c;

    // The order of the lines matters, as each uses the words just changed above it.
    void mixRound(int shiftA, int shiftB, int shiftC) {
        a = (a - b - c) ^ (c >> shiftA);
        b = (b - c - a) ^ (a << shiftB);
        c = (c - a - b) ^ (b >> shiftC);
    }

    void mixIn(std::uint32_t first, std::uint32_t second, std::uint32_t third) {
        a += first;
        b += second;
        c += third;
        mixRound(13, 8, 13);
        mixRound(12, 16, 5);
        mixRound(3, 10, 15);
    }
};

/// The four bytes from `start`, first byte least significant; those past the end count as 0.
std::uint32_t wordAt(std::span<const std::uint8_t> bytes, std::size_t start) {
    std::uint32_t word = 0;
    // Runs from the last byte down, so the bytes 01 02 give 0x0201.
    for (std::size_t i = std::min(start + sizeof word, bytes.size()); i > start; --i)
        word = word << 8 | bytes[i - 1];
    return word;
}

}  // namespace

std::uint32_t uhash(const void* key, std::size_t length, std::uint32_t seed) {
    constexpr std::size_t kBlockSize = 12;
    HashState state{.c = seed};
    std::span bytes(static_cast<const std::uint8_t*>(key), length);
    for (; bytes.size() >= kBlockSize; bytes = bytes.subspan(kBlockSize))
        state.mixIn(wordAt(bytes, 0), wordAt(bytes, 4), wordAt(bytes, 8));
    // At most 11 bytes are left, so the third word has three at most and the shift loses none.
    // Adding the length tells apart keys that differ only in trailing zero bytes.
    state.mixIn(wordAt(bytes, 0), wordAt(bytes, 4), (wordAt(bytes, 8) << 8) + static_cast<std::uint32_t>(length));
    return state.c;
}

std::uint32_t ptrhash(const void* pointer) {
    static const auto s_table = [] {
        std::array<std::uint32_t, 256> table;
        std::ranges::generate(table, [] { return irand(); });
        return table;
    }();
    constexpr int kRotation = 25;
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    std::uint32_t hash = 0;
    for (const int shift : {0, 8, 16, 24})
        hash = std::rotl(hash, kRotation) ^ s_table[static_cast<std::uint8_t>(address >> shift)];
    return hash;
}

}  // namespace kesh
