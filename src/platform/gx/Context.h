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

}  // namespace platform::gx
