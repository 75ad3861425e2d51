/*
 * Samples packed curves in place, straight from the arrays behind the header. `eval` gets its
 * segment from `segmentAt`, which tries the caller's hint before a binary search, and then applies
 * one set of four weights to every animated channel. It relies on the layout that `liesIn` tests.
 */
#include "elem/records/PackedCurveData.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/RecordCheck.h"

#include <bit>

namespace plim {
namespace {

/// The weights of four samples, at u = 0, 1/3, 2/3 and 1, that give the cubic through them.
kesh::Vec4f lagrangeWeights(float u) {
    // Is -1, 0, 1 and 2 at the four samples. At u = 1/3, v = 0 makes `outer` 0 and `inner` 1, so
    // the weights are 0, 1, 0, 0.
    const float v = 3 * u - 1;
    const float outer = -0.5f * v * (1 - v);
    const float inner = 4.5f * u * (1 - u);
    return {outer * (1 - u), inner * (1 - v), inner * v, outer * u};
}

}  // namespace

int PackedCurveData::findSegment(std::uint16_t tick) const {
    int low = 0;
    int high = segmentCount - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        const int end = endTimes()[middle];
        if (tick == end)
            return middle;
        if (tick < end)
            high = middle;
        else
            low = middle + 1;
    }
    // A tick past the last end also arrives here, with the last segment.
    return low;
}

int PackedCurveData::segmentAt(float ticks, int guess) const {
    if (startTime(guess) <= ticks && ticks <= endTime(guess))
        return guess;
    // Playing forward usually moves on by one segment, which this finds without a search.
    if (endTime(guess) <= ticks && guess + 1 < segmentCount && ticks <= endTime(guess + 1))
        return guess + 1;
    // Catches a restart, and also negative times, which must not reach the unsigned cast below.
    if (ticks <= endTime(0))
        return 0;
    return findSegment(static_cast<std::uint16_t>(kesh::truncateTo<int>(ticks)));
}

void PackedCurveData::eval(float ticks, float scale, std::uint16_t* hint, float* out) const {
    const Be<std::int16_t>* statics = endTimes() + segmentCount;
    // Without segments there are no end times or rows, and the mask is not read.
    if (segmentCount == 0) {
        for (int channel = 0; channel < staticCount(); ++channel)
            out[channel] = statics[channel] * scale;
        return;
    }

    // A hint left over from a longer curve may be out of range, so it falls back to 0.
    const int segment = segmentAt(ticks, *hint < segmentCount ? *hint : 0);
    *hint = static_cast<std::uint16_t>(segment);
    const float duration = endTime(segment) - startTime(segment);
    // A segment of no length gives its first row instead of a division by zero.
    const kesh::Vec4f weights = lagrangeWeights(duration == 0 ? 0 : (ticks - startTime(segment)) / duration);

    const unsigned mask = animatedMask();
    const int stride = animatedCount();
    const int channels = channelCount();
    // Segments share a row, so each starts three rows after the last: with two animated channels,
    // segment 2 starts 12 values in.
    const Be<std::int16_t>* column = statics + staticCount() + stride * kRowsPerSegment * segment;
    for (int channel = 0; channel < channels; ++channel) {
        if (mask & 1u << channel) {
            out[channel] =
                dot(weights, kesh::Vec4f(column[0], column[stride], column[2 * stride], column[3 * stride])) * scale;
            // Moves for animated channels only, as static ones have no column.
            ++column;
        } else {
            out[channel] = *statics++ * scale;
        }
    }
}

bool PackedCurveData::liesIn(const FileExtent& file) const {
    // The header must be known to lie in the file before `name` is read from it.
    if (!file.holds(this) || !file.holdsString(name.get()))
        return false;
    std::size_t values = staticCount();
    if (segmentCount != 0) {
        // Each channel of the group reads a sample when its bit is set, and the next static value when it is not.
        const unsigned readMask = animatedMask() & ((1u << channelCount()) - 1);
        // `eval` steps by the count but picks columns by the mask, so the two must agree.
        if (std::popcount(readMask) != animatedCount())
            return false;
        // With 2 segments, 3 animated channels and 1 static: 1 + 2 + 3 * 7 = 24 values.
        values += segmentCount + std::size_t(animatedCount()) * (kRowsPerSegment * segmentCount + 1);
    }
    return file.holds(this + 1, values * sizeof(std::int16_t));
}

}  // namespace plim
