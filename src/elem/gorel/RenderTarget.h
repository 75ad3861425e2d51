// Colour buffers, and everything that is drawn in the frame buffer and then copied out into one.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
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

/// Draws go to the top-left corner of the frame buffer until `resetRenderTarget` copies that into the surface and
/// leaves it black. Targets do not nest. Returns true.
bool setRenderTarget(plim::SurfaceResource* surface);
void resetRenderTarget();
/// The next target starts out cleared, with its depth.
void clearNextRenderTarget(const kesh::Color4f& color);
/// The next intensity target takes the red channel instead of the brightness.
void nextRenderTargetUsesRedForI();

/// One rectangle with the current shader. The texture region is in texels of a texture of `textureSize`, and its
/// first row goes to the rectangle's top (`position.y + size.y`).
void drawTextureRect(const kesh::Vec2f& position, const kesh::Vec2f& size, const kesh::Vec2f& uvPosition,
                     const kesh::Vec2f& uvSize, const kesh::Vec2f& textureSize);

/// The half-size copy of the opaque scene that water refracts; it exists when the display options ask for it.
void initOpaqueRenderedSurface();
void destroyOpaqueRenderedSurface();
void saveOpaqueRenderedSurface();
plim::SurfaceResource* getOpaqueRenderedSurface();

/// A snapshot is a frame that goes into an RGBA8 surface, whose header the caller owns, instead of to the TV.
bool createSnapshot(plim::SurfaceResource* surface, int width, int height);
void destroySnapshot(plim::SurfaceResource* surface);
void beginSnapshot();
/// `surface` may be null.
void endSnapshot(plim::SurfaceResource* surface);

}  // namespace gorel
