/*
 * Checks skeletal bodies, meshes and animations against their file, and computes bone matrices and
 * marker values from them. The checks are registered by type code during static initialisation.
 * The lookups and calculations follow stored pointers without testing them again, so they rely on
 * liesIn having accepted the record.
 */
#include "elem/records/BodyResource.h"

#include "elem/records/GameShaderResource.h"
#include "elem/records/RecordCheck.h"
#include "elem/records/SkHeader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace plim {
namespace {

// A linear search by exact, case-sensitive name that stops at the first match. Each record's name
// and `name` itself must be terminated strings, not null.
template <typename Record>
const Record* findNamed(std::span<Record> records, const char* name) {
    const auto found =
        std::ranges::find_if(records, [name](const Record& record) { return std::strcmp(&*record.name, name) == 0; });
    return found != records.end() ? &*found : nullptr;
}

// A null pointer counts as aligned, so a primitive without a skin passes verifyAlignment.
bool isAligned(const void* address, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(address) % alignment == 0;
}

// A scale of 2 gives 0.5; a scale of 0 has no inverse and gives 1, which leaves the axis as it is.
float undoScale(float scale) {
    return scale != 0 ? 1 / scale : 1;
}

template <typename Record>
bool namesAreWithin(std::span<const Record> records, const FileExtent& file) {
    return std::ranges::all_of(records, [&](const Record& record) { return file.holdsString(record.name.get()); });
}

/// Every entry leads to a curve; a list has no room for one that is missing.
bool curvesAreWithin(const RelPtr<const RelPtr<const PackedCurveData>>& list, std::uint32_t count,
                     const FileExtent& file) {
    return file.holdsList(list, count) && std::ranges::all_of(list.span(count), [&](const auto& curve) {
               return file.holdsTarget(curve) && curve->liesIn(file);
           });
}

// Adapts a record's liesIn to the untyped signature that the registration takes. The cast is right
// only if the type code it is registered under belongs to `Record`.
template <typename Record>
bool checkAs(const FileExtent& file, const void* record, std::uint32_t) {
    return static_cast<const Record*>(record)->liesIn(file);
}

const RecordCheckRegistration s_bodyCheck(BodyResource::kTypeCode, checkAs<BodyResource>);
const RecordCheckRegistration s_meshCheck(BodyMeshResource::kTypeCode, checkAs<BodyMeshResource>);
const RecordCheckRegistration s_animCheck(BodyAnimResource::kTypeCode, checkAs<BodyAnimResource>);

}  // namespace

void Channels::evaluate(const PackedCurveData& curve, float seconds, std::uint16_t* hint) {
    const int first = curve.firstChannel();
    // A curve from channel 8 may carry up to 4 channels, since 8 + 4 = 12; with 5 it would write
    // past the end of this object.
    if (first >= kCount || first + curve.channelCount() > kCount)
        return;
    // The time becomes curve ticks, so 0.5 seconds is tick 30. The scale of the first channel is
    // the only one passed, and the results go straight into the members, which relies on Channels
    // being twelve floats in a row.
    curve.eval(seconds * BodyAnimResource::paramScale, BodyAnimResource::valueScale[first], hint,
               reinterpret_cast<float*>(this) + first);
}

bool BodyMeshResource::verifyAlignment() const {
    return std::ranges::all_of(primitives(), [](const BodyPrimitive& primitive) {
        return isAligned(primitive.displayList.get(), kDisplayListAlignment) &&
               isAligned(primitive.skin.get(), kSkinAlignment);
    });
}

bool BodyPrimitive::liesIn(const FileExtent& file) const {
    return file.holdsList(skinBones, skinMatrixCount) && (!skin || skin->liesIn(file)) &&
           holdsOptionalRecord(file, material);
}

bool BodyMeshResource::liesIn(const FileExtent& file) const {
    return file.holds(this) && file.holdsList(primitiveList, primitiveCount) &&
           std::ranges::all_of(primitives(), [&](const BodyPrimitive& primitive) { return primitive.liesIn(file); });
}

bool BodyResource::liesIn(const FileExtent& file) const {
    // An animation binds its curves to bones and markers by 16-bit indices.
    constexpr std::uint32_t kMostTargets = std::numeric_limits<std::int16_t>::max();
    // The order matters: the record is tested before its counts are read, and the lists before
    // anything below walks their entries.
    if (!file.holds(this) || boneCount > kMostTargets || markerCount > kMostTargets ||
        !file.holdsList(boneList, boneCount) || !file.holdsList(markerList, markerCount) ||
        !file.holdsList(lodList, lodCount))
        return false;
    // The root motion marker has its own pointer and need not be one of `markers()`, so it and its
    // name are checked separately.
    const BoneMarkerData* const root = rootMotionMarker.get();
    return namesAreWithin<BoneData>(bones(), file) && namesAreWithin(markers(), file) &&
           (!root || (file.holds(root) && file.holdsString(root->name.get()))) &&
           std::ranges::all_of(lodList.span(lodCount),
                               [&](const auto& mesh) { return holdsOptionalRecord(file, mesh); });
}

bool BodyAnimResource::liesIn(const FileExtent& file) const {
    return file.holds(this) && curvesAreWithin(boneCurveList, boneCurveCount, file) &&
           curvesAreWithin(markerCurveList, markerCurveCount, file);
}

const BoneData* BodyResource::findBone(const char* name) const {
    return findNamed(bones(), name);
}

const BoneMarkerData* BodyResource::findMarker(const char* name) const {
    return findNamed(markers(), name);
}

// The rightmost rotation acts first: the rotate axis, then the animated rotation, then the joint
// orientation. With compensation, a parent scale of (2, 1, 1) is met by a factor of (0.5, 1, 1).
// The bone's own scale is applied on the local side.
kesh::Mat4f calcBoneMatrix(const BoneData& bone, const Channels& values, const kesh::Vec3f& parentScale) {
    kesh::Mat4f local =
        (bone.jointOrient.get() * values.rotation * bone.rotateAxis.get()).toMatrix4(values.translation);
    if (bone.segmentScaleCompensate)
        local.worldScale3x3({undoScale(parentScale.x), undoScale(parentScale.y), undoScale(parentScale.z)});
    local.localScale(values.scale);
    return local;
}

Channels calcMarkerAttrs(const BoneMarkerData* marker, const BodyAnimResource* anim, float seconds) {
    if (!marker)
        return BoneMarkerData::genericDefaults();
    // Starting from the rest values means that curves replace only the channels they carry. If two
    // curves of the marker's name share a channel, the later one in the list wins.
    Channels values = marker->rest;
    for (const auto& curve : anim ? anim->markerCurves() : BodyAnimResource::CurveList()) {
        // The hint starts at 0 for each curve, so nothing is carried over between curves or calls.
        std::uint16_t hint = 0;
        if (std::strcmp(&*curve->name, &*marker->name) == 0)
            values.evaluate(*curve, seconds, &hint);
    }
    return values;
}

}  // namespace plim
