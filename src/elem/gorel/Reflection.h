// Texture coordinates that are computed on the processor, under the device's present matrices and pixel shader.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/MeshPrimitive.h"
#include "platform/gx/Draw.h"

#include <span>

namespace gorel {

/// For each vertex, x and y of the ray from the eye once the surface has reflected it: in world or in view space, as
/// the shader asks. The normals must be of unit length unless they are in fixed point.
void calculateReflectionVectors(const platform::gx::VertexArrays& vertices, std::span<kesh::Vec2f> out);

/// The same for a display list, whose rays are brought to unit length first.
void calculateReflectionVectorsDP(const platform::gx::VertexArrays& vertices,
                                  std::span<const plim::DisplayListVertex> list, std::span<kesh::Vec2f> out);

/// One element for each vertex of the list.
struct WaterArrays {
    kesh::Vec2f* refraction;  ///< into the picture of the opaque scene, like `reflection`
    kesh::Vec2f* reflection;
    kesh::Color4b* colors;  ///< the tint of what lies below; the alpha is the share of the reflection
};

/// The alpha of a vertex's colour scales its waves and its tint, so that both die away at the shore.
void calculateWaterRefractionReflectionVectorsDP(const platform::gx::VertexArrays& vertices,
                                                 std::span<const plim::DisplayListVertex> list, const WaterArrays& out);

}  // namespace gorel
