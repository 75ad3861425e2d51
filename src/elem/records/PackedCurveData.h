// The compact curve of skeletal animation.
#pragma once

#include "elem/records/Fields.h"

#include <cstdint>

namespace plim {

class FileExtent;

/// Drives up to four consecutive channels of one bone or marker. Times are in ticks of 1/60 s, at most 32767.
///
/// Three arrays of 16-bit values follow the header: each segment's end time, each static channel's value, and rows of
/// samples, with one column for each animated channel. A segment is the cubic through four rows at equal steps of
/// time, and its last row is the first of the next segment.
struct PackedCurveData {
    static constexpr int kMaxChannels = 4;
    static constexpr int kRowsPerSegment = 3;

    RelPtr<const char> name;  ///< of the bone or marker
    Be<std::uint16_t> segmentCount;
    Be<std::uint16_t> layout;  ///< four fields of four bits, as the next functions read them, from the lowest

    /// Bit j is set when channel j of the group is animated, and clear when it is static.
    unsigned animatedMask() const { return layoutField(0); }
    int animatedCount() const { return layoutField(1); }
    int staticCount() const { return layoutField(2); }
    /// Which of the bone's or marker's channels the group starts at.
    int firstChannel() const { return layoutField(3); }
    int channelCount() const { return animatedCount() + staticCount(); }

    /// Writes channelCount() values, each multiplied by `scale`. Past the last segment its cubic carries on.
    /// `*hint` is the segment used last time, and may hold anything at first.
    void eval(float ticks, float scale, std::uint16_t* hint, float* out) const;
    /// The first segment that ends at or after that time, or else the last.
    int findSegment(std::uint16_t tick) const;
    /// Whether the name and every value that `eval` reads lie in `file`: the curve's layout agrees with its mask.
    bool liesIn(const FileExtent& file) const;

private:
    int layoutField(int field) const { return layout >> 4 * field & 0xF; }
    const Be<std::int16_t>* endTimes() const { return reinterpret_cast<const Be<std::int16_t>*>(this + 1); }
    float startTime(int segment) const { return segment == 0 ? 0 : endTime(segment - 1); }
    float endTime(int segment) const { return endTimes()[segment]; }
    int segmentAt(float ticks, int guess) const;
};
static_assert(sizeof(PackedCurveData) == 8);

}  // namespace plim
