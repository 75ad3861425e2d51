// Skeletal bodies: the skeleton ("body"), its skinned meshes ("bmsh") and its animations ("banm").
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/records/Fields.h"
#include "elem/records/PackedCurveData.h"
#include "elem/records/TypeCode.h"

#include <array>
#include <cstdint>
#include <span>

namespace plim {

struct DisplayList;
struct GameShaderResource;
struct SkHeader;
class FileExtent;

/// The twelve values through which a bone or marker is animated. Curves address them by number.
struct Channels {
    static constexpr int kRotation = 0, kScale = 4, kWeight = 7, kTranslation = 8, kSize = 11, kCount = 12;

    kesh::Quat4f rotation;
    kesh::Vec3f scale = kesh::Vec3f::one;
    float weight = 0;  ///< how strongly an animation drives the bone in a blend
    kesh::Vec3f translation;
    float size = 0;  ///< the radius of a bone's collision sphere; the factor of a marker's box

    static constexpr Channels zero() { return {.rotation = {0, 0, 0, 0}, .scale = {}}; }

    /// Overwrites the curve's channels with their values at a time. A curve that reaches past the last channel is
    /// skipped.
    void evaluate(const PackedCurveData& curve, float seconds, std::uint16_t* hint);
};
static_assert(sizeof(Channels) == Channels::kCount * sizeof(float));

struct BoneData {
    RelPtr<const char> name;
    std::uint8_t padding4[4];
    Be<std::int16_t> parent;              ///< -1 for a root; lower than the bone's own index
    std::uint8_t noBlend;                 ///< in a blend it takes one animation's values
    std::uint8_t segmentScaleCompensate;  ///< divides the parent's scale back out
    std::uint8_t padding12[4];
    Be<kesh::Quat4f> rotateAxis;   ///< acts before the animated rotation
    Be<kesh::Quat4f> jointOrient;  ///< acts after it
    Be<Channels> rest;             ///< the bind pose
    Be<kesh::Mat4f> skinMatrix;    ///< takes the mesh's vertices into the bone's space
};
static_assert(sizeof(BoneData) == 160);

/// A named point that moves in the body's own space, whatever the bones do.
struct BoneMarkerData {
    RelPtr<const char> name;
    Be<Channels> rest;

    /// The values of a marker that does not exist.
    static constexpr Channels genericDefaults() { return {}; }
};
static_assert(sizeof(BoneMarkerData) == 52);

struct BodyPrimitive {
    std::uint8_t padding0[4];
    Be<std::uint32_t> skinMatrixCount;
    RelPtr<const Be<std::int32_t>> skinBones;  ///< the bone of each skin matrix; negative for an unused slot
    Be<std::uint32_t> displayListSize;
    RelPtr<const DisplayList> displayList;
    Be<std::uint32_t> vertexCount;
    RelPtr<const SkHeader> skin;
    std::uint8_t padding28[8];
    RelPtr<GameShaderResource> material;

    auto bones() const { return skinBones.span(skinMatrixCount); }
    /// Whether its bone list, its skin and its material lie in `file`.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(BodyPrimitive) == 40);

struct BodyMeshResource {
    static constexpr TypeCode kTypeCode = typeCode("bmsh");
    static constexpr std::size_t kDisplayListAlignment = 4;
    static constexpr std::size_t kSkinAlignment = 16;

    Be<std::uint32_t> primitiveCount;
    RelPtr<const BodyPrimitive> primitiveList;
    Be<float> vertexScale;  ///< has no effect on this device

    std::span<const BodyPrimitive> primitives() const { return primitiveList.span(primitiveCount); }
    bool verifyAlignment() const;
    /// Whether the mesh and everything that drawing it reads lie in `file`.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(BodyMeshResource) == 12);

struct BodyResource {
    static constexpr TypeCode kTypeCode = typeCode("body");

    Be<std::uint32_t> boneCount;
    RelPtr<BoneData> boneList;
    Be<std::uint32_t> lodCount;
    RelPtr<const RelPtr<const BodyMeshResource>> lodList;  ///< the most detailed first; a level may have none
    Be<std::uint32_t> markerCount;
    RelPtr<const BoneMarkerData> markerList;
    RelPtr<const BoneMarkerData> rootMotionMarker;

    /// The game writes rest scales, which every body of the resource then shares.
    std::span<BoneData> bones() const { return boneList.span(boneCount); }
    std::span<const BoneMarkerData> markers() const { return markerList.span(markerCount); }
    /// Null for a level without a mesh, or out of range.
    const BodyMeshResource* getMesh(int lod) const {
        return static_cast<unsigned>(lod) < lodCount ? lodList[lod].get() : nullptr;
    }

    /// The first of that exact name, or null.
    const BoneData* findBone(const char* name) const;
    const BoneMarkerData* findMarker(const char* name) const;
    /// Whether the bones, the markers and their names, and the meshes of every level lie in `file`.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(BodyResource) == 28);

/// Each curve is named after the bone or marker that it drives, which may have several.
struct BodyAnimResource {
    static constexpr TypeCode kTypeCode = typeCode("banm");
    /// Curve ticks a second.
    static constexpr float paramScale = 60;
    /// What a stored unit of each channel is worth.
    static constexpr std::array<float, Channels::kCount> valueScale = {
        1 / 32000.0f, 1 / 32000.0f, 1 / 32000.0f, 1 / 32000.0f, 1 / 256.0f,  1 / 256.0f,
        1 / 256.0f,   1 / 1024.0f,  1 / 1024.0f,  1 / 1024.0f,  1 / 1024.0f, 1 / 1024.0f};

    using CurveList = std::span<const RelPtr<const PackedCurveData>>;

    Be<std::uint32_t> boneCurveCount;
    RelPtr<const RelPtr<const PackedCurveData>> boneCurveList;
    Be<std::uint32_t> markerCurveCount;
    RelPtr<const RelPtr<const PackedCurveData>> markerCurveList;
    Be<float> duration;  ///< seconds

    CurveList boneCurves() const { return boneCurveList.span(boneCurveCount); }
    CurveList markerCurves() const { return markerCurveList.span(markerCurveCount); }
    /// Whether both lists, every curve and every curve's name lie in `file`.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(BodyAnimResource) == 20);

/// A bone's matrix relative to its parent. An axis on which `parentScale` is 0 is not compensated.
kesh::Mat4f calcBoneMatrix(const BoneData& bone, const Channels& values, const kesh::Vec3f& parentScale);

/// A marker's values at a time of an animation: the generic defaults for a null marker, and its rest values where no
/// curve drives it.
Channels calcMarkerAttrs(const BoneMarkerData* marker, const BodyAnimResource* anim, float seconds);

}  // namespace plim
