// Encodes pictures in the console's texture formats; the reverse of platform/gx/Texels.h.
#pragma once

#include "mkdisc/RecordBuilder.h"
#include "platform/gx/Texels.h"

#include <span>
#include <vector>

namespace mkdisc {

using platform::Image;
using platform::Rgba8;

std::uint16_t encodeColor16(platform::gx::PaletteFormat format, Rgba8 color);

/// At most 256 entries that stand for the pictures' colours; exactly those, if there are no more.
std::vector<std::uint16_t> choosePalette(platform::gx::PaletteFormat format, std::span<const Image> images);

/// One mip level. The formats without alpha bits of their own store brightness times alpha (I4, I8), drop it (RGB565)
/// or cut it at a half (compressed). `palette` holds the decoded entries for C8.
Bytes encodeLevel(platform::gx::TextureFormat format, const Image& image, std::span<const Rgba8> palette = {});

/// The next mip level. Colours are weighted by their alpha, so that what is unseen does not bleed in.
Image halve(const Image& image);

}  // namespace mkdisc
