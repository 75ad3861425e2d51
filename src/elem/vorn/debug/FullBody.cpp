#include "elem/vorn/debug/FullBody.h"

#include "elem/vorn/graph/GenericTransform.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr int kSubBodyShift = 8;
constexpr int kSubBodyBits = 0xF << kSubBodyShift;
constexpr int kMaxNamedSubBody = 15;

void resolveTransform(SubBody& child) {
    child.parentTransformId = child.parent->body.findTransformID(child.parentMarker);
}

}  // namespace

SubBody::SubBody(const plim::BodyResource* resource, kesh::Scheduler* scheduler, int id, int parentId,
                 const char* marker)
    : body(resource, scheduler), id(id), parentId(parentId), parentMarker(marker ? marker : "") {}

FullBody::FullBody(kesh::Scheduler* scheduler) : scheduler(scheduler) {}

FullBody::~FullBody() = default;

bool FullBody::attachBody(int id, const plim::BodyResource* resource, int parentId, const char* parentMarker) {
    std::erase_if(subBodies, [&](const auto& sub) { return sub->id == id; });
    subBodies.push_back(std::make_unique<SubBody>(resource, scheduler, id, parentId, parentMarker));
    updateHeirarchy();
    return true;
}

bool FullBody::removeBody(int id) {
    const bool removed = std::erase_if(subBodies, [&](const auto& sub) { return sub->id == id; }) != 0;
    updateHeirarchy();
    return removed;
}

SubBody* FullBody::findsub(const List& list, int id) {
    const auto found = std::ranges::find_if(list, [&](const auto& sub) { return sub->id == id; });
    return found == list.end() ? nullptr : found->get();
}

SubBody* FullBody::findsub(int id) const {
    return findsub(subBodies, id);
}

void FullBody::updateHeirarchy() {
    List pending;
    pending.splice(pending.end(), subBodies);
    while (!pending.empty()) {
        subBodies.splice(subBodies.end(), pending, pending.begin());
        auto child = std::prev(subBodies.end());
        (*child)->parent = nullptr;
        while ((*child)->parentId != kNoParent && !(*child)->parent) {
            SubBody& sub = **child;
            if (SubBody* placed = findsub(subBodies, sub.parentId)) {
                sub.parent = placed;
                resolveTransform(sub);
                break;
            }
            const auto waiting = std::ranges::find_if(pending, [&](const auto& s) { return s->id == sub.parentId; });
            if (waiting == pending.end())
                break;
            sub.parent = waiting->get();
            sub.parent->parent = nullptr;
            resolveTransform(sub);
            subBodies.splice(child, pending, waiting);
            child = std::prev(child);
        }
    }
}

Body* FullBody::getBody(int id) {
    SubBody* sub = findsub(id);
    return sub ? &sub->body : nullptr;
}

const Body* FullBody::getBody(int id) const {
    const SubBody* sub = findsub(id);
    return sub ? &sub->body : nullptr;
}

int FullBody::getBodyParentId(int id) const {
    const SubBody* sub = findsub(id);
    return sub ? sub->parentId : kNoParent;
}

const char* FullBody::getBodyParentMarker(int id) const {
    const SubBody* sub = findsub(id);
    return sub ? sub->parentMarker.c_str() : "";
}

void FullBody::updateAnimClocks() {
    for (const auto& sub : subBodies)
        sub->body.updateAnimClocks();
}

void FullBody::sync(float /*dt*/) {
    for (const auto& sub : subBodies) {
        kesh::Mat4f root = kesh::Mat4f::identity;
        if (sub->parent) {
            GenericTransform transform;
            sub->parent->body.getTransform(sub->parentTransformId, &transform);
            // A marker is posed in its body's own space; a bone already stands in the world.
            if (transform.matrixValid)
                root = sub->parentTransformId & Body::kMarkerTransform
                           ? transform.matrix * sub->parent->body.getWorldMatrix()
                           : transform.matrix;
        }
        sub->body.syncSkeleton(root);
        sub->body.syncMarkers();
    }
}

const BoneMarker* FullBody::getMarker(const char* name) const {
    for (const auto& sub : subBodies)
        if (const BoneMarker* marker = sub->body.getMarker(name))
            return marker;
    return nullptr;
}

kesh::Vec3f FullBody::getMarkerPos(const char* name) const {
    for (const auto& sub : subBodies)
        if (const BoneMarker* marker = sub->body.getMarker(name))
            return sub->body.getMarkerPos(marker);
    return kesh::Vec3f::zero;
}

int FullBody::findTransformID(const char* name) const {
    for (const auto& sub : subBodies) {
        if (sub->id < 0 || sub->id > kMaxNamedSubBody)
            continue;
        if (const int own = sub->body.findTransformID(name); own != 0)
            return own | sub->id << kSubBodyShift;
    }
    return 0;
}

void FullBody::getTransform(int id, GenericTransform* transform) const {
    if (const SubBody* sub = findsub((id & kSubBodyBits) >> kSubBodyShift))
        sub->body.getTransform(id & ~kSubBodyBits, transform);
    else
        transform->clear();
}

float FullBody::getAnimTime(int id) const {
    const Body* body = getBody(id);
    return body ? body->getAnimTime() : 0;
}

float FullBody::getAnimProgress(int id) const {
    const Body* body = getBody(id);
    return body ? body->getAnimProgress() : 0;
}

AnimFlags FullBody::getAnimFlags(int id) const {
    const Body* body = getBody(id);
    return body ? body->getAnimFlags() : AnimFlags{};
}

template <typename Action>
void FullBody::forBody(int id, Action action) {
    if (Body* body = getBody(id))
        action(*body);
}

template <typename Action>
void FullBody::forEveryBody(Action action) {
    for (const auto& sub : subBodies)
        action(sub->body);
}

void FullBody::setAnim(int id, const plim::BodyAnimResource* anim, AnimFlags flags) {
    forBody(id, [&](Body& body) { body.setAnim(anim, flags); });
}

void FullBody::setFullAnim(const plim::BodyAnimResource* anim, AnimFlags flags) {
    forEveryBody([&](Body& body) { body.setAnim(anim, flags); });
}

void FullBody::setFullAnimBlendWeight(float weight) {
    forEveryBody([&](Body& body) { body.setAnimBlendWeight(weight, nullptr); });
}

void FullBody::setAnimRate(int id, float rate) {
    forBody(id, [&](Body& body) { body.setAnimRate(rate); });
}

void FullBody::setFullAnimRate(float rate) {
    forEveryBody([&](Body& body) { body.setAnimRate(rate); });
}

void FullBody::setAnimTime(int id, float time) {
    forBody(id, [&](Body& body) { body.setAnimTime(time); });
}

void FullBody::setFullAnimTime(float time) {
    forEveryBody([&](Body& body) { body.setAnimTime(time); });
}

void FullBody::setMarkTime(int id, float time) {
    forBody(id, [&](Body& body) { body.setMarkTime(time); });
}

void FullBody::setFullMarkTime(float time) {
    forEveryBody([&](Body& body) { body.setMarkTime(time); });
}

void FullBody::setAnimProgress(int id, float progress) {
    forBody(id, [&](Body& body) { body.setAnimTime(progress * body.getAnimDuration()); });
}

void FullBody::setFullAnimProgress(float progress) {
    forEveryBody([&](Body& body) { body.setAnimTime(progress * body.getAnimDuration()); });
}

void FullBody::setMarkProgress(int id, float progress) {
    forBody(id, [&](Body& body) { body.setMarkTime(progress * body.getAnimDuration()); });
}

void FullBody::setFullMarkProgress(float progress) {
    forEveryBody([&](Body& body) { body.setMarkTime(progress * body.getAnimDuration()); });
}

void FullBody::setCrossfadeTime(int id, float seconds) {
    forBody(id, [&](Body& body) { body.blendTime = seconds; });
}

void FullBody::setFullCrossfadeTime(float seconds) {
    forEveryBody([&](Body& body) { body.blendTime = seconds; });
}

void FullBody::setFullOverrideColor(const kesh::Color4f& diffuse, const kesh::Color4f& emissive) {
    forEveryBody([&](Body& body) {
        body.diffuseTint = {{diffuse.r, diffuse.g, diffuse.b}, diffuse.a};
        body.emissiveTint = {{emissive.r, emissive.g, emissive.b}, emissive.a};
    });
}

void FullBody::attachShaderOverride(int id, const plim::GameShaderResource* shader) {
    forBody(id, [&](Body& body) { body.setShaderOverride(0, shader); });
}

void FullBody::renderSelf(Renderable* owner, bool alphaPass, bool darkPass, float alpha, float lod) {
    forEveryBody([&](Body& body) { body.renderSelf(owner, alphaPass, darkPass, alpha, lod); });
}

}  // namespace vorn
