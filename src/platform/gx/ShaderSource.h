// Writes the GLSL for one pipeline state. Nothing in a fragment shader branches on state: a software rasteriser
// would pay for every path at every pixel.
#pragma once

#include "platform/gx/State.h"

#include <cstddef>
#include <string>

namespace platform::gx {

/// The vertex attributes, by their locations in every shader.
enum AttributeLocation { kPosition, kNormal, kColor, kUv0, kUv1, kAttributeCount };

/// All the state that shapes a shader. What the combiner never reads keeps its default, so that it makes no variant.
struct ShaderKey {
    Combiner combiner;
    std::array<TexGen, kMaxTextures> texGens{};
    bool ambientFromVertex = false;
    bool hasLights = false;
    Compare alphaCompare = Compare::Always;
    bool fog = false;
    bool layered = false;  ///< chooses the layer that it draws into

    bool operator==(const ShaderKey&) const = default;
};

/// Bit i is set when a stage reads the texture of slot i.
unsigned sampledSlots(const Combiner& combiner);
bool readsLitColor(const Combiner& combiner);

std::string vertexSource(const ShaderKey& key);
std::string fragmentSource(const ShaderKey& key);

}  // namespace platform::gx
