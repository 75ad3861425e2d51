/*
 * Runs the shooting gallery's cast: an invisible target carried along in front of the camera, and
 * stage hands who throw at it. The message handlers filter out repeated blows, lower the health
 * and raise "hurt" or "dead" as exceptions. The missions' handleException() only records a new
 * state, and the next update() acts on it. A shooter cycles through running, throwing and idling
 * until a "dead" sends it through Defeat to FadeOut, which ends its thread. Shooters find the
 * target through the gallery controller, so they have nothing to aim at until the target has
 * registered there.
 */
#include "main/minigames/GalleryMissions.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/Globals.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/minigames/ShootingGallery.h"

#include <cmath>

namespace game {

using kesh::FrameResult;

namespace {

constexpr char kHurt[] = "hurt";
constexpr char kDead[] = "dead";
constexpr char kDefaultJoint[] = "m_eggcarton";
/// Squared horizontal distance within which a path point counts as reached.
constexpr float kPointReachedSq = 0.7f;
/// Near the end of its path a shooter stops with a chance of one in this many at each point.
constexpr int kLastPointsStopOdds = 3;
// Counted back from the final point: on a path of 10 points, indices 6 to 8 may stop the shooter
// and index 9 always does.
constexpr int kLastPoints = 3;
constexpr int kSplatPriority = 1;

/// Whether the blow is one to take: a repeated id is the same blow again.
bool takeBlow(Critter& self, const vorn::DamageMessage& damage) {
    // Blows that carry no id cannot be told apart, so each of them counts.
    if (damage.id != vorn::DamageMessage::kNoId && damage.id == self.lastDamageId)
        return false;
    self.lastDamageId = damage.id;
    return true;
}

void showSplat(const vorn::DamageMessage& damage) {
    const char* splat = gallerySplatEffect(damage.sender);
    if (!splat)
        return;
    // The hit point in the world is turned into a place on the screen, because the splat is drawn
    // in the HUD's cell.
    const kesh::Mat4f origin = ShootingGalleryController::calculateSplashOnScreen(damage.point);
    vorn::EffectHandle oneShot;
    oneShot.init(splat, plim::CellSet::of(hudCellID()), vorn::EffectFlags(), nullptr, &origin, kSplatPriority);
}

}  // namespace

// The result can change from one tick to the next, so callers ask again each time and test for
// null instead of keeping the pointer.
Critter* galleryTarget() {
    ShootingGalleryController* controller = ShootingGalleryController::find();
    return controller ? controller->getTarget() : nullptr;
}

// The first call returns false without asking animFinished(), whose answer could still concern the
// animation before. The flag belongs to the caller, who must clear it before another animation;
// the shooters do so in setState().
bool playThrough(AIDispatch* dispatch, int anim, bool& started) {
    if (!started) {
        dispatch->setAnim(anim, kPlayOnce);
        started = true;
        return false;
    }
    return dispatch->animFinished();
}

void attachCarton(Critter& self, kesh::FString<60>& joint, kesh::FString<60>& effect, const char* defaultEffect) {
    const vorn::ConfigTable& table = self.getSpecies().configTable;
    joint = table.getString("AttachJointName", kDefaultJoint);
    effect = table.getString("AttachFXName", defaultEffect);
    self.attachThing(joint.c_str(), effect.c_str());
    self.alpha = 1.0f;
}

// The counter must start at 0 and belong to the caller. At 30 ticks a second, the call with
// counter 0 sets alpha 1, the one with 15 sets 0.5, and the one with 30 sets 0, steps the counter
// to 31 and removes the critter.
bool fadeOutStep(AIDispatch* dispatch, int& counter) {
    Critter& self = *dispatch->getCritter();
    dispatch->sit(self.getOrient());
    const float ticks = dispatch->tickRate();
    self.alpha = std::max(0.0f, 1.0f - static_cast<float>(counter) / ticks);
    if (++counter <= ticks)
        return false;
    // The thread that runs this fade is spared here; fadeOut() ends it by returning EndThread.
    dispatch->getDispatcher().killOtherThreads();
    self.destroyThing();
    return true;
}

// Chooses by the first letter of the sender's species name, in lower case: 'b' gives the fish, 'c'
// the claw swipe, and anything else the egg, including a sender that is no critter. A new species
// whose name starts with 'b' or 'c' therefore gets that splat too.
const char* gallerySplatEffect(const vorn::Thing* sender) {
    if (!sender)
        return nullptr;
    const Critter* critter = sender->isCritter();
    const char first = critter ? critter->getSpecies().name.c_str()[0] : '\0';
    if (first == 'b')
        return "characters/butler_shooter_2/fx_fish_splat";
    if (first == 'c')
        return "menus/shooting_gallery/fx_clawswipe";
    return "menus/shooting_gallery/fx_egg_splat";
}

// The target.

GalleryTargetMission::~GalleryTargetMission() {
    ShootingGalleryController* controller = ShootingGalleryController::find();
    // Unregisters only itself: if another target mission has registered since, that one stays in
    // place.
    if (controller && controller->getTargetMission() == this)
        controller->assignTargetCritter(nullptr);
}

// Hurt and Dead each last a single update, so that targetHurt() is called once per change of
// state. Once in GameOver the target no longer follows the camera.
FrameResult GalleryTargetMission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    switch (targetState) {
    case State::Register: {
        ShootingGalleryController::getShootingGalleryController()->assignTargetCritter(this);
        self->alpha = 0.0f;
        // A fractional group health loses its fraction: 4.7 becomes 4. The maximum is raised first
        // where needed, so that the health set below does not exceed it; a larger maximum is left
        // as it is.
        const int health = kesh::truncateTo<int>(globals.getGroupHealth());
        if (self->getMaxHealth() < health)
            self->setMaxHealth(health);
        self->setHealth(health);
        targetState = State::Follow;
        followCamera();
        break;
    }
    case State::Follow: followCamera(); break;
    case State::Hurt:
        targetState = State::Follow;
        ShootingGalleryController::getShootingGalleryController()->targetHurt();
        break;
    case State::Dead:
        // The controller is told while the state is still Dead; isGameOver() turns true only after
        // the call.
        ShootingGalleryController::getShootingGalleryController()->targetHurt();
        targetState = State::GameOver;
        break;
    case State::GameOver: break;
    }
    return FrameResult::Yield;
}

void GalleryTargetMission::followCamera() {
    const vorn::Camera* camera = vorn::activeCamera();
    Critter* self = critter();
    if (!camera || !self)
        return;
    const kesh::Quat4f orient = camera->getOrient();
    // Half a unit along the camera's Y axis, which serves as forward here. The critter takes the
    // camera's orientation but keeps its own cell.
    self->warp(camera->getPos() + orient.transformYAxis() * kDistanceAhead, orient, self->getCell());
}

bool GalleryTargetMission::handleException(const char* name) {
    if (!name)
        return false;
    if (std::strcmp(name, kHurt) == 0) {
        // A death that update() has not handled yet must not be replaced by a lesser blow.
        if (targetState != State::Dead)
            targetState = State::Hurt;
        return true;
    }
    if (std::strcmp(name, kDead) == 0) {
        if (targetState != State::Dead && targetState != State::GameOver)
            targetState = State::Dead;
        return true;
    }
    return false;
}

// Takes the full damage amount off the target. Once the health is gone, further blows cost nothing
// and leave no splat; they still raise "dead", which handleException() ignores in Dead and
// GameOver.
void gstargetCallBack(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* self = dispatch->getCritter();
    const auto* damage = message.as<vorn::DamageMessage>();
    if (!self || !damage || !takeBlow(*self, *damage))
        return;
    if (self->getHealth() > 0) {
        self->decreaseHealth(damage->amount);
        showSplat(*damage);
    }
    exceptionMission(dispatch, self->getHealth() > 0 ? kHurt : kDead);
}

// Each blow costs a shooter exactly 1, whatever its amount: with a health of 3, two blows hurt it
// and the third defeats it. Blows on a shooter without health are dropped.
void gshooterCallBack(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* self = dispatch->getCritter();
    const auto* damage = message.as<vorn::DamageMessage>();
    if (!self || !damage || !takeBlow(*self, *damage) || self->getHealth() <= 0)
        return;
    self->decreaseHealth(1);
    exceptionMission(dispatch, self->getHealth() > 0 ? kHurt : kDead);
}

// The path runner.

GalleryShooterMission1::GalleryShooterMission1(vorn::AIPath* path) : path(path) {
    // Starting in Run would only lead to Throw, since run() has nowhere to go without a path.
    if (!path)
        firstState = State::Throw;
}

// Every change of state goes through here, because the animation flag and the timer belong to the
// state being left. A caller that wants a timer must set it afterwards, as afterThrow() does. The
// speed is kept, so a shooter hurt while running does not have to accelerate again.
void GalleryShooterMission1::setState(State next) {
    shooterState = next;
    animStarted = false;
    timer = 0.0f;
}

FrameResult GalleryShooterMission1::update() {
    if (!critter())
        return FrameResult::Yield;
    switch (shooterState) {
    case State::Start:
        // Done here and not in the constructor, because it needs the critter, which update() has
        // just checked.
        attachCarton(*critter(), attachJointName, attachEffectName, defaultAttachEffect());
        setState(firstState);
        return FrameResult::RunAgain;
    case State::Run: return run();
    case State::Throw: return handleShoot();
    case State::AfterThrow: return afterThrow();
    case State::Idle: return idle();
    case State::Ouch: return handleOuch();
    case State::Defeat: return handleDead();
    case State::FadeOut: return fadeOut();
    }
    return FrameResult::Yield;
}

bool GalleryShooterMission1::handleException(const char* name) {
    if (!name)
        return false;
    if (std::strcmp(name, kDead) == 0) {
        // Defeat cannot be interrupted or begun twice. A second "hurt" during Ouch, however,
        // starts the flinch over.
        if (shooterState != State::Defeat && shooterState != State::FadeOut)
            setState(State::Defeat);
        return true;
    }
    if (std::strcmp(name, kHurt) == 0) {
        if (shooterState != State::Defeat && shooterState != State::FadeOut)
            setState(State::Ouch);
        return true;
    }
    return false;
}

FrameResult GalleryShooterMission1::run() {
    Critter& self = *critter();
    if (!path || path->numPathPoints() == 0) {
        setState(State::Throw);
        return FrameResult::RunAgain;
    }
    // Keeps the index valid should the path have fewer points than it had before.
    pointIndex %= path->numPathPoints();
    const kesh::Vec3f point = path->getPathPoint(pointIndex).position;
    kesh::Vec3f toPoint = point - self.getPosition();
    toPoint.z = 0;
    // The limit is a squared distance: 0.7 means about 0.84 units. Height was dropped above, so a
    // point over or under the floor can still be reached.
    if (toPoint.lengthSquared() <= kPointReachedSq)
        return decide();
    if (self.getAnimId() != critteranim::Run)
        dispatch->setAnim(critteranim::Run, kPlayLoop);
    // With an acceleration of 5, half a second from rest gives a speed of 2.5, up to the species'
    // run speed.
    speed = std::min(speed + acceleration * tickSeconds(), self.getSpecies().runSpeed);
    bool aligned = false;
    const kesh::Quat4f orient = calcTurnToDirection(self.getOrient(), toPoint, self.getSpecies().turnSpeed, aligned);
    // The move follows the direction faced, not the line to the point, so a shooter that is still
    // turning runs in a curve.
    dispatch->tryMoveGravity(orient, orient.transformYAxis() * speed, true, false, true);
    return FrameResult::Yield;
}

// Needs a path with points, which run() has checked. The index moves on before the stop is
// decided, so that after the throw the shooter makes for the next point and not the one it stands
// on. After the last point it wraps to 0.
FrameResult GalleryShooterMission1::decide() {
    const int count = path->numPathPoints();
    const bool last = pointIndex == count - 1;
    const bool nearEnd = count - 1 - pointIndex <= kLastPoints;
    pointIndex = (pointIndex + 1) % count;
    if (last || (nearEnd && kesh::irand(kLastPointsStopOdds) == 0)) {
        speed = 0.0f;
        setState(State::Throw);
        return FrameResult::RunAgain;
    }
    return FrameResult::Yield;
}

FrameResult GalleryShooterMission1::handleShoot() {
    speed = 0.0f;
    setState(State::AfterThrow);
    dispatch->push(new GalleryEggAttackMission(critter()));
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission1::afterThrow() {
    // Two times in three the shooter idles for 0.5 to 2 seconds; otherwise it runs on at once.
    // Without a path, run() turns either outcome into another throw.
    if (kesh::irand(3) != 0) {
        setState(State::Idle);
        timer = kesh::rrand(0.5f, 2.0f);
        dispatch->setAnim(kesh::irand(2) == 0 ? critteranim::Idle1 : critteranim::Idle2, kPlayLoop);
        return FrameResult::Yield;
    }
    setState(State::Run);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission1::idle() {
    // Called on each tick of the wait to hold the shooter in place with its present heading.
    dispatch->sit(critter()->getOrient());
    timer -= tickSeconds();
    if (timer > 0.0f)
        return FrameResult::Yield;
    setState(State::Run);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission1::handleOuch() {
    dispatch->sit(critter()->getOrient());
    if (!playThrough(dispatch, critter()->getSpecies().findAnim("ouch_pop"), animStarted))
        return FrameResult::Yield;
    // Whatever the blow interrupted, be it a run, a pause or a throw, the shooter goes on running.
    setState(State::Run);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission1::handleDead() {
    dispatch->sit(critter()->getOrient());
    if (!playThrough(dispatch, critter()->getSpecies().findAnim("defeat_1"), animStarted))
        return FrameResult::Yield;
    setState(State::FadeOut);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission1::fadeOut() {
    return fadeOutStep(dispatch, fadeCounter) ? FrameResult::EndThread : FrameResult::Yield;
}

// The egg throw.

GalleryEggAttackMission::GalleryEggAttackMission(Critter* critter) : GalleryAimedThrow(critter) {}

int GalleryEggAttackMission::getAttackThrowAnim() const {
    return critter()->getSpecies().findAnim("attack_2");
}

// The egg thrower does not advance between throws: it passes straight on to Pickup, and the attack
// ends here once the target has gone.
ThrowerAttackMission::Result GalleryEggAttackMission::handleMove() {
    if (!galleryTarget())
        return FrameResult::Pop;
    step = Step::Pickup;
    return std::nullopt;
}

kesh::Vec3f GalleryEggAttackMission::calculateLaunchDirection(float) const {
    const Critter* target = galleryTarget();
    if (!target)
        return critter()->getOrient().transformYAxis();
    // The result is a point near the target, not a unit vector. The target shares the camera's
    // orientation, so the scatter of up to 0.3 sideways and 0.2 up or down spreads the eggs across
    // the picture.
    const kesh::Quat4f side = target->getOrient();
    return target->getPosition() + side.transformXAxis() * kesh::rrand(-0.3f, 0.3f) +
           side.transformZAxis() * kesh::rrand(-0.2f, 0.2f);
}

void GalleryEggAttackMission::launchWeapon(float, vorn::EffectHandle* effect) {
    std::unique_ptr<vorn::EffectHandle> unlaunched(effect);
    Critter& self = *critter();
    ProjectileData* kind = ProjectileData::find(self.getSpecies().configTable.getString("projectileFX", ""));
    kesh::Mat4f marker = self.getWorldMatrix();
    getAttachmentXform(&self, getWeaponMarker(), &marker);
    // Without a projectile or a target nothing is thrown; the effect, if there is one, is stopped
    // and then freed by its unique_ptr.
    if (!kind || !galleryTarget()) {
        if (unlaunched)
            unlaunched->stop(false);
        return;
    }
    const kesh::Vec3f start = marker.translation();
    // Asked for once and kept, because each call draws a new random point; the elevation and the
    // impulse must agree on the same one.
    const kesh::Vec3f aim = calculateLaunchDirection(0.0f);
    const kesh::Vec3f line = aim - start;
    const float elevation = std::atan2(line.z, std::sqrt(line.x * line.x + line.y * line.y));
    // The egg leaves 0.2 to 0.35 radians, or about 11 to 20 degrees, above the straight line to
    // the target. For a target 5 units away and 5 units up the line rises 0.785, so the angle lies
    // between 0.985 and 1.135.
    const float angle = elevation + kesh::rrand(0.2f, 0.35f);
    const kesh::Vec3f impulse = Projectile::calcImpulse(start, aim, angle, missileGravity);
    // A third of the speed with a ninth of the gravity traces the same arc in three times the
    // time, which leaves the player time to hit the egg. Changing one divisor without the other
    // would make it miss.
    auto* egg = new WhackableProjectile(start, self.getCellId(), impulse / 3.0f, {0, 0, -missileGravity / 9.0f}, &self);
    egg->initWithEffectHandle(unlaunched.release(), kind, kProjectileEffectFlags, 0);
}

namespace {

/// "shooting_gallery_1 <path>": a shooter on the named path; an unknown name leaves it without one.
void setupGalleryShooter1(AIDispatch* dispatch, const char* args) {
    // Missing and empty arguments both give a null path, and with it a shooter that stays put.
    dispatch->push(new GalleryShooterMission1(args && *args ? vorn::AIPath::find(args) : nullptr));
}

void setupGalleryTarget(AIDispatch* dispatch, const char*) {
    dispatch->push(new GalleryTargetMission);
}

const MissionRegistration s_shooter1("shooting_gallery_1", setupGalleryShooter1);
// The mission and the message handler are registered under separate names. A shooter needs both:
// without the handler no blow would reach its mission.
const MessageHandlerRegistration s_shooterMessage("gshooter_message", gshooterCallBack);
const MissionRegistration s_target("stagehand_target", setupGalleryTarget);
const MessageHandlerRegistration s_targetMessage("gstarget_message", gstargetCallBack);

}  // namespace

}  // namespace game
