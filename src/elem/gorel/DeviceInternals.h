// What the frame cycle shares with render targets and glow.
#pragma once

#include "elem/gorel/Device.h"
#include "platform/gx/Graphics.h"

namespace gorel_internals {

/// Set while a frame is drawn for a snapshot instead of for the TV.
extern bool g_snapshot;

/// The mode that this frame is drawn in.
const gorel::DisplayOptions& renderDisplay();

/// The whole of that mode's picture.
platform::gx::Rect renderArea();

/// Viewports count upwards from the bottom of the render target, so they need its height.
void setRenderTargetHeight(int height);

/// Ends a snapshot frame: clears the frame buffer if the frame before did, and waits for the retrace.
void finishSnapshotFrame();

/// Copies the top-left `width` x `height` pixels of the frame buffer into a surface.
void copyToSurface(const plim::SurfaceResource* surface, int width, int height, platform::gx::CopyChannels channels,
                   platform::gx::CopyScale scale = platform::gx::CopyScale::Full);

}  // namespace gorel_internals
