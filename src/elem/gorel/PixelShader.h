// The description of the pixel pipeline for one draw, which materials, text, particles and glow fill in.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/records/ShaderModes.h"

#include <array>
#include <cstdint>

namespace plim {
struct SurfaceResource;
}

namespace gorel {

class Light;

using plim::AlphaFunc;
using plim::ShaderBlendMode;
using plim::SlotFlag;
using plim::SlotFlags;
using plim::TextureUVSource;

enum class TevInput : std::int32_t {
    Lit = 1,  ///< the lit vertex colour, or the register once an earlier stage has written it
    Previous = 2,
    Texture = 3,
    Constant = 4,  ///< the stage's own constant when it has one, else the material colour
    Zero = 5,
};

/// What a stage makes of its inputs A and B. Results are clamped to 0..1.
enum class TevOp : std::int32_t {
    Modulate = 0,         ///< A B
    Modulate2x = 1,       ///< 2 A B
    Add = 2,              ///< A + B
    AddSmooth = 3,        ///< A + B (1 - A)
    Modulate4x = 4,       ///< 4 A B
    AddSigned = 5,        ///< A + B - 0.5
    AddSigned2x = 6,      ///< 2 (A + B - 0.5)
    Subtract = 7,         ///< A - B
    BlendByLitAlpha = 8,  ///< A alpha + B (1 - alpha)
    BlendByTextureAlpha = 9,
    BlendByConstantAlpha = 10,
    BlendByPreviousAlpha = 11,
    AddByLitAlpha = 12,  ///< A alpha + B
    AddByTextureAlpha = 13,
    AddByConstantAlpha = 14,
    AddByPreviousAlpha = 15,
    ScaleByLitAlpha = 16,  ///< A alpha
    ScaleByTextureAlpha = 17,
    ScaleByConstantAlpha = 18,
    ScaleByPreviousAlpha = 19,
    SelectA = 20,
    SelectB = 21,
};

enum class DepthTest : std::uint8_t {
    Unchanged,  ///< keeps the test and the depth writes of the previous draw
    Always,
    LessEqual,
    GreaterEqual,
    Equal,
};

/// `Front` is the usual choice: it keeps the triangles that are seen counter-clockwise.
enum class Culling : std::uint8_t { None, Front, Back };

enum class TextureFilter : std::uint8_t {
    Nearest = 0x01,
    Bilinear = 0x02,
    Trilinear = 0x04,  ///< bilinear while "render/trilinear" is off
    Best = 0x08,       ///< the same
    Projected = 0x10,  ///< shadows and projectors; bilinear
};

/// Holds no graphics objects, so it may be copied and discarded freely.
class PixelShader {
public:
    static constexpr int kMaxStages = 9;
    static constexpr int kMaxTextures = 8;
    static constexpr int kMaxLights = 8;

    /// Texture slot i and combiner stage i, which samples it.
    struct Stage {
        TextureUVSource uvSource = TextureUVSource::Default;
        SlotFlags slotFlags = SlotFlag::ClampUV;
        const plim::SurfaceResource* surface = nullptr;
        float frame = 1;  ///< of an animated texture; wraps both ways
        const kesh::Mat4f* textureMatrix = nullptr;

        TevInput colorA = TevInput::Zero;
        TevOp colorOp = TevOp::Modulate;
        TevInput colorB = TevInput::Zero;
        bool colorToRegister = false;  ///< the result becomes the later stages' `Lit` instead of `Previous`

        TevInput alphaA = TevInput::Zero;
        TevOp alphaOp = TevOp::Modulate;
        TevInput alphaB = TevInput::Zero;
        bool alphaToRegister = false;

        bool hasConstant = false;
        kesh::Color4f constant{0, 0, 0, 0};

        void setColor(TevInput a, TevOp op, TevInput b) { colorA = a, colorOp = op, colorB = b; }
        void setAlpha(TevInput a, TevOp op, TevInput b) { alphaA = a, alphaOp = op, alphaB = b; }
    };

    struct Flags {
        bool depthWrite = true;
        DepthTest depthTest = DepthTest::LessEqual;
        bool clipping = false;  ///< off is only a promise that the batch needs none
        bool lighting = false;
        Culling culling = Culling::Front;
        TextureFilter filter = TextureFilter::Trilinear;
    };

    /// One stage and one empty slot: texture times lit colour, and texture times constant for alpha.
    void goodDefault();

    void setTexture(int slot, const plim::SurfaceResource* surface, TextureUVSource source, SlotFlags slotFlags);

    /// Programs the pipeline for the next draws. `noVertexColor` says that their vertices carry no colour.
    /// Returns false, and nothing should be drawn, when the description has no stage, or a count, an alpha
    /// function or a surface's frame count that is out of range. An unknown blend mode is fatal.
    bool setShader(bool noVertexColor) const;

    /// The blending and alpha-test part of `setShader`.
    void setAlphaBlendMode() const;
    /// The depth, culling and clipping part of `setShader`.
    void checkFlags() const;
    /// Transforms are sent with each batch, so there is nothing to do.
    bool setTransforms() const { return true; }

    /// An arbitrary but stable order.
    bool isGreater(const PixelShader& other) const;

    std::array<Stage, kMaxStages> stages;
    kesh::Color4fa ambientReflectance{1, 1, 1, 1};
    kesh::Color4fa diffuse{1, 1, 1, 1};
    kesh::Color4fa emissive{0, 0, 0, 1};
    kesh::Color4f materialColor{1, 1, 1, 1};
    std::array<Light*, kMaxLights> lights{};
    float glow = 0;  ///< in the glow passes the material colour's alpha is scaled by its square root
    float alphaRef = 0.1f;
    AlphaFunc alphaFunc = AlphaFunc::GreaterEqual;
    ShaderBlendMode blendMode = ShaderBlendMode::Opaque;
    Flags flags;
    int textureCount = 0;
    int stageCount = 0;
    int lightCount = 0;
    bool useMaterialColor = false;  ///< otherwise the last one sent stays in force
};

}  // namespace gorel

/// What `setShader` leaves for the batch that follows it.
namespace gorel_internals {

/// The texture coordinates that the batch must compute on the CPU.
enum class ReflectionMode { None = 0, World = 1, View = 2, Water = 3 };

extern ReflectionMode g_calcReflectionVector;
extern kesh::Mat4f g_reflectionMatrix;
extern kesh::Mat4f g_refractionMatrix;
extern kesh::Color4f g_reflectionColor;
extern kesh::Color4f g_refractionColor;

/// Whether the shader asked for clipping. The host always clips.
extern bool g_requestedGXClipMode;

}  // namespace gorel_internals
