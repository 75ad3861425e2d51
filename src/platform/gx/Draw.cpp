/*
 * Draws vertex arrays, directly, by an index list or by display list, by converting them to one
 * vertex layout for OpenGL. All three ways meet in `submit`, which counts the draw, turns quads
 * into triangles, has the needed attributes gathered into scratch memory and streams them. Display
 * lists may convert a shared element once instead of once per vertex. Draws whose list is stored
 * and whose arrays outlast the call go to `drawKept`, which finds earlier results by selection and
 * arrays, not by their contents, so `forget` must be told of memory that changes.
 */
#include "platform/gx/Draw.h"

#include "platform/BigEndian.h"
#include "platform/gx/Context.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

namespace platform::gx {
namespace {

/// Calls `convert(element's address, vertex)` for every vertex.
template <typename Convert>
void forEachElement(const Attribute& array, const Selection& selection, StreamVertex* out, Convert convert) {
    const auto* base = static_cast<const std::byte*>(array.data);
    const std::ptrdiff_t stride = array.stride;
    const int count = selection.count;
    // An indexed element lies at its index times the stride. An array in list order, or a draw
    // without indices, runs on from the first ordinal instead: ordinal 12 with a stride of 8
    // starts 96 bytes in.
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
    // Integers are fixed point: with 8 fraction bits, 384 becomes 1.5. Floats keep their value
    // whatever `fractionBits` says.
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
    // An absent array gives zeros, since the shader may read the field all the same.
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
    // The bytes of a colour are copied in the order they are stored, whatever the array's `order`.
    // Without an array the source is the one white constant.
    forEachElement(
        array.data ? array : Attribute{&kWhite}, selection, out,
        [](const std::byte* element, StreamVertex& vertex) { vertex.color = load<Rgba8>(element, ByteOrder::Host); });
}

/// A bit for each attribute location.
using AttributeSet = unsigned;
constexpr AttributeSet kAllAttributes = (1u << kAttributeCount) - 1;

AttributeSet attributesRead(const Shader& shader) {
    AttributeSet read = 0;
    for (int location = 0; location < kAttributeCount; ++location)
        read |= AttributeSet(shader.reads(AttributeLocation(location))) << location;
    return read;
}

bool includes(AttributeSet set, AttributeLocation location) {
    return set >> location & 1;
}

/// Converts the attributes of the set, and always the position, into scratch memory.
std::span<const StreamVertex> gatherVertices(KeptDraws& kept, const VertexArrays& arrays, const Selection& selection,
                                             AttributeSet converted) {
    // Fields outside the set are not written, so a batch serves only shaders that read no more
    // than `converted`.
    StreamVertex* const out = kept.vertices.take(selection.count);
    gather(arrays.position, selection, out, &StreamVertex::position);
    if (includes(converted, kNormal))
        gather(arrays.normal, selection, out, &StreamVertex::normal);
    if (includes(converted, kColor))
        gatherColors(arrays.color, selection, out);
    if (includes(converted, kUv0))
        gather(arrays.uv0, selection, out, &StreamVertex::uv0);
    if (includes(converted, kUv1))
        gather(arrays.uv1, selection, out, &StreamVertex::uv1);
    return {out, std::size_t(selection.count)};
}

/// Whether the four indices of a vertex are one, in a single comparison: the common vertex of a skinned mesh's list.
bool fourIndicesAlike(const Be<std::uint16_t>* vertex) {
    std::uint64_t indices;
    std::uint16_t first;
    std::memcpy(&indices, vertex, sizeof indices);
    std::memcpy(&first, vertex, sizeof first);
    // Multiplying repeats the 16 bits four times: 0x0005 becomes 0x0005000500050005. The caller
    // must know that four indices are there to be read.
    return indices == first * 0x0001'0001'0001'0001ull;
}

/// The index columns that the converted arrays read, a bit each; none when one of them goes in list order.
std::optional<std::uint8_t> columnsRead(const VertexArrays& arrays, AttributeSet converted) {
    const std::pair<const Attribute*, AttributeLocation> read[] = {{&arrays.position, kPosition},
                                                                   {&arrays.normal, kNormal},
                                                                   {&arrays.color, kColor},
                                                                   {&arrays.uv0, kUv0},
                                                                   {&arrays.uv1, kUv1}};
    std::uint8_t columns = 0;
    for (const auto& [array, location] : read) {
        // An absent array reads no index, so it cannot stand in the way of sharing. The position
        // counts even when the set lacks it, because it is gathered regardless.
        if (!array->data || (location != kPosition && !includes(converted, location)))
            continue;
        // Such an array takes its element from the vertex's place in the list, so two vertices
        // with the same index may still differ in it.
        if (array->listColumn == Attribute::kInListOrder)
            return std::nullopt;
        columns |= 1u << array->listColumn;
    }
    return columns;
}

/// When the arrays of `columns` take the same index at each vertex of a display-list draw, the elements between the
/// lowest and highest index are converted once each and drawn through `remap`; a triangle list names most of its
/// elements several times. Nothing when the indices differ or the elements would outnumber the vertices.
std::optional<Selection> sharedElements(const Selection& selection, std::uint8_t columns, std::uint32_t* remap) {
    if (!selection.indices || columns == 0)
        return std::nullopt;
    int first = std::countr_zero(columns);
    // Clears the lowest bit: columns 0 and 2 are 0b101, which gives `first` 0 and leaves 0b100 to
    // compare with it.
    const std::uint8_t others = columns & (columns - 1);

    // Equal indices are equal in either byte order, so only the first column's is turned.
    const bool fourIndices = selection.stride == 4;
    for (int i = 0; i < selection.count; ++i) {
        const Be<std::uint16_t>* const vertex = selection.indices + i * selection.stride;
        const Be<std::uint16_t> index = vertex[first];
        // Four equal indices settle the matter at once. Otherwise only the columns in use are
        // compared, as one that no array reads may differ.
        if (others && (!fourIndices || !fourIndicesAlike(vertex)))
            for (std::uint8_t rest = others; rest; rest &= rest - 1)
                if (std::memcmp(&vertex[std::countr_zero(rest)], &index, sizeof index) != 0)
                    return std::nullopt;
        remap[i] = index.get();
    }
    const auto [lowest, highest] = std::minmax_element(remap, remap + selection.count);
    const std::uint32_t offset = *lowest;
    // Indices 100, 101, 102, 102, 101, 103 span 4 elements for 6 vertices and become 0, 1, 2, 2,
    // 1, 3. With 110 in place of 103 the span is 11, and converting it would cost more than taking
    // the vertices one by one.
    const int elementCount = int(*highest - offset) + 1;
    if (elementCount > selection.count)
        return std::nullopt;
    if (offset > 0)
        for (int i = 0; i < selection.count; ++i)
            remap[i] -= offset;
    // Without indices, each array is read in order from the lowest element on, which
    // `firstOrdinal` now names.
    return Selection{.count = elementCount, .firstOrdinal = int(offset)};
}

/// What OpenGL needs to draw `count` vertices, in `out`; empty when they simply go in order, and none when an index
/// lies beyond the `vertexCount` vertices.
std::optional<std::span<std::uint32_t>> gatherIndices(Primitive primitive, const Indices& indices, int count,
                                                      int vertexCount, Scratch<std::uint32_t>& out) {
    const auto indexAt = [&](int i) -> std::uint32_t {
        return indices.data ? load<std::uint16_t>(static_cast<const std::byte*>(indices.data) + 2 * i, indices.order)
                            : i;
    };
    std::span<std::uint32_t> values;
    if (primitive == Primitive::Quads) {
        // Two triangles share the diagonal from corner 0 to corner 2. Left-over vertices are
        // dropped: 10 give two quads and 12 indices.
        constexpr int kCorners[] = {0, 1, 2, 0, 2, 3};
        values = {out.take(count / 4 * std::size(kCorners)), count / 4 * std::size(kCorners)};
        std::size_t written = 0;
        for (int first = 0; first + 4 <= count; first += 4)
            for (int corner : kCorners)
                values[written++] = indexAt(first + corner);
    } else if (indices.data) {
        values = {out.take(count), std::size_t(count)};
        for (int i = 0; i < count; ++i)
            values[i] = indexAt(i);
    }
    // One bad index drops the whole draw. `putTogether` relies on this when it looks indices up in
    // `remap`, which has one entry per vertex.
    if (std::ranges::any_of(values, [&](std::uint32_t index) { return index >= std::uint32_t(vertexCount); }))
        return std::nullopt;
    return values;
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

/// How the elements of a draw are shared, worked out once for a list that is stored.
const SharedElements* keptSharing(KeptDraws& kept, const Selection& selection, std::uint8_t columns) {
    // A new entry starts as null and stays so when nothing can be shared, so a failed attempt is
    // not repeated for the same key.
    auto [place, added] = kept.sharing.try_emplace({selection, columns});
    if (added) {
        auto shared = std::make_unique<SharedElements>();
        shared->remap.resize(selection.count);
        if (const auto elements = sharedElements(selection, columns, shared->remap.data())) {
            shared->elements = *elements;
            place->second = std::move(shared);
        }
    }
    return place->second.get();
}

/// The draw's vertices, converted into the context's scratch memory, and the indices that draw them, which start as
/// those of `gatherIndices`.
Batch putTogether(KeptDraws& kept, const VertexArrays& arrays, const Selection& selection,
                  std::span<std::uint32_t> drawn, Lasting listLasting, AttributeSet converted) {
    Selection elements = selection;
    if (const auto columns = selection.indices ? columnsRead(arrays, converted) : std::nullopt) {
        const std::uint32_t* remap = nullptr;
        if (listLasting == Lasting::Stored) {
            if (const SharedElements* shared = keptSharing(kept, selection, *columns)) {
                elements = shared->elements;
                remap = shared->remap.data();
            }
        } else {
            // Taken from scratch memory of its own, as `drawn` may lie in `kept.indices`.
            std::uint32_t* const scratch = kept.remap.take(selection.count);
            if (const auto shared = sharedElements(selection, *columns, scratch)) {
                elements = *shared;
                remap = scratch;
            }
        }
        // With the vertices in plain order, the remap itself is the index list.
        if (remap && drawn.empty())
            return {gatherVertices(kept, arrays, elements, converted), {remap, std::size_t(selection.count)}};
        // `drawn` names vertices and must now name elements. For a quad whose vertices map to 5,
        // 6, 7 and 8, the indices 0, 1, 2, 0, 2, 3 become 5, 6, 7, 5, 7, 8.
        if (remap)
            for (std::uint32_t& index : drawn)
                index = remap[index];
    }
    return {gatherVertices(kept, arrays, elements, converted), drawn};
}

using FramePlacement = std::pair<ArraysDraw, VertexStream::Placement>;

/// Draws a display-list draw whose list is stored and whose arrays last, from what was kept of it the first time.
void drawKept(Context& context, Primitive primitive, const VertexArrays& arrays, const Selection& selection) {
    KeptDraws& kept = context.kept;
    const ArraysDraw key{selection, arrays};
    // Once kept, a stored batch needs its sharing no more; a batch of the frame needs it again in the next.
    const auto putTogetherOnce = [&] {
        // No index data is passed, so the indices are made from places below the count and the
        // result always has a value.
        const auto drawn = gatherIndices(primitive, {}, selection.count, selection.count, kept.indices);
        const Lasting sharingLasts = arrays.lasting == Lasting::Stored ? Lasting::Call : Lasting::Stored;
        // The key does not name a shader, and a later one may read more than the one in use now,
        // so all attributes are converted.
        return putTogether(kept, arrays, selection, *drawn, sharingLasts, kAllAttributes);
    };
    if (arrays.lasting == Lasting::Stored) {
        auto [place, added] = kept.batches.try_emplace(key);
        if (added) {
            const Batch batch = putTogetherOnce();
            const DriverScope scope;
            place->second = std::make_unique<KeptBatch>(batch);
        }
        applyState(context);
        noteLayerDraw(place->second->box);
        cutDrawToSampledPart(place->second->box);
        const DriverScope scope;
        place->second->draw(primitive);
        return;
    }

    auto place = std::ranges::find(kept.frameBatches, key, &FramePlacement::first);
    bool placedNow = false;
    // A known batch is used again only while the stream still holds its data; otherwise it is
    // converted anew and its entry gets the new placement.
    if (place == kept.frameBatches.end() || !context.stream.holds(place->second)) {
        const Batch batch = putTogetherOnce();
        noteLayerDraw(batch.vertices);
        cutDrawToSampledPart(batch.vertices);
        placedNow = true;
        const DriverScope scope;
        const VertexStream::Placement placement = context.stream.place(batch);
        if (place == kept.frameBatches.end())
            place = kept.frameBatches.insert(place, {key, placement});
        else
            place->second = placement;
    }
    applyState(context);
    // A batch placed earlier has no converted vertices at hand, and no box was kept with it.
    if (!placedNow) {
        noteLayerDrawUnknown();
        leaveDrawUncut();
    }
    const DriverScope scope;
    context.stream.draw(primitive, place->second);
}

void submit(Primitive primitive, const VertexArrays& arrays, const Selection& selection, const Indices& indices = {},
            Lasting listLasting = Lasting::Call) {
    const int count = indices.data ? indices.count : selection.count;
    if (selection.count <= 0 || count < (primitive == Primitive::Quads ? 4 : 1))
        return;
    // Counted before the context is asked for, so draws that are withheld show in the counters
    // too.
    ++g_frameBufferWrites;
    ++g_counters.drawCalls;
    g_counters.triangles += triangleCount(primitive, count);

    Context* context = drawingContext();
    if (!context)
        return;
    if (selection.indices && listLasting == Lasting::Stored && arrays.lasting != Lasting::Call)
        return drawKept(*context, primitive, arrays, selection);

    // Checked before any state is applied, so a draw with a bad index leaves OpenGL as it was.
    const auto drawn = gatherIndices(primitive, indices, count, selection.count, context->kept.indices);
    if (!drawn)
        return;
    // This has to come before the conversion: the shader it returns decides which attributes are
    // worth converting.
    const AttributeSet converted = attributesRead(applyState(*context));
    const Batch batch = putTogether(context->kept, arrays, selection, *drawn, listLasting, converted);
    noteLayerDraw(batch.vertices);
    cutDrawToSampledPart(batch.vertices);
    const DriverScope scope;
    context->stream.draw(primitive, context->stream.place(batch));
}

}  // namespace

void draw(Primitive primitive, const VertexArrays& arrays, int vertexCount) {
    submit(primitive, arrays, {vertexCount});
}

void drawIndexed(Primitive primitive, const VertexArrays& arrays, int vertexCount, const Indices& indices) {
    // Null data would pass for a draw in plain vertex order in `submit`, so it is turned away
    // here.
    if (indices.data)
        submit(primitive, arrays, {vertexCount}, indices);
}

void drawDisplayList(const VertexArrays& arrays, const void* list, std::size_t size, int indicesPerVertex,
                     Lasting listLasting) {
    // Counts vertices across the whole list, for arrays read in list order: after a draw of 4
    // vertices, the next starts at element 4.
    int ordinal = 0;
    forEachListCommand(list, size, indicesPerVertex, [&](const ListCommand& draw) {
        submit(draw.primitive, arrays, {draw.count, draw.indices, indicesPerVertex, ordinal}, {}, listLasting);
        ordinal += draw.count;
        return true;
    });
}

void forget(const void* memory, std::size_t size) {
    Context* context = currentContext();
    if (!context)
        return;
    // One unsigned comparison covers both ends: for 100 bytes at 1000, address 1099 gives 99 and
    // is within, while 999 wraps to a huge value and is not.
    const auto within = [&](const void* address) { return std::uintptr_t(address) - std::uintptr_t(memory) < size; };
    const auto readsWithin = [&](const ArraysDraw& draw) {
        const VertexArrays& arrays = draw.arrays;
        return within(draw.selection.indices) || within(arrays.position.data) || within(arrays.normal.data) ||
               within(arrays.color.data) || within(arrays.uv0.data) || within(arrays.uv1.data);
    };
    KeptDraws& kept = context->kept;
    // Sharing is worked out from the indices alone, so the arrays' addresses do not matter here.
    std::erase_if(kept.sharing, [&](const auto& entry) { return within(entry.first.selection.indices); });
    const DriverScope scope;
    std::erase_if(kept.batches, [&](const auto& entry) { return readsWithin(entry.first); });
    std::erase_if(kept.frameBatches, [&](const FramePlacement& entry) { return readsWithin(entry.first); });
}

// The sharing and the stored batches stay, so a batch of the next frame is converted again but
// need not work out its sharing anew.
void forgetFrame() {
    if (Context* context = currentContext())
        context->kept.frameBatches.clear();
}

}  // namespace platform::gx
