// What the layer keeps of display-list draws whose lists and arrays last, and the scratch memory of the others.
#pragma once

#include "platform/BigEndian.h"
#include "platform/gx/Draw.h"
#include "platform/gx/VertexStream.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::gx {

/// The vertices of one draw in a display list: `stride` indices each. Without indices, elements go in order.
struct Selection {
    int count = 0;
    const Be<std::uint16_t>* indices = nullptr;
    int stride = 0;
    int firstOrdinal = 0;

    bool operator==(const Selection&) const = default;
};

/// A display-list draw whose arrays take the same index at each vertex converts each element between the lowest and
/// highest index once and draws through `remap`, each vertex's place among those elements.
struct SharedElements {
    Selection elements;
    std::vector<std::uint32_t> remap;
};

/// Room for `count` values that is only ever grown, and never cleared.
template <typename T>
class Scratch {
public:
    T* take(std::size_t count) {
        if (count > capacity) {
            capacity = std::max(count, 2 * capacity);
            values = std::make_unique_for_overwrite<T[]>(capacity);
        }
        return values.get();
    }

private:
    std::unique_ptr<T[]> values;
    std::size_t capacity = 0;
};

/// A draw of a display list and the arrays it reads; `columns` has a bit for each index column that they read.
struct ListDraw {
    Selection selection;
    std::uint8_t columns = 0;

    bool operator==(const ListDraw&) const = default;
};

struct ArraysDraw {
    Selection selection;
    VertexArrays arrays;

    bool operator==(const ArraysDraw&) const = default;
};

struct DrawHash {
    std::size_t operator()(const Selection& selection) const {
        return std::hash<const void*>()(selection.indices) ^ std::size_t(selection.count) << 20;
    }
    std::size_t operator()(const ListDraw& draw) const { return (*this)(draw.selection) ^ draw.columns; }
    std::size_t operator()(const ArraysDraw& draw) const {
        return (*this)(draw.selection) ^ std::hash<const void*>()(draw.arrays.position.data);
    }
};

struct KeptDraws {
    /// Of lists that are stored; none where the arrays do not share their indices.
    std::unordered_map<ListDraw, std::unique_ptr<SharedElements>, DrawHash> sharing;
    /// Of lists and arrays that are stored.
    std::unordered_map<ArraysDraw, std::unique_ptr<KeptBatch>, DrawHash> batches;
    /// Of arrays that last the frame, in the stream.
    std::vector<std::pair<ArraysDraw, VertexStream::Placement>> frameBatches;

    /// Where the draws that keep nothing are put together.
    Scratch<StreamVertex> vertices;
    Scratch<std::uint32_t> indices;
    Scratch<std::uint32_t> remap;
};

}  // namespace platform::gx
