/*
 * Turns stick and buttons into movement on the ground: speed and heading are read from the pad,
 * the velocity is eased towards them, and the move is resolved against the world before the child
 * is placed. The base class holds the parts that need no particular mode, such as the ground
 * probe, platform touches, footsteps and item actions; the mode adds idling, walk animations and
 * the probes that push other modes. Velocity and ground contact live on the owner and the heading
 * on the player dispatch, so they pass from one method or mode to the next.
 */
#include "main/player/GroundControlMode.h"
#include "main/player/PlayerMissionPush.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Message.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/PlaySound.h"
#include "main/items/Invention.h"
#include "main/items/Inventory.h"
#include "main/objects/WendlePlatform.h"
#include "main/objects/WorldQueries.h"
#include "main/player/FallMode.h"
#include "main/player/LadderClimbMode.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerModes.h"
#include "main/player/Targeter.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace game {

namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kStickRunZone = 0.5f;
// Compared with a squared length, so it stands for a speed of 1 as well.
constexpr float kStopSpeedSquared = 1.0f;
constexpr float kGroundReach = 0.2f;
// Short gaps in the ground contact, as on steps or seams, should not start a fall.
constexpr int kMaxNoGroundTicks = 5;
constexpr float kLeftFootPhase = 0.1f;
constexpr float kRightFootPhase = 0.6f;
constexpr float kLadderReach = 1.0f;
constexpr unsigned kIdleGroup = static_cast<unsigned>(AnimKind::Idle);
constexpr unsigned kWeaponIdleGroup = static_cast<unsigned>(AnimKind::Idle) | static_cast<unsigned>(AnimKind::Holding) |
                                      static_cast<unsigned>(AnimKind::MainIdle);
constexpr unsigned kAttackGroup = static_cast<unsigned>(AnimKind::Attack);
constexpr unsigned kLandGroup = static_cast<unsigned>(AnimKind::Land);
constexpr float kLandingTween = 0.5f;
constexpr std::size_t kMaxSoundName = 259;

bool isNoGroundNormal(const kesh::Vec3f& normal) {
    return normal == TryMoveInfo::kNoGroundNormal;
}

/// Whether a foot that falls at `phase` of the cycle fell between `before` and `now`.
bool footFell(float before, float now, float phase) {
    const bool crossed = (before < phase) != (now < phase);
    return before <= now ? crossed : !crossed;
}

vorn::GameStateVar& aimDown() {
    static vorn::GameStateVar* value = [] {
        auto* made = new vorn::GameStateVar;
        made->init("aimDown", 0.0f);
        return made;
    }();
    return *value;
}

// Creates the variable during static initialisation, ahead of any call that asks for it.
const bool kAimDownDefined = (aimDown(), true);

}  // namespace

// Maps the stick's tilt to a speed in two ramps. From 0.2 to 0.5 it rises from 75% to 100% of walk
// speed, so 0.35 gives 87.5%; from 0.5 to 1 it rises from 75% to 100% of run speed. Below 0.2 it
// is zero.
float GroundControlBase::stickSpeed(float length, float walkSpeed, float runSpeed) {
    if (length < kStickDeadZone)
        return 0;
    if (length < kStickRunZone)
        return walkSpeed * (1.0f - (kStickRunZone - length) * 0.25f / (kStickRunZone - kStickDeadZone));
    return runSpeed * (1.0f - (1.0f - length) * 0.5f);
}

// Without a player dispatch the child's own facing is the answer, so code that turns towards the
// desired heading leaves it as it is. The setter does nothing in that case.
float GroundControlBase::desiredHeading() const {
    if (const PlayerDispatch* player = playerDispatch())
        return player->heading;
    const Critter* child = critter();
    return child ? vorn::coords::heading(child->getOrient()) : 0.0f;
}

void GroundControlBase::setDesiredHeading(float heading) {
    if (PlayerDispatch* player = playerDispatch())
        player->heading = heading;
}

void GroundControlBase::readStickState() {
    const kesh::ControllerState* state = pad();
    Critter* child = critter();
    if (!state || !child) {
        desiredSpeed = 0;
        return;
    }
    const Species& species = child->getSpecies();
    const float length = state->mainStick.length();
    desiredSpeed = stickSpeed(length, species.walkSpeed, species.runSpeed);
    // Any tilt sets the heading, even one inside the dead zone, so a light touch can turn the
    // child on the spot. A centred stick keeps the last heading.
    if (length != 0)
        setDesiredHeading(stickWorldHeading());
}

// The order matters: the velocity is stored, the move resolved, the animation and footsteps chosen
// from the result, and the child placed last.
void GroundControlBase::handleWalk() {
    Critter* child = critter();
    if (!child)
        return;
    const float dt = tickSeconds();
    const kesh::Vec3f current = owner().getVelocity();
    const float speed = std::min(current.xy().length(), child->getSpecies().runSpeed);
    const float facing = vorn::coords::heading(child->getOrient());
    const float heading = desiredHeading();
    const kesh::Vec3f forward = vorn::coords::forwardAxis(heading, 0);

    kesh::Vec3f velocity;
    float newFacing;
    // Once facing and speed match exactly, the easing is skipped and the velocity is set straight
    // from the stick.
    if (facing == heading && speed == desiredSpeed) {
        velocity = forward * desiredSpeed;
        newFacing = heading;
    } else {
        velocity = softMove(current, forward * desiredSpeed, kWalkRate, dt);
        // With the stick released, the last slow drift is cut off so that the child comes to a
        // full stop and can go idle.
        if (desiredSpeed == 0 && velocity.lengthSquared() < kStopSpeedSquared)
            velocity = kesh::Vec3f::zero;
        // Closes a share of the remaining angle each tick, the shorter way round. With `dt *
        // kWalkRate` at 0.2, a difference of 1 becomes 0.8, then 0.64.
        newFacing = facing + kesh::wrapAngle(heading - facing) * dt * kWalkRate;
    }
    owner().setVelocity(velocity);
    const kesh::Quat4f orientation = vorn::coords::orient(newFacing, 0, 0);

    const kesh::Vec3f position = groundControlMoveLocal(velocity);
    // Read back after the move, which replaced the velocity with what the world allowed. A child
    // held by a wall therefore does not run on the spot.
    const float horizontal = owner().getVelocity().xy().length();
    setWalkAnim(horizontal);
    if (horizontal != 0)
        playWalkSound(position);
    // The child is looked up again, since the calls above reach other objects. The fourth argument
    // is the point at its feet, one vertical radius below the centre.
    if (Critter* moved = critter())
        moved->move(dt, position, nullptr, position - kesh::Vec3f{0, 0, moved->bodyZRadius()}, orientation);
}

// Resolves a move without placing the child; the caller passes the returned position to `move`.
// Callers check for the child first, because the zero returned without one would read as a real
// position.
kesh::Vec3f GroundControlBase::groundControlMoveLocal(const kesh::Vec3f& velocity) {
    Critter* child = critter();
    if (!child)
        return kesh::Vec3f::zero;
    TryMoveInfo info;
    tryMoveP(info, velocity, child->getPosition(), kGravity, true);
    owner().setVelocity(info.resultVelocity);
    owner().setGroundLocal(info.groundLocal);
    return info.resultPosition;
}

void GroundControlBase::handlePlatform() {
    Critter* child = critter();
    vorn::Thing* ground = owner().getReferenceFrame();
    if (!child || !ground)
        return;
    plim::GroundType contact;
    contact.flags = plim::collision::kStandingTouch;
    // The contact is kept in the ground's own space and converted at the time of sending, so it
    // stays right on a platform that has moved since.
    ground->onMessage(vorn::TouchMessage(child, ground->localToWorld(owner().getGroundLocal()), &contact));
}

// Looks from the centre to slightly below the feet and records what it finds on the owner. A miss
// clears the old contact, so that nothing goes on treating a platform left behind as ground.
// `result` must point to a valid object; its asker is set here to the child.
bool GroundControlBase::probeGround(vorn::SimCollisionResult* result) {
    Critter* child = critter();
    if (!child)
        return false;
    const kesh::Vec3f from = child->getPosition();
    const kesh::Vec3f to = from - kesh::Vec3f{0, 0, child->bodyZRadius() + kGroundReach};
    result->asker = child;
    if (!child->zProbe(from, to, plim::collision::kSolidWorld, result) || !result->hitThing) {
        owner().clearGroundContact();
        return false;
    }
    vorn::Thing* ground = result->hitThing;
    owner().setReferenceFrame(ground);
    owner().setGroundLocal(ground->worldToLocal(result->point));
    owner().setReferenceOrientation(ground->getOrient());
    owner().setGroundNormal(result->normal);
    owner().setGroundType(result->groundType);
    // Ground with a push adds it to the velocity on every successful probe, so the effect grows
    // with the number of calls.
    if (result->groundType.push != kesh::Vec3f::zero)
        owner().setVelocity(owner().getVelocity() + result->groundType.push);
    return true;
}

void GroundControlBase::playWalkSound(const kesh::Vec3f& position) {
    const PlayerDispatch* player = playerDispatch();
    Critter* child = critter();
    if (!player || !child)
        return;
    const float before = player->previousAnimProgress;
    const float now = player->animProgress;
    const char* speciesName = child->getSpecies().name.c_str();
    // Both feet are checked, because a long tick can span both phases. A `WendlePlatform` plays
    // its own footfall; on other ground the sound comes from the species' folder.
    for (int foot = 0; foot < 2; ++foot) {
        if (!footFell(before, now, foot == 0 ? kLeftFootPhase : kRightFootPhase))
            continue;
        vorn::Thing* ground = owner().getReferenceFrame();
        vorn::Platform* platform = ground ? ground->isPlatform() : nullptr;
        if (auto* surface = dynamic_cast<WendlePlatform*>(platform)) {
            surface->playFootfall(foot, child, position);
            continue;
        }
        std::string name = kesh::stringprintf("characters/%s/sounds/%s", speciesName, foot == 0 ? "walkl" : "walkr");
        name.resize(std::min<std::size_t>(name.size(), kMaxSoundName));
        playSound(name.c_str(), position, false);
    }
}

// Carries out the item action under the targeter and returns false on every path, so it causes no
// change of mode by itself. Without a press the target gets an activation of 0, and with one an
// activation of 1. A press is consumed even when the action code has no case here.
bool GroundControlBase::probeAction() {
    Critter* child = critter();
    Targeter* targeter = Targeter::getGlobalTargeter();
    if (!child || !targeter)
        return false;
    vorn::Thing* target = targeter->getActionTarget();
    if (!target)
        return false;
    if (!takePress(BUTTON_ACTION)) {
        targeter->activateActionItem(0.0f);
        return false;
    }
    switch (static_cast<ActionCode>(targeter->actionCode)) {
    case ActionCode::Pickup:
        if (auto* platform = dynamic_cast<WendlePlatform*>(targeter->getActionTargetAsPlatform())) {
            const vorn::PlatformNode* node = platform->owner();
            const char* kind = node ? node->getGroundTypeString() : nullptr;
            // The component name is what follows the first blank of the ground type: "part wheel"
            // would collect one "wheel". Without a blank nothing is collected, but the item is
            // still activated.
            const char* blank = kind ? std::strchr(kind, ' ') : nullptr;
            if (blank)
                if (Inventory* inventory = Inventory::getGlobalInventory())
                    inventory->collectComponent(blank + 1, 1);
        }
        [[fallthrough]];
    case ActionCode::Door:
    case ActionCode::Deploy:
    case ActionCode::Ladder:
    case ActionCode::Open:
    case ActionCode::PlatformOther:
    case ActionCode::Unknown: targeter->activateActionItem(1.0f); break;
    default: break;
    }
    return false;
}

// Clears speed, velocity and mode state, so that the child does not carry on with its old motion
// after resuming.
void GroundControlMode::handleSuspend() {
    suspended = true;
    state = 0;
    owner().setVelocity(kesh::Vec3f::zero);
    desiredSpeed = 0;
}

void GroundControlMode::handleResume() {
    suspended = false;
}

// The chain stops at the first probe that returns true, so its order is the order of priority and
// later probes do not run in that tick. An empty result lets the caller go on with normal
// movement.
std::optional<kesh::FrameResult> GroundControlMode::handleTransitions() {
    if (suspended)
        return kesh::FrameResult::Yield;
    if (probeFall() || probeJump() || probeAttack() || probeAction() || probeBite() || probeLaunch() ||
        probeFirstPerson())
        return kesh::FrameResult::RunAgain;
    return std::nullopt;
}

bool GroundControlMode::probeFall() {
    if (!isNoGroundNormal(owner().getGroundNormal()))
        return false;
    // Five calls without ground are let through and the sixth goes on to push the fall. The count
    // returns to zero before that, ready for the next time.
    if (++noGroundTicks <= kMaxNoGroundTicks)
        return false;
    noGroundTicks = 0;
    PlayerDispatch* player = playerDispatch();
    if (!player)
        return false;
    fallMode(player, true);
    return true;
}

bool GroundControlMode::probeLaunch() {
    const kesh::Vec3f push = owner().getGroundType().push;
    PlayerDispatch* player = playerDispatch();
    if (push == kesh::Vec3f::zero || !player)
        return false;
    owner().setVelocity(owner().getVelocity() + push);
    launchMode(player);
    return true;
}

// Runs the base action first, then handles the two cases that change the mode. A ladder is
// therefore both activated by the base and climbed here, while a pushable object is dealt with
// here alone.
bool GroundControlMode::probeAction() {
    // The base takes a fresh press, so it is looked at first.
    kesh::ControllerState* state = pad();
    const bool fresh = state && state->isDown(BUTTON_ACTION) && !state->acknowledged[BUTTON_ACTION];
    GroundControlBase::probeAction();
    Critter* child = critter();
    Targeter* targeter = Targeter::getGlobalTargeter();
    PlayerDispatch* player = playerDispatch();
    if (!fresh || !child || !targeter || !player || !targeter->getActionTarget())
        return false;
    switch (static_cast<ActionCode>(targeter->actionCode)) {
    case ActionCode::Pushable: {
        PlayerMissionPush* push = makePlayerMissionPush(targeter->getActionTargetAsPlatform(),
                                                        player->followMissions[0], player->followMissions[1]);
        // The press has already been consumed by now, so after a refused push the player has to
        // press again.
        if (!push)
            return false;
        player->push(push);
        return true;
    }
    case ActionCode::Ladder: {
        const kesh::Vec3f from = child->getPosition();
        // The targeter's word is not enough to climb: something climbable must also lie within one
        // unit along the child's Y axis.
        const kesh::Vec3f to = from + child->getOrient().transformYAxis() * kLadderReach;
        if (!searchSegmentForFeature(from, to, plim::collision::kSolid, feature::kClimbable, child))
            return false;
        ladderClimbMode(player);
        return true;
    }
    default: return false;
    }
}

// A standing child is still sent through the move with zero velocity, so gravity and the ground
// contact stay up to date, and it goes on turning towards the desired heading.
void GroundControlMode::handleIdle() {
    Critter* child = critter();
    if (!child)
        return;
    const float dt = tickSeconds();
    const float facing = vorn::coords::heading(child->getOrient());
    const float turned = facing + kesh::wrapAngle(desiredHeading() - facing) * dt * kWalkRate;
    updateIdleAnim();
    owner().setVelocity(kesh::Vec3f::zero);
    desiredSpeed = 0;
    const kesh::Vec3f position = groundControlMoveLocal(kesh::Vec3f::zero);
    if (Critter* moved = critter())
        moved->move(dt, position, vorn::coords::orient(turned, 0, 0));
}

bool GroundControlMode::holdsWeapon() const {
    const Critter* child = critter();
    Invention* held = child ? child->getHeldThing() : nullptr;
    return held && held->isWeapon();
}

// The state adds further kinds to the group, so the pose picked just after stopping or while
// resetting can differ from the ordinary idle.
unsigned GroundControlMode::idleGroup() const {
    unsigned group = holdsWeapon() ? kWeaponIdleGroup : kIdleGroup;
    if (state == kStateJustStopped)
        group |= static_cast<unsigned>(AnimKind::MainIdle);
    else if (state == kStateResettingIdle)
        group |= static_cast<unsigned>(AnimKind::IdleReset);
    return group;
}

void GroundControlMode::updateIdleAnim() {
    Critter* child = critter();
    if (!child)
        return;
    const int pick = owner().pickAnim(idleGroup(), critteranim::Idle, false, true);
    if (pick < 0)
        return;
    const int current = child->getAnimId();
    // Idle and landing poses play to their end, while others, such as a walk, are replaced at
    // once. A negative pick means there is no pose to set.
    const bool resting = AIBase::isGroupedAnim(current, kIdleGroup) || AIBase::isGroupedAnim(current, kLandGroup);
    if (!resting || owner().animFinished())
        owner().setAnim(pick, kPlayOnce);
}

// Falls back to the walk animation when the critter has no valid run for what it holds.
int GroundControlMode::runAnim() const {
    const int run = holdsWeapon() ? critteranim::RunHolding : critteranim::Run;
    if (owner().isValidAnim(run))
        return run;
    return holdsWeapon() ? critteranim::WalkHolding : critteranim::Walk;
}

void GroundControlMode::setWalkAnim(float speed) {
    Critter* child = critter();
    if (!child)
        return;
    const int current = child->getAnimId();
    const bool finished = owner().animFinished();
    // An attack in progress keeps its animation while the child moves.
    if (AIBase::isGroupedAnim(current, kAttackGroup) && !finished)
        return;
    int anim;
    unsigned flags = kPlayLoop;
    if (speed == 0) {
        if (AIBase::isGroupedAnim(current, kIdleGroup) && !finished)
            return;
        anim = owner().pickAnim(idleGroup(), critteranim::Idle, false, true);
        // Two equal picks are taken to mean that there is one idle to show, and it loops. If they
        // differ, the pose plays once, so that another can follow it.
        const int second = owner().pickAnim(idleGroup(), critteranim::Idle, false, true);
        flags = anim == second ? kPlayLoop : kPlayOnce;
    } else if (speed <= child->getSpecies().walkSpeed) {
        anim = holdsWeapon() ? critteranim::WalkHolding : critteranim::Walk;
    } else {
        // The slide replaces the run alone; at walk speed or below, slippery ground makes no
        // difference.
        anim = (owner().getGroundType().flags & plim::collision::kSlippery) ? critteranim::Slide : runAnim();
    }
    if (anim != current) {
        owner().setAnim(anim, flags);
        // A landing cut short fades over half a second to hide the break, while leaving a jump
        // pose takes two ticks so that the child responds quickly.
        if (vorn::Body* body = child->getBody()) {
            if ((current == critteranim::Jumpland || current == critteranim::JumplandStanding) && !finished)
                body->blendTime = kLandingTween;
            else if (current == critteranim::Jump || current == critteranim::JumpStanding)
                body->blendTime = 2 * tickSeconds();
        }
    }
    // Set even when the animation stays the same, so that the steps keep pace with a changing
    // speed.
    owner().setAnimRate(owner().calcAnimRate(anim, speed));
}

// Counts ticks with the stick off its exact centre, without regard to the dead zone, and starts
// again from zero once it is centred or there is no pad.
void GroundControlMode::updateStickActiveFrames() {
    const kesh::ControllerState* state = pad();
    if (state && state->mainStick != kesh::Vec2f{})
        ++stickActiveTicks;
    else
        stickActiveTicks = 0;
}

}  // namespace game
