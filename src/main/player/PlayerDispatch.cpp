/*
 * Routes velocity, damage and otherwise unhandled messages to a hosted state machine while there
 * is one; without it, velocity falls back to the base dispatch and damage starts a mode of its
 * own. NastyHackMission makes that state machine, publishes it in subControl and withdraws it on
 * suspension; its next update makes a fresh one. updateTask picks the tick's controller before the
 * base class runs, and probeAction reads the same controller to turn a press into an action or a
 * push. A shared flag keeps one long press from acting twice.
 */
#include "main/player/PlayerDispatch.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Thing.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/levels/BaseLevel.h"
#include "main/player/CSMessage.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerMissionPush.h"
#include "main/player/PlayerOuchMode.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SquadController.h"
#include "main/player/Targeter.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

struct DispatchValues {
    vorn::GameStateVar ignorePlayerControl{"ignorePlayerControl"};
    vorn::GameStateVar camTargetZ{"playerCamTargetZ"};
    vorn::GameStateVar letterBox{"GoLetterBox"};
};

/// Made on first use and never destroyed.
DispatchValues& values() {
    static DispatchValues* made = new DispatchValues;
    return *made;
}

/// Made on first use, as the Part's option is.
kesh::DebugOption& drawCameraTargetPoint() {
    static kesh::DebugOption* made = new kesh::DebugOption("draw camera target point", 0, 0, 2);
    return *made;
}
constexpr float kTargetSphereRadius = 0.25f;

/// The camera target reaches a new height at most this fast, per call.
constexpr float kTargetHeightStep = 1.0f;
constexpr float kTargetHeightRate = 0.1f;

/// The active level holds the pad for this many queries after an action.
constexpr int kActionPauseTicks = 5;

/// Damage this large gets through everything.
constexpr int kOverwhelmingDamage = 100;

}  // namespace

PlayerDispatch::PlayerDispatch(GameLevel* level) : level(level) {}

PlayerDispatch::~PlayerDispatch() {
    // The missions reach back into this dispatch as they end, so they go while it is whole.
    getDispatcher().killOtherThreads();
}

// The mission makes its control in its constructor, before there is a critter, so the control is
// set up from here. The height is set outright; otherwise the camera would climb slowly from 0 to
// the child.
void PlayerDispatch::initCritter(Critter* newCritter, const CritterInit& init) {
    AIDispatch::initCritter(newCritter, init);
    if (subControl)
        subControl->initCritter(newCritter, init);
    targetHeight = getCameraTargetPoint().z;
}

kesh::Vec3f PlayerDispatch::getCameraTargetPoint() const {
    const Critter* self = getCritter();
    if (!self)
        return {};
    vorn::CameraTargetInfo info;
    self->getCameraTargetInfo(&info);
    return info.point;
}

void PlayerDispatch::getCameraTargetInfo(vorn::CameraTargetInfo* info) const {
    const kesh::Vec3f point = getCameraTargetPoint();
    // Covers a tenth of the gap, with the gap cut to one unit: 3 units off moves the height by
    // 0.1, 0.5 off by 0.05. Each call advances it, even though the method is const, so a second
    // call in a tick doubles the speed. Only the height is smoothed; x and y follow at once.
    targetHeight += kTargetHeightRate * std::clamp(point.z - targetHeight, -kTargetHeightStep, kTargetHeightStep);
    info->point = {point.x, point.y, targetHeight};
    if (const Critter* self = getCritter())
        info->orientation = self->getOrient();
    info->isPlayer = true;
    if (drawCameraTargetPoint().get() != 0)
        gorel::queueDebugSphere(info->point, kTargetSphereRadius, kesh::Color4f{1, 0, 0, 1});
}

// The reference may come from the hosted control, which is given up when its mission is suspended,
// so don't keep it across ticks.
const kesh::Vec3f& PlayerDispatch::getVelocity() const {
    return subControl ? subControl->getVelocity() : AIDispatch::getVelocity();
}

void PlayerDispatch::setVelocity(const kesh::Vec3f& newVelocity) {
    if (subControl)
        subControl->setVelocity(newVelocity);
    else
        AIDispatch::setVelocity(newVelocity);
}

void PlayerDispatch::updateTask() {
    Critter* self = getCritter();
    const vorn::Body* body = self ? self->getBody() : nullptr;
    // Saved before the new value is read, so that the two fields span exactly one tick. Without a
    // body the progress reads 0.
    previousAnimProgress = animProgress;
    animProgress = body ? body->getAnimProgress() : 0.0f;
    // This must come before the base update: the missions read their input through this pointer.
    // The idle controller stands in for the player's while a script ignores it.
    controller = values().ignorePlayerControl.get() != 0 ? &idleController : &getGameController();
    if (auto* player = dynamic_cast<NewPlayerControl*>(subControl))
        player->setInput(controller);
    if (const vorn::Camera* camera = vorn::activeCamera())
        cameraHeading = vorn::coords::heading(camera->getOrient());
    AIDispatch::updateTask();
    // The carried Pim has a player dispatch too, but the camera's height is the controlled child's.
    if (const Critter* child = getCritter(); child && child->isControlledChild())
        values().camTargetZ = getCameraTargetPoint().z;
}

void PlayerDispatch::onMessage(const vorn::Message& message) {
    Critter* self = getCritter();
    switch (message.type) {
    case vorn::MessageType::Teleported:
        targetHeight = getCameraTargetPoint().z;
        if (const auto* teleported = message.as<TeleportedMessage>())
            heading = vorn::coords::heading(teleported->orientation);
        return;
    case vorn::MessageType::FollowerMissions:
        if (const auto* followers = message.as<FollowerMissionsMessage>())
            std::copy(std::begin(followers->missions), std::end(followers->missions), followMissions);
        return;
    // With a state machine the blow is handed over and that machine decides; without one, it
    // interrupts whatever missions are running.
    case vorn::MessageType::Damage: {
        const auto* damage = message.as<WendleDamageMessage>();
        if (!damage || !self)
            return;
        // An amount of 100 or more skips both tests below. With 99 the blow is dropped during a
        // letterbox, while the level holds the pad, or while she is invulnerable.
        const bool overwhelming = damage->amount >= kOverwhelmingDamage;
        BaseLevel* active = BaseLevel::activeLevel();
        if (!overwhelming && (values().letterBox.get() != 0 || (active && active->wantControllerPaused())))
            return;
        if (!overwhelming && (self->isInvulnerable() || damage->amount <= 0))
            return;
        if (subControl) {
            subControl->onMessage(CSDamageMessage(self, *damage));
            return;
        }
        // A blow that says nothing of its way throws her away from where it landed.
        kesh::Vec3f direction = damage->direction;
        if (direction == kesh::Vec3f::zero) {
            const kesh::Vec3f away = self->getPosition() - damage->point;
            // If she stands exactly on the point of impact there is no way to point, and the
            // direction stays zero instead of being normalized from nothing.
            if (away != kesh::Vec3f::zero)
                direction = away.normalized();
        }
        const kesh::Dispatcher::ScopedSpawn scope(&getDispatcher());
        // The running missions are suspended before the new mode starts; the other way round, the
        // mode would be suspended along with them.
        getDispatcher().suspendAllThreads();
        playerOuchMode(this, static_cast<int>(damage->amount), direction);
        return;
    }
    case vorn::MessageType::InLightField:
        if (self && !self->isInvulnerable())
            reportSeenInLight(*self, message.sender);
        return;
    case vorn::MessageType::StuckInGoo:
        if (const auto* stuck = message.as<StuckInGooMessage>()) {
            const kesh::Dispatcher::ScopedSpawn scope(&getDispatcher());
            getDispatcher().suspendAllThreads();
            stuckInGoo(this, stuck->goo);
        }
        return;
    default:
        if (subControl)
            subControl->onMessage(message);
        return;
    }
}

// The field hears first, then every listed critter outside the party. Without a party nobody is
// left out, not even the child herself.
void PlayerDispatch::reportSeenInLight(Critter& self, vorn::Thing* field) const {
    const SeenInLightMessage seen(&self, field);
    if (field)
        field->onMessage(seen);
    const SquadController* party = SquadController::getController();
    // A copy: a critter may go while it hears the news.
    const std::vector<Critter*> critters = Critter::getCritterList();
    for (Critter* critter : critters)
        if (critter && (!party || !party->isQuarrell(critter)))
            critter->onMessage(seen);
}

// The mission is spawned before the dispatch has a critter, so a control chosen by name is already
// in subControl when initCritter comes.
PlayerDispatch* makePlayerControl(GameLevel* level, const char* featureName) {
    auto* dispatch = new PlayerDispatch(level);
    nastyHackMission(dispatch, featureName);
    return dispatch;
}

void nastyHackMission(PlayerDispatch* dispatch, const char* featureName) {
    auto* mission = new NastyHackMission(dispatch, featureName);
    dispatch->spawn(mission);
}

NastyHackMission::NastyHackMission(PlayerDispatch* dispatch, const char* name) : owner(dispatch) {
    createControl(name);
}

NastyHackMission::~NastyHackMission() {
    freeControl(false);
}

// A null or unknown name leaves both pointers null. update() then chooses by the critter's
// features once there is one.
void NastyHackMission::createControl(const char* name) {
    if (name && std::strcmp(name, "tobrek") == 0)
        control = makeNewTobrekControl();
    else if (name && std::strcmp(name, "maren") == 0)
        control = makeNewMarenControl();
    else
        control = nullptr;
    owner->subControl = control;
}

// Does nothing the second time, as the first call leaves control null. Without `clearDispatch` the
// dispatch's pointer is cleared only if it still names this control, so a control set by someone
// else survives.
void NastyHackMission::freeControl(bool clearDispatch) {
    if (!control)
        return;
    if (clearDispatch || owner->subControl == control)
        owner->subControl = nullptr;
    // Both pointers are already null when the control is told, so nothing it calls in turn can
    // reach it through them.
    std::exchange(control, nullptr)->critterDestroyed();
}

void NastyHackMission::handleSuspend() {
    freeControl(true);
}

kesh::FrameResult NastyHackMission::update() {
    Critter* self = owner->getCritter();
    if (!self)
        return kesh::FrameResult::Yield;
    // Reached after a suspension or when the name given was unknown. The dispatch's initCritter
    // may have long passed, so the new control is set up here, with the species as the only field
    // filled in.
    if (!control) {
        createControl(self->hasAnyFeature(feature::kMaren) ? "maren" : "tobrek");
        CritterInit init;
        init.species = &self->getSpecies();
        control->initCritter(self, init);
    }
    // On stilts the invention is put away every tick and the countdown stands still.
    if (self->hasAnyFeature(feature::kMarenStilts)) {
        self->deactivateInvention();
    } else if (--inventionCountdown <= 0) {
        if (!self->getHeldThing())
            control->showInvention();
        // Holds the counter at 0, so that it doesn't run ever further below while nothing happens.
        // After an action sets it to 5, the invention comes back on the fifth tick, and only if
        // her hands are empty.
        inventionCountdown = 0;
    }
    // Granted anew each tick; a push takes the same flag away each tick, so switching is refused
    // while one runs.
    if (SquadController* party = SquadController::getController())
        party->stateFlags |= SquadController::kMaySwitch;
    if (probeAction())
        inventionCountdown = 5;
    return kesh::FrameResult::Yield;
}

bool NastyHackMission::probeAction() {
    if (control && !control->canAction())
        return false;
    kesh::ControllerState& pad = owner->controller ? *owner->controller : getGameController();
    BaseLevel* active = BaseLevel::activeLevel();
    // Waits until the level stops holding the pad. A button still down then is marked as
    // acknowledged, so it can't pass for a fresh press below. The flag is static, so it outlasts
    // the mission that set it.
    if (s_justActioned && !(active && active->wantControllerPaused())) {
        if (pad.buttons[BUTTON_ACTION] > 0)
            pad.acknowledged[BUTTON_ACTION] = true;
        s_justActioned = false;
    }
    Targeter& targeter = *Targeter::getGlobalTargeter();
    const bool fresh = pad.buttons[BUTTON_ACTION] > 0 && !pad.acknowledged[BUTTON_ACTION];
    if (!fresh || !targeter.getActionTarget()) {
        targeter.activateActionItem(0.0f);
        return false;
    }
    // The press is not acknowledged here, so it can still count once the other button is let go.
    for (kesh::Button busy : {BUTTON_JUMP, BUTTON_ATTACK, BUTTON_SWITCH_PLAYERS, BUTTON_STILTS})
        if (pad.buttons[busy] > 0)
            return false;
    switch (static_cast<ActionCode>(targeter.actionCode)) {
    case ActionCode::Door:
    case ActionCode::Deploy:
    case ActionCode::Elevator:
    case ActionCode::Ladder:
    case ActionCode::Pickup:
    case ActionCode::Open:
    case ActionCode::PlatformOther:
    case ActionCode::Unknown:
        targeter.activateActionItem(1.0f);
        pad.acknowledged[BUTTON_ACTION] = true;
        break;
    case ActionCode::Pushable:
        // The state machine may refuse to leave its present state for a push; then the press stays
        // unacknowledged.
        if (control && !control->verifyTransition(kCSPush))
            return false;
        // The push is made before anything is suspended, so a target that can't be pushed leaves
        // the state machine running. The press is used up either way. The followers' missions go
        // along so that the push can hold them back.
        if (PlayerMissionPush* push = makePlayerMissionPush(targeter.getActionTargetAsPlatform(),
                                                            owner->followMissions[0], owner->followMissions[1])) {
            owner->getDispatcher().suspendAllThreads();
            owner->push(push);
        }
        pad.acknowledged[BUTTON_ACTION] = true;
        break;
    default: return false;
    }
    if (active)
        active->controllerPauseTicks = kActionPauseTicks;
    s_justActioned = true;
    return true;
}

}  // namespace game
