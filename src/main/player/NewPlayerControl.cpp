/*
 * Drives a child from the player's pad. On update the sticks are first turned into the camera's
 * frame, then the input rules look at the current state and signal falls, jumps and the other
 * transitions. An attack runs through `attackStage`, which attack, updateSpineJoint and
 * attackFinished share: the spine must come round to the target before the invention fires. Damage
 * messages lower the group's health and may put the child into its hurt state. The movement step
 * adds wind in the air and then keeps the navigation cell up to date.
 */
#include "main/player/NewPlayerControl.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/camera/FirstPersonCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/Game.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/items/BonedInvention.h"
#include "main/items/Invention.h"
#include "main/nav/Mesh.h"
#include "main/nav/Path.h"
#include "main/player/ActionStates.h"
#include "main/player/AirStates.h"
#include "main/player/GroundStates.h"
#include "main/player/InvulnerabilityTask.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SpecialStates.h"
#include "main/player/SquadController.h"
#include "main/player/StiltStates.h"
#include "main/player/Targeter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace game {

namespace {

constexpr std::uint32_t kItemTouch = 0x8080;
/// A navigation cell nearer than this (squared) needs no new search.
constexpr float kNavKeepDistanceSquared = 9.0f;
constexpr unsigned kNavCellsPerTick = 100;

constexpr float kAimLimit = 1.5707964f;     ///< π/2: the spine turns no further, and a target beyond is lost
constexpr float kAimedWithin = 0.3926991f;  ///< π/8
constexpr const char* kSpineBone = "spine0";
/// The overlay that plays over whatever the child does while an invention fires.
constexpr unsigned kAttackOverlayFlags = kPlayOnceAtOnce | kPlayKeepOthers;

struct Tuning {
    vorn::GameStateVar windSpeed{"windspeed"};
    vorn::GameStateVar windX{"winddirx"};
    vorn::GameStateVar windY{"winddiry"};
    vorn::GameStateVar windZ{"winddirz"};
    kesh::DebugOption enableWind{"enable wind", 0, 0, 2};
    kesh::DebugOption searchDisabled{"navigation/player search disable", 0, 0, 2};
    kesh::DebugOption lookAtTarget{"enable look at target", 0, 0, 2};
    kesh::DebugOption acquireUmbrella{"acquire umbrella", 0, 0, 2};
    kesh::DebugOption traceTransitions{"newplayerctrl/trace transitions", 0, 0, 2};
    kesh::DebugOption logMoreInfo{"newplayerctrl/log more info", 0, 0, 2};

    /// The game state that the children's controls read, there for scripts from the first control on; a value that
    /// a script set earlier stays.
    Tuning() {
        for (const char* name :
             {"bopper_equipped", "inhaler_equipped", "popper_equipped", "inhaler_bag_equipped", "shoes", "umbrella",
              "collectSnakes", "shootingGallery", "sidle", "showActiveInvention", "disableShooting",
              "* bopper/inv. bubble start time", "* attack/inv. bubble debug"})
            declared.emplace_back(std::make_unique<vorn::GameStateVar>(name));
        // These two are tolerances and times that must not start at nothing, so they are given 1
        // as their initial value.
        for (const char* name : {"* bopper/inv. bubble duration", "* attack/inv. bubble tolerance"}) {
            declared.emplace_back(std::make_unique<vorn::GameStateVar>());
            declared.back()->init(name, 1.0f);
        }
    }

    // Held by pointer, so that a variable keeps its address while the vector grows.
    std::vector<std::unique_ptr<vorn::GameStateVar>> declared;
};

/// Made on first use and never destroyed, so that no exit-time destructor reaches the shared values.
Tuning& tuning() {
    static Tuning* values = new Tuning;
    return *values;
}

/// A melee blow and a fall have their own hurt animations.
int ouchAnimFor(DamageType type) {
    switch (type) {
    case DamageType::Melee: return critteranim::Ouch;
    case DamageType::Fall: return critteranim::FallOuch;
    default: return critteranim::Ouch2;
    }
}

bool isOneOf(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

vorn::Bone* spineBone(const Critter* child) {
    vorn::Body* body = child ? child->getBody() : nullptr;
    return body ? body->getBone(kSpineBone) : nullptr;
}

vorn::Thing* currentAttackTarget() {
    return Targeter::getGlobalTargeter()->attackTarget.get();
}

}  // namespace

NewPlayerControl::NewPlayerControl() {
    registerState(kCSIdle, CSIdle::creator);
    registerState(kCSIdleReset, CSIdleReset::creator);
    registerState(kCSJump, CSJump::creator);
    registerState(kCSJumpLand, CSJumpLand::creator);
    registerState(kCSFall, CSFall::creator);
    registerState(kCSSkid, CSSkid::creator);
    registerState(kCSWalk, CSWalk::creator);
    registerState(kCSFidget, CSFidget::creator);
    registerState(kCSCheat, CSCheat::creator);
    registerState(kCSFreezePlayer, CSFreezePlayer::creator);
    registerState(kCSFirstPerson, CSFirstPerson::creator);
    registerState(kCSOuch, CSOuch::creator);
    registerState(kCSPlayAnim, CSPlayAnim::creator);
    registerState(kCSDefeat, CSDefeat::creator);
    registerInventionStates(*this);
    defaultStateId = kCSIdleReset;
    // Called for its side effect: the first call declares the game state, before a tick asks for a
    // value.
    tuning();

    vorn::ConfigTable table;
    if (table.findTable("cameraSwitch"))
        cameraSwitchDuration = table.getFloat("camera_switch_duration", cameraSwitchDuration);
}

NewPlayerControl::~NewPlayerControl() = default;

kesh::ControllerState& NewPlayerControl::getInput() const {
    // A control with no input of its own reads the shared game controller. The reference is
    // writable, and applyInputRules marks presses as taken through it.
    return input ? *input : getGameController();
}

CritterState* NewPlayerControl::newIdleCreator(CritterStateControl* control, const CSParamBlock* params) {
    // A child that holds a weapon idles with the holding flag.
    const Critter* child = control ? control->getCritter() : nullptr;
    Invention* held = child ? child->getHeldThing() : nullptr;
    const CSIdle::ParamBlock* given = paramsOf<CSIdle::ParamBlock>(params);
    // A given block that already asks for holding goes through unchanged; a missing one, or one
    // with 0, is replaced for a weapon holder.
    if (held && held->isWeapon() && (!given || given->holding == 0)) {
        const CSParamBlockTyped<CSIdle::ParamBlock> holding(CSIdle::ParamBlock{.holding = 1});
        return CSIdle::creator(control, &holding);
    }
    return CSIdle::creator(control, params);
}

bool NewPlayerControl::probeTouchdown(NewPlayerControl* control) {
    // Having a reference frame counts as standing on something; applyInputRules uses the same test
    // to start a fall.
    return control->getReferenceFrame() != nullptr;
}

void NewPlayerControl::setTempInvulnerable(float seconds, bool /*unused*/) {
    // A new call overwrites the time left and does not add to it: 0.5 set while 2 seconds remain
    // leaves 0.5. processSticks counts it down and clears the flag.
    invulnerableTime = seconds;
    if (Critter* self = getCritter())
        self->tempInvulnerable = true;
}

void NewPlayerControl::hideInvention() {
    vorn::GameStateVar::set("showActiveInvention", 0.0f);
    if (Critter* self = getCritter())
        self->deactivateInvention();
}

void NewPlayerControl::attack() {
    // The target is taken now, but nothing fires yet. updateSpineJoint moves the stage from Aiming
    // to Aimed, and attackFinished moves it on to Playing.
    attackTarget = currentAttackTarget();
    attackStage = AttackStage::Aiming;
}

void NewPlayerControl::endAim() {
    // Gives the spine back to the skeleton. The aim angles are kept, so the next aim eases on from
    // them.
    if (vorn::Bone* bone = spineBone(getCritter()))
        bone->locked = false;
    attackTarget = nullptr;
}

bool NewPlayerControl::attackFinished() {
    Critter* self = getCritter();
    Invention* held = self ? self->getHeldThing() : nullptr;
    BonedInvention* boned = held ? held->isBonedInvention() : nullptr;
    switch (attackStage) {
    case AttackStage::Aimed:
        // Fires once, because the stage moves on in the same call. Without a boned invention the
        // stage still advances, and the next call ends the attack.
        if (boned) {
            setAnim(critteranim::AttackOverlay, kAttackOverlayFlags);
            boned->activate();
        }
        attackStage = AttackStage::Playing;
        return false;
    case AttackStage::Playing:
    case AttackStage::PlayingOn:
        // The attack lasts as long as the invention stays active; after that the aim is released
        // and the caller is told that it is over.
        if (boned && boned->isActive())
            return false;
        endAim();
        return true;
    default: return false;
    }
}

void NewPlayerControl::updateSpineJoint() {
    Critter* self = getCritter();
    if (!self)
        return;
    // Without the bone the aim is still taken, so that the attack goes on; only the bone's part is left out.
    vorn::Bone* bone = spineBone(self);
    if (bone)
        bone->locked = true;

    kesh::Vec3f direction = kesh::Vec3f::zero;
    if (attackStage != AttackStage::Idle) {
        vorn::Thing* current = currentAttackTarget();
        // Aims at the target only if it is still the targeter's choice. After a change the new one
        // is stored and the present aim is held for this call; the turn towards it starts on the
        // next. With no target the aim also holds, so the attack can go off straight ahead of the
        // spine.
        if (attackTarget && attackTarget.get() == current) {
            const kesh::Vec3f local = self->getWorldMatrix().inverseAffine().transformPoint(current->getPos());
            direction = local - (bone ? bone->world.translation() : kesh::Vec3f::zero);
        } else {
            attackTarget = current;
            direction = vorn::coords::forwardAxis(aimYaw, aimPitch);
        }
    }
    const float yaw = std::clamp(vorn::coords::heading(direction), -kAimLimit, kAimLimit);
    const float pitch = std::clamp(vorn::coords::pitch(direction), -kAimLimit, kAimLimit);
    // Compares with the aim reached so far, not with straight ahead. From an aim of -1.0 a target
    // at 1.0 is 2.0 away, beyond the limit of about 1.57, so it is dropped and the aiming starts
    // over, even if the attack was already playing.
    if (std::fabs(kesh::wrapAngle(yaw - aimYaw)) > kAimLimit ||
        std::fabs(kesh::wrapAngle(pitch - aimPitch)) > kAimLimit) {
        attackTarget = nullptr;
        attackStage = AttackStage::Aiming;
    }
    // Covers half of the remaining angle per call, whatever the tick's length. For a target at 1.0
    // the aim goes from 0 to 0.5 and then 0.75; the remainder of 0.25 is now below kAimedWithin,
    // so the second call reaches Aimed.
    aimYaw += (yaw - aimYaw) * 0.5f;
    aimPitch += (pitch - aimPitch) * 0.5f;
    if (attackStage == AttackStage::Aiming && std::fabs(yaw - aimYaw) < kAimedWithin &&
        std::fabs(pitch - aimPitch) < kAimedWithin)
        attackStage = AttackStage::Aimed;
    // The aim replaces the bone's turn; it stays where the skeleton puts it.
    if (bone)
        bone->local = vorn::coords::orient(aimYaw, aimPitch, 0).toMatrix4(bone->local.translation());
}

void NewPlayerControl::showInvention() {
    vorn::GameStateVar::set("showActiveInvention", 1.0f);
    maybeActivateInvention();
}

bool NewPlayerControl::canSwitchPlayers() const {
    // This list also decides canAttack and the party's kMaySwitch flag, so a state added here
    // gains all three.
    return isOneOf(getState(), {kCSWalk, kCSFidget, kCSIdleReset, kCSIdle, kCSJumpLand, kCSFirstPerson});
}

bool NewPlayerControl::canAttack() const {
    return canSwitchPlayers();
}

bool NewPlayerControl::canAction() const {
    // Unlike the list for switching, this one takes in stilts and sidling but leaves out the
    // fidget, the landing and first person.
    return isOneOf(getState(),
                   {kCSWalk, kCSIdleReset, kCSIdle, kCSStiltsIdle, kCSStiltsWalk, kCSSidleIdle, kCSSidleMove});
}

void NewPlayerControl::update() {
    processSticks();
    applyInputRules();
}

void NewPlayerControl::processSticks() {
    // The control must have a critter by now; it is used without a test.
    Critter& self = *getCritter();
    const float dt = tickSeconds();
    // The countdown ends only the attack's short window; the longer safety after a blow is another's to end.
    if (self.tempInvulnerable) {
        invulnerableTime -= dt;
        if (invulnerableTime <= 0)
            self.tempInvulnerable = false;
        if (vorn::SharedValue::findOrCreate("* attack/inv. bubble debug")->value != 0) {
            const float widen = vorn::SharedValue::findOrCreate("* attack/inv. bubble tolerance")->value;
            kesh::BoundingBox bubble = self.getBooBounds();
            // The box grows sideways only; its height stays that of the critter's bounds.
            bubble.min -= kesh::Vec3f{widen, widen, 0};
            bubble.max += kesh::Vec3f{widen, widen, 0};
            gorel::queueDebugBox(bubble, kesh::Color4f::BLUE, kesh::Mat4f::identity);
        }
    }

    // Stick directions turn from the old camera's frame to the new one's over the switch time.
    const vorn::Camera* camera = vorn::activeCamera();
    // With no active camera both headings are equal, so the blend below has nothing to turn.
    const float current = camera ? vorn::coords::heading(camera->getOrient()) : WendleCamStack::sPrevHeading;
    const float previous = WendleCamStack::sPrevHeading;
    const float elapsed = static_cast<float>(WendleCamStack::sTicksSinceChange) * dt;
    // Runs from 0 to 1 and stays there. A duration of zero or less switches at once and avoids the
    // division.
    const float blend = cameraSwitchDuration > 0 ? std::min(1.0f, elapsed / cameraSwitchDuration) : 1.0f;
    // Wrapping the difference makes the turn take the short way: from 3.0 to -3.0 it is about
    // 0.28, not -6, and half-way the reference is about 3.14.
    const float reference = previous + blend * kesh::wrapAngle(current - previous);

    const kesh::ControllerState& pad = getInput();
    sticks[0].process(pad.mainStick, reference, dt);
    sticks[1].process(pad.cStick, reference, dt);
}

void NewPlayerControl::applyInputRules() {
    // Refreshed before any of the returns below, so the flag follows the state also in the air.
    if (SquadController* party = SquadController::getController()) {
        if (canSwitchPlayers())
            party->stateFlags |= SquadController::kMaySwitch;
        else
            party->stateFlags &= ~SquadController::kMaySwitch;
    }
    const int state = getState();
    // Off the ground the remaining rules are skipped, even when the state refuses the fall.
    // Jumping, gliding and the cheat are excused, as they leave the ground on purpose.
    if (!getReferenceFrame() && !isOneOf(state, {kCSJump, kCSJumpGlide, kCSCheat})) {
        if (verifyTransition(kCSFall))
            signalTransition(TransitionType::Replace, kCSFall, nullptr);
        return;
    }

    // Stands for no request. It still reaches verifyTransition below, which has to refuse it.
    int request = -1;
    kesh::ControllerState& pad = getInput();
    if (!isOneOf(state, {kCSJumpGlide, kCSCheat}) && pad.buttons[BUTTON_JUMP] > 0 && !pad.acknowledged[BUTTON_JUMP]) {
        // The press is marked as taken before the state is asked, so a jump that is refused now is
        // not kept for later.
        pad.acknowledged[BUTTON_JUMP] = true;
        request = kCSJump;
    }
    // This rule and the first-person one signal without asking verifyTransition, and both return
    // before the jump is signalled, so they win over a jump press on the same tick.
    if (g_cheatButtons && state != kCSCheat && pad.buttons[BUTTON_CHEAT_FLY] > 0) {
        signalTransition(TransitionType::Replace, kCSCheat, nullptr);
        return;
    }
    if (isOneOf(state, {kCSIdle, kCSIdleReset}) && wantFirstPersonCamera()) {
        if (getCritter()->hasAnyFeature(feature::kMaren))
            maybeActivateInvention();
        signalTransition(TransitionType::Replace, kCSFirstPerson, nullptr);
        return;
    }
    if (verifyTransition(request))
        signalTransition(TransitionType::Replace, request, nullptr);
    // Reached only when no rule above has returned; with the option off the old look target is
    // left alone.
    if (tuning().lookAtTarget)
        getCritter()->lookAtTarget = Targeter::getGlobalTargeter()->getClosestTarget();
}

void NewPlayerControl::handleMessage(const CSMessage& message) {
    if (const auto* damage = message.as<CSDamageMessage>()) {
        // Health belongs to the group and is taken off before the state has a say. A blow of 2
        // against a health of 2 leaves 0, which resets the level and skips the hurt reaction.
        globals.setGroupHealth(globals.getGroupHealth() - static_cast<float>(damage->damage.amount));
        if (globals.getGroupHealth() <= 0) {
            resetLevelOnDeath();
            return;
        }
        new InvulnerabilityTask(getScheduler(), getCritter(), kHurtSafetySeconds);
        const kesh::Vec3f direction = damage->damage.direction;
        // Turns the child to face against the blow. A zero direction cannot be normalized, so the
        // facing is then left as it is.
        if (direction != kesh::Vec3f::zero)
            sit(vorn::coords::orient(-direction.normalized(), 0));
        OuchParamBlock ouch{.animId = ouchAnimFor(damage->damage.damageType), .direction = direction};
        // A state that refuses the hurt animation does not undo the blow: the health, the safety
        // task and the turn above already apply.
        if (topState() && verifyTransition(kCSOuch)) {
            const CSParamBlockTyped<OuchParamBlock> block(ouch);
            signalTransition(TransitionType::Replace, kCSOuch, &block);
        }
        return;
    }
    if (const auto* notify = message.as<CSNotifyMessage>(); notify && notify->name == "defeat_caught") {
        // Being caught is not put to verifyTransition; the animation is signalled whatever the
        // state, with the defeat state named to follow it. Other notifications go on to the base
        // class.
        const CSParamBlockTyped<CSPlayAnim::ParamBlock> caught({.animId = critteranim::Caught, .nextState = kCSDefeat});
        signalTransition(TransitionType::Replace, kCSPlayAnim, &caught);
        return;
    }
    CritterStateControl::handleMessage(message);
}

void NewPlayerControl::processMovementFrame(CSMovementFrame* frame) {
    Tuning& values = tuning();
    kesh::Vec3f wind{values.windX.get(), values.windY.get(), values.windZ.get()};
    float windSpeed = values.windSpeed.get();
    if (values.enableWind) {
        wind = {0, 1, 0};
        windSpeed = 4.5f;
    }
    // In a glide the wind is scaled by the tick and works as an acceleration; otherwise it goes in
    // at full speed. At 60 ticks a second a wind of 4.5 adds 0.075 in a glide and 4.5 in a fall.
    if (!getReferenceFrame())
        frame->velocity += getState() == kCSJumpGlide ? wind * (windSpeed * tickSeconds()) : wind * windSpeed;

    // The wind has to be in the frame before the base class processes it, and the cell is tracked
    // from the position that results.
    CritterStateControl::processMovementFrame(frame);
    if (!values.searchDisabled)
        trackNavCell();
}

void NewPlayerControl::trackNavCell() {
    Critter& self = *getCritter();
    if (!self.isNavigationAvailable() && !self.getNavPath())
        return;
    // Cells are measured from the feet, which lie one vertical radius below the critter's
    // position.
    const kesh::Vec3f feet = self.getPosition() - kesh::Vec3f{0, 0, self.bodyZRadius()};
    const nav::Cell* cell = self.navCell;
    const float cellDistanceSquared = cell ? (cell->getCentroid() - feet).lengthSquared() : 0.0f;
    // A cell within 3 units is good enough, and a search still under way is dropped.
    if (cell && cellDistanceSquared < kNavKeepDistanceSquared) {
        navSearch = {};
        return;
    }
    // A running search goes on over several ticks unless the feet have moved more than 3 units
    // from where it began.
    if (navSearch.isIdle() || (navSearchOrigin - feet).lengthSquared() > kNavKeepDistanceSquared) {
        // The search takes a plain distance, hence the root: a cell with a squared distance of 16
        // gives 4. Without a cell, FLT_MAX sets no practical bound.
        navSearch.start(feet, self.getNavAttributes(), cell ? std::sqrt(cellDistanceSquared) : FLT_MAX);
        navSearchOrigin = feet;
    }
    if (!navSearch.isFinished())
        navSearch.searchSomeCells(kNavCellsPerTick);
    // An unfinished search is kept for the next tick. One that ended without a cell leaves the old
    // cell in place.
    if (!navSearch.isFinished() || !navSearch.getCell())
        return;
    // The result must be handed over before the search is cleared.
    self.setCurrentNavCell(navSearch);
    navSearch = {};
    // The other older child's path ran from the old cell.
    if (SquadController* party = SquadController::getController()) {
        for (int slot : {kSlotTobrek, kSlotMaren}) {
            Critter* other = party->getPlayer(slot);
            if (other && other != &self)
                if (nav::Path* path = other->getNavPath())
                    path->current = path->last = -1;
        }
    }
}

void NewPlayerControl::handleItems() {
    Critter& self = *getCritter();
    const float r = self.getCollisionRadius();
    const kesh::Vec3f position = self.getPosition();
    // Spans 0.1 below the position and is then widened by the radii. With a radius of 0.5 and a
    // vertical radius of 1 it is 1 wide and 2.1 high, reaching a little further down than up.
    kesh::BoundingBox box = kesh::BoundingBox::spanning(position, position - kesh::Vec3f{0, 0, 0.1f});
    box.min -= kesh::Vec3f{r, r, self.bodyZRadius()};
    box.max += kesh::Vec3f{r, r, self.bodyZRadius()};
    vorn::SimCollisionResult hit;
    hit.asker = &self;
    if (!vorn::g_sim->thingTree->collideBox(&self, box, plim::collision::kItem, &hit) || !hit.hitThing)
        return;
    plim::GroundType touch;
    touch.flags = kItemTouch;
    // One item is told of the touch per call. The message points at a local, so the receiver must
    // not keep that pointer.
    hit.hitThing->onMessage(vorn::TouchMessage(&self, hit.point, &touch));
}

NewPlayerControl* makeNewPlayerControl() {
    return new NewPlayerControl;
}

}  // namespace game
