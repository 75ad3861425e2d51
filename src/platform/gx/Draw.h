// Submitting geometry. Arrays are read during the call, and remembered only as long as they say they last.
#pragma once

#include "platform/BigEndian.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

namespace platform::gx {

/// The values are the draw commands of a display list, whose low three bits are ignored.
enum class Primitive : std::uint8_t {
    Quads = 0x80,
    Triangles = 0x90,
    TriangleStrip = 0x98,
    TriangleFan = 0xa0,
    Lines = 0xa8,
    LineStrip = 0xb0,
    Points = 0xb8,
};

constexpr bool isPrimitive(Primitive primitive) {
    using enum Primitive;
    constexpr Primitive kAll[] = {Quads, Triangles, TriangleStrip, TriangleFan, Lines, LineStrip, Points};
    return std::ranges::find(kAll, primitive) != std::end(kAll);
}

enum class ByteOrder : std::uint8_t { Host, BigEndian };
enum class Component : std::uint8_t { Float, Int16, Int8 };

/// Where one attribute of the vertices lies: three components for positions and normals, two for texture
/// coordinates, and the bytes R, G, B, A for colours (which ignore the type and order).
struct Attribute {
    /// A `listColumn` for arrays that hold one element for each vertex of the display list, in list order.
    static constexpr std::int8_t kInListOrder = -1;

    const void* data = nullptr;  ///< none gives zeros, or white for the colour
    int stride = 0;              ///< in bytes
    Component type = Component::Float;
    std::uint8_t fractionBits = 0;  ///< of the integer types
    ByteOrder order = ByteOrder::Host;
    std::int8_t listColumn = kInListOrder;  ///< which of a display-list vertex's indices selects the element

    bool operator==(const Attribute&) const = default;
};

/// How long what a draw reads stays as it is, so that what the layer made of it can be used again.
enum class Lasting : std::uint8_t {
    Call,    ///< read during the call only
    Frame,   ///< unchanged until the next `forgetFrame`
    Stored,  ///< unchanged until `forget` names the memory that holds it
};

struct VertexArrays {
    Attribute position = {};
    Attribute normal = {};
    Attribute color = {};
    Attribute uv0 = {};
    Attribute uv1 = {};
    Lasting lasting = Lasting::Call;  ///< of the one that lasts least

    bool operator==(const VertexArrays&) const = default;
};

/// 16-bit indices, each selecting the same element of every array.
struct Indices {
    const void* data = nullptr;
    int count = 0;
    ByteOrder order = ByteOrder::Host;
};

/// Draws the first `vertexCount` elements in order.
void draw(Primitive primitive, const VertexArrays& arrays, int vertexCount);

/// Draws nothing when an index is not below `vertexCount`.
void drawIndexed(Primitive primitive, const VertexArrays& arrays, int vertexCount, const Indices& indices);

/// One draw of a display list: `count` vertices of `indicesPerVertex` big-endian indices each.
struct ListCommand {
    Primitive primitive;
    int count;
    const Be<std::uint16_t>* indices;
};

/// A display list is a run of zero bytes (padding) and draws: a `Primitive`, a 16-bit vertex count, and
/// `indicesPerVertex` 16-bit indices for each vertex, all big-endian. It ends at an unknown or cut-off command.
/// Calls `visit(const ListCommand&)` for each draw in order, for as long as it returns true.
template <typename Visit>
void forEachListCommand(const void* list, std::size_t size, int indicesPerVertex, Visit visit) {
    constexpr std::size_t kCommandSize = 3;
    constexpr std::uint8_t kPrimitiveBits = 0xf8;

    std::span rest(static_cast<const std::uint8_t*>(list), list ? size : 0);
    while (rest.size() >= kCommandSize) {
        if (rest[0] == 0) {
            rest = rest.subspan(1);
            continue;
        }
        const auto primitive = Primitive(rest[0] & kPrimitiveBits);
        const int count = loadBe<std::uint16_t>(&rest[1]);
        const std::size_t drawSize = kCommandSize + std::size_t(count) * indicesPerVertex * sizeof(std::uint16_t);
        if (!isPrimitive(primitive) || drawSize > rest.size())
            return;
        if (!visit(
                ListCommand{primitive, count, reinterpret_cast<const Be<std::uint16_t>*>(rest.data() + kCommandSize)}))
            return;
        rest = rest.subspan(drawSize);
    }
}

/// What the layer works out from a list that lasts, and the vertices it converts from arrays that last with it, it
/// keeps for as long as both do.
void drawDisplayList(const VertexArrays& arrays, const void* list, std::size_t size, int indicesPerVertex,
                     Lasting listLasting = Lasting::Call);

/// Drops what was kept of stored lists and arrays within these bytes, before they change or are freed.
void forget(const void* memory, std::size_t size);
/// Drops what was kept of arrays that last a frame.
void forgetFrame();

}  // namespace platform::gx
