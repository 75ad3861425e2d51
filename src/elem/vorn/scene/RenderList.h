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

    void clear();
    bool hasGlow() const { return !opaqueGlow.empty() || !transparentGlow.empty(); }
};

/// For opaque passes: brings the entries of each material together.
void sortRenderPassListOptimal(RenderList& list);
/// For transparent passes: partitions the list, or with "renderer/old style sorting" only sorts it from far to near.
void sortRenderPassList(RenderList& list, float eyeHeight);
/// Puts each wide level sheet, such as water, after what lies beyond it and before what lies on the eye's side of it.
/// The entries between the sheets go from far to near.
void partitionRenderList(std::span<RenderableInfo> entries, float eyeHeight);

/// Draws, in order, the entries that take part in the pass.
void doRenderPass(RenderPass pass, const RenderList& list);

/// The frame number of the last traversal.
inline int g_currentFrame = 0;
/// Set while the entry being drawn has the shader handle of the one drawn before it in the pass.
inline bool g_handleIDMatches = false;
/// Set during a traversal by drawables whose material reads the opaque scene as a texture.
inline bool g_needOpaqueBuffer = false;

}  // namespace vorn
