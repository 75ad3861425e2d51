/*
 * Reads curves from description values and appends them to a record in one of two forms. A keyed
 * curve is checked for rising times, gets slopes from its tangent mode and is stored key by key,
 * or as a single number when it has one key. A packed curve starts as a function of time: it is
 * sampled into rows of 16-bit units, then split into static and animated channels. Both writers
 * refuse bad input before they add anything to the record.
 */
#include "mkdisc/CurveWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace mkdisc {
namespace {

using plim::Be;
using plim::PackedCurveData;
using Infinity = plim::CurveData::Infinity;
using SampleRow = std::array<std::int16_t, PackedCurveData::kMaxChannels>;

constexpr int kLargestStored = std::numeric_limits<std::int16_t>::max();

enum class Tangents { Linear, Smooth, Flat, Step };

Infinity readInfinity(const Value& value) {
    using enum Infinity;
    return value.choice({{"constant", Constant},
                         {"linear", Linear},
                         {"cycle", Cycle},
                         {"cycleWithOffset", CycleWithOffset},
                         {"oscillate", Oscillate}},
                        Constant);
}

Tangents readTangents(const Value& value) {
    using enum Tangents;
    return value.choice({{"linear", Linear}, {"smooth", Smooth}, {"flat", Flat}, {"step", Step}}, Linear);
}

// Needs two or more keys at rising times, since slope divides by a time difference. An end key has
// one segment, whose slope Linear uses on both sides. For keys (0, 0), (1, 10), (3, 4) the middle
// key gets 10 in and -3 out with Linear, and 4 / 3 both ways with Smooth.
void setSlopes(std::vector<Curve::Key>& keys, Tangents tangents) {
    const auto slope = [&](std::size_t from, std::size_t to) {
        return (keys[to].value - keys[from].value) / (keys[to].time - keys[from].time);
    };
    const std::size_t last = keys.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const std::size_t before = i == 0 ? 0 : i - 1;
        const std::size_t after = std::min(i + 1, last);
        switch (tangents) {
        case Tangents::Linear:
            keys[i].inSlope = slope(before, before + 1);
            keys[i].outSlope = slope(after - 1, after);
            break;
        case Tangents::Smooth: keys[i].inSlope = keys[i].outSlope = slope(before, after); break;
        case Tangents::Flat: break;
        case Tangents::Step: keys[i].outSlope = std::numeric_limits<float>::infinity(); break;
        }
    }
}

// Equal times fail too. An empty list and a single key pass, so callers check the number of keys
// themselves.
bool timesRise(const std::vector<Curve::Key>& keys) {
    return std::ranges::adjacent_find(keys, std::greater_equal(), &Curve::Key::time) == keys.end();
}

SampleRow sampleAt(const ChannelMotion& motion, float ticks) {
    const kesh::Vec4f values = motion.valuesAt(ticks);
    SampleRow row{};
    for (int channel = 0; channel < motion.channelCount; ++channel) {
        const float stored = std::round(values[channel] / motion.scale);
        // The negated test also refuses NaN, which fails every ordered comparison. The range is
        // symmetric, so -32768 is refused too.
        if (!(std::fabs(stored) <= kLargestStored))
            fail("channel ", motion.firstChannel + channel, " of \"", motion.name, "\" reaches ", values[channel],
                 ", beyond its range of ", kLargestStored * motion.scale);
        row[channel] = static_cast<std::int16_t>(stored);
    }
    return row;
}

// Neighbouring segments share a row: the last step of one falls on its end tick, where the next
// starts. So n segments give 1 + n * kRowsPerSegment rows, and a motion without segments gives
// just the one at tick 0.
std::vector<SampleRow> sampleRows(const ChannelMotion& motion) {
    std::vector<SampleRow> rows{sampleAt(motion, 0)};
    int start = 0;
    for (const int end : motion.endTicks) {
        if (end <= start || end > kLargestStored)
            fail("the key times of \"", motion.name, "\" must rise from above 0 to at most ", kLargestStored, " ticks");
        for (int step = 1; step <= PackedCurveData::kRowsPerSegment; ++step)
            rows.push_back(sampleAt(motion, static_cast<float>(start) + static_cast<float>((end - start) * step) /
                                                                            PackedCurveData::kRowsPerSegment));
        start = end;
    }
    return rows;
}

}  // namespace

Curve Reader<Curve>::read(const Value& spec) {
    if (spec.isNumber())
        return {.keys = {{.value = spec.as<float>()}}};
    spec.expectKeys({"tangents", "pre", "post"});
    Curve curve{{}, readInfinity(spec["pre"]), readInfinity(spec["post"])};
    const std::vector<Value> keys = spec.items();
    for (const Value& key : keys) {
        key.expectKeys({"inSlope", "outSlope"});
        curve.keys.push_back({key.at(1).as<float>(), key.at(2).as<float>()});
    }
    if (keys.size() < 2 || !timesRise(curve.keys))
        spec.fail("needs two or more keys, at rising times");
    // Fills in the slopes of all keys first, so that those a key names can replace the computed
    // ones below.
    setSlopes(curve.keys, readTangents(spec["tangents"]));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i]["inSlope"].readInto(curve.keys[i].inSlope);
        keys[i]["outSlope"].readInto(curve.keys[i].outSlope);
    }
    return curve;
}

const plim::CurveData& addCurve(RecordBuilder& record, const Curve& curve) {
    if (curve.keys.empty() || !timesRise(curve.keys))
        fail("a curve needs keys, at rising times");
    auto& data = record.add<plim::CurveData>();
    data.preInfinity = curve.pre;
    data.postInfinity = curve.post;
    if (curve.keys.size() == 1) {
        data.isConstant = 1;
        // A constant keeps the bits of its float where the key count would be, so isConstant must
        // be looked at before keyCount.
        data.keyCount = std::bit_cast<std::uint32_t>(curve.keys.front().value);
        record.link(data.keyArray, nullptr);
        return data;
    }
    data.keyCount = static_cast<std::uint32_t>(curve.keys.size());
    const auto stored = record.addArray<plim::CurveKey>(curve.keys.size());
    std::ranges::transform(curve.keys, stored.begin(), [](const Curve::Key& key) {
        return plim::CurveKey{key.time, key.value, key.inSlope, key.outSlope};
    });
    record.link(data.keyArray, stored.data());
    return data;
}

const PackedCurveData& addPackedCurve(RecordBuilder& record, const ChannelMotion& motion) {
    constexpr int kChannelsPerBone = 12;
    if (motion.channelCount < 1 || motion.channelCount > PackedCurveData::kMaxChannels || motion.firstChannel < 0 ||
        motion.firstChannel + motion.channelCount > kChannelsPerBone)
        fail("a curve of \"", motion.name, "\" must drive one to four of the twelve channels");

    const std::vector<SampleRow> rows = sampleRows(motion);
    std::vector<int> animated;
    std::vector<std::int16_t> statics;
    unsigned animatedMask = 0;
    for (int channel = 0; channel < motion.channelCount; ++channel) {
        const std::int16_t first = rows.front()[channel];
        // Samples are compared after rounding, so a movement too small to change the stored unit
        // leaves the channel static.
        if (std::ranges::all_of(rows, [&](const SampleRow& row) { return row[channel] == first; })) {
            statics.push_back(first);
        } else {
            animated.push_back(channel);
            animatedMask |= 1u << channel;
        }
    }

    std::vector<std::int16_t> values;
    if (!animated.empty())
        values.assign(motion.endTicks.begin(), motion.endTicks.end());
    auto& data = record.add<PackedCurveData>();
    // Counted while values holds the end ticks alone, before the statics join them. With no
    // animated channel there are no ticks either, and the count is 0.
    data.segmentCount = static_cast<std::uint16_t>(values.size());
    // Four bits each, from the lowest: animated mask, animated count, static count, first channel.
    // Three channels from channel 4 with just the middle one moving give 2 | 1 << 4 | 2 << 8 | 4
    // << 12 = 0x4212.
    data.layout = static_cast<std::uint16_t>(animatedMask | animated.size() << 4 | statics.size() << 8 |
                                             static_cast<unsigned>(motion.firstChannel) << 12);
    values.insert(values.end(), statics.begin(), statics.end());
    for (const SampleRow& row : rows) {
        for (const int channel : animated)
            values.push_back(row[channel]);
    }
    record.addCopy<Be<std::int16_t>>(values);
    record.addString(data.name, motion.name);
    return data;
}

}  // namespace mkdisc
