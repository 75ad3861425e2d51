// How a body turns its playing animations into marker values and bone matrices.
#include "elem/vorn/body/Body.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/Debug.h"

#include <algorithm>

namespace vorn {

using plim::Channels;

namespace {

/// An animation with more than this share of the blend is taken alone.
constexpr float kSoleShare = 255.0f / 256.0f;

/// One set of channels for each bone or marker, on the scratch stack.
class ScratchPose {
public:
    // The entries are not initialised here, so users must write each one before reading it.
    explicit ScratchPose(std::size_t count)
        : memory(count * sizeof(Channels)), channels(static_cast<Channels*>(memory.data()), count) {
        if (memory.size() < channels.size_bytes())
            kesh::die("Out of scratch memory for a pose of %zu bones", count);
    }

private:
    // Declared before `channels` because members are initialised in this order and the span is
    // made from this memory.
    kesh::StackMem memory;

public:
    const std::span<Channels> channels;
};

/// Of unit length, with w >= 0.
kesh::Quat4f canonical(const kesh::Quat4f& rotation) {
    // A quaternion and its negative are the same turn. Settling on one sign keeps `setPose` from
    // seeing a change where there is none, and keeps equal turns from cancelling out in a linear
    // mix.
    return (rotation.w < 0 ? -rotation : rotation).normalized();
}

/// Mixes `sample` into a bone's blend, whose `weight` is the sum of the shares so far.
void accumulate(Channels& blend, const Channels& sample, float stateShare, bool noBlend, bool isCurrentState) {
    constexpr int kTwistAxis = 0;
    // The sample's own weight scales the share for this bone alone; at 0 the animation adds
    // nothing to a blend already begun.
    const float share = std::max(0.0f, stateShare * sample.weight);
    const float total = blend.weight + share;
    if (total == share || (noBlend && !isCurrentState)) {
        blend = sample;
    } else if (!noBlend) {
        // A running average: shares of 0.5, 0.3 and 0.2 are mixed in with t = 1, 0.375 and 0.2,
        // which leaves each sample with exactly its share.
        const float t = share / total;
        blend.scale = lerp(t, blend.scale, sample.scale);
        blend.translation = lerp(t, blend.translation, sample.translation);
        blend.size += (sample.size - blend.size) * t;
        if (sample.rotation != blend.rotation)
            blend.rotation = xlerp(t, blend.rotation, sample.rotation, kTwistAxis);
    }
    blend.weight = total;
}

/// A bone that holds still keeps its local matrix.
void setPose(Bone& bone, const Channels& pose) {
    Channels& values = bone.values;
    // Set on every call, changed or not, because `recalcMatrices` reads it from the parent to
    // decide about the children.
    bone.scaleChanged = pose.scale != values.scale;
    if (bone.scaleChanged || pose.rotation != values.rotation || pose.translation != values.translation ||
        pose.size != values.size) {
        // The bone's own weight is kept; the one in `pose` only served the blending.
        values = {pose.rotation, pose.scale, values.weight, pose.translation, pose.size};
        bone.matrixValid = false;
    }
}

void setPose(std::span<Bone> bones, std::span<const Channels> pose) {
    for (std::size_t i = 0; i < bones.size(); ++i)
        setPose(bones[i], pose[i]);
}

}  // namespace

float Body::totalWeight() const {
    float total = 0;
    for (const BodyAnimState& state : states)
        total += state.isActive() ? state.weight : 0;
    return total;
}

// Markers are done at most once per scheduler time, but bones on each call, so a second call in a
// tick can place them under another matrix. `worldMatrix` has to be set before either branch,
// since both end in `recalcMatrices`.
void Body::syncSkeleton(const kesh::Mat4f& world) {
    syncMarkers();
    worldMatrix = world;
    updateAnimClocks();
    const float total = totalWeight();
    // Nothing is playing, and the shares below would divide by 0.
    if (total == 0) {
        goToBindPose();
        return;
    }
    blendBones(total);
    recalcMatrices();
}

void Body::sampleBones(BodyAnimState& state, std::span<Channels> pose) const {
    // The curves are evaluated on top of the rest pose, so a bone without one stays at rest.
    for (std::size_t i = 0; i < bones.size(); ++i)
        pose[i] = bones[i].data->rest;
    const auto curves = state.animation->boneCurves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        CurveState& binding = state.boneBindings[i];
        // The binding remembers the curve's segment for the next evaluation, which is why `state`
        // is not const.
        if (binding.target != CurveState::kUnbound && bones[binding.target].evaluate)
            pose[binding.target].evaluate(*curves[i], state.time, &binding.hint);
    }
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].evaluate)
            pose[i].rotation = canonical(pose[i].rotation);
    }
}

void Body::blendBones(float total) {
    const ScratchPose sample(bones.size());
    for (BodyAnimState& state : states) {
        // Weights of 1 and 0.003 give the first a share of 0.997, above the limit of about 0.996,
        // so it is used unmixed and the second pose is never allocated.
        if (state.isActive() && state.weight / total > kSoleShare) {
            sampleBones(state, sample.channels);
            setPose(bones, sample.channels);
            return;
        }
    }

    const ScratchPose blend(bones.size());
    // `accumulate` takes a weight of 0 to mean that nothing has been mixed in yet.
    std::ranges::fill(blend.channels, Channels::zero());
    for (BodyAnimState& state : states) {
        if (!state.isActive())
            continue;
        sampleBones(state, sample.channels);
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].evaluate)
                accumulate(blend.channels[i], sample.channels[i], state.weight / total, bones[i].data->noBlend,
                           &state == &current());
        }
    }
    setPose(bones, blend.channels);
}

// Does the work once per scheduler time; `setAnim` clears the stamp to force another run.
void Body::syncMarkers() {
    if (lastMarkerSync == now())
        return;
    lastMarkerSync = now();
    updateAnimClocks();
    if (const float total = totalWeight(); total != 0)
        blendMarkers(total);
    else
        goToBindPose();
}

// Shares add up to 1, so all channels but the rotation are plain weighted sums: translations of 2
// and 4 with shares of 0.7 and 0.3 give 2.6. That is why the values start from zero.
void Body::blendMarkers(float total) {
    for (BoneMarker& marker : markers)
        marker.values = Channels::zero();

    const ScratchPose sample(markers.size());
    float shareSoFar = 0;
    for (BodyAnimState& state : states) {
        if (!state.isActive())
            continue;
        for (std::size_t i = 0; i < markers.size(); ++i)
            sample.channels[i] = markers[i].data->rest;
        const auto curves = state.animation->markerCurves();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (CurveState& binding = state.markerBindings[i]; binding.target != CurveState::kUnbound)
                sample.channels[binding.target].evaluate(*curves[i], state.time, &binding.hint);
        }

        const float share = state.weight / total;
        for (std::size_t i = 0; i < markers.size(); ++i) {
            Channels& values = markers[i].values;
            const Channels& added = sample.channels[i];
            const kesh::Quat4f rotation = canonical(added.rotation);
            // Rotations are mixed as a running average instead. The first one is taken whole,
            // which also avoids 0 / 0 when its share is 0.
            values.rotation = shareSoFar > 0 ? lerp(share / (shareSoFar + share), values.rotation, rotation) : rotation;
            values.scale += added.scale * share;
            values.weight += added.weight * share;
            values.translation += added.translation * share;
            values.size += added.size * share;
        }
        // Added only after the loop, because all markers of this state need the sum of the states
        // before it.
        shareSoFar += share;
    }
}

// Bones go through `setPose`, so those already at rest keep their local matrices. The world
// matrices are made under the last `worldMatrix`.
void Body::goToBindPose() {
    for (Bone& bone : bones)
        setPose(bone, bone.data->rest);
    for (BoneMarker& marker : markers)
        marker.values = marker.data->rest;
    recalcMatrices();
}

// One pass is enough only if parents stand before their children in `bones`, as each child reads
// its parent's fresh world matrix.
void Body::recalcMatrices() {
    for (Bone& bone : bones) {
        // `matrixValid` is left alone here, so a change to the values of a skipped bone is still
        // picked up once it is evaluated again.
        if (!bone.evaluate)
            continue;
        const Bone* parent = bone.parent;
        // A compensating bone has its parent's scale worked into `local`, so it must be rebuilt
        // when only that scale has changed.
        if (!bone.matrixValid || (bone.data->segmentScaleCompensate && parent && parent->scaleChanged)) {
            bone.matrixValid = true;
            if (!bone.locked)
                bone.local = calcBoneMatrix(*bone.data, bone.values, parent ? parent->values.scale : kesh::Vec3f::one);
        }
        // Done even when `local` was kept or is locked, since the parent or the body may have
        // moved.
        bone.world = bone.local * (parent ? parent->world : worldMatrix);
    }
}

// Starts again from the bones asked for by name; without a mesh for the level, those are all that
// remain. The flags take effect on matrices at the next `recalcMatrices`.
void Body::UpdateBonesLod() {
    for (Bone& bone : bones)
        bone.evaluate = bone.alwaysEvaluate;
    const plim::BodyMeshResource* mesh = resource->getMesh(currentLod);
    if (!mesh)
        return;
    for (const plim::BodyPrimitive& primitive : mesh->primitives()) {
        for (const int index : primitive.bones()) {
            if (index < 0 || index >= getBoneCount())
                continue;
            // Parents are needed for the world matrix. A bone already marked has its parents
            // marked too, so the walk ends there.
            for (Bone* bone = &bones[index]; bone && !bone->evaluate; bone = bone->parent)
                bone->evaluate = true;
        }
    }
}

}  // namespace vorn
