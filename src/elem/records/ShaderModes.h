// The pixel-shader choices that materials and node graphs store as numbers.
#pragma once

#include "elem/kesh/util/Flags.h"

#include <cstdint>

namespace plim {

enum class ShaderBlendMode : std::int32_t {
    Opaque = 0,
    Multiply = 1,
    DoubleMultiply = 2,
    Additive = 3,
    AlphaBlend = 4,
    AdditiveByAlpha = 5,
    Premultiplied = 6,
    DarkenByAlpha = 10,  ///< multiplies the frame by the source alpha
    Default = 500,       ///< only in material records, which resolve it before drawing
};

/// Where a texture slot's coordinates come from, before the slot's matrix.
enum class TextureUVSource : std::int32_t {
    Default = 0,  ///< the same as `Uv0`
    Uv0 = 1,
    Uv1 = 2,
    ViewNormal = 3,
    ViewPosition = 4,    ///< with a projective divide
    ViewReflection = 5,  ///< computed on the CPU
    WorldNormal = 6,
    WorldPosition = 7,    ///< for shadows and projectors
    WorldReflection = 8,  ///< computed on the CPU
    WaterReflection = 9,  ///< computed on the CPU; the slot's matrix is a block of parameters
    WaterRefraction = 10,
    LitColor = 11,             ///< red and green, for toon shading
    LightingLookup = 12,       ///< (N.H, N.L) with the camera's axis as the view direction
    LocalLightingLookup = 13,  ///< the same, seen towards the batch's centre of interest
    LocalViewNormal = 14,      ///< `ViewNormal` as if the camera looked straight at the centre of interest
};

enum class SlotFlag : std::uint32_t {
    ClampU = 1u << 18,
    ClampV = 1u << 19,
    ClampUV = ClampU | ClampV,
    NoMipMaps = 1u << 24,
    HasAlpha = 1u << 29,  ///< makes a material transparent
};
KESH_FLAGS(SlotFlag);
using SlotFlags = kesh::Flags<SlotFlag>;

/// A pixel is kept when its alpha compares so with the reference.
enum class AlphaFunc : std::int32_t {
    Off = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
    Default = 500,  ///< only in material records, which resolve it before drawing
};

}  // namespace plim
