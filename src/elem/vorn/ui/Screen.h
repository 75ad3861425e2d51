// The space of 2D drawing: the origin at the centre of the viewport, one unit to a pixel, y upwards.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <cstdint>

namespace vorn::ui {

/// A point of the screen is one horizontal code joined with one vertical code; either may be left at the centre.
enum class Anchor : std::uint32_t {
    Center = 0,
    Left = 0x01,  ///< a tenth of the width in from the edge, where every TV shows it
    Right = 0x02,
    LeftEdge = 0x03,
    RightEdge = 0x04,
    Bottom = 0x10,  ///< a tenth of the height in from the edge
    Top = 0x20,
    BottomEdge = 0x30,
    TopEdge = 0x40,
};

constexpr Anchor operator|(Anchor a, Anchor b) {
    return static_cast<Anchor>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

/// The size of the viewport.
kesh::Vec2f getScreenDim();

/// Sets the projection and the view for 2D drawing. The world matrix is left to `setOrigin`.
void setupTransform();

/// Sets the world matrix: points are scaled, and then count from the anchor.
void setOrigin(Anchor anchor, const kesh::Vec2f& scale = {1, 1});

}  // namespace vorn::ui
