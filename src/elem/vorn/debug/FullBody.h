// A figure of several skeletal bodies, each of which may hang on a marker or bone of another.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/body/Body.h"

#include <list>
#include <memory>

namespace kesh {
class Scheduler;
}
namespace plim {
struct BodyAnimResource;
struct BodyResource;
struct GameShaderResource;
}  // namespace plim

namespace vorn {

class GameShader;
struct GenericTransform;
class Renderable;

/// One body of a figure and where it hangs.
struct SubBody {
    SubBody(const plim::BodyResource* resource, kesh::Scheduler* scheduler, int id, int parentId, const char* marker);

    Body body;
    SubBody* parent = nullptr;  ///< resolved by the figure's ordering
    int id;
    int parentId;  ///< -1 for none
    kesh::FString<64> parentMarker;
    int parentTransformId = 0;  ///< the parent body's id of `parentMarker`
};

/// Keeps its bodies ordered parents first, so that each tick a child is posed under its parent's fresh transform.
///
/// The figure's transform ids carry the sub-body's id in bits 8 to 11 beside the body's own id, so they name
/// transforms of sub-bodies 0 to 15 only; the transforms of other sub-bodies cannot be named.
class FullBody {
public:
    static constexpr int kNoParent = -1;

    explicit FullBody(kesh::Scheduler* scheduler);
    FullBody(const FullBody&) = delete;
    FullBody& operator=(const FullBody&) = delete;
    ~FullBody();

    /// Replaces any body of that id. A parent id that names no body leaves the body a root until one comes.
    bool attachBody(int id, const plim::BodyResource* resource, int parentId, const char* parentMarker);
    bool removeBody(int id);

    Body* getBody(int id);
    const Body* getBody(int id) const;
    /// -1 when no body has the id.
    int getBodyParentId(int id) const;
    /// Empty when no body has the id.
    const char* getBodyParentMarker(int id) const;
    SubBody* findsub(int id) const;

    void updateAnimClocks();
    /// Poses every skeleton, each child under its parent's transform.
    void sync(float dt);
    /// Puts every parent before its children.
    void updateHeirarchy();

    /// Of the first body, parents first, that has the marker.
    const BoneMarker* getMarker(const char* name) const;
    kesh::Vec3f getMarkerPos(const char* name) const;
    /// 0, which names no transform, when no body has it.
    int findTransformID(const char* name) const;
    void getTransform(int id, GenericTransform* transform) const;

    // 0 for an id that no body has.
    float getAnimTime(int id) const;
    float getAnimProgress(int id) const;
    AnimFlags getAnimFlags(int id) const;

    // Each acts on the body of that id, and does nothing without one; the "Full" forms act on every body.
    void setAnim(int id, const plim::BodyAnimResource* anim, AnimFlags flags);
    void setFullAnim(const plim::BodyAnimResource* anim, AnimFlags flags);
    void setFullAnimBlendWeight(float weight);
    void setAnimRate(int id, float rate);
    void setFullAnimRate(float rate);
    void setAnimTime(int id, float time);
    void setFullAnimTime(float time);
    void setMarkTime(int id, float time);
    void setFullMarkTime(float time);
    void setAnimProgress(int id, float progress);
    void setFullAnimProgress(float progress);
    void setMarkProgress(int id, float progress);
    void setFullMarkProgress(float progress);
    void setCrossfadeTime(int id, float seconds);
    void setFullCrossfadeTime(float seconds);
    void setFullOverrideColor(const kesh::Color4f& diffuse, const kesh::Color4f& emissive);
    void attachShaderOverride(int id, const plim::GameShaderResource* shader);

    void renderSelf(Renderable* owner, bool alphaPass, bool darkPass, float alpha, float lod);
    void renderSelfShader(Renderable*, GameShader*, int) {}

    /// Parents first.
    const std::list<std::unique_ptr<SubBody>>& getSubBodies() const { return subBodies; }

private:
    using List = std::list<std::unique_ptr<SubBody>>;

    static SubBody* findsub(const List& list, int id);
    template <typename Action>
    void forBody(int id, Action action);
    template <typename Action>
    void forEveryBody(Action action);

    List subBodies;
    kesh::Scheduler* scheduler;
};

}  // namespace vorn
