// Skinning on the processor: the table of bone matrices, and the kernels that move a mesh's vertices by them.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/records/SkHeader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gorel {

/// `plim::SkinVertex` in the host's byte order.
struct SkinnedVertex {
    std::int16_t position[3];
    std::int16_t normal[3];
};

/// These bracket the matrices of one batch. This device needs neither, nor `transformSkinVerts`.
inline void beginSkinMatrices(int /*count*/) {}
inline void endSkinMatrices() {}
inline void transformSkinVerts(int /*count*/, const plim::SkinVertex*, plim::PtSkinVertex*) {}

/// An index outside the table of `plim::kMaxSkinMatrices` is ignored.
void setSkinMatrix(int index, const kesh::Mat4f& matrix);
/// `offset` takes vertices into the bone's space, and `placement` from there to where the bone is.
void setSkinMatrix(int index, const kesh::Mat4f& offset, const kesh::Mat4f& placement);
/// The same, mirrored in the plane x = 0.
void setSkinMatrixMirrored(int index, const kesh::Mat4f& offset, const kesh::Mat4f& placement);

/// Appends the matrices in the slots that `mesh` reads, from slot 0 on. Put back with `setSkinMatrix`, they let the
/// mesh be drawn again later as it would be drawn now.
void appendSkinMatrices(const plim::SkHeader& mesh, std::vector<kesh::Mat4f>& matrices);

/// Skins `mesh` into `output`, which has one place for each of its vertices. Values saturate.
/// False when a group names a bone beyond the table or a vertex beyond the mesh.
bool SKNIt(const plim::SkHeader& mesh, std::span<SkinnedVertex> output);

/// `mesh` skinned into this frame's geometry buffer. A mesh drawn again in the frame with the same matrices in the
/// slots that it reads (a figure's shadow, then the figure) gets the vertices of the first time. Null when they do
/// not fit the buffer or `SKNIt` refuses the mesh.
const SkinnedVertex* skinIntoFrame(const plim::SkHeader& mesh);

}  // namespace gorel
