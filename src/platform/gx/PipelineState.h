// The state that was set, and which parts of it OpenGL has not seen yet.
#pragma once

#include "platform/gx/State.h"

#include <cstdint>
#include <optional>

namespace platform::gx {

class Texture;

/// Every shader keeps its own copy of the uniforms, so each group counts its changes.
struct UniformVersions {
    std::uint64_t projection = 0;
    std::uint64_t modelView = 0;
    std::uint64_t lighting = 0;
    std::uint64_t textureMatrices = 0;
    std::uint64_t pixel = 0;  ///< combiner colours, alpha reference and fog
};

struct TextureSlot {
    Texture* texture = nullptr;
    Sampler sampler;
    TexGen texGen = TexGen::Uv0;
};

struct PipelineState {
    PipelineState() { textureMatrices.fill(kIdentity34); }

    Matrix44 projection = kIdentity44;
    Matrix34 modelView = kIdentity34;
    Lighting lighting;
    Combiner combiner;
    CombinerColors colors;
    std::array<TextureSlot, kMaxTextures> slots;
    std::array<Matrix34, kMaxTextures> textureMatrices;
    Fog fog;
    AlphaTest alphaTest;

    Rect viewport{0, 0, 640, 480};
    std::optional<Rect> scissor;  ///< cuts draws further than the viewport
    std::optional<int> cutSlot;   ///< cuts each draw to where this slot samples within its texture
    std::optional<Rect> drawCut;  ///< of the draw now, for that
    DepthMode depth;
    Blend blend;
    Cull cull = Cull::None;
    WriteMask writeMask;
    bool layered = false;  ///< draws go to a stack of layers
    int layer = 0;         ///< of that stack

    UniformVersions versions{1, 1, 1, 1, 1};
    bool shaderChanged = true;
    bool rasterChanged = true;
};

}  // namespace platform::gx
