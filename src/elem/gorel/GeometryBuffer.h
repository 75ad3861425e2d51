// The buffer into which a frame's skinned vertices and computed texture coordinates are written.
#pragma once

#include <cstddef>

namespace gorel {

/// Comes before the device starts. Without this call the buffer has 512 KB.
void setGamecubeGeometryBufferSize(int bytes);

/// Allocates the buffer; part of the device's start-up.
void initializeSkinning();
void uninitializeSkinning();
/// Takes back all that was handed out; part of `beginScene`.
void skinningStartFrame();

/// Hands out `bytes`, rounded up to a multiple of 32, until the end of the frame. Null when they do not fit.
void* getOutBuffer(std::size_t bytes);
/// Changes whenever the buffer takes back what it handed out, so that what was kept from it can tell it is gone.
unsigned geometryBufferGeneration();

}  // namespace gorel
