// The run-time skeleton of a character or an animated prop: blends animations, poses bones and draws the skin.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/records/BodyResource.h"
#include "elem/vorn/body/BodyAnimState.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kesh {
struct CollisionResult;
class Scheduler;
}  // namespace kesh

namespace vorn {

class GameShader;
struct GenericTransform;
class Renderable;

struct Bone {
    const char* name() const { return &*data->name; }

    kesh::Mat4f local;  ///< relative to the parent, or to the body
    kesh::Mat4f world;  ///< under the matrix of the last `Body::syncSkeleton`
    plim::Channels values = plim::Channels::zero();
    plim::BoneData* data = nullptr;
    Bone* parent = nullptr;
    /// `local` is left alone until the values change, so an owner may adjust it and sync again in the same tick.
    bool matrixValid = false;
    mutable bool evaluate = true;         ///< the level of detail needs it; other bones get no matrices
    mutable bool alwaysEvaluate = false;  ///< it was asked for by `Body::findTransformID`
    bool scaleChanged = true;
    bool locked = false;  ///< the owner sets `local`
};

/// Its values are in the body's own space.
struct BoneMarker {
    const char* name() const { return &*data->name; }
    /// Its collision box in its own frame, and the matrix from that frame to the body's.
    void calcShape(kesh::BoundingBox* box, kesh::Mat4f* matrix) const;

    const plim::BoneMarkerData* data = nullptr;
    plim::Channels values = plim::Channels::zero();
};

/// Each tick its owner calls `syncSkeleton` and then asks what it likes. Times are in seconds.
class Body : public kesh::HeapObject {
public:
    static constexpr float kDefaultBlendTime = 0.25f;
    static constexpr int kNotFound = -1;
    /// A transform identifier is one of these with the index added, or 0 for none.
    static constexpr int kBoneTransform = 0x4000, kMarkerTransform = 0x8000;

    /// A colour that stands in for the materials' own while `amount` is not 0.
    struct Tint {
        kesh::Color3f color;
        float amount = 0;
    };

    /// The resource must outlive the body. The animations run on the scheduler's clock.
    Body(const plim::BodyResource* resource, kesh::Scheduler* scheduler);
    ~Body();

    const plim::BodyResource* getResource() const { return resource; }

    /// Starts an animation, or carries on with it if it is playing, and makes it the current one. Up to four blend
    /// at a time. With null the others fade out and none is current. Resets `blendTime` and the animation's rate.
    void setAnim(const plim::BodyAnimResource* anim, AnimFlags flags);
    /// For all the animations in the blend.
    void setAnimRate(float rate);
    /// Gives `anim` that weight at once; with null, it is the weight that the current animation fades to.
    void setAnimBlendWeight(float weight, const plim::BodyAnimResource* anim);

    // These concern the current animation.
    const plim::BodyAnimResource* getAnim() const { return current().animation; }
    AnimFlags getAnimFlags() const { return current().flags; }
    float getAnimRate() const { return current().rate; }
    float getAnimTime() const { return current().time; }
    float getAnimTimeOverrun() const { return current().overrun; }
    float getAnimProgress() const { return current().getProgress(); }
    float getAnimDuration() const { return current().getDuration(); }
    void setAnimTime(float time) { states[currentState].time = time; }
    /// Arms `AnimFlag::MarkReached` for when the clock crosses `time`.
    void setMarkTime(float time);

    /// The syncs do this themselves; at one scheduler time it works only once.
    void updateAnimClocks();
    /// How the root-motion marker moved over the last `seconds` of `anim` (null: the current one), in the marker's
    /// frame at their start; none when `anim` is not playing. Motion before a loop's wrap is lost. Either out-pointer
    /// may be null.
    void getMotionDelta(float seconds, kesh::Vec3f* translation, kesh::Quat4f* rotation,
                        const plim::BodyAnimResource* anim = nullptr);

    /// Poses markers and bones, and places the bones under `world`.
    void syncSkeleton(const kesh::Mat4f& world = kesh::Mat4f::identity);
    /// Poses the markers alone.
    void syncMarkers();
    void goToBindPose();
    void recalcMatrices();
    /// Evaluates only the bones that the current level of detail skins with, and those asked for by name.
    void UpdateBonesLod();
    const kesh::Mat4f& getWorldMatrix() const { return worldMatrix; }

    std::span<Bone> getBones() { return bones; }
    std::span<const Bone> getBones() const { return bones; }
    std::span<const BoneMarker> getMarkers() const { return markers; }
    int getBoneCount() const { return static_cast<int>(bones.size()); }
    int getMarkerCount() const { return static_cast<int>(markers.size()); }
    int getLODCount() const { return static_cast<int>(resource->lodCount); }

    /// `kNotFound`, or null, for an unknown or null name.
    int boneIndex(const char* name) const;
    int markerIndex(const char* name) const;
    Bone* getBone(const char* name);
    const BoneMarker* getMarker(const char* name) const;

    /// Markers come before bones. A bone that is found stays evaluated at every level of detail.
    int findTransformID(const char* name) const;
    /// A bone gives its world matrix and its local values, a marker both in the body's space; any other id nothing.
    void getTransform(int id, GenericTransform* transform) const;

    /// Under the world matrix; the origin for a marker that does not exist.
    kesh::Vec3f getMarkerPos(const BoneMarker* marker) const;
    kesh::Vec3f getMarkerPos(const char* name) const { return getMarkerPos(getMarker(name)); }
    /// A marker at a time of any animation, in the body's space, whatever the body is playing.
    plim::Channels calcMarker(const BoneMarker* marker, const plim::BodyAnimResource* anim, float time) const;
    plim::Channels calcMarker(const char* name, const plim::BodyAnimResource* anim, float time) const {
        return calcMarker(getMarker(name), anim, time);
    }
    kesh::Vec3f calcMarkerPos(const auto* markerOrName, const plim::BodyAnimResource* anim, float time) const {
        return calcMarker(markerOrName, anim, time).translation;
    }

    /// These write the bone's rest scale into the record, so all bodies of the resource change.
    void setBoneScale(int index, float scale);
    /// Shrinks the bone out of sight, or restores it. Returns its index.
    int collapseBone(const char* name, bool collapse);

    /// Whether a bone's sphere, placed by `placement` and with its radius times `scale`, touches `box`.
    /// `boxFrames` takes the box's frame to the world and back; the result is in world space.
    bool collideBox(const kesh::Mat4f& placement, float scale, const kesh::BoundingBox& box,
                    const kesh::DualMat4f& boxFrames, kesh::CollisionResult* result) const;
    /// The bounds of the bones' spheres; empty when no bone has one.
    kesh::BoundingBox getCollisionExtents(float scale) const;

    /// Draws the opaque or the translucent primitives, or with `darkPass` the silhouette, under the device's world
    /// matrix and the lights of `owner`. Below `alpha` 1 all is translucent. A fraction in `lod` cross-fades two
    /// levels.
    void renderSelf(Renderable* owner, bool alphaPass, bool darkPass, float alpha, float lod);

    /// The primitive in `slot` of every level is drawn with a copy of `material`, or with its own again for null.
    void setShaderOverride(int slot, const plim::GameShaderResource* material);
    void resetShaderOverride();
    /// Null for a slot that no level has.
    GameShader* getShader(int slot) const;
    /// The material that the slot was last drawn with.
    const plim::GameShaderResource* getShaderResource(int slot) const;

    float blendTime = kDefaultBlendTime;  ///< of a full fade
    Tint diffuseTint;                     ///< replaces the ambient colour too
    Tint emissiveTint;
    bool highQualityAlpha = false;  ///< a translucent body hides its own far side, for twice the draws

private:
    static constexpr int kStateCount = 4;
    struct ShaderSlot;

    const BodyAnimState& current() const { return states[currentState]; }
    std::uint32_t now() const;
    int chooseState(const plim::BodyAnimResource* anim, bool reuse) const;
    void dropFadingStates();
    float totalWeight() const;

    void sampleBones(BodyAnimState& state, std::span<plim::Channels> pose) const;
    void blendBones(float total);
    void blendMarkers(float total);

    ShaderSlot* findSlot(int slot) const;
    GameShader* prepareShader(int slot, const plim::BodyPrimitive& primitive, Renderable* owner, bool alphaPass,
                              float alpha);
    void loadSkinMatrices(const plim::BodyPrimitive& primitive) const;
    void renderSelfInternal(Renderable* owner, const plim::BodyMeshResource* mesh, bool alphaPass, bool darkPass,
                            float alpha);
    void renderSelfInternalHiQualAlpha(Renderable* owner, const plim::BodyMeshResource& mesh, float alpha);
    void renderMesh(Renderable* owner, const plim::BodyMeshResource& mesh, bool alphaPass, float alpha);
    void renderSilhouette(const plim::BodyMeshResource& mesh) const;

    kesh::Mat4f worldMatrix;
    const plim::BodyResource* resource;
    kesh::Scheduler* scheduler;
    std::vector<Bone> bones;
    std::vector<BoneMarker> markers;
    std::array<BodyAnimState, kStateCount> states;
    int currentState = 0;
    int currentLod = 0;
    std::optional<std::uint32_t> lastMarkerSync;
    int shaderCount = 0;
    std::unique_ptr<ShaderSlot[]> shaderSlots;
};

}  // namespace vorn
