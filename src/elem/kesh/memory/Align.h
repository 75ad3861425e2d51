// Rounding of integers and addresses. Every alignment is a power of two.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kesh {

template <std::integral T>
constexpr T alignDown(T value, std::size_t alignment) {
    // A power of two less one masks all the bits below it: for 16, 37 becomes 32. A negative value
    // goes down too, -5 to -16.
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(value) & ~(alignment - 1));
}

/// Wraps round in the width of T.
template <std::integral T>
constexpr T alignUp(T value, std::size_t alignment) {
    // For an alignment of 16, adding 15 carries 33 to 48, while 32 becomes 47 and falls back to
    // 32.
    return alignDown(static_cast<T>(static_cast<std::make_unsigned_t<T>>(value) + (alignment - 1)), alignment);
}

template <std::integral T>
constexpr bool isAligned(T value, std::size_t alignment) {
    return alignDown(value, alignment) == value;
}

// Pointers take this overload, since they do not satisfy std::integral.
template <class T>
T* alignDown(T* address, std::size_t alignment) {
    return reinterpret_cast<T*>(alignDown(reinterpret_cast<std::uintptr_t>(address), alignment));
}

template <class T>
T* alignUp(T* address, std::size_t alignment) {
    return reinterpret_cast<T*>(alignUp(reinterpret_cast<std::uintptr_t>(address), alignment));
}

inline bool isAligned(const void* address, std::size_t alignment) {
    return isAligned(reinterpret_cast<std::uintptr_t>(address), alignment);
}

}  // namespace kesh
