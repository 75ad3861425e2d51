/*
 * Makes the simple inventions and shows each on its holder as an effect. Factories registered by
 * name construct the object and call its virtual `show` at once. Only the flashlight goes on
 * working after that: its task moves the beam's spot until the beam meets nothing.
 */
#include "main/items/SimpleInventions.h"

#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Species.h"

namespace game {

namespace {

// `show` is called here and not in a base constructor, where the call would not reach the derived
// class's override.
template <class T>
Invention* shown(T* invention) {
    invention->show();
    return invention;
}

// Runs during static initialization, so the names are known before `main` starts. `SwordType` is
// not among them.
const bool s_registered = [] {
    Invention::registerInventionFactory("flashlight", Flashlight::newFlashlight);
    Invention::registerInventionFactory("yarn", Yarn::newYarn);
    Invention::registerInventionFactory("flute", Flute::newFlute);
    Invention::registerInventionFactory("grapple", Grapple::newGrapple);
    Invention::registerInventionFactory("umbrella", Umbrella::newUmbrella);
    return true;
}();

}  // namespace

Invention* Flashlight::newFlashlight(Critter* owner, const char*) {
    return shown(new Flashlight(owner));
}
Invention* Yarn::newYarn(Critter* owner, const char*) {
    return shown(new Yarn(owner));
}
Invention* SwordType::newSwordType(Critter* owner, const char* name) {
    return shown(new SwordType(owner, name));
}
Invention* Flute::newFlute(Critter* owner, const char*) {
    return shown(new Flute(owner));
}
Invention* Umbrella::newUmbrella(Critter* owner, const char*) {
    return shown(new Umbrella(owner));
}
Invention* Grapple::newGrapple(Critter* owner, const char*) {
    return shown(new Grapple(owner));
}

// The task takes the sim's scheduler at construction, so `g_sim` must exist before a flashlight is
// made.
Flashlight::Flashlight(Critter* owner)
    : CritterInvention(owner, "flashlight"), kesh::Task(vorn::g_sim->gameScheduler, 0) {}

Flashlight::~Flashlight() {
    beamEffect.stop(true);
    unschedule();
}

void Flashlight::show() {
    attachBone = "m_attach_r1";
    showEffect("inventions/flashlight/fx_flashlight");
    kesh::Mat4f origin;
    getEffectOrigin(&origin);
    plim::CellSet cells;
    getEffectCells(&cells);
    beamEffect.init("inventions/flashlight/fx_flashlight_beam", cells, vorn::EffectFlag::StopOnRelease, nullptr,
                    &origin);
    // Shown again while tracking, it must not be queued twice.
    unschedule();
    scheduleSoon();
}

void Flashlight::updateTask() {
    kesh::Mat4f origin;
    getEffectOrigin(&origin);
    const kesh::Vec3f lamp = origin.translation();
    const kesh::Vec3f beam = origin.row(1).normalized() * kBeamReach;
    vorn::SimCollisionResult hit;
    // With no surface within 20 units the task returns before `scheduleIn`, and only another
    // `show` starts it again.
    if (!vorn::g_sim->thingTree->collideSegment(getHolder(), lamp, lamp + beam, plim::collision::kSolidWorld, &hit))
        return;
    const kesh::Vec3f normal = hit.normal;
    const float across = normal.lengthSquared();
    // Removes the part of the beam that points into the surface. Beam (0, 12, -16) on normal (0,
    // 0, 1) has the dot product -16 and leaves (0, 12, 0). Dividing by the squared length allows
    // normals that are not unit length, and a zero normal keeps the beam as it is.
    const kesh::Vec3f along = across > 0.0f ? beam - normal * (kesh::dot(beam, normal) / across) : beam;
    const kesh::Quat4f spot = vorn::coords::orient(along, normal);
    beamEffect.setEffectOrigin(spot.toMatrix4(hit.point));
    scheduleIn(1);
}

void Yarn::show() {
    showEffect("inventions/yarn/fx_yarn");
}

void SwordType::show() {
    const Critter* owner = getHolder();
    if (!owner)
        return;
    // A species "fox" with a sword "rapier" gives "characters/fox/fx_rapier".
    showEffect(kesh::PathString("characters/") + owner->getSpecies().name.c_str() + "/fx_" + swordName);
}

void HeldBonedInvention::show() {
    attachBone = kDefaultAttachBone;
    showEffect(effectName);
    setBodyEffectNode(nodeName);
}

}  // namespace game
