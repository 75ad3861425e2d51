/*
 * Runs animations on the body inside the invention's effect, and starts an effect and a sound to
 * go with them. setBodyEffectNode must first bind the body, once the invention's effect has been
 * started; it also derives the path prefix from which setAnim finds the animation, effect and
 * sound by name. Methods that use the bound body reach it through getBody, which returns null once
 * the effect has gone or has a new graph, and they allow for that null. updateAnimSound keeps a
 * looping sound going.
 */
#include "main/items/BonedInvention.h"

#include "elem/kesh/math/Random.h"
#include "elem/records/BodyNodeData.h"
#include "elem/records/BodyResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/nodes/BodyNode.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/resource/FindResource.h"

#include <string_view>
#include <vector>

namespace game {

namespace {

constexpr int kMaxVariants = 20;  ///< the plain name, then "_a" to "_s"
constexpr vorn::EffectFlags kAnimEffectFlags = vorn::EffectFlag::StopOnRelease | vorn::EffectFlag::StopWithDriver;

/// The plain name and its lettered variants among the loaded resources. Without an "_a" the search ends there.
template <class T>
const T* pickVariant(const char* stem) {
    std::vector<const T*> found;
    for (int i = 0; i < kMaxVariants; ++i) {
        // Index 0 is the plain name, 1 gives "_a" and 19 gives "_s". Only a missing "_a" ends the
        // search early: a missing plain name or a gap after "_a" is passed over.
        const auto name = i == 0 ? kesh::PathString(stem) : kesh::PathString::formatted("%s_%c", stem, 'a' + i - 1);
        if (const T* resource = vorn::findResource<T>(name))
            found.push_back(resource);
        else if (i == 1)
            break;
    }
    return found.empty() ? nullptr : found[kesh::irand(static_cast<std::uint32_t>(found.size()))];
}

const char* animName(int id) {
    return critteranim::isValid(id) ? critteranim::info(id).name.c_str() : "";
}

}  // namespace

BonedInvention::BonedInvention(Critter* owner, const char* inventionName) : Invention(owner, inventionName) {}

BonedInvention::~BonedInvention() {
    animEffect.stop(true);
}

void BonedInvention::show() {
    Invention::show();
}

void BonedInvention::setBodyEffectNode(const char* nodeName) {
    // Cleared first, so that an early return leaves no body bound.
    bodyNode = nullptr;
    bodyGraph = nullptr;
    if (!effect || effect->empty())
        return;
    vorn::Node* node = effect->getGlobalNode(nodeName);
    vorn::TransformNode* transform = node ? node->isTransformNode() : nullptr;
    vorn::Node* shape = transform ? transform->getShapeNode() : nullptr;
    vorn::BodyNode* found = shape ? shape->isBodyNode() : nullptr;
    if (!found)
        return;
    bodyNode = found;
    bodyGraph = effect->getNodeGraph();
    if (vorn::Body* body = found->getBody())
        body->highQualityAlpha = true;
    // Keeps the text before the first "body": "props/lamp/body_a" gives "props/lamp/". A name
    // without "body" is kept whole, as find then returns npos.
    const std::string_view bodyName = found->getRecord<plim::BodyNodeData>().getBodyName();
    animPrefix = kesh::PathString(bodyName.substr(0, bodyName.find("body")));
}

vorn::Body* BonedInvention::getBody() const {
    // The effect may have ended or been started anew, and its nodes with it.
    if (!bodyNode || !bodyGraph || !effect || effect->getNodeGraph() != bodyGraph.get())
        return nullptr;
    return bodyNode->getBody();
}

void BonedInvention::setAnim(int id, AnimFlags flags) {
    vorn::Body* body = getBody();
    if (!body) {
        animation = id;
        return;
    }
    // For a loop, a repeated id changes nothing, so a caller may ask for it every tick. The
    // progress is read before setAnim replaces the animation and is rescaled after: 0.4 of the old
    // one, with a new duration of 30, resumes at 12.
    std::optional<float> progress;
    if (flags.has(AnimFlag::Loop)) {
        if (id == animation)
            return;
        if (animCyclesMatch(animation, id))
            progress = body->getAnimProgress();
    }
    const auto* resource = vorn::findResource<plim::BodyAnimResource>(animPrefix + animName(id));
    if (resource) {
        animation = id;
        animResource = resource;
        body->setAnim(resource, flags);
        if (progress)
            body->setAnimTime(*progress * body->getAnimDuration());
    } else {
        // The body keeps its old animation, but None is recorded, so a later looping request for
        // this id is tried again instead of returning early.
        animation = critteranim::None;
    }
    setAnimEffect(getAnimEffect(id));
    setAnimSound(getAnimSound(id), flags.has(AnimFlag::Loop));
}

bool BonedInvention::animFinished() const {
    return bodyAnimFinished(getBody());
}

vorn::Body* heldBody(const Critter& holder) {
    Invention* held = holder.getHeldThing();
    BonedInvention* boned = held ? held->isBonedInvention() : nullptr;
    return boned ? boned->getBody() : nullptr;
}

// An armed mark takes the place of the end: the animation then counts as finished once the mark is
// reached. A body with no active animation counts as finished too.
bool bodyAnimFinished(const vorn::Body* body) {
    if (!body)
        return true;
    const AnimFlags flags = body->getAnimFlags();
    if (!flags.has(AnimFlag::Active))
        return true;
    return flags.has(flags.has(AnimFlag::MarkArmed) ? AnimFlag::MarkReached : AnimFlag::Finished);
}

float BonedInvention::animProgress() const {
    const vorn::Body* body = getBody();
    return body ? body->getAnimProgress() : 0.0f;
}

void BonedInvention::setAnimProgress(float progress) {
    if (vorn::Body* body = getBody())
        body->setAnimTime(progress * body->getAnimDuration());
}

bool BonedInvention::animCyclesMatch(int a, int b) {
    if (!critteranim::isValid(a) || !critteranim::isValid(b))
        return false;
    // Ids outside a cycle group share None, which must not count as a match.
    const int group = critteranim::info(a).cycleGroup;
    return group != critteranim::None && group == critteranim::info(b).cycleGroup;
}

int BonedInvention::findBodyInput(const char* inputName) const {
    if (const vorn::Body* body = getBody())
        if (const int id = body->findTransformID(inputName); id != kNoInput)
            return id;
    // The bit marks the id for getBodyInput: a holder's id of 5 is returned as 0x40000005, and the
    // bit is taken off again before the holder is asked. kNoInput is passed on as it is.
    const int holderId = findEffectInput(inputName);
    return holderId == kNoInput ? kNoInput : holderId | kHolderInput;
}

void BonedInvention::getBodyInput(int id, vorn::GenericTransform* transform) const {
    // Every evaluation of the origin counts towards growing in, so this one does too.
    kesh::Mat4f origin;
    getEffectOrigin(&origin);
    if (id & kHolderInput) {
        getEffectInput(id & ~kHolderInput, transform);
        return;
    }
    if (const vorn::Body* body = getBody())
        body->getTransform(id, transform);
    else
        transform->clear();
}

// For the prefix "props/lamp/" the stem is "props/lamp/sounds/fx_" followed by the animation's
// name.
const plim::NodeGraphResource* BonedInvention::getAnimEffect(int id) const {
    return pickVariant<plim::NodeGraphResource>(
        kesh::PathString::formatted("%s%s/fx_%s", animPrefix.c_str(), "sounds", animName(id)));
}

const plim::SoundDataResource* BonedInvention::getAnimSound(int id) const {
    return pickVariant<plim::SoundDataResource>(
        kesh::PathString::formatted("%s%s/%s", animPrefix.c_str(), "sounds", animName(id)));
}

void BonedInvention::setAnimEffect(const plim::NodeGraphResource* resource) {
    Critter* owner = holder.get();
    if (!resource || !owner)
        return;
    animEffect.stop(true);
    const kesh::Mat4f origin = owner->getWorldMatrix();
    animEffect.init(resource, nullptr, plim::CellSet::of(owner->getCellId()), kAnimEffectFlags, owner, &origin,
                    owner->getScheduler(), owner->getPriority());
}

void BonedInvention::setAnimSound(const plim::SoundDataResource* resource, bool looping) {
    if (const Critter* owner = holder.get())
        sounds.start(*owner, resource, looping, 0);
}

void BonedInvention::updateAnimSound() {
    const Critter* owner = holder.get();
    // The variant is picked afresh at each restart, so the repeats of a looping sound can differ.
    if (owner && sounds.update(*owner))
        setAnimSound(getAnimSound(animation), true);
}

}  // namespace game
