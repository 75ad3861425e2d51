// Big-endian fields. Stored data keeps the console's byte order, and this is the one place that converts it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

static_assert(std::endian::native == std::endian::little, "the host is taken to be little-endian");

namespace detail {

constexpr std::uint8_t swapBytes(std::uint8_t value) {
    return value;
}
constexpr std::uint16_t swapBytes(std::uint16_t value) {
    return __builtin_bswap16(value);
}
constexpr std::uint32_t swapBytes(std::uint32_t value) {
    return __builtin_bswap32(value);
}
constexpr std::uint64_t swapBytes(std::uint64_t value) {
    return __builtin_bswap64(value);
}

template <std::size_t Size>
using UnsignedOfSize = std::conditional_t<
    Size == 1, std::uint8_t,
    std::conditional_t<Size == 2, std::uint16_t, std::conditional_t<Size == 4, std::uint32_t, std::uint64_t>>>;

/// Copies the bytes of a value, reversing each of its `Word`s.
template <typename To, typename Word, typename From>
constexpr To swapWords(const From& from) {
    if constexpr (sizeof(From) == sizeof(Word)) {
        return std::bit_cast<To>(swapBytes(std::bit_cast<Word>(from)));
    } else {
        auto words = std::bit_cast<std::array<Word, sizeof(From) / sizeof(Word)>>(from);
        for (Word& word : words)
            word = swapBytes(word);
        return std::bit_cast<To>(words);
    }
}

}  // namespace detail

/// A `T` stored most significant byte first, at any alignment. It reads and assigns like a `T`.
/// `T` is a number, an enumeration, or a struct made only of such values that all have the alignment of the struct
/// (a vector, a matrix, a box, a colour of bytes).
template <typename T>
class Be {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::is_same_v<T, bool>);

public:
    Be() = default;
    constexpr Be(const T& value) : bytes(detail::swapWords<Bytes, Word>(value)) {}

    constexpr T get() const { return detail::swapWords<T, Word>(bytes); }
    constexpr operator T() const { return get(); }

    constexpr Be& operator+=(const T& value) { return *this = static_cast<T>(get() + value); }
    constexpr Be& operator-=(const T& value) { return *this = static_cast<T>(get() - value); }
    constexpr Be& operator|=(const T& value) { return *this = static_cast<T>(get() | value); }
    constexpr Be& operator&=(const T& value) { return *this = static_cast<T>(get() & value); }

private:
    using Bytes = std::array<std::uint8_t, sizeof(T)>;
    using Word = detail::UnsignedOfSize<alignof(T)>;

    Bytes bytes;
};

/// Reads the big-endian `T` at any address.
template <typename T>
T loadBe(const void* address) {
    Be<T> field;
    std::memcpy(&field, address, sizeof field);
    return field;
}

/// Writes `value` big-endian at any address.
template <typename T>
void storeBe(void* address, const T& value) {
    const Be<T> field = value;
    std::memcpy(address, &field, sizeof field);
}

}  // namespace platform
