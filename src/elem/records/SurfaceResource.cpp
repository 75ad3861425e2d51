#include "elem/records/SurfaceResource.h"

namespace plim {

using platform::gx::PaletteFormat;
using platform::gx::TextureFormat;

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

}  // namespace plim
