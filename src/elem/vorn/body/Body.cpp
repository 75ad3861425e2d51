/*
 * Starts, fades and retires the animations of a body in a few state slots, and answers questions
 * about its bones and markers. `setAnim` picks a slot and sets its weight and clock;
 * `updateAnimClocks` then moves the slots on, and the syncs mix them by weight into a pose. The
 * queries for transforms, positions and collisions read what the last sync left behind, so a
 * change shows in them only after another sync. `calcMarker` and `getMotionDelta` sample an
 * animation directly instead.
 */
#include "elem/vorn/body/Body.h"

#include "elem/kesh/geometry/Collision.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/graph/GenericTransform.h"

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

/// Callers ask for the same name again and again, so the last answer is tried first.
int findNamed(const auto& items, const char* name, int& hint) {
    const auto isCalled = [name](const auto& item) { return std::strcmp(item.name(), name) == 0; };
    if (!name)
        return Body::kNotFound;
    // The hint may come from a body with more items, so it is checked against this one's size
    // before use. A failed search leaves it as it was.
    if (hint < std::ssize(items) && isCalled(items[hint]))
        return hint;
    const auto found = std::ranges::find_if(items, isCalled);
    return found == items.end() ? Body::kNotFound : hint = static_cast<int>(found - items.begin());
}

GenericTransform toTransform(const kesh::Mat4f& matrix, const plim::Channels& values) {
    return {.matrix = matrix,
            .rotation = values.rotation,
            .translation = values.translation,
            .scale = values.scale,
            .size = values.size,
            .componentsValid = true,
            .matrixValid = true};
}

}  // namespace

// The scale goes into the box, and the matrix only turns and moves it; `getTransform` puts a
// marker's scale into the matrix instead.
void BoneMarker::calcShape(kesh::BoundingBox* box, kesh::Mat4f* matrix) const {
    *box = kesh::BoundingBox::around(kesh::Vec3f::zero, values.scale * values.size);
    *matrix = values.rotation.toMatrix4(values.translation);
}

// The clocks subtract two of these as unsigned numbers, so a step across the 32-bit wrap still
// comes out right: from 0xFFFFFFF0 to 0x10 is 32 ms.
std::uint32_t Body::now() const {
    return static_cast<std::uint32_t>(scheduler->getTimeMs());
}

void Body::setAnim(const plim::BodyAnimResource* anim, AnimFlags flags) {
    constexpr float kStartWeight = 0.01f;
    blendTime = kDefaultBlendTime;
    // The markers may change even within the current tick, so the next `syncMarkers` must not
    // return early.
    lastMarkerSync.reset();
    for (BodyAnimState& other : states) {
        if (other.flags && !flags.has(AnimFlag::KeepOthers))
            other.flags = other.flags.without(AnimFlag::FadingIn) | AnimFlag::FadingOut;
    }

    // Both values describe the outgoing animation, so they are read before `currentState` moves
    // on. If it ran 0.02 s past its end, the new one starts at 0.02 s and a chain of animations
    // loses no time.
    const float carry = current().flags && !flags.has(AnimFlag::NoCarry) ? current().overrun : 0;
    const float progress = current().getProgress();
    // A restart that is not immediate does not look for the old run's slot, so that run can fade
    // out there while the new one fades in from another.
    currentState = chooseState(anim, !flags.has(AnimFlag::Restart) || flags.has(AnimFlag::Immediate));

    BodyAnimState& state = states[currentState];
    // A freed slot may still point to `anim`, so the pointer alone does not prove that it is
    // playing.
    const bool carriesOn = state.isActive() && state.animation == anim;
    state.animation = anim;
    state.flags = anim ? flags.without(AnimFlag::FadingOut) | AnimFlag::Active | AnimFlag::FadingIn : AnimFlags();
    if (anim) {
        state.rate = 1;
        // At weight 0 a lone animation would leave the total at 0, which means the bind pose.
        // Poses use shares of the total, so alone even 0.01 counts in full.
        state.weight = carriesOn ? std::max(state.weight, kStartWeight) : kStartWeight;
        if (!carriesOn || flags.has(AnimFlag::Restart)) {
            const bool keepsPhase = !carriesOn && flags.has(AnimFlag::KeepPhase);
            // With `KeepPhase`, a progress of 0.25 becomes 0.5 s in an animation of 2 s.
            state.time = keepsPhase ? progress * state.getDuration() : std::min(carry, state.getDuration());
            state.overrun = 0;
            state.targetWeight = 1;
        }
        if (!carriesOn) {
            // Otherwise the first clock update would count the time since the slot was last in
            // use.
            state.stamp = now();
            state.markTime = state.getDuration();
            state.rebindAnim(*resource);
        }
    }
    if (flags.has(AnimFlag::Immediate))
        dropFadingStates();
}

// A free slot counts as 0 and wins. Failing that, the lightest slot that is fading out is given
// up, and one that is fading in only when there is no other: 0.3 fading out beats 0.1 fading in,
// which counts as 100.1.
int Body::chooseState(const plim::BodyAnimResource* anim, bool reuse) const {
    constexpr float kFadingInPenalty = 100;
    int chosen = 0;
    float lowestWeight = FLT_MAX;
    for (int index = 0; index < kStateCount; ++index) {
        const BodyAnimState& state = states[index];
        if (reuse && state.animation == anim)
            return index;
        const float weight =
            state.flags ? state.weight + (state.flags.has(AnimFlag::FadingIn) ? kFadingInPenalty : 0) : 0;
        if (!state.flags || weight < lowestWeight) {
            chosen = index;
            lowestWeight = weight;
        }
    }
    return chosen;
}

void Body::dropFadingStates() {
    for (BodyAnimState& state : states) {
        if (state.flags.has(AnimFlag::FadingIn)) {
            // The target need not be 1; `setAnimBlendWeight` may have changed it.
            state.weight = state.targetWeight;
        } else {
            state.weight = 0;
            state.flags = {};
        }
    }
}

void Body::setAnimRate(float rate) {
    for (BodyAnimState& state : states)
        state.rate = rate;
}

// With null only the target moves, and the clock updates bring the weight to it. A named animation
// gets both, so that a slot fading in stays at `weight`.
void Body::setAnimBlendWeight(float weight, const plim::BodyAnimResource* anim) {
    if (!anim) {
        states[currentState].targetWeight = weight;
        return;
    }
    for (BodyAnimState& state : states) {
        if (state.animation == anim)
            state.weight = state.targetWeight = weight;
    }
}

void Body::setMarkTime(float time) {
    BodyAnimState& state = states[currentState];
    state.markTime = time;
    // An earlier crossing is forgotten, so that `MarkReached` speaks of the new mark alone.
    state.flags = state.flags.without(AnimFlag::MarkReached) | AnimFlag::MarkArmed;
}

void Body::updateAnimClocks() {
    for (BodyAnimState& state : states)
        state.updateAnimClock(now(), blendTime);
}

void Body::getMotionDelta(float seconds, kesh::Vec3f* translation, kesh::Quat4f* rotation,
                          const plim::BodyAnimResource* anim) {
    // An animation that is asked for by name and is not playing has no motion.
    BodyAnimState* state = anim ? nullptr : &states[currentState];
    for (BodyAnimState& candidate : states) {
        if (anim && candidate.isActive() && candidate.animation == anim)
            state = &candidate;
    }

    plim::Channels from, to;
    if (state && state->animation) {
        // The interval has to end at the present tick, even if no sync has come yet.
        state->updateAnimClock(now(), blendTime);
        // With 0.1 s on the clock, `seconds` at 0.25 and a rate of 1, the start is held at 0 and
        // only 0.1 s of motion is reported.
        const float startTime = std::clamp(state->time - seconds * state->rate, 0.0f, state->getDuration());
        from = calcMarkerAttrs(resource->rootMotionMarker.get(), state->animation, startTime);
        to = calcMarkerAttrs(resource->rootMotionMarker.get(), state->animation, state->time);
    }
    const kesh::Quat4f intoStartFrame = from.rotation.inverse();
    if (translation)
        *translation = intoStartFrame.transform(to.translation - from.translation);
    if (rotation)
        *rotation = intoStartFrame * to.rotation;
}

int Body::boneIndex(const char* name) const {
    static int hint = 0;
    return findNamed(bones, name, hint);
}

int Body::markerIndex(const char* name) const {
    static int hint = 0;
    return findNamed(markers, name, hint);
}

Bone* Body::getBone(const char* name) {
    const int index = boneIndex(name);
    return index == kNotFound ? nullptr : &bones[index];
}

const BoneMarker* Body::getMarker(const char* name) const {
    const int index = markerIndex(name);
    return index == kNotFound ? nullptr : &markers[index];
}

// Marker 3 gives 0x8003, bone 5 gives 0x4005.
int Body::findTransformID(const char* name) const {
    if (const int marker = markerIndex(name); marker != kNotFound)
        return kMarkerTransform | marker;
    const int index = boneIndex(name);
    if (index == kNotFound)
        return 0;
    // A world matrix is built on the parent's, so the whole chain is marked. The walk can stop at
    // a marked bone because its parents were marked with it. Setting `evaluate` as well lets the
    // next sync pose them without an `UpdateBonesLod` in between.
    for (const Bone* bone = &bones[index]; bone && !bone->alwaysEvaluate; bone = bone->parent)
        bone->alwaysEvaluate = bone->evaluate = true;
    return kBoneTransform | index;
}

void Body::getTransform(int id, GenericTransform* transform) const {
    // An identifier with neither kind bit, or with both, matches no branch and ends in `clear`.
    const int kind = id & (kBoneTransform | kMarkerTransform);
    const int index = id & (kBoneTransform - 1);
    if (kind == kBoneTransform && index < getBoneCount()) {
        *transform = toTransform(bones[index].world, bones[index].values);
    } else if (kind == kMarkerTransform && index < getMarkerCount()) {
        const plim::Channels& values = markers[index].values;
        *transform = toTransform(values.rotation.toMatrix4(values.translation), values);
        transform->matrix.localScale(values.scale);
    } else {
        transform->clear();
    }
}

kesh::Vec3f Body::getMarkerPos(const BoneMarker* marker) const {
    return marker ? worldMatrix.transformPoint(marker->values.translation) : kesh::Vec3f::zero;
}

plim::Channels Body::calcMarker(const BoneMarker* marker, const plim::BodyAnimResource* anim, float time) const {
    const float duration = anim ? anim->duration.get() : 0;
    // Applying the lower bound last turns a negative duration into time 0; `std::clamp` requires
    // its bounds to be in order.
    return calcMarkerAttrs(marker ? marker->data : nullptr, anim, std::max(std::min(time, duration), 0.0f));
}

// Sampling starts from the rest values, so the next sync picks the change up. An index out of
// range is ignored, which lets `collapseBone` pass on `kNotFound`.
void Body::setBoneScale(int index, float scale) {
    if (index < 0 || index >= getBoneCount())
        return;
    plim::Channels rest = bones[index].data->rest;
    rest.scale = {scale, scale, scale};
    bones[index].data->rest = rest;
}

int Body::collapseBone(const char* name, bool collapse) {
    constexpr float kCollapsedScale = 0.01f;
    const int index = boneIndex(name);
    // Restoring sets the scale to 1, whatever it was before the collapse.
    setBoneScale(index, collapse ? kCollapsedScale : 1);
    return index;
}

// Stops at the first bone that touches, in bone order, which need not be the nearest. `placement`
// moves only the centres, so if it scales, `scale` must carry the same factor.
bool Body::collideBox(const kesh::Mat4f& placement, float scale, const kesh::BoundingBox& box,
                      const kesh::DualMat4f& boxFrames, kesh::CollisionResult* result) const {
    for (const Bone& bone : bones) {
        const float radius = bone.values.size * scale;
        if (radius <= 0)
            continue;
        // The radius is used unchanged in the box's frame, so `boxFrames` must not scale.
        const kesh::Vec3f center = boxFrames.inverse.transformPoint(placement.transformPoint(bone.world.translation()));
        if (kesh::Vec3f nearest; box.overlapsSphere(center, radius, &nearest)) {
            if (result)
                *result = {boxFrames.forward.transformPoint(nearest),
                           boxFrames.forward.transformVector(box.center() - center).normalized()};
            return true;
        }
    }
    return false;
}

// `scale` affects the radii only. The centres lie under the matrix of the last `syncSkeleton`, and
// so do the bounds.
kesh::BoundingBox Body::getCollisionExtents(float scale) const {
    kesh::BoundingBox extents;
    for (const Bone& bone : bones) {
        if (const float radius = bone.values.size * scale; radius > 0)
            extents.addBox(kesh::BoundingBox::around(bone.world.translation(), radius));
    }
    return extents;
}

}  // namespace vorn
