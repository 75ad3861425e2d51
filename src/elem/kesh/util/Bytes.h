// Small operations on bits and bytes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kesh {

/// The power of two just above the highest set bit: 1 for 0, 8 for 4 and for 5, and 0 when the top bit is set.
constexpr std::uint32_t nextPowerOf2(int value) {
    return value < 0 ? 0 : std::uint32_t{1} << std::bit_width(static_cast<std::uint32_t>(value));
}

/// Up to four of the first `maxLength` characters as one word, the first in the top byte. Null gives 0.
constexpr std::uint32_t packStrn(const char* text, int maxLength) {
    std::uint32_t packed = 0;
    for (int i = 0; text && i < std::min(maxLength, 4) && text[i] != '\0'; ++i)
        packed |= std::uint32_t{static_cast<std::uint8_t>(text[i])} << (24 - 8 * i);
    return packed;
}

constexpr std::uint32_t packStr(const char* text) {
    return packStrn(text, 4);
}

/// Copies the whole elements in `byteCount` bytes, reversing the bytes of each. The two ranges must not overlap.
inline void swapCopy(void* destination, const void* source, std::size_t byteCount, std::size_t elementSize) {
    const auto* from = static_cast<const std::byte*>(source);
    auto* to = static_cast<std::byte*>(destination);
    const std::size_t step = std::max<std::size_t>(elementSize, 1);
    for (std::size_t done = 0; done + step <= byteCount; done += step)
        std::reverse_copy(from + done, from + done + step, to + done);
}

/// Copies a multiple of four bytes.
inline void wordcpy(void* destination, const void* source, std::size_t byteCount) {
    std::memcpy(destination, source, byteCount);
}

}  // namespace kesh
