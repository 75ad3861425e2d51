// Everything that is drawn in the frame buffer and then copied out into a colour buffer.
#pragma once

#include "elem/gorel/ColorBuffer.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"

#include <optional>
#include <span>

namespace gorel {

/// Draws go to the top-left corner of the frame buffer until `resetRenderTarget` copies that into the surface and
/// leaves it black. Targets do not nest. Returns true.
bool setRenderTarget(plim::SurfaceResource* surface);
void resetRenderTarget();
/// Like `setRenderTarget` for several surfaces of one size and encoding, which one pass fills where the graphics layer
/// can: `selectRenderTarget` sends what follows to one of them, with a viewport over all of it, and
/// `resetRenderTargets` copies each out. Each is selected once, in order. A clear or channels asked for beforehand
/// apply to all of them. Returns true.
bool setRenderTargets(std::span<plim::SurfaceResource* const> surfaces);
void selectRenderTarget(int index);
void resetRenderTargets();
/// After `resetRenderTargets`, until the next `setRenderTargets`: texture coordinates (u, v of one corner, u, v of the
/// other) of surface `index` outside which the draws into it left it as it was cleared, where the graphics layer could
/// follow those draws.
std::optional<kesh::Vec4f> drawnAreaOfRenderTarget(int index);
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

/// A snapshot is a frame that goes into a surface (see `createSnapshot`) instead of to the TV.
void beginSnapshot();
/// `surface` may be null.
void endSnapshot(plim::SurfaceResource* surface);

}  // namespace gorel
