// Writes the two kinds of curve. Neither is a record of its own: each goes into the record that uses it.
//
// In a description a curve is a number, for a constant, or a list of keys:
//
//     {{0, 0}, {1, 10, inSlope = 0}, {3, 4}, tangents = "smooth", pre = "constant", post = "cycle"}
//
// `tangents` gives the slopes that a key does not name: "linear" (the default), "smooth", "flat" or "step".
// `pre` and `post` are "constant" (the default), "linear", "cycle", "cycleWithOffset" or "oscillate".
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/records/CurveData.h"
#include "elem/records/PackedCurveData.h"
#include "mkdisc/RecordBuilder.h"
#include "mkdisc/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace mkdisc {

struct Curve {
    struct Key {
        float time = 0, value = 0, inSlope = 0, outSlope = 0;
    };

    std::vector<Key> keys;  ///< at rising times; a single key makes a constant
    plim::CurveData::Infinity pre = plim::CurveData::Infinity::Constant;
    plim::CurveData::Infinity post = plim::CurveData::Infinity::Constant;
};

template <>
struct Reader<Curve> {
    static Curve read(const Value& spec);
};

const plim::CurveData& addCurve(RecordBuilder& record, const Curve& curve);

/// The motion of up to four consecutive channels of a bone or marker.
struct ChannelMotion {
    std::string name;  ///< of the bone or marker
    int firstChannel = 0;
    int channelCount = 0;
    float scale = 1;            ///< the value of one stored unit
    std::vector<int> endTicks;  ///< where the segments end, rising from above 0; a kink needs one to be kept
    std::function<kesh::Vec4f(float ticks)> valuesAt;
};

/// Samples the motion. A channel whose samples are all the same is stored once, as a static one.
const plim::PackedCurveData& addPackedCurve(RecordBuilder& record, const ChannelMotion& motion);

}  // namespace mkdisc
