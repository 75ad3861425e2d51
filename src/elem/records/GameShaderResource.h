// Record "gshd": a material. The engine also writes to it, to animate and to tint it.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/Flags.h"
#include "elem/records/Fields.h"
#include "elem/records/ShaderModes.h"
#include "elem/records/TypeCode.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plim {

struct SurfaceResource;
class FileExtent;

/// How a material combines its textures. Codes that are not listed draw nothing.
enum class MaterialKind : std::int32_t {
    SingleTexture = 0,
    SingleTexture1 = 1,
    Decal = 3,
    SingleTexture4 = 4,
    Mask = 6,
    GlossBaseCubic = 8,
    GlossBaseMask = 9,
    Shadow = 10,
    DebugShadow = 11,
    Splash = 12,
    People = 13,
    Cutout = 14,
    Multilayer = 15,
    VideoScreen = 16,
    Lightmap = 17,
    Projector = 18,
    RealWater = 19,
    AddAlphaFadeOut = 20,
    Toon = 21,
    Toon22 = 22,
    AddLightmap = 23,
    DecalNoFade = 24,
    SwitchedLightmap = 25,  ///< `AddLightmap` whose second texture is off while its rotation is 0
    GlowOnly = 26,          ///< `SingleTexture` that meshes draw in the glow passes alone
    SingleTexture27 = 27,
};

enum class MaterialFlag : std::uint32_t {
    Lit = 0x10,
    DoubleSided = 0x20,
    SeparateAmbient = 0x100,  ///< ambient light is reflected with `ambient` in place of `diffuse`
};
KESH_FLAGS(MaterialFlag);

/// Values that are not listed never write.
enum class DepthWriteMode : std::int32_t { WhenOpaque = 0, Always = 1, Never = 2 };
/// Values that are not listed leave the test as it was.
enum class DepthTestMode : std::int32_t { Default = 0, AlwaysPass = 1, LessOrEqual = 2 };

/// One texture of a material, with the way it moves.
struct GameShaderTexture {
    enum class MatrixMode : std::int32_t { FromParameters = 0, Explicit = 2 };

    Be<std::uint32_t> referenceKind;  ///< 0 when `reference` leads to a surface; else it leads to the name of one
    RelPtr<void> reference;
    Be<float> frameRate;  ///< frames a second; 0 shows `frame`
    Be<float> frame;
    Be<TextureUVSource> uvSource;
    Be<SlotFlags> slotFlags;
    Be<float> scale;
    Be<float> rotation;  ///< in degrees
    Be<kesh::Vec2f> offset;
    Be<kesh::Vec2f> scrollSpeed;  ///< a second; an axis that scrolls ignores `offset`
    Be<std::uint32_t> spare;
    Be<MatrixMode> matrixMode;
    Be<kesh::Mat4f> matrix;

    GameShaderTexture() = default;
    /// A copy refers to the same surface or name, wherever it lies.
    GameShaderTexture(const GameShaderTexture& other) { *this = other; }
    GameShaderTexture& operator=(const GameShaderTexture& other);

    /// Null when the texture is given by name or not at all.
    SurfaceResource* surface() const;
    /// Null unless the texture is given by name.
    const char* name() const;
    /// Refers to `target` from now on, which may lie anywhere in memory or be null.
    void pointAt(SurfaceResource* target);
    /// Whether the surface or the name that it refers to lies in `file`. A reference that would lead out of the
    /// file's block does not.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(GameShaderTexture) == 120);

struct GameShaderResource {
    static constexpr TypeCode kTypeCode = typeCode("gshd");
    static constexpr int kMaxTextures = 4;

    Be<std::int32_t> animating;  ///< 0 in a file; set once the material is known to change from frame to frame
    Be<MaterialKind> kind;
    Be<kesh::Color3f> diffuse;
    Be<kesh::Color3f> ambient;
    Be<kesh::Color3f> specular;  ///< the colour of reflections in real water
    Be<kesh::Color3f> emissive;
    Be<float> power;  ///< has no effect
    Be<kesh::Flags<MaterialFlag>> flags;
    Be<float> opacity;
    Be<AlphaFunc> alphaFunction;
    Be<float> alphaReference;
    Be<DepthWriteMode> depthWrite;
    Be<DepthTestMode> depthTest;
    Be<ShaderBlendMode> blendMode;
    Be<float> glow;
    Be<std::int32_t> textureCount;
    GameShaderTexture textureSlots[kMaxTextures];  ///< a file may end the record after those in use

    GameShaderResource() = default;
    /// Copies only the textures in use, and may be put anywhere in memory.
    GameShaderResource(const GameShaderResource& other);
    GameShaderResource& operator=(const GameShaderResource&) = delete;

    /// The textures in use, at most `kMaxTextures`.
    std::span<GameShaderTexture> textures();
    std::span<const GameShaderTexture> textures() const;
    /// The bytes up to the end of the last texture in use.
    std::size_t usedSize() const;
    /// Whether the textures in use, and what they refer to, lie in `file`.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(GameShaderResource) == 576);

}  // namespace plim
