// The one checked conversion from a float, or a Lua number, to an integer.
#pragma once

#include <concepts>
#include <limits>

namespace kesh {

/// Drops the fraction of `value`. What lies beyond the range of `Int` gives its nearest end, and NaN gives 0.
template <std::integral Int = int>
constexpr Int truncateTo(std::floating_point auto value) {
    using Float = decltype(value);
    using Limits = std::numeric_limits<Int>;
    if (value >= static_cast<Float>(Limits::max()))
        return Limits::max();
    if (value > static_cast<Float>(Limits::min()))
        return static_cast<Int>(value);
    return value == value ? Limits::min() : Int{0};
}

}  // namespace kesh
