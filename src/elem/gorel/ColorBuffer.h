// Surfaces made at run time.
#pragma once

#include "elem/records/SurfaceResource.h"

namespace gorel {

/// A one-frame surface with its pixels, zeroed, on the current heap.
plim::SurfaceResource* createColorBuffer(int width, int height, plim::SurfaceEncoding encoding);
void destroyColorBuffer(plim::SurfaceResource* surface);

/// Gives the tiled texels to write (see `platform::gx::tileRgba8`). They never show what was rendered.
void lockColorBuffer(plim::SurfaceResource* surface, void** pixels, int* pitch);
/// The next draw shows what was written.
void unlockColorBuffer(plim::SurfaceResource* surface);

/// Makes `destination` a header over the pixel memory of `source`, until `source` is destroyed.
void useSameDataOnOtherSurface(plim::SurfaceResource* destination, plim::SurfaceResource* source, int width, int height,
                               plim::SurfaceEncoding encoding);

/// Gives a header that the caller owns RGBA8 pixels; returns whether there was memory for them.
bool createSnapshot(plim::SurfaceResource* surface, int width, int height);
void destroySnapshot(plim::SurfaceResource* surface);

}  // namespace gorel

namespace gorel_internals {

/// Like `SurfaceResource::texels`, but also for a header whose pixels lie in another block, out of an offset's reach.
std::uint8_t* texelsOf(const plim::SurfaceResource& surface, int frame = 0);

}  // namespace gorel_internals
