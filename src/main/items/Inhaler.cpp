/*
 * Implements four held inventions that share a firing cycle: `activate` calls the virtual
 * `exhale`, sets the refire timer and queues the task, whose updates count the timer down until
 * `canActivate` agrees. Three of them launch a projectile, or hit directly when something solid is
 * close ahead; the fourth strikes at once along a ray. Aim comes from the muzzle and the global
 * targeter in third person, and from the camera's reticle in first person. `inhale` takes an
 * object in, and the inhalable it becomes later fires in place of the plain puff in
 * `Inhaler::exhale`.
 */
#include "main/items/Inhaler.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/camera/FirstPersonCamera.h"
#include "main/critter/AttachedEffect.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/framework/PlaySound.h"
#include "main/hud/InGameHUD.h"
#include "main/items/InventionData.h"
#include "main/items/ItemEffects.h"
#include "main/items/ProjectileData.h"
#include "main/player/ActionTester.h"
#include "main/player/Targeter.h"

namespace game {

namespace {

constexpr float kProbeReach = 1.5f;  ///< ahead of the holder
constexpr float kFirstPersonProbeReach = 1.0f;
constexpr float kClassifyReach = 30.0f;
// Acts only once a shot has covered its range; until then it flies without acceleration.
constexpr float kShotGravity = 20.0f;
constexpr int kPuffLifetime = 60;  ///< ticks
constexpr float kOcularRefireShare = 0.25f;
constexpr std::uint32_t kBeamMask = plim::collision::kSolid | plim::collision::kItem;
constexpr float kDragScale = 0.8333333f;
constexpr char kApple[] = "inventions/inhaler/fx_apple";
constexpr char kPeppermint[] = "inventions/popper/fx_peppermint";
constexpr char kOcularBeam[] = "inventions/ocular/fx_ocular_beam";
constexpr char kMuzzleFlash[] = "inventions/inhaler/fx_inhaler_muzzleflash";

const InventionData::Inhaler& tuning() {
    return InventionData::getInventionData().inhaler;
}

vorn::GameStateVar s_inhalerTomatoes("inhalerTomatoes", 0.0f);
vorn::GameStateVar s_collectSnakes("collectSnakes", 0.0f);
vorn::GameStateVar s_forwardAxisScale("* projectile forward axis scale", 1.0f);
vorn::GameStateVar s_crossProductScale("* projectile cross prod scale", 4.0f);
vorn::GameStateVar s_ignoreTargetSeconds("* projectile ignore target secs", 1.0f);
vorn::GameStateVar s_inhalerProjectiles("* inhaler projectiles", 0.0f);

const bool s_registered = [] {
    Invention::registerInventionFactory("inhaler", Inhaler::newInhaler);
    Invention::registerInventionFactory("inhaler_bag", InhalerBag::newInhalerBag);
    Invention::registerInventionFactory("popper", Popper::newPopper);
    Invention::registerInventionFactory("ocular", Ocular::newOcular);
    return true;
}();

/// Gives the thing other feature bits for as long as it lives.
class FeatureSwap {
public:
    // `saved` is read before the new bits are set, and the destructor puts it back on every way
    // out of the scope. The thing is held by reference, so it has to outlive the swap.
    FeatureSwap(vorn::Thing& thing, vorn::FeatureMask features) : thing(thing), saved(thing.getFeatures()) {
        thing.setFeatures(features);
    }
    ~FeatureSwap() { thing.setFeatures(saved); }
    FeatureSwap(const FeatureSwap&) = delete;
    FeatureSwap& operator=(const FeatureSwap&) = delete;

private:
    vorn::Thing& thing;
    vorn::FeatureMask saved;
};

bool firstPerson() {
    return globals.firstPersonCameraActive;
}

void sendDamage(vorn::Thing* thing, Critter* sender, const kesh::Vec3f& point, int amount) {
    thing->onMessage(WendleDamageMessage(sender, point, amount, DamageType::Shot, {}));
}

}  // namespace

// Unit length is not promised, so callers normalize before scaling. Without a camera the answer is
// +Y, in first person it runs from the eye to the reticle, and another camera gives its own Y
// axis.
kesh::Vec3f reticleDirection() {
    const vorn::Camera* camera = vorn::activeCamera();
    if (!camera)
        return kesh::Vec3f::unitY;
    if (const auto* firstPerson = dynamic_cast<const FirstPersonCamera*>(camera))
        return firstPerson->getPointToReticleVector(camera->getEyePos());
    return camera->getOrient().transformYAxis();
}

kesh::Vec3f cameraEye() {
    const vorn::Camera* camera = vorn::activeCamera();
    return camera ? camera->getEyePos() : kesh::Vec3f{};
}

Invention* Inhaler::newInhaler(Critter* owner, const char* /*name*/) {
    Invention* inhaler = new Inhaler(owner);
    // `show` is virtual, so it is called once the object is complete; called from the constructor,
    // a subclass's version would not be reached.
    inhaler->show();
    return inhaler;
}

Inhaler::Inhaler(Critter* owner, const char* inventionName)
    : BonedInvention(owner, inventionName), kesh::Task(vorn::g_sim->gameScheduler, 0) {
    setUp();
}

// These settings live in the one global targeter, not in the inhaler, which is why the destructor
// has to put the defaults back.
void Inhaler::setUp() {
    Targeter* targeter = Targeter::getGlobalTargeter();
    targeter->range = tuning().targetRange;
    targeter->coneAngle = tuning().targetAngle;
    targeter->verticalReach = kVerticalReach;
}

Inhaler::~Inhaler() {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->releaseWeapon();
    // The count is copied out before the inhalable is released. With no inhalable, or one that is
    // not ammunition, the variable keeps its earlier value.
    if (AmmoInhalable* ammo = inhalable ? inhalable->isAmmoInhalable() : nullptr)
        s_inhalerTomatoes = static_cast<float>(ammo->getAmmoCount());
    inhalable.reset();
    Targeter* targeter = Targeter::getGlobalTargeter();
    targeter->range = targeter->defaultRange;
    targeter->coneAngle = Targeter::kDefaultConeAngle;
    targeter->verticalReach = 0.0f;
    unschedule();
}

void Inhaler::getEffectOrigin(kesh::Mat4f* matrix) const {
    const vorn::Camera* camera = vorn::activeCamera();
    if (!firstPerson() || !camera) {
        BonedInvention::getEffectOrigin(matrix);
        return;
    }
    // The drop is turned by the camera's orientation, so the origin stays below the eye as the
    // player sees it, even when the camera tilts.
    const kesh::Quat4f orientation = camera->getOrient();
    *matrix = orientation.toMatrix4(camera->getPos() + orientation.transform({0, 0, -kFirstPersonDrop}));
}

void Inhaler::show() {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->bringOutWeapon();
    attachBone = kDefaultAttachBone;
    BonedInvention::show();
    setBodyEffectNode("inhaler");
    setAnim(critteranim::IdleHolding1, AnimFlag::Loop);
    setOpacity(firstPerson() ? 0.0f : 1.0f);
}

void Inhaler::queueFromNextTick() {
    // Queued twice, a task would corrupt its bucket.
    unschedule();
    scheduleNextTick(*this);
}

// The timer is set whether or not `exhale` fired anything. `exhale` may already have queued the
// task, which is why the queueing here takes it off first.
void Inhaler::activate() {
    exhale();
    refireTimer = tuning().refireTime;
    queueFromNextTick();
}

// Asking has a side effect: each call clears `followsHolder`, whatever the answer. `updateTask`
// sets it again when the attack animation has finished.
bool Inhaler::canActivate() {
    followsHolder = 0;
    return refireTimer <= 0.0f;
}

void Inhaler::findMuzzle(kesh::Mat4f* matrix) const {
    if (firstPerson()) {
        getEffectOrigin(matrix);
        return;
    }
    // The funnel's transform is relative to the effect origin, so the two are multiplied; a body
    // without a valid funnel matrix uses the origin alone.
    vorn::GenericTransform funnel;
    getBodyInput(findBodyInput("funnel"), &funnel);
    kesh::Mat4f origin;
    getEffectOrigin(&origin);
    *matrix = funnel.matrixValid ? funnel.matrix * origin : origin;
}

// `direction` comes back unnormalized: with the muzzle at (0, 0, 1) and a target critter at (0, 8,
// 1) it is (0, 8, 0). In first person `position` moves from the muzzle to the eye only when
// `warnTarget` is set, so the flag decides where a puff starts as well as whether the target gets
// a message.
void Inhaler::aim(kesh::Vec3f* position, kesh::Vec3f* direction, bool warnTarget) const {
    kesh::Mat4f muzzle;
    findMuzzle(&muzzle);
    *position = muzzle.translation();
    *direction = muzzle.row(1);
    Critter* owner = getHolder();
    Targeter* targeter = Targeter::getGlobalTargeter();
    if (!firstPerson()) {
        if (Critter* target = targeter->getAttackTargetAsCritter()) {
            *direction = target->getPosition() - *position;
            if (warnTarget)
                target->onMessage(vorn::Message(kShotWarning, owner));
        }
        return;
    }
    *direction = reticleDirection();
    if (!warnTarget)
        return;
    *position = cameraEye();
    const kesh::Vec3f reach = *position + direction->normalized() * kClassifyReach;
    if (targeter->classifyRayTarget(*position, reach, owner) != 0)
        if (vorn::Thing* target = targeter->attackTarget.get())
            target->onMessage(vorn::Message(kShotWarning, owner));
}

void Inhaler::exhale() {
    if (!isScheduled())
        scheduleNextTick(*this);
    setAnim(critteranim::Attack1, AnimFlag::Restart);
    kesh::Vec3f position, direction;
    aim(&position, &direction, true);
    const kesh::Vec3f velocity = direction.normalized() * tuning().exhaleSpeed;
    // An inhalable works out its own start and velocity, so those computed above serve the plain
    // puff alone. The call to `aim` still matters in both cases, because it warns the target.
    if (inhalable) {
        inhalable->onExhale();
        return;
    }
    puff(ProjectileData::find(kApple), position, velocity, kProjectileEffectFlags);
}

// Looks for something solid close ahead before making a projectile, since one started at the
// muzzle could already be past it. If the way is blocked, the wall effect is played and the damage
// sent at once, and no projectile is made.
void Inhaler::puff(ProjectileData* kind, const kesh::Vec3f& position, const kesh::Vec3f& velocity,
                   vorn::EffectFlags effectFlags) {
    Critter* owner = getHolder();
    if (!kind || !owner)
        return;
    vorn::SimCollisionResult blocked;
    if (!probeExhale(blocked)) {
        const kesh::Vec3f along = blocked.point - owner->getPosition();
        // A zero offset has no direction to orient by, so the identity rotation stands in for it.
        const kesh::Mat4f origin =
            (along.lengthSquared() > 0.0f ? vorn::coords::orient(along, 0.0f) : kesh::Quat4f{0, 0, 0, 1})
                .toMatrix4(blocked.point);
        playEffectOnce(kind->wallHitEffect.c_str(), origin, owner->getCellId(), vorn::EffectFlag::StopOnRelease);
        if (blocked.hitThing)
            sendDamage(blocked.hitThing, owner, blocked.point, kind->damage);
        return;
    }
    auto* shot = new InhalerAmmo(position, owner->getCellId(), velocity, {0, 0, -kShotGravity}, owner);
    shot->initWithEffectHandle(nullptr, kind, effectFlags, kPuffLifetime);
}

// True means the way is clear or there is no holder; `result` is for reading only after false. In
// third person a holder at (2, 3, 0) with identity orientation is probed up to (2, 4.5, 0); in
// first person the probe runs 1 unit from the eye towards the reticle.
bool Inhaler::probeExhale(vorn::SimCollisionResult& result) const {
    Critter* owner = getHolder();
    if (!owner)
        return true;
    kesh::Vec3f from = owner->getPosition();
    kesh::Vec3f to = from + owner->getOrient().transform({0, kProbeReach, 0});
    if (firstPerson()) {
        from = cameraEye();
        to = from + reticleDirection().normalized() * kFirstPersonProbeReach;
    }
    // Queries answer the holder by its features; for the probe it is a plain thing.
    const FeatureSwap asThing(*owner, feature::kThing);
    return !vorn::g_sim->thingTree->collideSegment(owner, from, to, plim::collision::kSolid, &result);
}

kesh::Vec3f Inhaler::calcImpulse(kesh::Vec3f target, float angle, float gravity) const {
    kesh::Mat4f muzzle;
    findMuzzle(&muzzle);
    return Projectile::calcImpulse(muzzle.translation(), target, angle, gravity);
}

// When a check fails, the inhalable already held stays in place. Even on success it is not
// replaced here, but later through `setInhalable`.
void Inhaler::inhale(vorn::Thing* thing) {
    if (!thing || !thing->isMovablePlatform() || !thing->hasAnyFeature(feature::kInhalable))
        return;
    const vorn::PlatformNode* node = platformOwner(thing);
    const char* inhalableName = node ? node->getCustomStringAttr("wendleInhalable") : nullptr;
    if (!inhalableName || !*inhalableName)
        return;
    Inhalable* made = Inhalable::newInhalable(inhalableName);
    if (!made)
        return;
    kesh::Mat4f muzzle;
    findMuzzle(&muzzle);
    if (const Critter* owner = getHolder())
        playEffectOnce(kMuzzleFlash, muzzle, owner->getCellId(), {});
    // From here on the inhalable decides when it is ours; it may be gone by the time this returns.
    made->onInhale(this);
    unschedule();
    scheduleSoon();
}

// Takes ownership of `next` and drops the inhalable held before. Passing the one already held has
// to do nothing, since a reset to it would delete the very object being kept.
void Inhaler::setInhalable(Inhalable* next) {
    if (next != inhalable.get())
        inhalable.reset(next);
}

void Inhaler::updateTask() {
    if (getAnim() == critteranim::Attack1 && animFinished()) {
        followsHolder = 1;
        setAnim(critteranim::IdleHolding1, AnimFlag::Loop);
    }
    // With a timer of 0.05 and a frame time of 0.02, three updates leave 0.03, 0.01 and -0.01.
    // `canActivate` agrees after the third, and the fourth finds the timer negative and does not
    // queue the task again.
    if (refireTimer >= 0.0f) {
        refireTimer -= getScheduler()->getFrameTime();
        scheduleIn(1);
    }
}

InhalerAmmo::InhalerAmmo(const kesh::Vec3f& start, const plim::CellID& cell, const kesh::Vec3f& velocity,
                         const kesh::Vec3f& lateAcceleration, vorn::Thing* owner)
    : Projectile(start, cell, velocity, {}, owner), startPosition(start), lateAcceleration(lateAcceleration) {}

void InhalerAmmo::initWithEffectHandle(vorn::EffectHandle* handle, ProjectileData* newKind, vorn::EffectFlags flags,
                                       int lifetime) {
    Projectile::initWithEffectHandle(handle, newKind, flags, lifetime);
    if (!newKind)
        return;
    // The default 0.8 gives a factor of about 0.667, which is applied once per update and not
    // scaled by the frame time.
    dragFactor = newKind->config.getFloat("dragCoefficient", 0.8f) * kDragScale;
    range = newKind->config.getFloat("maxDistance", 10.0f);
}

// The base starts with zero acceleration, so the shot flies straight until it is `range` away from
// its start. From then on gravity pulls and drag shrinks the horizontal speed: at a factor of
// 0.667, 9 becomes 6 and then 4. `rangeReached` latches, so the shot keeps falling even if it
// comes nearer again.
void InhalerAmmo::updateTask() {
    if (!rangeReached && (position - startPosition).length() >= range) {
        rangeReached = true;
        acceleration = lateAcceleration;
    }
    if (rangeReached) {
        velocity.x *= dragFactor;
        velocity.y *= dragFactor;
        // Only upward speed is damped, so drag does not slow the fall.
        if (velocity.z > 0.0f)
            velocity.z *= dragFactor;
    }
    Projectile::updateTask();
}

Invention* InhalerBag::newInhalerBag(Critter* owner, const char* /*name*/) {
    Invention* bag = new InhalerBag(owner);
    bag->show();
    return bag;
}

InhalerBag::InhalerBag(Critter* owner) : Inhaler(owner, "inhaler_bag") {}

InhalerBag::~InhalerBag() {
    vortexEffect.stop(true);
}

void InhalerBag::show() {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->bringOutWeapon();
    attachBone = kDefaultAttachBone;
    showEffect("inventions/inhaler/fx_inhaler_bag");
    setBodyEffectNode("inhaler");
    setAnim(critteranim::IdleHolding1, AnimFlag::Loop);
    setOpacity(firstPerson() ? 0.0f : 1.0f);
}

// While the action button of controller 0 is held no shot leaves, yet `activate` still starts the
// refire wait.
void InhalerBag::exhale() {
    if (kesh::getPhysicalController(0).buttons[BUTTON_ACTION] <= 0.0f)
        Inhaler::exhale();
}

void InhalerBag::onInput(kesh::ControllerState& controller) {
    if (firstPerson()) {
        vortexEffect.stop(true);
        return;
    }
    Targeter* targeter = Targeter::getGlobalTargeter();
    if (controller.buttons[BUTTON_INHALE] <= 0.0f || targeter->getActionTarget()) {
        vortexEffect.stop(true);
        setAnim(critteranim::Idle1, AnimFlag::Loop);
        return;
    }
    Critter* owner = getHolder();
    if (!owner)
        return;
    // Starts the vortex only on the call where the button has just gone down; without this test a
    // held button would start it afresh on each call.
    if (controller.previousButtons[BUTTON_INHALE] == 0.0f)
        vortexEffect.init("inventions/inhaler/fx_inhaler_vortex", plim::CellSet::of(owner->getCellId()),
                          vorn::EffectFlag::StopOnRelease | vorn::EffectFlag::StopWithDriver, this, nullptr);
    Critter* target = targeter->getAttackTargetAsCritter();
    if (!target)
        return;
    if (target->getSpecies().name != "snake") {
        setAnim(critteranim::IdleHolding1, AnimFlag::Loop);
        return;
    }
    if (s_inhalerProjectiles.get() > 0.0f)
        new AttachedEffect("inventions/inhaler/fx_snake_suck", vorn::EffectFlag::StopOnRelease, owner, "m_gun",
                           vorn::g_sim->gameScheduler, true);
    setAnim(critteranim::Attack1, AnimFlag::Restart);
    // The sound takes its position from the target, so it comes before the target is destroyed.
    playSound("inventions/inhaler/sounds/get_full_snake", target->getPosition(), true);
    target->destroyThing();
}

Invention* Popper::newPopper(Critter* owner, const char* /*name*/) {
    Invention* popper = new Popper(owner);
    popper->show();
    return popper;
}

Popper::Popper(Critter* owner) : Inhaler(owner, "popper") {}

void Popper::show() {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->bringOutWeapon();
    if (firstPerson())
        return;
    attachBone = kDefaultAttachBone;
    BonedInvention::show();
    setBodyEffectNode("popper");
    setAnim(critteranim::IdleHolding1, AnimFlag::Loop);
}

// Unlike the base version, this lets a running attack animation play on, sends the target no
// warning and does not consult a held inhalable.
void Popper::exhale() {
    if (!isScheduled())
        scheduleNextTick(*this);
    if (getAnim() != critteranim::Attack1)
        setAnim(critteranim::Attack1, AnimFlag::Restart);
    kesh::Vec3f position, direction;
    aim(&position, &direction, false);
    puff(ProjectileData::find(kPeppermint), position, direction.normalized() * tuning().exhaleSpeed,
         vorn::EffectFlag::StopOnRelease);
}

Invention* Ocular::newOcular(Critter* owner, const char* /*name*/) {
    return new Ocular(owner);
}

Ocular::Ocular(Critter* owner) : Inhaler(owner, "ocular") {}

void Ocular::activate() {
    exhale();
    // A refire time of 0.4 makes the ocular wait 0.1.
    refireTimer = tuning().refireTime * kOcularRefireShare;
    queueFromNextTick();
}

// The hit is settled within this call. The ray from the eye yields a point, and each thing found
// within the kind's `size` of it, except the holder, takes the full damage with no fall-off. If
// the ray meets nothing, there is neither damage nor effect.
void Ocular::exhale() {
    Critter* owner = getHolder();
    ProjectileData* kind = ProjectileData::find(kOcularBeam);
    const kesh::Vec3f eye = cameraEye();
    const kesh::Vec3f beam = reticleDirection().normalized() * kReach;
    vorn::SimCollisionResult hit;
    if (!kind || !vorn::g_sim->thingTree->collideSegment(nullptr, eye, eye + beam, kBeamMask, &hit))
        return;
    kesh::Vec3f point = hit.point;
    kesh::StackArray<vorn::Thing*> around;
    vorn::g_sim->thingTree->find(point, kind->size, around);
    for (vorn::Thing* thing : around)
        if (thing != owner)
            sendDamage(thing, owner, point, kind->damage);
    const bool critter = hit.hitThing && hit.hitThing->isCritter();
    // The point is pulled back after the damage has been sent, so the messages carry the real hit
    // point and only the effect is moved off the surface.
    if (!critter)
        point -= beam.normalized() * kWallStandOff;
    const std::string& effect = critter ? kind->critterHitEffect : kind->wallHitEffect;
    const kesh::Mat4f origin = vorn::coords::orient(beam, 0.0f).toMatrix4(point);
    playEffectOnce(effect.c_str(), origin, owner ? owner->getCellId() : plim::CellID::INVALID,
                   vorn::EffectFlag::StopOnRelease | vorn::EffectFlag::DetachOnRelease);
}

}  // namespace game
