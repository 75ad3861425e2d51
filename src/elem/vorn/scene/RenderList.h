// The lists that a frame's traversal fills, and what the drawables may know about the frame being drawn.
#pragma once

#include "elem/vorn/scene/Renderable.h"

#include <vector>

namespace vorn {

/// Emptied every frame; it keeps its capacity.
using RenderList = std::vector<RenderableInfo>;

struct RenderLists {
    RenderList opaque;
    RenderList transparent;  ///< also holds the portals
    RenderList opaqueGlow;
    RenderList transparentGlow;
};

/// The frame number of the last traversal.
inline int g_currentFrame = 0;
/// Set while the entry being drawn has the shader handle of the one drawn before it in the pass.
inline bool g_handleIDMatches = false;
/// Set during a traversal by drawables whose material reads the opaque scene as a texture.
inline bool g_needOpaqueBuffer = false;

}  // namespace vorn
