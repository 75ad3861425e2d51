/*
 * Runs the clock of one animation and ties its curves to a skeleton. `rebindAnim` must run when a
 * state takes on another animation, because poses look up each curve's target by position in the
 * binding lists. After that, `updateAnimClock` moves the weight first and then the time, and
 * raises the flags for an end or a mark on the way.
 */
#include "elem/vorn/body/BodyAnimState.h"

#include "elem/records/BodyResource.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

void bindCurves(std::vector<CurveState>& bindings, plim::BodyAnimResource::CurveList curves, const auto* first,
                auto&& find) {
    bindings.clear();
    for (const auto& curve : curves) {
        // A curve without a match still gets an entry, so that binding i belongs to curve i.
        const auto* record = find(&*curve->name);
        bindings.push_back({record ? static_cast<std::int16_t>(record - first) : CurveState::kUnbound});
    }
}

}  // namespace

float BodyAnimState::getDuration() const {
    // Not a number counts as no length, so that the clock stays within it.
    const float duration = animation ? animation->duration.get() : 0;
    return duration > 0 ? duration : 0;
}

float BodyAnimState::getProgress() const {
    return getDuration() > 0 ? time / getDuration() : 0;
}

void BodyAnimState::rebindAnim(const plim::BodyResource& body) {
    bindCurves(boneBindings, animation->boneCurves(), body.bones().data(),
               [&](const char* name) { return body.findBone(name); });
    bindCurves(markerBindings, animation->markerCurves(), body.markers().data(),
               [&](const char* name) { return body.findMarker(name); });
}

void BodyAnimState::updateAnimClock(std::uint32_t now, float blendTime) {
    constexpr float kMillisecondsPerSecond = 1000;
    // Several callers may update in one tick; only the first moves the clock.
    if (!flags || now == stamp)
        return;
    const float seconds = static_cast<float>(now - stamp) / kMillisecondsPerSecond;
    // With a blend time of 0.25 s, 50 ms move the weight by 0.2.
    const float fade = seconds / blendTime;
    if (flags.has(AnimFlag::FadingIn)) {
        weight = std::min(targetWeight, weight + fade);
    } else if (flags.has(AnimFlag::FadingOut)) {
        weight = std::max(0.0f, weight - fade);
        if (weight == 0) {
            flags = {};
            return;
        }
    }
    stamp = now;
    advance(seconds * rate);
}

void BodyAnimState::advance(float seconds) {
    const float oldTime = time;
    const float unbounded = time + seconds;
    const float duration = getDuration();
    const bool loops = flags.has(AnimFlag::Loop);
    // From 1.9 s, a step of 0.25 s in an animation of 2 s wraps to 0.15 s if it loops; otherwise
    // the clock stays at 2 s with an overrun of 0.15 s.
    time = loops && duration > 0 ? std::fmod(unbounded, duration) : std::clamp(unbounded, 0.0f, duration);
    overrun = loops ? 0 : unbounded - time;
    if (time != unbounded)
        flags.set(AnimFlag::Finished);
    if (flags.has(AnimFlag::MarkArmed) && crossedMark(oldTime))
        flags.set(AnimFlag::MarkReached);
}

bool BodyAnimState::crossedMark(float oldTime) const {
    const bool wasBefore = oldTime < markTime;
    const bool isBefore = time < markTime;
    const bool wrapped = time < oldTime;
    // On a wrap from 1.9 to 0.15, marks at 1.95 and 0.1 were passed and one at 1 was not.
    return wrapped ? wasBefore == isBefore : wasBefore && !isBefore;
}

}  // namespace vorn
