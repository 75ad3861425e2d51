// The key-frame curve through which a connection of a node graph can pass its value.
#pragma once

#include "elem/kesh/memory/Heaps.h"
#include "elem/records/Fields.h"
#include "elem/records/RecordCheck.h"

#include <cstdint>
#include <memory>
#include <span>

namespace plim {

/// Slopes are changes of value per unit of time.
struct CurveKey {
    Be<float> time;
    Be<float> value;
    Be<float> inSlope;   ///< counts as 0 when it is not finite
    Be<float> outSlope;  ///< +infinity holds the value up to the next key
};
static_assert(sizeof(CurveKey) == 16);

/// Hermite segments between keys in ascending order of time. A curve with one key is that key's value, and one with
/// none is 0. A `hint` is the segment found last time, or kNoHint; with it, a clock that runs forward needs no search.
struct CurveData {
    /// What the curve does beyond one of its ends. With any other value it is 0 there.
    enum class Infinity : std::uint8_t {
        Constant,
        Linear,
        Cycle,
        CycleWithOffset,  ///< each repetition starts at the value at which the last ended
        Oscillate,
    };

    static constexpr int kNoHint = -1;

    Infinity preInfinity;
    Infinity postInfinity;
    std::uint8_t isConstant;
    std::uint8_t padding;
    Be<std::uint32_t> keyCount;  ///< in a constant curve, the bits of its value
    RelPtr<const CurveKey> keyArray;

    std::span<const CurveKey> keys() const {
        return isConstant ? std::span<const CurveKey>() : keyArray.span(keyCount);
    }

    float eval(float x, int& hint) const;
    float eval(float x) const {
        int hint = kNoHint;
        return eval(x, hint);
    }

    // For an x that lies between the first key and the last.
    float evalInBounds(float x, int& hint) const;
    float evalInBounds(float x) const {
        int hint = kNoHint;
        return evalInBounds(x, hint);
    }

    /// Whether the curve and its keys lie inside `file`.
    bool liesIn(const FileExtent& file) const;

    /// A copy on the current heap, with its keys in the same block; null when memory runs out.
    std::unique_ptr<CurveData, kesh::HeapDeleter> clone() const;

private:
    /// The value of a curve that has no segment.
    float flatValue() const;
};
static_assert(sizeof(CurveData) == 12);

}  // namespace plim
