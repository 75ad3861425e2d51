// Colours with float channels (nominally 0 to 1) and with byte channels.
#pragma once

#include "elem/kesh/math/Scalar.h"

#include <cstdint>

namespace kesh {

// Arithmetic works channel by channel and does not clamp, so sums may exceed 1 and differences may
// be negative.
struct Color3f {
    float r = 0, g = 0, b = 0;

    constexpr Color3f() = default;
    constexpr Color3f(float r, float g, float b) : r(r), g(g), b(b) {}

    constexpr Color3f operator-() const { return {-r, -g, -b}; }
    // Compares exactly, so colours that differ by rounding alone are unequal, and a NaN channel is
    // unequal even to itself.
    constexpr bool operator==(const Color3f&) const = default;
    constexpr Color3f operator+(const Color3f& c) const { return {r + c.r, g + c.g, b + c.b}; }
    constexpr Color3f operator-(const Color3f& c) const { return {r - c.r, g - c.g, b - c.b}; }
    constexpr Color3f operator*(const Color3f& c) const { return {r * c.r, g * c.g, b * c.b}; }
    constexpr Color3f operator*(float s) const { return {r * s, g * s, b * s}; }
    constexpr Color3f& operator+=(const Color3f& c) { return *this = *this + c; }
    constexpr Color3f& operator*=(float s) { return *this = *this * s; }
};

// A default colour has alpha 0 and so differs from BLACK, whose alpha is 1. Alpha takes part in
// the operators like any other channel: adding two opaque colours gives an alpha of 2 until
// setClamped.
struct Color4f {
    float r = 0, g = 0, b = 0, a = 0;

    // Just declared here, because the type is still incomplete inside its own body; the values
    // follow once both structs are complete.
    static const Color4f WHITE, BLACK, RED, GREEN, BLUE, CYAN, MAGENTA, YELLOW, ORANGE, DARKGREY, LIGHTGREY;

    constexpr Color4f() = default;
    constexpr Color4f(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    constexpr Color4f(const Color3f& rgb, float a) : r(rgb.r), g(rgb.g), b(rgb.b), a(a) {}

    constexpr Color3f rgb() const { return {r, g, b}; }
    constexpr Color4f withAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Limits each channel to [0, 1]; NaN becomes 0.
    constexpr void setClamped() { *this = {saturate(r), saturate(g), saturate(b), saturate(a)}; }

    constexpr bool operator==(const Color4f&) const = default;
    constexpr Color4f operator+(const Color4f& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color4f operator-(const Color4f& c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr Color4f operator*(const Color4f& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    // Scales alpha as well: WHITE * 0.5f has an alpha of 0.5. To dim a colour and keep its alpha,
    // scale rgb() and put the alpha back.
    constexpr Color4f operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color4f& operator+=(const Color4f& c) { return *this = *this + c; }
    constexpr Color4f& operator*=(float s) { return *this = *this * s; }
};

/// The name under which a material's colours are handed to light activation.
using Color4fa = Color4f;

struct Color4b {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    static const Color4b WHITE, BLACK, RED, GREEN, BLUE, CYAN, MAGENTA, YELLOW, ORANGE, DARKGREY, LIGHTGREY;

    constexpr Color4b() = default;
    constexpr Color4b(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    /// Clamps and truncates: 0.5 gives 127.
    constexpr explicit Color4b(Color4f c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

    // The bytes widen to float before scaling, so 128 becomes about 0.502.
    constexpr Color4f getColor4f() const { return Color4f(r, g, b, a) * (1 / kFullChannel); }
    constexpr bool operator==(const Color4b&) const = default;

private:
    // A float, so that 1 / kFullChannel is not an integer division, which would give 0.
    static constexpr float kFullChannel = 255;
    // The clamp has to come before the cast, since converting a float that does not fit the byte
    // is undefined. Truncation keeps 255 for channels that are 1 or within rounding of it: 0.999
    // gives 254.
    static constexpr std::uint8_t toByte(float channel) {
        return static_cast<std::uint8_t>(saturate(channel) * kFullChannel);
    }
};

// Lets the factor stand on the left; the member operator does the work, so both orders agree.
constexpr Color3f operator*(float s, const Color3f& c) {
    return c * s;
}
constexpr Color4f operator*(float s, const Color4f& c) {
    return c * s;
}
// The weight comes first and is not clamped: a `t` of 0.25 between 0.2 and 0.6 gives 0.3, and a
// `t` of 2 runs past `b`.
constexpr Color3f lerp(float t, const Color3f& a, const Color3f& b) {
    return a + (b - a) * t;
}
// Alpha is blended along with the colour.
constexpr Color4f lerp(float t, const Color4f& a, const Color4f& b) {
    return a + (b - a) * t;
}

// Being inline, these definitions can sit in a header that many sources include and still name one
// object each.
inline constexpr Color4f Color4f::WHITE{1, 1, 1, 1};
inline constexpr Color4f Color4f::BLACK{0, 0, 0, 1};
inline constexpr Color4f Color4f::RED{1, 0, 0, 1};
inline constexpr Color4f Color4f::GREEN{0, 1, 0, 1};
inline constexpr Color4f Color4f::BLUE{0, 0, 1, 1};
inline constexpr Color4f Color4f::CYAN{0, 1, 1, 1};
inline constexpr Color4f Color4f::MAGENTA{1, 0, 1, 1};
inline constexpr Color4f Color4f::YELLOW{1, 1, 0, 1};
inline constexpr Color4f Color4f::ORANGE{1, 0.5f, 0, 1};
inline constexpr Color4f Color4f::DARKGREY{0.3f, 0.3f, 0.3f, 1};
inline constexpr Color4f Color4f::LIGHTGREY{0.7f, 0.7f, 0.7f, 1};

// Written out as bytes, not converted from the float constants. Where a channel falls between two
// bytes the results differ: converting Color4f::ORANGE truncates its green to 127, while the
// constant below holds 128, so the two do not compare equal.
inline constexpr Color4b Color4b::WHITE{255, 255, 255, 255};
inline constexpr Color4b Color4b::BLACK{0, 0, 0, 255};
inline constexpr Color4b Color4b::RED{255, 0, 0, 255};
inline constexpr Color4b Color4b::GREEN{0, 255, 0, 255};
inline constexpr Color4b Color4b::BLUE{0, 0, 255, 255};
inline constexpr Color4b Color4b::CYAN{0, 255, 255, 255};
inline constexpr Color4b Color4b::MAGENTA{255, 0, 255, 255};
inline constexpr Color4b Color4b::YELLOW{255, 255, 0, 255};
inline constexpr Color4b Color4b::ORANGE{255, 128, 0, 255};
inline constexpr Color4b Color4b::DARKGREY{77, 77, 77, 255};
inline constexpr Color4b Color4b::LIGHTGREY{179, 179, 179, 255};

}  // namespace kesh
