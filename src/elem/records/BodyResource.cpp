#include "elem/records/BodyResource.h"

#include <algorithm>
#include <cstring>

namespace plim {
namespace {

template <typename Record>
const Record* findNamed(std::span<Record> records, const char* name) {
    const auto found =
        std::ranges::find_if(records, [name](const Record& record) { return std::strcmp(&*record.name, name) == 0; });
    return found != records.end() ? &*found : nullptr;
}

bool isAligned(const void* address, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(address) % alignment == 0;
}

float undoScale(float scale) {
    return scale != 0 ? 1 / scale : 1;
}

}  // namespace

void Channels::evaluate(const PackedCurveData& curve, float seconds, std::uint16_t* hint) {
    const int first = curve.firstChannel();
    if (first >= kCount || first + curve.channelCount() > kCount)
        return;
    curve.eval(seconds * BodyAnimResource::paramScale, BodyAnimResource::valueScale[first], hint,
               reinterpret_cast<float*>(this) + first);
}

bool BodyMeshResource::verifyAlignment() const {
    return std::ranges::all_of(primitives(), [](const BodyPrimitive& primitive) {
        return isAligned(primitive.displayList.get(), kDisplayListAlignment) &&
               isAligned(primitive.skin.get(), kSkinAlignment);
    });
}

const BoneData* BodyResource::findBone(const char* name) const {
    return findNamed(bones(), name);
}

const BoneMarkerData* BodyResource::findMarker(const char* name) const {
    return findNamed(markers(), name);
}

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
    Channels values = marker->rest;
    for (const auto& curve : anim ? anim->markerCurves() : BodyAnimResource::CurveList()) {
        std::uint16_t hint = 0;
        if (std::strcmp(&*curve->name, &*marker->name) == 0)
            values.evaluate(*curve, seconds, &hint);
    }
    return values;
}

}  // namespace plim
