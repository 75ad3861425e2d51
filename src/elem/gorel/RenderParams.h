// One batch of geometry, as the drawables hand it to the device.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/MeshPrimitive.h"
#include "platform/gx/Draw.h"

#include <cstdint>
#include <span>

namespace plim {
struct SkHeader;
}

namespace gorel {

/// `plim::VerboseVertex` in the host's byte order, for geometry made at run time.
struct Vertex {
    kesh::Vec3f position{};
    kesh::Vec3f normal{};
    kesh::Color4b color{255, 255, 255, 255};
    kesh::Vec2f uv0{};
    kesh::Vec2f uv1{};
};
static_assert(sizeof(Vertex) == sizeof(plim::VerboseVertex));

struct ParticleVertex {
    /// The stored texture coordinate that stands for 1.
    static constexpr std::int8_t kUvOne = 64;

    kesh::Vec3f position;
    kesh::Color4b color;
    std::int8_t u, v;
};

/// A `plim::MeshPrimitive` with real pointers, so that it can be copied and can describe run-time geometry too.
struct Geometry {
    plim::PrimType primType = plim::PrimType::Triangles;
    int indexCount = 0;  ///< of a display list: its size in bytes
    const void* indices = nullptr;
    int vertexCount = 0;
    plim::VertexType vertexType = plim::VertexType::Verbose;
    const void* vertices = nullptr;
    platform::gx::ByteOrder byteOrder = platform::gx::ByteOrder::Host;  ///< of plain indices and vertices
    kesh::Vec4f offsetScale{0, 0, 0, 1};
    kesh::Vec3f centerOfInterest{};  ///< in model space
};

/// It owns nothing: what it points at must last until the batch is drawn, and the shadows that fall on it.
struct RenderParams {
    enum class Kind : std::uint8_t { Plain = 0, FastSkinned = 1, DisplayList = 2, Immediate = 4 };

    Kind kind = Kind::Plain;  ///< `Immediate` is plain geometry that changes from frame to frame
    Geometry geometry;
    /// For drawing the batch again under a shadow; null stands for the device's world matrix at the first draw.
    const kesh::Mat4f* worldMatrix = nullptr;

    bool hasVertexColor() const { return geometry.vertexType != plim::VertexType::FastSkin; }

    static RenderParams stored(Kind kind, const plim::MeshPrimitive& record);
    static RenderParams plain(plim::PrimType primType, std::span<const std::uint16_t> indices,
                              std::span<const Vertex> vertices);
    /// It is skinned with the matrices last given to `setSkinMatrix`.
    static RenderParams skinned(const plim::SkHeader* skin, const kesh::Vec3f& centerOfInterest);
};

}  // namespace gorel
