// The four-character codes that name record types.
#pragma once

#include <array>
#include <cstdint>

namespace plim {

/// Four characters, the first in the most significant byte. Every record struct names its own in a
/// `static constexpr TypeCode kTypeCode`, which the typed lookups and the disc builder go by.
enum class TypeCode : std::uint32_t {};

constexpr TypeCode typeCode(const char (&text)[5]) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(text[i]);
    return TypeCode{value};
}

/// The code's characters and a terminator, for messages: `typeCodeText(code).data()`.
constexpr std::array<char, 5> typeCodeText(TypeCode code) {
    const auto value = static_cast<std::uint32_t>(code);
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value), '\0'};
}

}  // namespace plim
