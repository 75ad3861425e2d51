// Writes skeletal animations.
//
//     file:anim{name = "characters/dog/wag", duration = 0.5, segments = 4,
//               bones = {tail = {rotate = function(phase) return 0, 0, math.sin(2 * math.pi * phase) end}},
//               markers = {root = {translate = function(phase) return 0, 2 * phase, 0 end, size = 0.2}}}
//
// `rotate` (X, Y, Z angles in radians), `scale`, `weight`, `translate` and `size` replace the rest values. Each is a
// constant or a function of the phase, which runs from 0 to 1. It is stored as `segments` cubics of equal length.
#include "elem/kesh/math/Euler.h"
#include "elem/records/BodyResource.h"
#include "mkdisc/Binding.h"
#include "mkdisc/CurveWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mkdisc {
namespace {

using plim::BodyAnimResource;
using plim::Channels;

constexpr int kDefaultSegments = 4;
// A time in ticks, which is the duration times `paramScale`, has to fit a signed 16-bit number.
constexpr float kLongestDuration = std::numeric_limits<std::int16_t>::max() / BodyAnimResource::paramScale;

kesh::Vec4f readRotation(const Value& angles) {
    return eulerToQuat(kesh::Euler(angles.as<kesh::Vec3f>()), kesh::Euler::RotateOrder::XYZ).xyzw();
}
kesh::Vec4f readVector(const Value& vector) {
    return {vector.as<kesh::Vec3f>(), 0};
}
kesh::Vec4f readScalar(const Value& scalar) {
    return {scalar.as<float>(), 0, 0, 0};
}

// Ties a key of a bone or marker to a run of `count` channels from `first`. `read` widens each
// kind of value to four components, so that the groups can share one path.
struct ChannelGroup {
    const char* key;
    int first;
    int count;
    kesh::Vec4f (*read)(const Value&);
};

constexpr ChannelGroup kGroups[] = {
    {"rotate", Channels::kRotation, 4, readRotation}, {"scale", Channels::kScale, 3, readVector},
    {"weight", Channels::kWeight, 1, readScalar},     {"translate", Channels::kTranslation, 3, readVector},
    {"size", Channels::kSize, 1, readScalar},
};

// `ticks` is the exact length, which may have a fraction; `endTicks` are the whole ticks at which
// the segments end.
struct Timing {
    float ticks;
    std::vector<int> endTicks;
};

// Rounds the length up to whole ticks and spreads the segment ends evenly over them: 9.5 ticks in
// 4 segments end at 2, 5, 7 and 10. There are no more segments than ticks, so each lasts at least
// one tick and the ends strictly rise. Both arguments must be above zero, as bindAnim makes sure,
// or `endTicks` stays empty and addGroup has no last tick to take.
Timing divide(float duration, int segments) {
    Timing timing{duration * BodyAnimResource::paramScale};
    const int lastTick = static_cast<int>(std::ceil(timing.ticks));
    const int count = std::min(segments, lastTick);
    for (int segment = 1; segment <= count; ++segment)
        timing.endTicks.push_back(lastTick * segment / count);
    return timing;
}

const plim::PackedCurveData& addGroup(RecordBuilder& record, const std::string& name, const ChannelGroup& group,
                                      const Value& source, const Timing& timing) {
    // The phase is a share of the exact length, not of the rounded one, so the motion keeps its
    // speed when the last tick was rounded up.
    const auto valuesAt = [&](float ticks) {
        return group.read(source.isFunction() ? source.call({ticks / timing.ticks}) : source);
    };
    // A constant needs no more than one segment, which spans the whole animation.
    const std::vector<int> endTicks = source.isFunction() ? timing.endTicks : std::vector{timing.endTicks.back()};
    return addPackedCurve(
        record, {name, group.first, group.count, BodyAnimResource::valueScale[group.first], endTicks, valuesAt});
}

/// Returns the number of curves.
std::size_t writeCurves(RecordBuilder& record, auto& list, const Value& targets, const Timing& timing) {
    std::vector<const plim::PackedCurveData*> curves;
    for (const auto& [name, motion] : targets.fields()) {
        motion.expectKeys({"rotate", "scale", "weight", "translate", "size"});
        // A key that is left out writes no curve. The curves of one bone or marker therefore lie
        // together, in the order of `kGroups`.
        for (const ChannelGroup& group : kGroups) {
            if (const Value source = motion[group.key]; source.exists())
                curves.push_back(&addGroup(record, name, group, source, timing));
        }
    }
    // The list can only be sized now, because the number of curves depends on which keys each bone
    // or marker has.
    const auto entries = record.addArray<plim::RelPtr<const plim::PackedCurveData>>(curves.size());
    record.link(list, entries.data());
    for (std::size_t i = 0; i < curves.size(); ++i)
        record.link(entries[i], curves[i]);
    return curves.size();
}

std::string bindAnim(const Value& spec, ResourceWriter& file) {
    spec.expectKeys({"name", "duration", "segments", "bones", "markers"});
    RecordBuilder record;
    auto& anim = record.add<BodyAnimResource>();
    // One tick is the shortest duration, so that divide has at least one tick to share out.
    anim.duration = spec["duration"].inRange(1 / BodyAnimResource::paramScale, kLongestDuration);
    // A segment count of zero or less becomes 1.
    const Timing timing = divide(anim.duration, std::max(spec["segments"].orElse(kDefaultSegments), 1));
    // Bones and markers go through the same writer with the same timing, and differ only in the
    // list that gets linked.
    anim.boneCurveCount = writeCurves(record, anim.boneCurveList, spec["bones"], timing);
    anim.markerCurveCount = writeCurves(record, anim.markerCurveList, spec["markers"], timing);
    return file.add(anim.kTypeCode, spec["name"].text(), record);
}

const Binding s_anim("anim", bindAnim);

}  // namespace
}  // namespace mkdisc
