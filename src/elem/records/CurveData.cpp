/*
 * Evaluates key-frame curves. `eval` first deals with an x at or beyond the end keys, which either
 * gives the value at once or folds x back between the keys, and then interpolates within the
 * segment found. `evalInBounds` leaves out the folding. Curves with fewer than two keys are
 * answered before that, because the segment search needs two.
 */
#include "elem/records/CurveData.h"

#include "elem/kesh/math/Scalar.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <optional>

namespace plim {
namespace {

using Keys = std::span<const CurveKey>;

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0;
}

int findSegment(Keys keys, float x, int hint) {
    const auto holds = [&](std::size_t segment) {
        // The bound is tested first, so a hint left over from a longer curve is harmless.
        return segment + 1 < keys.size() && keys[segment].time <= x && x < keys[segment + 1].time;
    };
    if (hint >= 0 && holds(static_cast<std::size_t>(hint)))
        return hint;
    if (hint >= 0 && holds(static_cast<std::size_t>(hint) + 1))
        return hint + 1;
    // Leaving out the first and last key keeps the result a valid segment for any x. With keys at
    // 0, 1, 3 and 6, an x of 3 gives segment 2, and so does 6.
    const Keys inner = keys.subspan(1, keys.size() - 2);
    return static_cast<int>(std::ranges::upper_bound(inner, x, {}, [](const CurveKey& key) { return key.time.get(); }) -
                            inner.begin());
}

float interpolate(Keys keys, float x, int& hint) {
    hint = findSegment(keys, x, hint);
    const CurveKey& from = keys[hint];
    const CurveKey& to = keys[hint + 1];
    const float duration = to.time - from.time;
    if (from.outSlope > FLT_MAX || duration <= 0)
        return from.value;
    const float u = (x - from.time) / duration;
    const float drop = from.value - to.value;
    // Slopes are per unit of time, so they are scaled to u, which runs from 0 to 1 over the
    // segment. From 0 to 10 over 2 units with flat slopes, the coefficients are -20 and 30, and u
    // = 0.5 gives 5.
    const float m0 = from.outSlope * duration;
    const float m1 = finiteOrZero(to.inSlope * duration);
    const float cubic = 2 * drop + m0 + m1;
    const float quadratic = -3 * drop - (m0 + m1) - m0;
    return ((cubic * u + quadratic) * u + m0) * u + from.value;
}

/// A place on a curve, which may lie beyond its keys.
struct Sample {
    float x;
    float offset = 0;  ///< to be added to the value at x

    /// Gives the value beyond the `end` key outright or, for a mode that repeats, moves between the keys.
    std::optional<float> extrapolate(Keys keys, CurveData::Infinity mode, const CurveKey& end, float slope) {
        switch (mode) {
            using enum CurveData::Infinity;
        case Constant: return end.value;
        // A slope that is not finite continues flat; multiplied by a distance of 0 it would give
        // NaN.
        case Linear: return end.value + (x - end.time) * finiteOrZero(slope);
        case Cycle:
        case CycleWithOffset:
        case Oscillate: return repeat(keys.front(), keys.back(), mode);
        }
        return 0.0f;
    }

    std::optional<float> repeat(const CurveKey& first, const CurveKey& last, CurveData::Infinity mode) {
        const float duration = last.time - first.time;
        if (duration <= 0)
            return first.value;
        offset = 0;
        if (mode == CurveData::Infinity::Oscillate) {
            const float phase = kesh::positiveMod(x - first.time, 2 * duration);
            // Answered here because the folded x would be the last key's time, which lies in no
            // segment. Past it x runs backwards: with keys from 0 to 4, an x of 5 becomes 3.
            if (phase == duration)
                return last.value;
            x = first.time + (phase < duration ? phase : 2 * duration - phase);
            return std::nullopt;
        }
        const float wrapped = first.time + kesh::positiveMod(x - first.time, duration);
        // Adds the curve's rise once per repetition. With times 0 to 4 and values 1 to 3, an x of
        // 9 wraps to 1 with an offset of 4, and -1 wraps to 3 with -2.
        if (mode == CurveData::Infinity::CycleWithOffset)
            offset = (x - wrapped) / duration * (last.value - first.value);
        x = wrapped;
        return std::nullopt;
    }
};

}  // namespace

float CurveData::flatValue() const {
    if (isConstant)
        return std::bit_cast<float>(keyCount.get());
    return keys().empty() ? 0 : keys().front().value.get();
}

bool CurveData::liesIn(const FileExtent& file) const {
    // The curve itself must be inside before `isConstant` is read. A constant has no key list to
    // check, as its count is really a value.
    return file.holds(this) && (isConstant || file.holdsList(keyArray, keyCount));
}

float CurveData::eval(float x, int& hint) const {
    const Keys all = keys();
    if (all.size() < 2)
        return flatValue();
    Sample sample{x};
    if (sample.x <= all.front().time) {
        if (const auto value = sample.extrapolate(all, preInfinity, all.front(), all.front().inSlope))
            return *value;
    }
    if (sample.x >= all.back().time) {
        if (const auto value = sample.extrapolate(all, postInfinity, all.back(), all.back().outSlope))
            return *value;
    }
    return interpolate(all, sample.x, hint) + sample.offset;
}

float CurveData::evalInBounds(float x, int& hint) const {
    const Keys all = keys();
    if (all.size() < 2)
        return flatValue();
    // The last key belongs to no segment; if the one before it holds its value, interpolating
    // would return that older value.
    return x == all.back().time ? all.back().value.get() : interpolate(all, x, hint);
}

std::unique_ptr<CurveData, kesh::HeapDeleter> CurveData::clone() const {
    void* const block = kesh::kesh_malloc(sizeof(CurveData) + keys().size_bytes());
    if (!block)
        return nullptr;
    auto* const copy = new (block) CurveData(*this);
    auto* const copiedKeys = reinterpret_cast<CurveKey*>(copy + 1);
    std::uninitialized_copy_n(keys().data(), keys().size(), copiedKeys);
    // The copied header must be pointed at the keys behind it in the new block.
    copy->keyArray.set(copiedKeys);
    return std::unique_ptr<CurveData, kesh::HeapDeleter>(copy);
}

}  // namespace plim
