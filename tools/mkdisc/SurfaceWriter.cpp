/*
 * Lays out textures as surface records, with mip levels, animation frames and an optional palette.
 * bindTexture paints the frames that a description asks for and passes them to addSurface, which
 * wraps layOutSurface in a record of its own; layOutSurface can also add a surface to a record
 * that holds more. There the frames are checked, expanded into one flat list of images, given a
 * shared palette if they are indexed, and encoded one by one. The image table in the record
 * follows the order of that list.
 */
#include "mkdisc/SurfaceWriter.h"

#include "mkdisc/Binding.h"
#include "mkdisc/Painting.h"
#include "mkdisc/TexelEncoder.h"

#include <algorithm>
#include <bit>

namespace mkdisc {
namespace {

using plim::PaletteEncoding;
using plim::SurfaceEncoding;

constexpr int kMaxExtent = 1024;
constexpr int kMaxFrames = 255;
constexpr std::size_t kTexelAlignment = 32;
/// The card takes a banner's or an icon's palette whole.
constexpr std::size_t kStoredPaletteEntries = 256;

void checkFrames(std::span<const Image> frames) {
    // This comes first because the loop below compares every frame with frames[0].
    if (frames.empty() || frames.size() > kMaxFrames)
        fail("a surface has from 1 to ", kMaxFrames, " frames, not ", frames.size());
    for (const Image& frame : frames) {
        if (std::min(frame.width, frame.height) < 1 || std::max(frame.width, frame.height) > kMaxExtent)
            fail("a surface's sides are from 1 to ", kMaxExtent, " texels, not ", frame.width, " x ", frame.height);
        if (frame.width != frames[0].width || frame.height != frames[0].height)
            fail("the frames of a surface differ in size");
    }
}

/// Each frame, followed by its smaller levels.
std::vector<Image> withMipLevels(std::span<const Image> frames, int mipCount) {
    // The order is frame by frame: two 4 x 4 frames with three levels give 4, 2, 1, 4, 2, 1. Level
    // l of frame f is therefore at f * mipCount + l.
    std::vector<Image> images;
    for (const Image& frame : frames) {
        images.push_back(frame);
        for (int level = 1; level < mipCount; ++level)
            images.push_back(halve(images.back()));
    }
    return images;
}

/// Returns the colours as they will be read back.
std::vector<Rgba8> addPalette(RecordBuilder& record, plim::SurfaceResource& surface, PaletteEncoding encoding,
                              std::span<const Image> images) {
    const auto format = getGCTlutFormat(encoding);
    // One palette is chosen for all images together, smaller levels included, since the surface
    // links to a single one.
    std::vector<std::uint16_t> entries = choosePalette(format, images);
    std::vector<Rgba8> colors;
    // Texels are matched against what the 16-bit entries decode to, not against the colours that
    // were asked for. This is done before the padding below, so the padding never counts as a
    // colour to choose.
    for (std::uint16_t entry : entries)
        colors.push_back(decodeColor16(format, entry));
    entries.resize(kStoredPaletteEntries);

    auto& palette = record.add<plim::SurfacePalette>();
    // The count is taken after the resize, so it is the padded size and not the number of colours
    // chosen.
    palette.count = entries.size();
    palette.encoding = encoding;
    record.link(palette.entries, record.addCopy<plim::Be<std::uint16_t>>(entries, kTexelAlignment).data());
    record.link(surface.palette, &palette);
    return colors;
}

SurfaceFormat readFormat(const Value& spec) {
    // Keys that are absent leave the defaults of `SurfaceFormat` in place.
    SurfaceFormat format;
    format.encoding = spec["encoding"].choice({{"rgba8", SurfaceEncoding::Rgba8},
                                               {"rgb565", SurfaceEncoding::Rgb565},
                                               {"compressed", SurfaceEncoding::Compressed},
                                               {"indexed", SurfaceEncoding::Indexed8},
                                               {"i4", SurfaceEncoding::I4},
                                               {"i8", SurfaceEncoding::I8},
                                               {"ia4", SurfaceEncoding::IA4},
                                               {"ia8", SurfaceEncoding::IA8}},
                                              format.encoding);
    format.palette = spec["palette"].choice(
        {{"rgb5a3", PaletteEncoding::Rgb5A3}, {"rgb565", PaletteEncoding::Rgb565}, {"ia8", PaletteEncoding::IA8}},
        format.palette);
    spec["mipmaps"].readInto(format.mipMaps);
    return format;
}

/// The screen's quads give their lower left corner the texture's first texel, so what they show is kept bottom up.
Image upsideDown(const Image& image) {
    Image turned(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.at(0, image.height - 1 - y), image.width, &turned.at(0, y));
    return turned;
}

std::string bindTexture(const Value& spec, ResourceWriter& file) {
    spec.expectKeys(
        {"name", "width", "height", "encoding", "palette", "mipmaps", "frames", "pixel", "paint", "screen"});
    const int width = spec["width"].inRange(1, kMaxExtent);
    // Without a height the texture is square.
    const int height = spec["height"].exists() ? spec["height"].inRange(1, kMaxExtent) : width;
    const int frameCount = spec["frames"].exists() ? spec["frames"].inRange(1, kMaxFrames) : 1;
    const bool forScreen = spec["screen"].orElse(false);

    std::vector<Image> frames;
    for (int frame = 0; frame < frameCount; ++frame) {
        // The frame's number goes to the painter, so that the frames of an animation can differ.
        const Image picture = paintPicture(spec, width, height, frame);
        frames.push_back(forScreen ? upsideDown(picture) : picture);
    }
    return addSurface(file, spec["name"].orElse(""), frames, readFormat(spec));
}

const Binding s_texture("texture", bindTexture);

}  // namespace

plim::SurfaceResource& layOutSurface(RecordBuilder& record, std::span<const Image> frames,
                                     const SurfaceFormat& format) {
    checkFrames(frames);
    const int width = frames[0].width, height = frames[0].height;
    // The bit width of the longer side is the number of halvings down to 1, plus one: 64 x 16
    // gives 7 levels, for 64, 32, 16, 8, 4, 2 and 1.
    const int mipCount = format.mipMaps ? std::bit_width(unsigned(std::max(width, height))) : 1;
    const std::vector<Image> images = withMipLevels(frames, mipCount);

    auto& surface = record.add<plim::SurfaceResource>();
    // The surface already has room for its first image, so three frames of four levels need 11
    // more slots. They must be added straight after the surface, because the links below walk on
    // from `firstImage` as through one array.
    record.addArray<decltype(surface.firstImage)>(images.size() - 1);
    surface.reserved = 1;
    surface.encoding = format.encoding;
    surface.frameCount = frames.size();
    surface.imagesPerLevel = 1;
    surface.mipCount = mipCount;
    surface.width = width;
    surface.height = height;
    // Starts as null for formats without a palette; addPalette links it again for an indexed
    // surface.
    record.link(surface.palette, nullptr);

    const bool indexed = format.encoding == SurfaceEncoding::Indexed8;
    // `surface` is still written to after this and other additions, so the code relies on the
    // record not moving what it already holds.
    const auto palette = indexed ? addPalette(record, surface, format.palette, images) : std::vector<Rgba8>();
    const auto texelFormat = indexed ? getGCCITexFormat(format.encoding) : getGCTexFormat(format.encoding);
    // Steps through the slots in the same order as `images`.
    auto* entry = &surface.firstImage;
    for (const Image& image : images)
        record.link(*entry++, record.addBytes(encodeLevel(texelFormat, image, palette), kTexelAlignment));
    return surface;
}

std::string addSurface(ResourceWriter& file, std::string_view name, std::span<const Image> frames,
                       const SurfaceFormat& format) {
    RecordBuilder record;
    layOutSurface(record, frames, format);
    return file.add(plim::SurfaceResource::kTypeCode, name, record);
}

}  // namespace mkdisc
