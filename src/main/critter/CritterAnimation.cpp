/*
 * Plays a critter's animation along with its sound, its effect and the held thing's animation, all
 * switched by `setAnim`. The last id asked for stays in `animId`, from which `updateAnimSound`
 * finds the sound again. The joint queries use the effect inputs to turn a joint name into a place
 * in the world. The head turn writes one bone over the animated pose and then syncs the skeleton.
 */
#include "elem/records/BodyResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/AudioPuppetTask.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

namespace game {

void Critter::setAnim(int anim, AnimFlags flags, unsigned soundFlags) {
    maybeDeactivateInvention(anim);
    if (!body) {
        animId = anim;
        return;
    }
    std::optional<float> progress;
    if (flags.has(AnimFlag::Loop)) {
        // A loop that is asked for again while it loops runs on, and its sound and effect are not
        // restarted. If the same animation was last played once, it is started anew as a loop.
        if (anim == animId && body->getAnimFlags().has(AnimFlag::Loop))
            return;
        // Read before the body switches, because time and duration then belong to the new
        // animation. At 0.5 s of a 2 s walk the progress is 0.25, so a run of 1.2 s starts at 0.3
        // s.
        if (Species::animCyclesMatch(animId, anim) && body->getAnimDuration() > 0)
            progress = body->getAnimTime() / body->getAnimDuration();
    }
    animId = anim;
    // Ids outside the table, and those that the species lacks, leave the body as it was.
    if (const plim::BodyAnimResource* resource = species->getAnimID(anim)) {
        animResource = resource;
        body->setAnim(resource, flags);
        if (progress)
            body->setAnimTime(*progress * body->getAnimDuration());
    }
    setAnimSound(species->getAnimSoundResource(anim), flags.has(AnimFlag::Loop), soundFlags);
    setAnimEffect(species->getAnimEffectResource(anim));
    setHeldThingAnim(anim, flags);
}

void Critter::setAnimSound(const plim::SoundDataResource* sound, bool looping, unsigned soundFlags) {
    animSounds.start(*this, sound, looping, soundFlags);
}

void Critter::setAnimEffect(const plim::NodeGraphResource* effect) {
    animEffect.stop(true);
    if (!effect)
        return;
    const kesh::Mat4f matrix = getWorldMatrix();
    animEffect.init(effect, nullptr, plim::CellSet::of(getCellId()),
                    vorn::EffectFlag::StopOnRelease | vorn::EffectFlag::StopWithDriver, this, &matrix, getScheduler(),
                    getPriority());
}

void Critter::updateAnimSound() {
    if (animSounds.update(*this))
        setAnimSound(species->getAnimSoundResource(animId), true, 0);
    updateHeldThingSound();
}

void Critter::syncSkeleton() {
    if (!body)
        return;
    body->syncSkeleton();
    body->syncMarkers();
    if (species->useSkeletonCollision)
        recalcExtents();
}

kesh::Mat4f Critter::getLocalTransform(const char* joint) const {
    vorn::GenericTransform transform;
    getEffectInput(findEffectInput(joint), &transform);
    const kesh::Mat4f world = getWorldMatrix();
    return transform.matrixValid ? transform.matrix * world : world;
}

kesh::Vec4f Critter::calcNamedJointInfo(const char* joint) const {
    vorn::GenericTransform transform;
    getEffectInput(findEffectInput(joint), &transform);
    const kesh::Mat4f world = getWorldMatrix();
    const kesh::Mat4f combined = transform.matrixValid ? transform.matrix * world : world;
    // The size travels in w. Without a valid joint matrix the result is the critter's own position
    // with 0 in w.
    return {combined.translation(), transform.matrixValid ? transform.size : 0.0f};
}

void Critter::lookAtThing(vorn::Thing* target) {
    if (!headBone)
        return;
    // The animation's own pose of the head, which the turn never overwrites.
    const kesh::Quat4f animated = headBone->values.rotation.normalized();
    // Without a target the turn is still updated, with no direction, until it reports that it is
    // idle.
    std::optional<kesh::Vec3f> direction;
    if (target)
        direction = orient.conjugate().transform(target->getBooBounds().center() - getPosition());
    // A larger `headTurnRate` gives a smaller step: a tick of 0.02 s over 0.5 gives 0.04. Zero or
    // less gives the whole step of 1 and avoids the division.
    const float step = species->headTurnRate > 0 ? tickSeconds() / species->headTurnRate : 1.0f;
    const kesh::Quat4f look = headTurn.update(animated, direction, step);
    if (headTurn.isIdle())
        return;
    headBone->locked = false;
    headBone->local = look.toMatrix4(headBone->local.translation());
    headBone->locked = true;
    syncSkeleton();
}

void Critter::talkCritter(const char* dialog) {
    // The new task is built before the old one is destroyed, so for a moment both exist.
    talkTask = std::make_unique<AudioPuppetTask>(this, dialog);
}

void Critter::updateTalkCritter() {
    if (talkTask && talkTask->isDone())
        talkTask.reset();
}

}  // namespace game
