// One animation as it plays on a body: its clock, its weight in the blend and the bones that its curves drive.
#pragma once

#include "elem/kesh/util/Flags.h"

#include <cstdint>
#include <vector>

namespace plim {
struct BodyAnimResource;
struct BodyResource;
}  // namespace plim

namespace vorn {

enum class AnimFlag : std::uint32_t {
    // How `Body::setAnim` is to play it.
    Immediate = 0x1,  ///< at full weight at once, and the others stop
    Loop = 0x2,
    Restart = 0x4,      ///< from the start even if it is playing; unless immediate, the old run fades out
    KeepOthers = 0x8,   ///< the others do not fade out
    NoCarry = 0x80,     ///< from time 0, not from where the current one overran its end
    KeepPhase = 0x100,  ///< from the same fraction of its duration as the current one has reached

    // What the body reports. `Finished` and `MarkReached` stay until the animation is set again.
    Finished = 0x10,  ///< the clock has reached an end, or wrapped
    MarkArmed = 0x20,
    MarkReached = 0x40,
    Active = 0x1000,
    FadingIn = 0x2000,  ///< or at its target weight
    FadingOut = 0x4000,
};
KESH_FLAGS(AnimFlag);
using AnimFlags = kesh::Flags<AnimFlag>;

struct CurveState {
    static constexpr std::int16_t kUnbound = -1;

    std::int16_t target = kUnbound;  ///< the index of the bone or marker
    std::uint16_t hint = 0;          ///< the curve's segment at the last evaluation
};

/// Times are in seconds, except for `stamp`. A state without flags is free.
struct BodyAnimState {
    bool isActive() const { return flags.has(AnimFlag::Active); }
    /// Both are 0 without an animation.
    float getDuration() const;
    float getProgress() const;

    /// Matches the animation's curves with the bones and markers of `body`, by name.
    void rebindAnim(const plim::BodyResource& body);
    /// Brings weight and time up to `now`, the scheduler's milliseconds. A full fade takes `blendTime`.
    void updateAnimClock(std::uint32_t now, float blendTime);

    const plim::BodyAnimResource* animation = nullptr;
    AnimFlags flags;
    std::uint32_t stamp = 0;  ///< `now` of the last clock update
    float time = 0;
    float overrun = 0;  ///< how far the last update ran past an end; negative before the start
    float weight = 0;
    float targetWeight = 0;
    float rate = 1;
    float markTime = 0;
    std::vector<CurveState> boneBindings;  ///< one for each curve
    std::vector<CurveState> markerBindings;

private:
    void advance(float seconds);
    bool crossedMark(float oldTime) const;
};

}  // namespace vorn
