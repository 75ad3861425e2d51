/*
 * Looks for the ground under its target on each run of the task and feeds the result to an effect.
 * `findGround` leaves `height` and `groundPoint` behind, and the effect's callbacks read them for
 * place and strength. An empty `height` means there is nothing to show.
 */
#include "main/critter/DropShadow.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"

#include <algorithm>

namespace game {
namespace {

constexpr char kEffectName[] = "fx_instances/drop_shadow/fx_drop_shadow";
constexpr int kPriority = 8;
/// How far below the feet the ground is looked for.
constexpr float kReach = 20.0f;
/// The blot floats this far over the ground.
constexpr float kLift = 0.05f;
/// At this height above the ground the blot is at full strength.
constexpr float kFullHeight = 2.0f;
constexpr int kEffectStartArgument = 9;

}  // namespace

DropShadow::DropShadow() : Task(vorn::g_sim->gameScheduler, kPriority) {
    effect.init(kEffectName, plim::CellSet(), vorn::EffectFlag::StopOnRelease, this, &kesh::Mat4f::identity,
                kEffectStartArgument);
    scheduleSoon();
}

DropShadow::~DropShadow() {
    // The effect was given this object as its driver, so it is stopped before the object goes.
    effect.stop(true);
}

void DropShadow::setTarget(Critter* critter) {
    target = critter;
}

void DropShadow::updateTask() {
    findGround();
    // Each run books the next one; without this the blot would stay where it is.
    scheduleIn(1);
}

void DropShadow::findGround() {
    // Cleared first, so the early returns below leave no height from an earlier run.
    height.reset();
    const Critter* critter = target.get();
    if (!critter)
        return;
    const kesh::Vec3f start = critter->getPosition();
    const kesh::Vec3f end = start - kesh::Vec3f{0, 0, critter->bodyZRadius() + kReach};
    vorn::SimCollisionResult hit;
    hit.asker = critter;
    if (!critter->zProbe(start, end, plim::collision::kSolidWorld, &hit))
        return;
    // `hit.time` is the fraction of the probe's length. With a centre at 5, a half height of 1 and
    // ground at 2, the blot lies at 2.05 and the height is 1.95.
    groundPoint = start + (end - start) * hit.time + kesh::Vec3f{0, 0, kLift};
    height = start.z - critter->bodyZRadius() - groundPoint.z;
}

void DropShadow::getEffectOrigin(kesh::Mat4f* origin) const {
    *origin = height ? kesh::Mat4f::fromTranslation(groundPoint) : kesh::Mat4f::identity;
}

void DropShadow::getEffectCells(plim::CellSet* cells) const {
    const Critter* critter = target.get();
    *cells = critter ? plim::CellSet::of(critter->getCellId()) : plim::CellSet();
}

void DropShadow::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    if (!height) {
        (*inputs)[0] = 0;
        return;
    }
    // A height of 0.5 gives the blot 0.25 and the projected shadow 0.75. Standing feet come out
    // slightly below the lifted blot, and the clamp turns that into 0.
    const float strength = std::clamp(*height, 0.0f, kFullHeight) / kFullHeight;
    (*inputs)[0] = strength;
    if (Critter* critter = target.get(); critter && critter->shadow)
        critter->shadow->strength = 1 - strength;
}

}  // namespace game
