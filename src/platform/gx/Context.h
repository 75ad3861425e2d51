// The OpenGL objects of the graphics layer, which exist between `init` and `shutdown`.
#pragma once

#include "platform/gx/FrameBuffer.h"
#include "platform/gx/KeptDraws.h"
#include "platform/gx/ShaderCache.h"
#include "platform/gx/TextureUnits.h"
#include "platform/gx/VertexStream.h"

namespace platform::gx {

struct Context {
    VertexStream stream;
    TextureUnits textures;
    FrameBuffer frameBuffer{640, 480};
    ShaderCache shaders;
    Shader* shader = nullptr;  ///< in use, unless the state says that it changed
    KeptDraws kept;
};

/// Null before `init`, and while draws are withheld.
Context* drawingContext();
/// Null before `init`.
Context* currentContext();

/// Brings OpenGL up to date with the state that was set, and returns the shader now in use.
const Shader& applyState(Context& context);

/// In a pass into layers, widens what `layerDrawnArea` reports for the current layer by where vertices in this box land
/// under the current matrices and viewport; for a draw whose vertices are not at hand, it can no longer say.
void noteLayerDraw(const VertexBox& box);
void noteLayerDraw(std::span<const StreamVertex> vertices);
void noteLayerDrawUnknown();
/// While `cutToSampledPart` asks for it, cuts the draw now to the part of its vertices' box that samples the texture;
/// for a draw whose vertices are not at hand, not at all.
void cutDrawToSampledPart(const VertexBox& box);
void cutDrawToSampledPart(std::span<const StreamVertex> vertices);
void leaveDrawUncut();

}  // namespace platform::gx
