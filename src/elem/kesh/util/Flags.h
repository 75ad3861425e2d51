// A typed set of bit flags.
#pragma once

#include <type_traits>

namespace kesh {

/// A set of the enumerators of `Enum`, whose values are bit masks. It has the size of `Enum`, so it can be stored.
template <typename Enum>
class Flags {
public:
    using Bits = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : value(static_cast<Bits>(flag)) {}
    /// For masks that come from data or scripts.
    static constexpr Flags fromBits(Bits bits) { return static_cast<Enum>(bits); }

    constexpr Bits bits() const { return value; }
    constexpr explicit operator bool() const { return value != 0; }
    /// Whether any of `flags` is set.
    constexpr bool has(Flags flags) const { return (value & flags.value) != 0; }
    constexpr bool hasAll(Flags flags) const { return (value & flags.value) == flags.value; }
    constexpr Flags without(Flags flags) const { return fromBits(static_cast<Bits>(value & ~flags.value)); }

    constexpr void set(Flags flags, bool on = true) { *this = on ? *this | flags : without(flags); }
    constexpr void clear(Flags flags) { set(flags, false); }
    constexpr Flags& operator|=(Flags flags) { return *this = *this | flags; }
    constexpr Flags& operator&=(Flags flags) { return *this = *this & flags; }

    friend constexpr Flags operator|(Flags a, Flags b) { return fromBits(static_cast<Bits>(a.value | b.value)); }
    friend constexpr Flags operator&(Flags a, Flags b) { return fromBits(static_cast<Bits>(a.value & b.value)); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Bits value = 0;
};

}  // namespace kesh

/// Lets `|` join two enumerators of `Enum` into a set. Goes after the enumeration, in its namespace.
#define KESH_FLAGS(Enum)                                                                                               \
    constexpr ::kesh::Flags<Enum> operator|(Enum a, Enum b) {                                                          \
        return ::kesh::Flags<Enum>(a) | b;                                                                             \
    }                                                                                                                  \
    static_assert(std::is_enum_v<Enum>)
