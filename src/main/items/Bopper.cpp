/*
 * Swings a glove and damages what it meets during part of the attack animation. activate starts a
 * task that runs every tick until deactivate; inside the hit window updateTask searches a box
 * around the glove and the holder and passes each new collision to hit, which shoves critters,
 * sends the damage and plays an effect. thingsHit is emptied by both activate and deactivate, so a
 * thing is struck at most once per activation. The constructor gives the shared targeter the
 * bopper's angle and range, and the destructor puts the defaults back.
 */
#include "main/items/Bopper.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIBase.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/items/InventionData.h"
#include "main/player/Targeter.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kHitRollRange = 360.0f;  ///< data was tuned for this taken as radians
constexpr char kGloveBone[] = "glove_2";

const InventionData::Bopper& tuning() {
    return InventionData::getInventionData().bopper;
}

const bool s_registered = (Invention::registerInventionFactory("bopper", Bopper::newBopper), true);
kesh::DebugOption s_drawBopperDebug("render/draw bopper debug", 0, 0, 2);

}  // namespace

// Adds the push, then shortens the sum to maxSpeed without turning it: a length of 5 with a limit
// of 4 is scaled by 0.8. The test for a positive speed avoids dividing by zero.
kesh::Vec3f shoveNudge(kesh::Vec3f nudge, kesh::Vec3f direction, float maxSpeed) {
    nudge += direction * Bopper::kShove;
    const float speed = nudge.length();
    return speed > maxSpeed && speed > 0.0f ? nudge * (maxSpeed / speed) : nudge;
}

Invention* Bopper::newBopper(Critter* owner, const char* /*name*/) {
    Invention* bopper = new Bopper(owner);
    bopper->show();
    return bopper;
}

Bopper::Bopper(Critter* owner) : BonedInvention(owner, "bopper"), kesh::Task(vorn::g_sim->gameScheduler, 0) {
    Targeter* targeter = Targeter::getGlobalTargeter();
    targeter->coneAngle = tuning().targetAngle;
    targeter->range = tuning().targetRange;
}

Bopper::~Bopper() {
    Targeter* targeter = Targeter::getGlobalTargeter();
    targeter->range = targeter->defaultRange;
    targeter->coneAngle = Targeter::kDefaultConeAngle;
    unschedule();
}

void Bopper::show() {
    BonedInvention::show();
    setBodyEffectNode("bopper");
}

void Bopper::activate() {
    unschedule();
    scheduleSoon();
    thingsHit.clear();
    glovePosition = getBonePos(kGloveBone);
    stateWord = 1;
}

void Bopper::deactivate() {
    thingsHit.clear();
    unschedule();
    stateWord = 0;
}

kesh::Vec3f Bopper::getBonePos(const char* bone) const {
    kesh::Mat4f origin;
    getEffectOrigin(&origin);
    vorn::GenericTransform transform;
    getBodyInput(findBodyInput(bone), &transform);
    // The bone's matrix is relative to the effect, so it is multiplied by the origin to reach the
    // world; without a valid matrix the origin's position is used.
    return transform.matrixValid ? (transform.matrix * origin).translation() : origin.translation();
}

bool Bopper::inHitWindow() const {
    if (getAnim() != critteranim::Attack1)
        return false;
    const float progress = animProgress();
    return progress > kHitWindowStart && progress < kHitWindowEnd;
}

void Bopper::updateTask() {
    // Rescheduled before the early returns, so a missing holder or a closed hit window does not
    // end the task.
    scheduleIn(1);
    Critter* owner = getHolder();
    if (!owner)
        return;
    const kesh::Vec3f glove = getBonePos(kGloveBone);
    if (!inHitWindow())
        return;
    const float r = tuning().bopperRadius;
    kesh::BoundingBox box = kesh::BoundingBox::around(glove, r);
    // Taking in the holder's bounds lets the swing reach things between the holder and the glove,
    // even right against the body.
    box.addBox(owner->getBooBounds());

    kesh::StackArray<vorn::Thing*> found;
    vorn::g_sim->thingTree->find(box, found);
    vorn::SimCollisionResult result;
    for (vorn::Thing* thing : found) {
        if (thing == owner || std::find(thingsHit.begin(), thingsHit.end(), thing) != thingsHit.end())
            continue;
        if (!thing->collideBox(box, plim::collision::kSolid, &result))
            continue;
        hit(*thing, glove, result.normal);
    }
}

void Bopper::hit(vorn::Thing& thing, const kesh::Vec3f& glove, const kesh::Vec3f& normal) {
    Critter* owner = getHolder();
    if (Critter* critter = thing.isCritter()) {
        // The controller damps the shove by the species' "nudgeFriction".
        if (auto* control = dynamic_cast<AIBase*>(critter->getControl())) {
            kesh::Vec3f away = critter->getPosition() - owner->getPosition();
            // The shove stays level whatever the difference in height.
            away.z = 0.0f;
            control->nudge = shoveNudge(control->nudge, away.normalized(), critter->getSpecies().nudgeMaxSpeed);
        }
    }
    // Steps from the glove's centre by its radius against the normal, to the glove's surface on
    // the side of the thing.
    const kesh::Vec3f point = glove - normal * tuning().bopperRadius;
    thingsHit.push_back(&thing);
    thing.onMessage(WendleDamageMessage(owner, point, tuning().damage, DamageType::Bopper, {}));
    playHitEffect(&thing, point, normal);
}

void Bopper::playHitEffect(vorn::Thing* thing, kesh::Vec3f point, kesh::Vec3f /*normal*/) const {
    const Critter* owner = getHolder();
    const vorn::Camera* camera = vorn::activeCamera();
    if (!owner || !camera)
        return;
    const char* name =
        thing && thing->isCritter() ? "inventions/bopper/fx_bopper_hit" : "inventions/bopper/fx_bopper_miss";
    const kesh::Vec3f eye = camera->getPos();
    const kesh::Vec3f facing = eye - point;
    kesh::Mat4f roll;
    roll.loadRotate(facing.normalized(), kesh::rrand(-kHitRollRange, kHitRollRange));
    const kesh::Quat4f orientation = vorn::coords::orient(facing, 0.0f);
    kesh::Mat4f origin = orientation.toMatrix4({}) * roll;
    // The effect faces the camera, with a random roll, halfway between eye and point: an eye at x
    // 0 and a point at x 10 put it at x 5.
    origin.setTranslation((point + eye) * 0.5f);
    vorn::EffectHandle effect;
    effect.init(name, plim::CellSet::of(owner->getCellId()), vorn::EffectFlag::StopOnRelease, nullptr, &origin,
                vorn::g_sim->gameScheduler, vorn::EffectHandle::kEffectPriority);
}

void Bopper::recoil(kesh::Vec3f /*direction*/, float progress) {
    setAnim(critteranim::Recoil, AnimFlag::Immediate | AnimFlag::Restart);
    // Set after setAnim, because setAnimProgress scales by the duration of the animation now on
    // the body.
    setAnimProgress(progress);
}

}  // namespace game
