/*
 * Runs an effect that asks this object, as its driver, for its place and cells, while the task
 * side polls for the end. The critter is held weakly, so each callback checks that it still
 * exists.
 */
#include "main/critter/AttachedEffect.h"

#include "main/critter/Critter.h"

namespace game {

AttachedEffect::AttachedEffect(const char* effectName, vorn::EffectFlags flags, Critter* target, const char* jointName,
                               kesh::Scheduler* scheduler, bool deleteWhenDone)
    : Task(scheduler, 0), critter(target), joint(jointName), autoDelete(deleteWhenDone) {
    effect.init(effectName, plim::CellSet::of(target->getCellId()), flags, this, nullptr, scheduler, -1);
    scheduleSoon();
}

AttachedEffect::~AttachedEffect() {
    if (!effect.empty()) {
        effect.uninit();
        effect.stop(false);
    }
}

// The joint is looked up by name at each call, so the effect follows the animated pose.
void AttachedEffect::getEffectOrigin(kesh::Mat4f* origin) const {
    if (const Critter* target = critter.get())
        *origin = target->getLocalTransform(joint.empty() ? nullptr : joint.c_str());
    else
        *origin = kesh::Mat4f::identity;
}

void AttachedEffect::getEffectCells(plim::CellSet* cells) const {
    const Critter* target = critter.get();
    *cells = target ? plim::CellSet::of(target->getCellId()) : plim::CellSet();
}

void AttachedEffect::updateTask() {
    if (isRunning()) {
        scheduleIn(1);
        return;
    }
    // Without autoDelete the object stays, off the schedule, until its owner destroys it.
    unschedule();
    if (autoDelete)
        delete this;  // nothing may follow
}

void AttachedEffect::abortTask() {
    if (autoDelete)
        delete this;
}

}  // namespace game
