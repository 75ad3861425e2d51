// Writes "surf" records: textures in any encoding, with mip-maps and animation frames.
#pragma once

#include "elem/records/SurfaceResource.h"
#include "mkdisc/ResourceWriter.h"
#include "platform/Image.h"

#include <span>
#include <string>
#include <string_view>

namespace mkdisc {

struct SurfaceFormat {
    plim::SurfaceEncoding encoding = plim::SurfaceEncoding::Rgba8;
    plim::PaletteEncoding palette = plim::PaletteEncoding::Rgb5A3;  ///< for `Indexed8`
    bool mipMaps = false;                                           ///< down to 1 x 1
};

/// Appends a surface and its texels to a record, which may be one that holds more. The frames are of one size.
plim::SurfaceResource& layOutSurface(RecordBuilder& record, std::span<const platform::Image> frames,
                                     const SurfaceFormat& format = {});

std::string addSurface(ResourceWriter& file, std::string_view name, std::span<const platform::Image> frames,
                       const SurfaceFormat& format = {});

}  // namespace mkdisc
