// Textures: the "surf" record.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"
#include "platform/gx/Texels.h"

#include <cstdint>

namespace plim {

class FileExtent;

enum class SurfaceEncoding : std::uint8_t {
    Rgba8 = 0,
    I4 = 1,
    Compressed = 2,
    Indexed8 = 3,  ///< what surfaces with a palette are marked as; it is the palette that makes them indexed
    Rgb565 = 17,
    I8 = 18,
    IA4 = 19,
    IA8 = 20,
};

enum class PaletteEncoding : std::uint8_t { Rgb565 = 0, Rgb5A3 = 1, IA8 = 2 };

struct SurfacePalette {
    RelPtr<const Be<std::uint16_t>> entries;
    Be<std::uint16_t> count;
    PaletteEncoding encoding;
    std::uint8_t padding;
};
static_assert(sizeof(SurfacePalette) == 8);

struct SurfaceResource {
    static constexpr TypeCode kTypeCode = typeCode("surf");

    /// The texture cache's handle; 0 as stored. Drawing writes it, so a surface must lie in writable memory.
    mutable Be<std::uint32_t> userData;
    Be<std::int32_t> reserved;  ///< 1
    SurfaceEncoding encoding;
    std::uint8_t frameCount;
    std::uint8_t imagesPerLevel;
    std::uint8_t mipCount;
    Be<std::uint16_t> width;
    Be<std::uint16_t> height;
    RelPtr<const SurfacePalette> palette;
    RelPtr<std::uint8_t> firstImage;  ///< the table goes on: `imagesPerLevel * mipCount` entries for each frame

    /// The texels of an animation frame, with its smaller mip levels after them; null when there are none.
    std::uint8_t* texels(int frame = 0) const { return (&firstImage)[frame * imagesPerLevel * mipCount].get(); }
    /// Whether the palette and the texels of every frame, at every level that a texture is made with, lie in `file`.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(SurfaceResource) == 24);

/// The format of a surface without a palette; unknown encodings count as RGBA8.
platform::gx::TextureFormat getGCTexFormat(SurfaceEncoding encoding);
/// The format of a surface with a palette.
platform::gx::TextureFormat getGCCITexFormat(SurfaceEncoding encoding);
platform::gx::PaletteFormat getGCTlutFormat(PaletteEncoding encoding);

}  // namespace plim
