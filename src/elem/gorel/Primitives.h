// Submitting batches, under the pixel shader and the transforms that were last set.
// A batch is left out when its formats are unknown or its computed arrays do not fit in the geometry buffer.
#pragma once

#include "elem/gorel/RenderParams.h"

#include <optional>

namespace gorel {

void renderPrimitive(const RenderParams& params);
void renderPrimitive(std::span<const std::uint16_t> indices, std::span<const Vertex> vertices, plim::PrimType primType);

/// Where the attributes of `count` plain vertices lie, for those who draw them through the graphics layer themselves.
/// Computes the reflection coordinates that the shader asks for. Fast-skinned vertices have no plain format.
std::optional<platform::gx::VertexArrays> setupVertexFormat(int count, plim::VertexType type, const void* vertices,
                                                            platform::gx::ByteOrder order = {});

}  // namespace gorel
