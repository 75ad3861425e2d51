/*
 * Builds RenderParams for the three sources of geometry: stored records, run-time vertices and
 * skinned meshes. Only pointers and counts are taken over, and unnamed fields keep the defaults of
 * the header.
 */
#include "elem/gorel/RenderParams.h"

namespace gorel {

// Record data is marked big-endian here, which renderPlain passes on for both indices and
// vertices.
RenderParams RenderParams::stored(Kind kind, const plim::MeshPrimitive& record) {
    return {.kind = kind,
            .geometry = {.primType = record.primType,
                         .indexCount = record.indexCount,
                         .indices = record.indices.get(),
                         .vertexCount = record.vertexCount,
                         .vertexType = record.vertexType,
                         .vertices = record.vertices.get(),
                         .byteOrder = platform::gx::ByteOrder::BigEndian,
                         .offsetScale = record.offsetScale,
                         .centerOfInterest = record.centerOfInterest}};
}

// Kind, byte order and vertex type stay at Plain, Host and Verbose, which relies on Vertex
// matching VerboseVertex in layout.
RenderParams RenderParams::plain(plim::PrimType primType, std::span<const std::uint16_t> indices,
                                 std::span<const Vertex> vertices) {
    return {.geometry = {.primType = primType,
                         .indexCount = static_cast<int>(indices.size()),
                         .indices = indices.data(),
                         .vertexCount = static_cast<int>(vertices.size()),
                         .vertices = vertices.data()}};
}

// Counts stay 0, as the mesh header carries its own.
RenderParams RenderParams::skinned(const plim::SkHeader* skin, const kesh::Vec3f& centerOfInterest) {
    return {
        .kind = Kind::FastSkinned,
        .geometry = {.vertexType = plim::VertexType::FastSkin, .vertices = skin, .centerOfInterest = centerOfInterest}};
}

}  // namespace gorel
