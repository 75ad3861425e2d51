// Fixtures written out by hand from a layout table: `handMade(16, {{0, 2}, {4, 0x3F800000}})`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace support {

/// `size` zero bytes with 32-bit big-endian words at the given offsets.
inline std::vector<std::uint8_t> handMade(std::size_t size,
                                          std::initializer_list<std::pair<std::size_t, std::uint32_t>> words) {
    std::vector<std::uint8_t> bytes(size);
    for (const auto& [offset, word] : words) {
        for (std::size_t i = 0; i < 4; ++i)
            bytes.at(offset + i) = static_cast<std::uint8_t>(word >> (24 - 8 * i));
    }
    return bytes;
}

}  // namespace support
