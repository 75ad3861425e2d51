/*
 * Drives the gallery's hiders and jumpers as state machines: update() runs the current state's
 * handler, which does its work over one or more ticks and names the next state through setState().
 * Throws are pushed as missions of their own, so the state to resume in is set before the push.
 * The exceptions "hurt" and "dead" break into this cycle from outside; a hurt critter plays its
 * pain, runs back, turns to the target and decides again. The jumper keeps that frame and replaces
 * the decision and the throw.
 */
#include "main/minigames/GalleryHiders.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/world/CritterOwner.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

#include <cstring>

namespace game {

using kesh::FrameResult;

namespace {

constexpr char kHurt[] = "hurt";
constexpr char kDead[] = "dead";
constexpr char kDefaultAttachEffect[] = "characters/stagehand_shooter_2/fx_eggcarton";
/// Squared horizontal distance within which a hider is back at its spot.
constexpr float kBackAtSpotSq = 0.3f * 0.3f;
constexpr float kRootMotionBlend = 0.25f;
constexpr float kDefaultPopThrowTime = 0.25f;

int anim(const Critter& self, const char* name) {
    return self.getSpecies().findAnim(name);
}

bool either() {
    return kesh::irand(2) == 0;
}

}  // namespace

// Null is tested first because strcmp needs a string. The match is exact, case included, so "Left"
// gives Either.
HideSide parseHideSide(const char* argument) {
    if (!argument)
        return HideSide::Either;
    if (std::strcmp(argument, "duck") == 0)
        return HideSide::Duck;
    if (std::strcmp(argument, "left") == 0)
        return HideSide::Left;
    if (std::strcmp(argument, "right") == 0)
        return HideSide::Right;
    return HideSide::Either;
}

// The previous action shifts the odds. After a throw, draws 0, 1, 3 and 4 idle and 2 peeks; after
// an idle, 0 and 1 throw and 2 to 4 peek. After a peek, or at the start, 0 and 1 throw, 2 peeks,
// and 3 and 4 idle.
GalleryShooterMission3::Action chooseHiderAction(unsigned draw, GalleryShooterMission3::Action previous) {
    using Action = GalleryShooterMission3::Action;
    if (draw <= 1)
        return previous == Action::Shoot ? Action::Idle : Action::Shoot;
    if (draw == 2 || previous == Action::Idle)
        return Action::Peek;
    return Action::Idle;
}

// The hider.

GalleryShooterMission3::GalleryShooterMission3(HideSide side) : side(side) {}

// Clears the animation flag and the timer as well, so a state's timer must be set after this call;
// set before, it would be lost and the wait would end on its first tick.
void GalleryShooterMission3::setState(State next) {
    hiderState = next;
    animStarted = false;
    timer = 0.0f;
}

FrameResult GalleryShooterMission3::update() {
    if (!critter())
        return FrameResult::Yield;
    switch (hiderState) {
    case State::Start:
        attachCarton(*critter(), attachJointName, attachEffectName, kDefaultAttachEffect);
        setState(State::Decide);
        return FrameResult::RunAgain;
    case State::Decide: return decide();
    case State::Idle: return idle();
    case State::Peek: return peek();
    case State::Ouch: return handleOuch();
    case State::Return: return runBack();
    case State::Face: return faceTarget();
    case State::Defeat: return handleDead();
    case State::FadeOut: return fadeOutStep(dispatch, fadeCounter) ? FrameResult::EndThread : FrameResult::Yield;
    // States the hider has no handler for go to the virtual hook, which is how the jumper adds its
    // own.
    default: return runOwnState();
    }
}

bool GalleryShooterMission3::handleException(const char* name) {
    if (!name)
        return false;
    // A critter already falling still accepts both exceptions but keeps its state. Otherwise a
    // late "hurt" would stand it up again, and a second "dead" would restart the defeat animation.
    const bool falling = hiderState == State::Defeat || hiderState == State::FadeOut;
    if (std::strcmp(name, kDead) == 0) {
        if (!falling)
            setState(State::Defeat);
        return true;
    }
    if (std::strcmp(name, kHurt) == 0) {
        if (!falling)
            setState(State::Ouch);
        return true;
    }
    return false;
}

FrameResult GalleryShooterMission3::decide() {
    switch (chooseHiderAction(kesh::irand(5), previousAction)) {
    // Throwing has no state of its own: handleShoot() sets the state to come back to and pushes
    // the throw.
    case Action::Shoot: return handleShoot();
    case Action::Peek: setState(State::Peek); break;
    default:
        setState(State::Idle);
        timer = kesh::rrand(1.0f, 3.0f);
        dispatch->setAnim(anim(*critter(), side == HideSide::Duck ? "crouch_idle" : "hide_idle"), kPlayLoop);
        break;
    }
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission3::idle() {
    // Recorded here, once the idle really runs, for the next draw to look at.
    previousAction = Action::Idle;
    dispatch->sit(critter()->getOrient());
    timer -= tickSeconds();
    if (timer > 0.0f)
        return FrameResult::Yield;
    setState(State::Decide);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission3::peek() {
    // The peek runs as a mission of its own; back here, it has ended.
    if (!animStarted) {
        animStarted = true;
        animDeltaXYZMission(dispatch, selectPeekAnim(), kPlayOnce, true, kRootMotionBlend, 1.0f);
        return FrameResult::RunAgain;
    }
    previousAction = Action::Peek;
    setState(State::Decide);
    return FrameResult::RunAgain;
}

int GalleryShooterMission3::selectPeekAnim() const {
    switch (side) {
    case HideSide::Duck: return anim(*critter(), "crouch_peekup");
    case HideSide::Left: return anim(*critter(), "hide_peek_l");
    case HideSide::Right: return anim(*critter(), "hide_peek_r");
    case HideSide::Either: break;
    }
    return anim(*critter(), either() ? "hide_peek_l" : "hide_peek_r");
}

FrameResult GalleryShooterMission3::handleShoot() {
    previousAction = Action::Shoot;
    // Set before the push, so that the hider draws its next action when the throw is over and it
    // runs again.
    setState(State::Decide);
    dispatch->push(new PopShotSGMission(critter(), side));
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission3::handleOuch() {
    Critter& self = *critter();
    dispatch->sit(self.getOrient());
    // The first tick only starts the animation; animFinished() is asked from the next tick on.
    // Another "hurt" meanwhile clears animStarted through setState(), so a pain animation is
    // picked and started afresh.
    if (!animStarted) {
        animStarted = true;
        dispatch->setAnim(anim(self, either() ? "ouch_pop" : "ouch_pop_2"), kPlayOnce);
        return FrameResult::Yield;
    }
    if (!dispatch->animFinished())
        return FrameResult::Yield;
    setState(State::Return);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission3::runBack() {
    Critter& self = *critter();
    const Species& species = self.getSpecies();
    vorn::CritterOwner* owner = self.getOwner();
    kesh::Vec3f toSpot = owner ? owner->getOrigin(self.getOwnerSlot()) - self.getPosition() : kesh::Vec3f{};
    // Height is ignored: a spot 0.2 away on the ground counts as reached however far above or
    // below it lies.
    toSpot.z = 0;
    // Without a spot, or the legs to reach it, it turns to the target where it stands.
    if (toSpot.lengthSquared() <= kBackAtSpotSq || species.runSpeed <= 0.0f) {
        setState(State::Face);
        return FrameResult::RunAgain;
    }
    // Set only when it is not yet running, so that the loop is not started again every tick.
    if (self.getAnimId() != critteranim::Run)
        dispatch->setAnim(critteranim::Run, kPlayLoop);
    // Fits the stride to the ground speed: a run speed of 4 with an animation made for 2 plays at
    // twice the rate. The test keeps a species without an animation speed from dividing by zero.
    if (species.runAnimSpeed > 0.0f)
        dispatch->setAnimRate(species.runSpeed / species.runAnimSpeed);
    bool aligned = false;
    const kesh::Quat4f orient = calcTurnToDirection(self.getOrient(), toSpot, species.turnSpeed, aligned);
    // It runs forward along its new facing while still turning, so the way back may curve; it does
    // not wait to be aligned.
    dispatch->tryMoveGravity(orient, orient.transformYAxis() * species.runSpeed, true, false, true);
    return FrameResult::Yield;
}

FrameResult GalleryShooterMission3::faceTarget() {
    Critter& self = *critter();
    const Critter* target = galleryTarget();
    // Starts true so that, with no target to turn to, the critter goes straight on to its next
    // decision.
    bool aligned = true;
    if (target) {
        const kesh::Quat4f orient = calcTurnToDirection(self.getOrient(), target->getPosition() - self.getPosition(),
                                                        self.getSpecies().turnSpeed, aligned);
        dispatch->sit(orient);
    }
    if (!aligned)
        return FrameResult::Yield;
    setState(State::Decide);
    return decide();
}

FrameResult GalleryShooterMission3::handleDead() {
    Critter& self = *critter();
    dispatch->sit(self.getOrient());
    if (!animStarted) {
        animStarted = true;
        dispatch->setAnim(anim(self, either() ? "defeat_1" : "defeat_2"), kPlayOnce);
        return FrameResult::Yield;
    }
    if (!dispatch->animFinished())
        return FrameResult::Yield;
    // The fade starts only after the defeat animation has ended; update() then ends the thread
    // when fadeOutStep() reports that it is done.
    setState(State::FadeOut);
    return FrameResult::RunAgain;
}

// The jumper.

GalleryShooterMission4::GalleryShooterMission4(HideSide side) : GalleryShooterMission3(side) {}

bool GalleryShooterMission4::handleException(const char* name) {
    // Only the leap is covered. A jumper hurt while reloading goes through Ouch, Return and Face
    // like a hider, and then waits and leaps again.
    if (name && std::strcmp(name, kHurt) == 0 && hiderState == State::Jump)
        return GalleryShooterMission3::handleException(kDead);
    return GalleryShooterMission3::handleException(name);
}

// Replaces the hider's draw: every decision is a leap, after a wait of 0.1 to 0.3 seconds.
FrameResult GalleryShooterMission4::decide() {
    setState(State::WaitToJump);
    timer = kesh::rrand(0.1f, 0.3f);
    dispatch->setAnim(either() ? critteranim::Idle1 : critteranim::Idle2, kPlayLoop);
    return FrameResult::Yield;
}

FrameResult GalleryShooterMission4::runOwnState() {
    switch (hiderState) {
    case State::WaitToJump: return waitToJump();
    case State::Jump:
    case State::Reload: return handleShoot();
    default: return FrameResult::Yield;
    }
}

FrameResult GalleryShooterMission4::waitToJump() {
    dispatch->sit(critter()->getOrient());
    timer -= tickSeconds();
    if (timer > 0.0f)
        return FrameResult::Yield;
    setState(State::Jump);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission4::handleShoot() {
    Critter& self = *critter();
    // Jump comes through here twice. The first pass starts the leap; when the leap is over,
    // animStarted is set and control falls through to the first throw, with no reload wait before
    // it.
    if (hiderState == State::Jump && !animStarted) {
        animStarted = true;
        const char* leap = side == HideSide::Duck ? "hide_surprise_l_attack" : "hide_surprise_r_attack";
        animDeltaXYZMission(dispatch, anim(self, leap), kPlayOnce, true, kRootMotionBlend, 1.0f);
        return FrameResult::RunAgain;
    }
    // Out of cover: a throw, a short wait, and the next throw.
    if (hiderState == State::Reload) {
        dispatch->sit(self.getOrient());
        timer -= tickSeconds();
        if (timer > 0.0f)
            return FrameResult::Yield;
    }
    previousAction = Action::Shoot;
    setState(State::Reload);
    // Counted down only in the Reload branch above, so the pause is spent when this mission runs
    // again after the throw.
    timer = kesh::rrand(0.6f, 1.5f);
    dispatch->push(new GalleryEggAttackMission(&self));
    return FrameResult::RunAgain;
}

// The pop-up throw.

PopShotSGMission::PopShotSGMission(Critter* critter, HideSide side) : GalleryEggAttackMission(critter), side(side) {
    // The side is settled once, here, so that `Either` keeps one animation for the whole throw. It
    // takes the left one on even odds; the second branch catches Right and an `Either` that lost
    // the draw. The critter must not be null, since its species is read at once.
    const char* name = "crouch_attack";
    if (side == HideSide::Left || (side == HideSide::Either && either()))
        name = "hide_jump_l_attack";
    else if (side != HideSide::Duck)
        name = "hide_jump_r_attack";
    throwAnim = critter->getSpecies().findAnim(name);
    const char* key = side == HideSide::Duck ? "crouchthrowtime" : "popinthrowtime";
    throwTime = critter->getSpecies().configTable.getFloat(key, kDefaultPopThrowTime);
}

int PopShotSGMission::getAttackThrowAnim() const {
    return throwAnim;
}

void PopShotSGMission::followAnchor(bool move) {
    Critter& self = *critter();
    kesh::Mat4f marker;
    // Without the marker nothing moves, and the last noted position stays as it was.
    if (!getAttachmentXform(&self, kAnchor, &marker))
        return;
    const kesh::Quat4f orient = self.getOrient();
    // Measured from the critter and in its own frame, so that the critter's own travel since the
    // last tick does not count as movement of the marker.
    const kesh::Vec3f local = orient.inverse().transform(marker.translation() - self.getPosition());
    const kesh::Vec3f moved = orient.transform(local - lastMarkerPosition);
    lastMarkerPosition = local;
    const float dt = tickSeconds();
    // The distance becomes a speed over the same dt: 0.3 units in a tick of 0.1 seconds asks for 3
    // units a second. The test on dt also guards that division.
    if (move && dt > 0.0f && moved.lengthSquared() > 0.0f)
        dispatch->tryMove(dt, orient, moved / dt, true, false, false);
}

ThrowerAttackMission::Result PopShotSGMission::handleThrow() {
    if (stepTime == 0) {
        dispatch->setAnim(throwAnim, kPlayOnce);
        dispatch->setAnimRate(1.0f);
        launched = 0;
        // Only notes the marker's place. The stored position starts at zero, so moving now would
        // shift the critter by the marker's whole offset.
        followAnchor(false);
    } else {
        followAnchor(true);
        // Tested before the launch below, so throwTime has to fall within the animation for an egg
        // to leave.
        if (dispatch->animFinished()) {
            step = Step::Pause;
            return std::nullopt;
        }
    }
    // `launched` limits the throw to one egg. Without a target the animation plays on, and a
    // target that turns up before its end is still thrown at.
    if (galleryTarget() && stepTime >= throwTime && !launched) {
        launched = 1;
        launchWeapon(calculateThrowDistance(), nullptr);
    }
    return FrameResult::Yield;
}

// The critter does not walk between throws: it goes straight to the pickup, or the mission pops
// when there is no target.
ThrowerAttackMission::Result PopShotSGMission::handleMove() {
    if (!galleryTarget())
        return FrameResult::Pop;
    step = Step::Pickup;
    return std::nullopt;
}

namespace {

void setupGalleryHider(AIDispatch* dispatch, const char* args) {
    dispatch->push(new GalleryShooterMission3(parseHideSide(args)));
}

void setupGalleryJumper(AIDispatch* dispatch, const char* args) {
    dispatch->push(new GalleryShooterMission4(parseHideSide(args)));
}

// Built during static initialisation, these tie each mission name to its setup function, whose
// argument text becomes the side: "shooting_gallery_hide" with "duck" makes a hider that crouches.
const MissionRegistration s_hider("shooting_gallery_hide", setupGalleryHider);
const MissionRegistration s_jumper("shooting_gallery_jump", setupGalleryJumper);

}  // namespace

}  // namespace game
