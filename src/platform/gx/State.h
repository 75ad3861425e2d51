// The settings of the graphics pipeline, as plain values.
#pragma once

#include "platform/Image.h"

#include <array>
#include <cstdint>

namespace platform::gx {

inline constexpr int kMaxStages = 10;
inline constexpr int kMaxTextures = 8;
inline constexpr int kMaxLights = 8;
inline constexpr int kConstantCount = 4;

/// Matrices are stored row by row and multiply column vectors: the translation is the last column.
using Matrix34 = std::array<float, 12>;
using Matrix44 = std::array<float, 16>;
inline constexpr Matrix34 kIdentity34{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
inline constexpr Matrix44 kIdentity44{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// In pixels from the top-left corner of the frame buffer.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const Rect&) const = default;
};

/// What a combiner formula can read. In an alpha formula both forms of a source give its alpha.
enum class Input : std::uint8_t {
    Zero,
    Previous,
    PreviousAlpha,
    Texture,  ///< white in a stage without a texture
    TextureAlpha,
    Lit,
    LitAlpha,
    Register0,
    Register0Alpha,
    Register2,
    Register2Alpha,
    Constant,
    ConstantAlpha,
};

/// `clamp((d ± mix(a, b, c) - bias) * scale)`, where the bias is 0 or a half.
struct Formula {
    Input a = Input::Zero, b = Input::Zero, c = Input::Zero, d = Input::Zero;
    bool subtract = false;
    bool biased = false;
    std::uint8_t scale = 1;
    bool toRegister2 = false;  ///< instead of becoming the next stage's `Previous`

    bool operator==(const Formula&) const = default;
};

struct Stage {
    static constexpr std::int8_t kNoTexture = -1;

    Formula color;
    Formula alpha;
    std::int8_t textureSlot = kNoTexture;  ///< sampled with the coordinates of the same slot
    std::uint8_t constant = 0;             ///< which constant colour `Input::Constant` is

    bool operator==(const Stage&) const = default;
};

/// The last stage's result is the pixel. Stages beyond the count keep their defaults.
struct Combiner {
    std::array<Stage, kMaxStages> stages{};
    std::uint8_t stageCount = 0;

    bool operator==(const Combiner&) const = default;
};

struct CombinerColors {
    Rgba8 register0;
    std::array<Rgba8, kConstantCount> constants{};

    bool operator==(const CombinerColors&) const = default;
};

/// What a slot's texture matrix is applied to.
enum class TexGen : std::uint8_t {
    Uv0,                ///< (u, v, 1, 1)
    Uv1,                ///< (u, v, 1, 1)
    Normal,             ///< (x, y, z, 1) in model space
    Position,           ///< (x, y, z, 1) in model space
    ProjectedPosition,  ///< the same, divided by the result of the third row
    LitColor,           ///< the lit red and green as they are; no matrix
};

enum class Filter : std::uint8_t {
    Nearest,
    Linear,  ///< within the nearest mip level
    Trilinear,
};

struct Sampler {
    bool clampU = true;
    bool clampV = true;
    bool mipMaps = true;
    Filter filter = Filter::Linear;

    bool operator==(const Sampler&) const = default;
};

/// Adds `color * max(N.L, 0) * strength / (constantFalloff + squareFalloff * distance²)` to each vertex.
struct Light {
    Rgba8 color;
    std::array<float, 3> position{};  ///< in view space; for a directional light, the direction towards it
    bool directional = false;
    float strength = 1;
    float constantFalloff = 1;
    float squareFalloff = 0;

    bool operator==(const Light&) const = default;
};

/// The lit colour is the ambient colour plus the lights, clamped. The default passes the vertex colour through.
struct Lighting {
    bool ambientFromVertex = true;
    Rgba8 ambient{0, 0, 0, 255};
    std::array<Light, kMaxLights> lights{};
    std::uint8_t lightCount = 0;

    bool operator==(const Lighting&) const = default;
};

enum class Compare : std::uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

struct AlphaTest {
    Compare compare = Compare::Always;
    std::uint8_t reference = 0;

    bool operator==(const AlphaTest&) const = default;
};

struct DepthMode {
    Compare compare = Compare::LessEqual;
    bool write = true;

    bool operator==(const DepthMode&) const = default;
};

enum class BlendFactor : std::uint8_t { Zero, One, SourceColor, DestinationColor, SourceAlpha, InverseSourceAlpha };

/// Applies to colour and alpha alike. The default is no blending.
struct Blend {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;

    bool operator==(const Blend&) const = default;
};

/// The console calls clockwise triangles front-facing, so `Front` keeps those seen counter-clockwise.
enum class Cull : std::uint8_t { None, Front, Back };

struct WriteMask {
    bool color = true;
    bool alpha = true;

    bool operator==(const WriteMask&) const = default;
};

/// Linear in the distance along the view axis. Orthographic drawing counts as being at the eye.
struct Fog {
    bool enabled = false;
    float start = 0;
    float end = 1;
    Rgba8 color;

    bool operator==(const Fog&) const = default;
};

}  // namespace platform::gx
