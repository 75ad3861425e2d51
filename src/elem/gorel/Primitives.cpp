/*
 * Turns a batch into attribute arrays and submits it to the graphics layer. renderPrimitive sets
 * the local offset and scale, counts the batch and takes one of three routes: plain indexed
 * geometry, a stored display list, or a mesh skinned on the processor first. The routes describe
 * where their attributes lie, add computed texture coordinates when g_calcReflectionVector asks
 * for them, and then draw. Computed data goes into this frame's geometry buffer. A route that
 * meets an unknown format or gets no room returns without drawing, and the caller is not told.
 */
#include "elem/gorel/Primitives.h"

#include "elem/gorel/GeometryBuffer.h"
#include "elem/gorel/PixelShader.h"
#include "elem/gorel/Reflection.h"
#include "elem/gorel/Skinning.h"
#include "elem/gorel/TextureCache.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/memory/Align.h"

#include <algorithm>
#include <iterator>

namespace gorel {
namespace {

namespace gx = platform::gx;
using gorel_internals::g_calcReflectionVector;
using gorel_internals::ReflectionMode;
using gx::Attribute;
using gx::ByteOrder;
using gx::Component;
using kesh::Vec2f;

// Indexed by the numeric value of the record's primitive type, so the order of the entries
// matters. Values 0 and 1 both draw points; value 4 draws separate triangles.
constexpr gx::Primitive primTable[] = {
    gx::Primitive::Points,    gx::Primitive::Points,        gx::Primitive::Lines,      gx::Primitive::LineStrip,
    gx::Primitive::Triangles, gx::Primitive::TriangleStrip, gx::Primitive::TriangleFan};

struct ArrayFormat {
    Component type;
    std::uint8_t fractionBits;
    int stride;
};

// Indexed by the stored position format. Strides are those of three tightly packed components: 3 *
// 4 = 12, 3 * 2 = 6 and 3 * 1 = 3 bytes.
constexpr ArrayFormat s_posInfo[] = {{Component::Float, 0, 12},
                                     {Component::Int16, plim::kPositionFractionBits, 6},
                                     {Component::Int8, plim::kPositionFractionBits, 3}};
constexpr ArrayFormat s_uvInfo[] = {{Component::Float, 0, 8}, {Component::Int16, plim::kUVFractionBits, 4}};
constexpr ArrayFormat kNormalFormat{Component::Int8, plim::kNormalFractionBits, sizeof(plim::PackedNormal)};
constexpr ArrayFormat kColorFormat{Component::Float, 0, sizeof(kesh::Color4b)};
constexpr int kParticleUvFractionBits = 6;
// Reflection.cpp shifts 1u by the fraction bits, so a count read from a mesh must stay below the
// width of an unsigned int.
constexpr int kMaxFractionBits = 30;

/// Null for a value that the table lacks.
template <typename T, std::size_t N, typename Enum>
const T* lookUp(const T (&table)[N], Enum value) {
    // A negative value would wrap to a huge index, so the single comparison below rejects both
    // ends of the range.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? &table[index] : nullptr;
}

// Display list entries are rows of 16-bit indices, and this turns a byte offset in a row into a
// column: offset 4 is column 2. Given the size of a whole entry, it yields the number of columns.
constexpr std::int8_t columnAt(std::size_t offset) {
    return static_cast<std::int8_t>(offset / sizeof(std::uint16_t));
}

// `indexOffset` is the place of this attribute's index within a display list entry, not an offset
// into `data`.
Attribute storedArray(const void* data, const ArrayFormat& format, std::size_t indexOffset) {
    return {data, format.stride, format.type, format.fractionBits, ByteOrder::BigEndian, columnAt(indexOffset)};
}

template <typename T>
Attribute computedArray(const T* data) {
    return {.data = data, .stride = sizeof(T)};
}

/// Room for `count` elements in this frame's geometry buffer, which hands them out in pairs.
template <typename T>
T* takeArray(std::size_t count) {
    // An odd count is rounded up, so five elements take the room of six. Callers must test for
    // null before they write.
    return static_cast<T*>(getOutBuffer(kesh::alignUp(count, 2) * sizeof(T)));
}

bool reflects() {
    return g_calcReflectionVector != ReflectionMode::None;
}

/// Puts reflection coordinates in the place of the second texture coordinates, when the shader asks for them.
bool addReflections(gx::VertexArrays& arrays, std::size_t count) {
    // Having nothing to compute counts as success; false means only that the buffer had no room.
    if (!reflects())
        return true;
    Vec2f* const coordinates = takeArray<Vec2f>(count);
    if (!coordinates)
        return false;
    calculateReflectionVectors(arrays, {coordinates, count});
    arrays.uv1 = computedArray(coordinates);
    // Element i was computed from position i and normal i, so a display list has to pick it with
    // the index it uses for the position.
    arrays.uv1.listColumn = arrays.position.listColumn;
    return true;
}

bool addListReflections(gx::VertexArrays& arrays, std::span<const plim::DisplayListVertex> list) {
    // A list entry has separate indices for position and normal, so a ray belongs to an entry and
    // not to a position. Element i therefore goes with entry i of the list.
    Vec2f* const coordinates = takeArray<Vec2f>(list.size());
    if (!coordinates)
        return false;
    calculateReflectionVectorsDP(arrays, list, {coordinates, list.size()});
    arrays.uv1 = computedArray(coordinates);
    return true;
}

bool addWater(gx::VertexArrays& arrays, std::span<const plim::DisplayListVertex> list) {
    const WaterArrays water{takeArray<Vec2f>(list.size()), takeArray<Vec2f>(list.size()),
                            takeArray<kesh::Color4b>(list.size())};
    // Nothing in `arrays` has changed yet when this refuses the batch, whether for 8-bit positions
    // or for lack of room.
    if (arrays.position.type == Component::Int8 || !water.refraction || !water.reflection || !water.colors)
        return false;
    // Has to run before the assignments below: it reads the alpha of the stored colours, which
    // `arrays.color` then gives up for the computed tints. The stored normals are not read, as the
    // waves supply their own.
    calculateWaterRefractionReflectionVectorsDP(arrays, list, water);
    arrays.normal = {};
    arrays.color = computedArray(water.colors);
    arrays.uv0 = computedArray(water.refraction);
    arrays.uv1 = computedArray(water.reflection);
    return true;
}

/// The vertices of the first draw of a display list, as it is drawn; none when it has no draw.
std::span<const plim::DisplayListVertex> firstDraw(const void* list, std::size_t size) {
    std::span<const plim::DisplayListVertex> vertices;
    gx::forEachListCommand(list, size, columnAt(sizeof(plim::DisplayListVertex)), [&](const gx::ListCommand& draw) {
        // The span points into the display list itself, so it is valid only as long as the list
        // is.
        vertices = {reinterpret_cast<const plim::DisplayListVertex*>(draw.indices), std::size_t(draw.count)};
        return false;
    });
    return vertices;
}

std::optional<gx::VertexArrays> setupVertexFormatDisplayList(const plim::GameCubeDisplayList& stored) {
    using Index = plim::DisplayListVertex;
    // All three formats are looked up before an array is described, so one unknown value rejects
    // the whole list.
    const ArrayFormat* const position = lookUp(s_posInfo, stored.positionFormat);
    const ArrayFormat* const uv0 = lookUp(s_uvInfo, stored.uv0Format);
    const ArrayFormat* const uv1 = lookUp(s_uvInfo, stored.uv1Format);
    if (!position || !uv0 || !uv1)
        return std::nullopt;
    return gx::VertexArrays{storedArray(stored.positions.get(), *position, offsetof(Index, position)),
                            storedArray(stored.normals.get(), kNormalFormat, offsetof(Index, normal)),
                            storedArray(stored.colors.get(), kColorFormat, offsetof(Index, color)),
                            storedArray(stored.uv0.get(), *uv0, offsetof(Index, uv0)),
                            storedArray(stored.uv1.get(), *uv1, offsetof(Index, uv1))};
}

void renderDisplayList(const Geometry& geometry) {
    if (!geometry.indices || geometry.indexCount <= 0)
        return;
    // For this kind of batch `vertices` points to the record that describes the arrays, not to
    // vertex data.
    auto arrays = setupVertexFormatDisplayList(*static_cast<const plim::GameCubeDisplayList*>(geometry.vertices));
    if (!arrays)
        return;
    std::size_t size = geometry.indexCount;
    if (reflects()) {
        // The computed arrays cover one draw.
        const auto list = firstDraw(geometry.indices, size);
        // Every mode except Water shares one path here; Reflector tells the remaining modes apart.
        const auto addComputed = g_calcReflectionVector == ReflectionMode::Water ? addWater : addListReflections;
        if (list.empty() || !addComputed(*arrays, list))
            return;
        // Cuts the list off behind the last vertex of the first draw, since later draws would run
        // past the computed arrays. With 3 bytes ahead of 4 vertices, the size becomes 3 + 4 *
        // sizeof(DisplayListVertex).
        size = reinterpret_cast<const std::byte*>(list.data() + list.size()) -
               static_cast<const std::byte*>(geometry.indices);
    }
    // With reflections, some arrays lie in this frame's buffer and were computed for this batch,
    // so the set may not be declared as stored. The list itself is stored data in both cases.
    arrays->lasting = reflects() ? gx::Lasting::Call : gx::Lasting::Stored;
    gx::drawDisplayList(*arrays, geometry.indices, size, columnAt(sizeof(plim::DisplayListVertex)),
                        gx::Lasting::Stored);
}

void renderPrimFastSkinning(const plim::SkHeader& mesh) {
    using Index = plim::SkinDisplayListVertex;
    // Rejects bad headers before any buffer room is spent on skinning.
    if (mesh.vertexCount <= 0 || mesh.displayListSize <= 0 || mesh.fractionBits > kMaxFractionBits)
        return;
    const std::size_t count = mesh.vertexCount;
    const SkinnedVertex* const skinned = skinIntoFrame(mesh);
    if (!skinned)
        return;

    // Position and normal are interleaved in SkinnedVertex, hence the shared stride. They were
    // written by the processor and so are in host order, with the fraction bits that the mesh
    // gives.
    const auto skinnedArray = [&](const void* first, std::size_t indexOffset) -> Attribute {
        return {first, sizeof *skinned, Component::Int16, mesh.fractionBits, ByteOrder::Host, columnAt(indexOffset)};
    };
    // The skinned vertices stay as they are until the geometry buffer starts the next frame.
    gx::VertexArrays arrays{.position = skinnedArray(skinned->position, offsetof(Index, position)),
                            .normal = skinnedArray(skinned->normal, offsetof(Index, normal)),
                            .lasting = gx::Lasting::Frame};
    // Texture coordinates are optional; without them both attributes stay empty unless reflections
    // fill `uv1`.
    if (const plim::SkinTexCoords* const texCoords = mesh.texCoords.get()) {
        constexpr ArrayFormat kFormat{Component::Float, 0, sizeof *texCoords};
        arrays.uv0 = storedArray(&texCoords->uv0, kFormat, offsetof(Index, uv0));
        arrays.uv1 = storedArray(&texCoords->uv1, kFormat, offsetof(Index, uv1));
    }
    // Must follow the skinning, because the reflections are computed from the skinned positions
    // and normals. They also replace the `uv1` set above.
    if (addReflections(arrays, count))
        gx::drawDisplayList(arrays, mesh.displayList.get(), mesh.displayListSize, columnAt(sizeof(Index)),
                            gx::Lasting::Stored);
}

void renderPlain(const Geometry& geometry) {
    const gx::Primitive* const primitive = lookUp(primTable, geometry.primType);
    // Only the Verbose layout is drawn here, although setupVertexFormat can describe others for
    // its own callers.
    if (!primitive || !geometry.indices || geometry.vertexType != plim::VertexType::Verbose)
        return;
    const ByteOrder order = geometry.byteOrder;
    if (const auto arrays = setupVertexFormat(geometry.vertexCount, geometry.vertexType, geometry.vertices, order))
        gx::drawIndexed(*primitive, *arrays, geometry.vertexCount, {geometry.indices, geometry.indexCount, order});
}

// Works for any interleaved layout with these member names: each array starts at its member in the
// first vertex and steps by the whole vertex.
template <typename Layout>
gx::VertexArrays floatArrays(const Layout* vertices, ByteOrder order) {
    const auto member = [&](const void* first) {
        return Attribute{.data = first, .stride = sizeof(Layout), .order = order};
    };
    gx::VertexArrays arrays{.position = member(&vertices->position),
                            .normal = member(&vertices->normal),
                            .uv0 = member(&vertices->uv0),
                            .uv1 = member(&vertices->uv1)};
    // PtSkinVertex and VerboseVertex share this template; a layout without a colour leaves that
    // attribute empty.
    if constexpr (requires { vertices->color; })
        arrays.color = member(&vertices->color);
    return arrays;
}

// The texture coordinates have 6 fraction bits, so a stored 64 gives 64 / 64 = 1, in line with
// ParticleVertex::kUvOne, and 32 gives 0.5.
gx::VertexArrays particleArrays(const ParticleVertex* vertices) {
    constexpr int kStride = sizeof *vertices;
    return {.position = {&vertices->position, kStride},
            .color = {&vertices->color, kStride},
            .uv0 = {&vertices->u, kStride, Component::Int8, kParticleUvFractionBits}};
}

}  // namespace

std::optional<gx::VertexArrays> setupVertexFormat(int count, plim::VertexType type, const void* vertices,
                                                  ByteOrder order) {
    if (count <= 0 || !vertices)
        return std::nullopt;
    gx::VertexArrays arrays;
    switch (type) {
    case plim::VertexType::Verbose:
        arrays = floatArrays(static_cast<const plim::VerboseVertex*>(vertices), order);
        break;
    case plim::VertexType::SkinPoint:
        arrays = floatArrays(static_cast<const plim::PtSkinVertex*>(vertices), order);
        break;
    // Leaves before addReflections, so particles get no reflection coordinates; their layout has
    // no normal to reflect about. `order` is not applied to them either.
    case plim::VertexType::Particle: return particleArrays(static_cast<const ParticleVertex*>(vertices));
    default: return std::nullopt;
    }
    return addReflections(arrays, count) ? std::optional(arrays) : std::nullopt;
}

void renderPrimitive(const RenderParams& params) {
    using Kind = RenderParams::Kind;
    const Geometry& geometry = params.geometry;
    if (!geometry.vertices)
        return;
    const bool plain = params.kind == Kind::Plain || params.kind == Kind::Immediate;
    // Plain batches are forced to offset 0 and scale 1, whatever their `offsetScale` holds. This
    // is set for each batch, so the value of the previous one does not carry over.
    setVertexOffsetScale(plain ? kesh::Vec4f(0, 0, 0, 1) : geometry.offsetScale);
    updateAnythingThatUsesLocalVertexOffset();

    ProfileData& profile = getProfileData();
    ++profile.primitives;
    // Counted before the routes make their checks, so a batch that is then left out still counts.
    // Skinned batches from RenderParams::skinned have a vertex count of 0 and add no vertices.
    profile.vertices += std::max(geometry.vertexCount, 0);

    if (plain)
        renderPlain(geometry);
    else if (params.kind == Kind::DisplayList)
        renderDisplayList(geometry);
    else
        renderPrimFastSkinning(*static_cast<const plim::SkHeader*>(geometry.vertices));
}

void renderPrimitive(std::span<const std::uint16_t> indices, std::span<const Vertex> vertices,
                     plim::PrimType primType) {
    renderPrimitive(RenderParams::plain(primType, indices, vertices));
}

}  // namespace gorel
