/*
 * Checks that a texture's palette and images lie inside the file, and maps stored encodings to the
 * formats of the graphics hardware. The check uses the same mapping to work out how many bytes an
 * image takes, so a change to the mapping also changes which files are accepted.
 */
#include "elem/records/SurfaceResource.h"

#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {

using platform::gx::PaletteFormat;
using platform::gx::TextureFormat;

namespace {

/// The most entries that a palette of 8-bit indices is read to.
constexpr std::int64_t kPaletteSize = 256;

bool checkSurface(const FileExtent& file, const void* record, std::uint32_t) {
    return static_cast<const SurfaceResource*>(record)->liesIn(file);
}

const RecordCheckRegistration s_check(SurfaceResource::kTypeCode, checkSurface);

}  // namespace

TextureFormat getGCTexFormat(SurfaceEncoding encoding) {
    switch (encoding) {
    case SurfaceEncoding::I4: return TextureFormat::I4;
    case SurfaceEncoding::Compressed: return TextureFormat::Compressed;
    case SurfaceEncoding::Rgb565: return TextureFormat::Rgb565;
    case SurfaceEncoding::I8: return TextureFormat::I8;
    case SurfaceEncoding::IA4: return TextureFormat::IA4;
    case SurfaceEncoding::IA8: return TextureFormat::IA8;
    default: return TextureFormat::Rgba8;
    }
}

// A surface with a palette holds 8-bit indices, whatever its encoding says.
TextureFormat getGCCITexFormat(SurfaceEncoding) {
    return TextureFormat::C8;
}

PaletteFormat getGCTlutFormat(PaletteEncoding encoding) {
    switch (encoding) {
    case PaletteEncoding::Rgb5A3: return PaletteFormat::Rgb5A3;
    case PaletteEncoding::IA8: return PaletteFormat::IA8;
    default: return PaletteFormat::Rgb565;
    }
}

bool SurfaceResource::liesIn(const FileExtent& file) const {
    if (!file.holds(this))
        return false;
    const SurfacePalette* const colors = palette.get();
    // A palette that claims 300 entries is checked for 256 only.
    if (colors &&
        !(file.holds(colors) && file.holdsList(colors->entries, std::min<std::int64_t>(colors->count, kPaletteSize))))
        return false;
    const TextureFormat format = colors ? getGCCITexFormat(encoding) : getGCTexFormat(encoding);
    // A surface without width or height is made without its texels.
    const std::size_t size = width > 0 && height > 0 ? platform::gx::texelsSize(format, width, height, mipCount) : 0;
    for (int frame = 0; frame < frameCount; ++frame) {
        // The image references continue past firstImage, and each frame starts imagesPerLevel *
        // mipCount further on: with 1 image per level and 3 mips, frame 2 is at index 6. The
        // reference must itself lie in the file before it is read. An absent image passes, and
        // with size 0 a present one must still point within the file's bounds.
        const RelPtr<std::uint8_t>& image = (&firstImage)[frame * imagesPerLevel * mipCount];
        if (!file.holds(&image) || (image && !file.holds(image.get(), size)))
            return false;
    }
    return true;
}

}  // namespace plim
