#include "platform/gx/Draw.h"

#include "platform/BigEndian.h"
#include "platform/gx/Context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

namespace platform::gx {
namespace {

/// The vertices of one draw in a display list: `stride` indices each. Without indices, elements go in order.
struct Selection {
    int count = 0;
    const Be<std::uint16_t>* indices = nullptr;
    int stride = 0;
    int firstOrdinal = 0;
};

/// Calls `convert(element's address, vertex)` for every vertex.
template <typename Convert>
void forEachElement(const Attribute& array, const Selection& selection, StreamVertex* out, Convert convert) {
    const auto* base = static_cast<const std::byte*>(array.data);
    const std::ptrdiff_t stride = array.stride;
    const int count = selection.count;
    if (selection.indices && array.listColumn != Attribute::kInListOrder) {
        const Be<std::uint16_t>* column = selection.indices + array.listColumn;
        const int indexStride = selection.stride;
        for (int i = 0; i < count; ++i)
            convert(base + column[i * indexStride].get() * stride, out[i]);
    } else {
        base += selection.firstOrdinal * stride;
        for (int i = 0; i < count; ++i)
            convert(base + i * stride, out[i]);
    }
}

template <typename T>
T load(const void* address, ByteOrder order) {
    if (order == ByteOrder::BigEndian)
        return loadBe<T>(address);
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <typename T, ByteOrder Order, int Count>
void gatherAs(const Attribute& array, const Selection& selection, StreamVertex* out,
              float (StreamVertex::*field)[Count]) {
    const float scale = std::is_integral_v<T> ? std::ldexp(1.0f, -array.fractionBits) : 1.0f;
    forEachElement(array, selection, out, [=](const std::byte* element, StreamVertex& vertex) {
        // All loads before any store, which could otherwise alias the source.
        float values[Count];
#pragma GCC unroll 3
        for (int i = 0; i < Count; ++i)
            values[i] = load<T>(element + i * sizeof(T), Order) * scale;
        std::ranges::copy(values, vertex.*field);
    });
}

template <int Count>
void gather(const Attribute& array, const Selection& selection, StreamVertex* out,
            float (StreamVertex::*field)[Count]) {
    constexpr ByteOrder kHost = ByteOrder::Host, kBig = ByteOrder::BigEndian;
    const bool big = array.order == kBig;
    if (!array.data) {
        for (int i = 0; i < selection.count; ++i)
            std::ranges::fill(out[i].*field, 0.0f);
    } else if (array.type == Component::Float) {
        (big ? gatherAs<float, kBig, Count> : gatherAs<float, kHost, Count>)(array, selection, out, field);
    } else if (array.type == Component::Int16) {
        (big ? gatherAs<std::int16_t, kBig, Count> : gatherAs<std::int16_t, kHost, Count>)(array, selection, out,
                                                                                           field);
    } else {
        gatherAs<std::int8_t, kHost>(array, selection, out, field);
    }
}

void gatherColors(const Attribute& array, const Selection& selection, StreamVertex* out) {
    static constexpr Rgba8 kWhite{255, 255, 255, 255};
    forEachElement(
        array.data ? array : Attribute{&kWhite}, selection, out,
        [](const std::byte* element, StreamVertex& vertex) { vertex.color = load<Rgba8>(element, ByteOrder::Host); });
}

/// Converts only the attributes that the shader reads.
std::span<const StreamVertex> gatherVertices(Context& context, const Shader& shader, const VertexArrays& arrays,
                                             const Selection& selection) {
    if (context.vertices.size() < std::size_t(selection.count))
        context.vertices.resize(selection.count);
    StreamVertex* out = context.vertices.data();
    gather(arrays.position, selection, out, &StreamVertex::position);
    if (shader.reads(kNormal))
        gather(arrays.normal, selection, out, &StreamVertex::normal);
    if (shader.reads(kColor))
        gatherColors(arrays.color, selection, out);
    if (shader.reads(kUv0))
        gather(arrays.uv0, selection, out, &StreamVertex::uv0);
    if (shader.reads(kUv1))
        gather(arrays.uv1, selection, out, &StreamVertex::uv1);
    return {out, std::size_t(selection.count)};
}

/// Whether the four indices of a vertex are one, in a single comparison: the common vertex of a skinned mesh's list.
bool fourIndicesAlike(const Be<std::uint16_t>* vertex) {
    std::uint64_t indices;
    std::uint16_t first;
    std::memcpy(&indices, vertex, sizeof indices);
    std::memcpy(&first, vertex, sizeof first);
    return indices == first * 0x0001'0001'0001'0001ull;
}

/// When every array that the shader reads takes the same index at each vertex of a display-list draw, the elements
/// between the lowest and highest index are converted once each and drawn through `remap`, the index of each vertex
/// among them; a triangle list names most of its elements several times. Nothing when an array goes in list order,
/// the indices differ, or the elements would outnumber the vertices.
std::optional<Selection> sharedElements(const Shader& shader, const VertexArrays& arrays, const Selection& selection,
                                        std::vector<std::uint32_t>& remap) {
    if (!selection.indices)
        return std::nullopt;
    const std::pair<const Attribute*, AttributeLocation> read[] = {{&arrays.position, kPosition},
                                                                   {&arrays.normal, kNormal},
                                                                   {&arrays.color, kColor},
                                                                   {&arrays.uv0, kUv0},
                                                                   {&arrays.uv1, kUv1}};
    std::int8_t columns[std::size(read)];
    std::size_t columnCount = 0;
    for (const auto& [array, location] : read) {
        if (!array->data || (location != kPosition && !shader.reads(location)))
            continue;
        if (array->listColumn == Attribute::kInListOrder)
            return std::nullopt;
        if (std::find(columns, columns + columnCount, array->listColumn) == columns + columnCount)
            columns[columnCount++] = array->listColumn;
    }
    if (columnCount == 0)
        return std::nullopt;

    // Equal indices are equal in either byte order, so only the first column's is turned.
    remap.resize(selection.count);
    const bool fourIndices = selection.stride == 4;
    for (int i = 0; i < selection.count; ++i) {
        const Be<std::uint16_t>* const vertex = selection.indices + i * selection.stride;
        const Be<std::uint16_t> index = vertex[columns[0]];
        if (!fourIndices || !fourIndicesAlike(vertex))
            for (std::size_t c = 1; c < columnCount; ++c)
                if (std::memcmp(&vertex[columns[c]], &index, sizeof index) != 0)
                    return std::nullopt;
        remap[i] = index.get();
    }
    const auto [lowest, highest] = std::ranges::minmax(remap);
    const int elementCount = int(highest - lowest) + 1;
    if (elementCount > selection.count)
        return std::nullopt;
    if (lowest > 0)
        for (std::uint32_t& index : remap)
            index -= lowest;
    return Selection{.count = elementCount, .firstOrdinal = int(lowest)};
}

/// Fills `out` with what OpenGL needs to draw `count` vertices; it stays empty when they simply go in order.
void gatherIndices(Primitive primitive, const Indices& indices, int count, std::vector<std::uint32_t>& out) {
    const auto indexAt = [&](int i) -> std::uint32_t {
        return indices.data ? load<std::uint16_t>(static_cast<const std::byte*>(indices.data) + 2 * i, indices.order)
                            : i;
    };
    out.clear();
    if (primitive == Primitive::Quads) {
        for (int first = 0; first + 4 <= count; first += 4)
            for (int corner : {0, 1, 2, 0, 2, 3})
                out.push_back(indexAt(first + corner));
    } else if (indices.data) {
        for (int i = 0; i < count; ++i)
            out.push_back(indexAt(i));
    }
}

int triangleCount(Primitive primitive, int count) {
    switch (primitive) {
    case Primitive::Quads: return count / 4 * 2;
    case Primitive::Triangles: return count / 3;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan: return std::max(count - 2, 0);
    default: return 0;
    }
}

bool isPrimitive(Primitive primitive) {
    using enum Primitive;
    constexpr Primitive kAll[] = {Quads, Triangles, TriangleStrip, TriangleFan, Lines, LineStrip, Points};
    return std::ranges::find(kAll, primitive) != std::end(kAll);
}

void submit(Primitive primitive, const VertexArrays& arrays, const Selection& selection, const Indices& indices = {}) {
    const int count = indices.data ? indices.count : selection.count;
    if (selection.count <= 0 || count < (primitive == Primitive::Quads ? 4 : 1))
        return;
    ++g_frameBufferWrites;
    ++g_counters.drawCalls;
    g_counters.triangles += triangleCount(primitive, count);

    Context* context = drawingContext();
    if (!context)
        return;
    gatherIndices(primitive, indices, count, context->indices);
    if (std::ranges::any_of(context->indices, [&](int index) { return index >= selection.count; }))
        return;
    const Shader& shader = applyState(*context);
    std::span<const StreamVertex> vertices;
    if (const auto elements = sharedElements(shader, arrays, selection, context->elements)) {
        if (context->indices.empty())
            context->indices.swap(context->elements);
        else
            for (std::uint32_t& index : context->indices)
                index = context->elements[index];
        vertices = gatherVertices(*context, shader, arrays, *elements);
    } else {
        vertices = gatherVertices(*context, shader, arrays, selection);
    }

    const DriverScope scope;
    context->stream.draw(primitive, vertices, context->indices);
}

}  // namespace

void draw(Primitive primitive, const VertexArrays& arrays, int vertexCount) {
    submit(primitive, arrays, {vertexCount});
}

void drawIndexed(Primitive primitive, const VertexArrays& arrays, int vertexCount, const Indices& indices) {
    if (indices.data)
        submit(primitive, arrays, {vertexCount}, indices);
}

void drawDisplayList(const VertexArrays& arrays, const void* list, std::size_t size, int indicesPerVertex) {
    constexpr std::size_t kCommandSize = 3;
    constexpr std::uint8_t kPrimitiveBits = 0xf8;

    std::span rest(static_cast<const std::uint8_t*>(list), size);
    int ordinal = 0;
    while (rest.size() >= kCommandSize) {
        if (rest[0] == 0) {
            rest = rest.subspan(1);
            continue;
        }
        const auto primitive = Primitive(rest[0] & kPrimitiveBits);
        const int count = loadBe<std::uint16_t>(&rest[1]);
        const std::size_t drawSize = kCommandSize + count * indicesPerVertex * sizeof(std::uint16_t);
        if (!isPrimitive(primitive) || drawSize > rest.size())
            return;
        const auto* indices = reinterpret_cast<const Be<std::uint16_t>*>(rest.data() + kCommandSize);
        submit(primitive, arrays, {count, indices, indicesPerVertex, ordinal});
        ordinal += count;
        rest = rest.subspan(drawSize);
    }
}

}  // namespace platform::gx
