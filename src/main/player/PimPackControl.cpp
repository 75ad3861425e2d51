/*
 * Runs the Pim who rides on her carrier. makePimPackDispatchControl builds her critter and
 * dispatch and spawns a mission, which owns a PimPackControl for her behaviour and the tasks that
 * pin her to the carrier's bones. The control looks for items and threats on each update and
 * switches between states, while notify messages start the umbrella and the conducting. In the
 * states, updateAnimation mostly moves a step counter along and requests animations, and
 * updateState reads that counter to decide when to leave. The control and the reach state share
 * one static weak pointer to the item she reaches for.
 */
#include "main/player/PimPackControl.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/PlayerResources.h"
#include "main/items/BonedInvention.h"
#include "main/player/CSMessageRouter.h"
#include "main/player/GroundStates.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/SquadController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Used for both the control and the dispatch that it hangs on; the attach tasks take the next
// number.
constexpr int kControlPriority = 8;
constexpr int kAttachPriority = 9;
constexpr float kIdleBlend = 0.25f;
constexpr float kAllClearDelay = 5.0f;
// In radians, about 0.06 degrees: how close the spine must be to straight before she stops turning
// it back.
constexpr float kSpineSettled = 0.001f;
constexpr int kMaxPickCandidates = 10;

/// The carried form's animations that no other state plays.
enum PackAnim : int {
    kFidgetHidden = critteranim::FidgetHidden,
    // An exclusive end: simplePickAnim stops before this id, so it is never picked itself.
    kFidgetHiddenEnd = critteranim::FidgetHidden3,
};

/// Umbrella animations, played on the umbrella's own body.
constexpr int kUmbrellaIdle = critteranim::Idle;
constexpr int kUmbrellaActivate = critteranim::Activate;
constexpr int kUmbrellaDeactivate = critteranim::Deactivate;

// Idle, hide and reach all answer verifyTransition with this, so a message can take them to the
// umbrella or to conducting and nowhere else.
bool allows(int id) {
    return id == kCSUmbrellaOpen || id == kCSPimPackConduct;
}

bool isNotify(const CSMessage& message, const char* name) {
    const auto* notify = message.as<CSNotifyMessage>();
    return notify && notify->name == name;
}

}  // namespace

// Being weak, it reads as null once the item is destroyed, and the reach state then turns back
// just as it does when the item drops out of view.
kesh::WeakPtr<vorn::Thing> CSPimPackReach::sShinyThing;

PimPackControl::PimPackControl() {
    registerState(kCSPimPackConduct, CSPimPackConduct::creator);
    registerState(kCSPimPackReach, CSPimPackReach::creator);
    registerState(kCSPimPackHide, CSPimPackHide::creator);
    registerState(kCSIdle, CSPimPackIdle::creator);
    registerState(kCSFidget, CSFidget::creator);
    registerState(kCSUmbrellaOpen, CSUmbrellaOpen::creator);
    defaultStateId = kCSIdle;
}

void PimPackControl::initCritter(Critter* newCritter, const CritterInit& init) {
    CritterStateControl::initCritter(newCritter, init);
    // A task that is queued must leave its queue before it joins another.
    unschedule();
    setPriority(kControlPriority);
    scheduleSoon();
}

// The two names handled here stop here even when the top state refuses the change or no state is
// on the stack; the base class sees only the other messages.
void PimPackControl::handleMessage(const CSMessage& message) {
    CritterState* top = topState();
    if (isNotify(message, "umbrella_open")) {
        if (top && top->verifyTransition(kCSUmbrellaOpen))
            handleTransition(TransitionType::Replace, kCSUmbrellaOpen, nullptr);
        return;
    }
    if (isNotify(message, "pmg_start")) {
        if (top && top->verifyTransition(kCSPimPackConduct))
            handleTransition(TransitionType::Replace, kCSPimPackConduct, nullptr);
        return;
    }
    CritterStateControl::handleMessage(message);
}

bool PimPackControl::isInView(const vorn::Thing* thing, float halfAngle) const {
    const Critter* self = getCritter();
    if (!thing || !self)
        return false;
    // Her front is the negative Y axis of her orientation.
    const kesh::Vec3f view = -self->getOrient().transformYAxis();
    const kesh::Vec3f toThing = thing->getPos() - self->getPosition();
    // Something straight above or below has no heading to compare, so it counts as out of view.
    if (toThing.xy() == kesh::Vec2f{})
        return false;
    // Without the wrap, headings on either side of the half turn would look far apart: 170 degrees
    // against -170 gives 340, which wraps to -20 and lies within a half angle of 45. Only headings
    // are compared, so height doesn't matter.
    const float difference = kesh::wrapAngle(vorn::coords::heading(toThing) - vorn::coords::heading(view));
    return std::fabs(difference) < halfAngle;
}

vorn::Thing* PimPackControl::percieveItem() const {
    const Critter* self = getCritter();
    if (!self)
        return nullptr;
    kesh::StackArray<vorn::Thing*> near;
    vorn::g_sim->thingTree->find(self->getPosition(), kItemRange, near);
    // Returns the first match in the order the tree gives, not the nearest one. The half angle
    // makes a wedge 90 degrees wide.
    for (vorn::Thing* thing : near)
        if (thing != self && thing->hasAnyFeature(feature::kItem) && isInView(thing, kesh::kPi / 4))
            return thing;
    return nullptr;
}

int PimPackControl::perceiveThreat() const {
    const Critter* self = getCritter();
    const SquadController* party = SquadController::getController();
    if (!self)
        return 0;
    kesh::StackArray<vorn::Thing*> near;
    vorn::g_sim->thingTree->find(self->getPosition(), kThreatRange, near);
    for (vorn::Thing* thing : near) {
        const Critter* critter = thing->isCritter();
        // The whole half-space in front of her counts. Without a squad controller the isQuarrell
        // exemption falls away, and each critter in view other than herself is a threat.
        if (critter && critter != self && !(party && party->isQuarrell(critter)) && isInView(thing, kesh::kPi / 2))
            return 1;
    }
    return 0;
}

void PimPackControl::updateTask() {
    if (getCritter()) {
        vorn::Thing* item = percieveItem();
        threat = perceiveThreat();
        const int current = getState();
        const bool idle = current == kCSFidget || current == kCSIdle;
        // A threat comes before any interest in items. It interrupts only idle and fidget; in the
        // other states this branch still uses up the update, so reachTimer stands still meanwhile.
        if (current != kCSPimPackHide && threat == 1) {
            if (idle)
                handleTransition(TransitionType::Replace, kCSPimPackHide, nullptr);
        } else if (current == kCSPimPackHide) {
            CSMessageRouter::sendMessage(getCritter(), CSNotifyMessage(getCritter(), "all_clear"), 0);
        } else if (current == kCSPimPackReach) {
            // Refreshed on each update, so an item that leaves her view makes this null and ends
            // the reach.
            CSPimPackReach::sShinyThing = item;
            if (reachTimer >= 0)
                reachTimer += tickSeconds();
            // The timer has two meanings: from 0 up it measures the reach, below 0 it is the wait
            // before the next one. Giving up sets it to the negative wait and clears the item,
            // which takes the reach state out of Grabbing.
            if (reachTimer >= maxReachTime) {
                CSPimPackReach::sShinyThing = nullptr;
                reachTimer = -maxGiveupTime;
            }
        } else if (item) {
            // Climbs back only while an item is in view. With a maxGiveupTime of 4, the timer
            // starts at -4 and needs four seconds of seeing items before she reaches again. A
            // positive value left by a reach that ended early causes no wait.
            if (reachTimer <= 0)
                reachTimer += tickSeconds();
            if (idle && reachTimer >= 0) {
                reachTimer = 0;
                CSPimPackReach::sShinyThing = item;
                handleTransition(TransitionType::Replace, kCSPimPackReach, nullptr);
            }
        }
    }
    CritterStateControl::updateTask();
}

float CSPimPackIdle::calcNextFidgetTime() {
    return 5.0f + kesh::rrand(5.0f);
}

void CSPimPackIdle::updateAnimation(CSAnimationFrame* frame) {
    // The loop is requested once; moving to step 1 also lets updateState start counting towards a
    // fidget.
    if (step != 0)
        return;
    request(frame, critteranim::Idle, kPlayLoop, kIdleBlend);
    step = 1;
}

void CSPimPackIdle::updateState() {
    if (step < 1)
        return;
    elapsed += tickSeconds();
    if (elapsed <= nextFidgetTime)
        return;
    // The clock and the interval are renewed before the push, because the fidget goes on top of
    // this state and the idle carries on with them afterwards.
    elapsed = 0;
    nextFidgetTime = calcNextFidgetTime();
    pack().signalTransition(TransitionType::Push, kCSFidget, nullptr);
}

bool CSPimPackIdle::verifyTransition(int id) {
    return allows(id);
}

void CSPimPackHide::updateAnimation(CSAnimationFrame* frame) {
    switch (step) {
    case Begin:
        allClearDelay = kAllClearDelay;
        request(frame, critteranim::IdleHiddenBegin, kPlayOnce);
        step = Entering;
        break;
    case Entering:
        if (!animFinished())
            break;
        // Reached after the opening animation and again after each hidden fidget, so the wait for
        // the next fidget starts when the last one has ended.
        fidgetClock = 0;
        nextFidgetTime = calcNextFidgetTime();
        request(frame, critteranim::IdleHidden, kPlayLoop);
        step = Hidden;
        break;
    case Hidden:
        fidgetClock += tickSeconds();
        if (fidgetClock > nextFidgetTime) {
            if (const int fidget = simplePickAnim(kFidgetHidden, kFidgetHiddenEnd); fidget >= 0)
                request(frame, fidget, kPlayOnce);
            step = Entering;
        }
        break;
    case AllClear:
        // The delay is filled only in Begin and runs down only here, so she stays hidden for five
        // more seconds after the message before she comes out.
        allClearDelay -= tickSeconds();
        if (allClearDelay < 0) {
            request(frame, critteranim::IdleHiddenEnd, kPlayOnce);
            step = Leaving;
        }
        break;
    case Leaving:
        if (animFinished())
            step = Done;
        break;
    default: break;
    }
}

void CSPimPackHide::updateState() {
    if (step == Done)
        replaceWith(kCSIdle);
}

bool CSPimPackHide::handleMessage(const CSMessage& message) {
    // Accepted in Hidden alone: a message during the opening or a fidget is passed up, and a
    // repeat during the countdown doesn't start it again.
    if (step != Hidden || !isNotify(message, "all_clear"))
        return false;
    step = AllClear;
    return true;
}

bool CSPimPackHide::verifyTransition(int id) {
    return allows(id);
}

// Gives each animation that the species has in [first, last) a place in the draw. With ids 40 to
// 42 and no 41, the candidates are 40 and 42, and the random index is drawn for a count of 2. The
// cap on the count keeps the array from overflowing.
int CSPimPackHide::simplePickAnim(int first, int last) {
    const Species& species = pim().getSpecies();
    int candidates[kMaxPickCandidates];
    int count = 0;
    for (int id = first; id < last && count < kMaxPickCandidates; ++id)
        if (species.getAnimID(id))
            candidates[count++] = id;
    // Without a candidate the fidget is left out.
    return count > 0 ? candidates[kesh::irand(static_cast<std::uint32_t>(count))] : -1;
}

void CSPimPackConduct::updateAnimation(CSAnimationFrame* frame) {
    switch (step) {
    case Begin:
        request(frame, critteranim::ConductBegin, kPlayOnce);
        step = Starting;
        break;
    case Starting:
        if (animFinished()) {
            request(frame, critteranim::Conduct, kPlayLoop);
            step = Conducting;
        }
        break;
    case Clap:
    case Loser: {
        const int anim = step == Clap ? critteranim::Fidget3 : critteranim::Fidget9;
        // The animation id tells whether the clap or the loser animation has been requested yet,
        // so the message handler needs only to set the step. A repeated message while it plays
        // doesn't restart it.
        if (pim().getAnimId() != anim) {
            request(frame, anim, kPlayOnce);
        } else if (animFinished()) {
            // The animation is still finished when the call repeats, so Starting requests the
            // conducting loop in the same tick. The step is then Conducting, and the call goes no
            // deeper.
            step = Starting;
            updateAnimation(frame);
        }
        break;
    }
    default: break;
    }
}

void CSPimPackConduct::updateState() {
    if (step == Done)
        replaceWith(kCSIdle);
}

bool CSPimPackConduct::handleMessage(const CSMessage& message) {
    const auto* notify = message.as<CSNotifyMessage>();
    if (!notify)
        return false;
    if (notify->name == "pmg_start")
        step = Begin;
    else if (notify->name == "pmg_clap")
        step = Clap;
    else if (notify->name == "pmg_loser")
        step = Loser;
    else if (notify->name == "pmg_done")
        step = Done;
    else
        return false;
    return true;
}

kesh::Vec3f CSPimPackReach::lookDirection(const vorn::Bone& spine, bool towardsItem) const {
    vorn::Thing* item = sShinyThing.get();
    if (!towardsItem || !item)
        return {0, 1, 0};
    // Worked out in her own space and negated, because she faces along negative Y. An item
    // straight ahead gives a vector along positive Y, the same heading as the resting direction
    // above.
    return -(pim().worldToLocal(item->getPos()) - spine.world.translation());
}

void CSPimPackReach::updateAnimation(CSAnimationFrame* frame) {
    vorn::Body* body = pim().getBody();
    // Without the spine bone she only grabs, and the spine's turn is left out.
    if (vorn::Bone* spine = body ? body->getBone("pim_spine1") : nullptr) {
        spineHeading = vorn::coords::heading(spine->world.transformVector({0, 1, 0}));
        // Relies on the order of the steps: those before Returning turn her towards the item, the
        // later ones straighten her.
        const kesh::Vec3f look = lookDirection(*spine, step < Returning);
        // Keeps the spine within a quarter turn to either side, even for an item behind her.
        const float target = std::clamp(kesh::wrapAngle(vorn::coords::heading(look)), -kesh::kPi / 2, kesh::kPi / 2);
        const float delta = kesh::wrapAngle(target - spineHeading);
        // Turns by a share of what is left, so the motion slows as it arrives. The clamp stops a
        // long tick from overshooting: with 0.5 left and a tick times rate of 1.5, the product
        // 0.75 is cut to 0.5.
        const float turn = std::clamp(delta * tickSeconds() * kTurnRate, -std::fabs(delta), std::fabs(delta));
        spine->local = spine->local * vorn::coords::orient(turn, 0, 0).toMatrix4(kesh::Vec3f::zero);
        if (step == Returning) {
            // Uses the heading measured before this tick's turn, so she counts as settled one tick
            // after the spine has come to rest.
            const float rest = kesh::wrapAngle(vorn::coords::heading(lookDirection(*spine, false)) - spineHeading);
            if (std::fabs(rest) < kSpineSettled) {
                request(frame, fittingFidgets[kesh::irand(static_cast<std::uint32_t>(fittingFidgetsCount))], kPlayOnce);
                step = Fidgeting;
            }
        }
    } else if (step == Returning) {
        request(frame, fittingFidgets[kesh::irand(static_cast<std::uint32_t>(fittingFidgetsCount))], kPlayOnce);
        step = Fidgeting;
    }
    if (step == Begin) {
        if (pim().getAnimId() != critteranim::Grab)
            request(frame, critteranim::Grab, kPlayLoop);
        step = Grabbing;
    } else if (step == Grabbing && !sShinyThing) {
        step = Returning;
    }
}

void CSPimPackReach::updateState() {
    if (step == Fidgeting && animFinished())
        replaceWith(kCSIdle);
}

bool CSPimPackReach::verifyTransition(int id) {
    return allows(id);
}

void CSUmbrellaOpen::updateAnimation(CSAnimationFrame* frame) {
    Critter& self = pim();
    if (!self.getHeldThing())
        self.activateInvention("umbrella");
    // Null when she holds nothing or something of another type. Her own animations still play
    // then, and Closed finishes without waiting.
    auto* umbrella = dynamic_cast<BonedInvention*>(self.getHeldThing());
    switch (step) {
    case Opening:
        if (umbrella) {
            umbrella->followsHolder = 0;
            umbrella->setAnim(kUmbrellaActivate, vorn::AnimFlag::Restart);
        }
        request(frame, critteranim::UmbrellaBegin, kPlayOnce);
        step = Open;
        break;
    case Open:
        // The step stays Open after the loops begin; it takes the close message to move it on.
        if (animFinished()) {
            if (umbrella)
                umbrella->setAnim(kUmbrellaIdle, vorn::AnimFlag::Loop);
            request(frame, critteranim::UmbrellaIdle, kPlayLoop);
        }
        break;
    case Closing:
        if (umbrella)
            umbrella->setAnim(kUmbrellaDeactivate, vorn::AnimFlag::Restart);
        step = Closed;
        break;
    case Closed:
        // Waits for the umbrella's own closing animation, not Pim's, so the umbrella isn't taken
        // away half folded.
        if (!umbrella || umbrella->animFinished()) {
            self.deactivateInvention();
            step = Done;
        }
        break;
    default: break;
    }
}

void CSUmbrellaOpen::updateState() {
    if (step == Done)
        replaceWith(kCSIdle);
}

bool CSUmbrellaOpen::handleMessage(const CSMessage& message) {
    if (!isNotify(message, "umbrella_close"))
        return false;
    step = Closing;
    return true;
}

void PimPackCritter::recalcExtents() {
    if (!carrier)
        if (const SquadController* party = SquadController::getController())
            carrier = party->getPlayer(kSlotMaren);
    // Takes over the carrier's bounds whole. Without a carrier the bounds shrink to a point at her
    // own position.
    if (const Critter* on = carrier.get()) {
        setBooBounds(on->getBooBounds());
        renderExtents = on->getRenderExtents();
    } else {
        setBooBounds(kesh::BoundingBox::around(getPosition(), kesh::Vec3f::zero));
        renderExtents = getBooBounds();
    }
}

StickToCritterTask::StickToCritterTask(Critter& carried, Critter& carrier, const char* bone)
    : Task(carried.getScheduler(), kAttachPriority), carried(&carried), carrier(&carrier), bone(bone) {
    scheduleIn(1);
}

void StickToCritterTask::updateTask() {
    Critter* rider = carried.get();
    Critter* bearer = carrier.get();
    // Returning without a new schedule ends the task for good once either critter is gone. When
    // only the body or the bone is lacking, it goes on and tries again next time.
    if (!rider || !bearer)
        return;
    rider->alpha = bearer->alpha;
    vorn::Body* body = bearer->getBody();
    const vorn::Bone* joint = body ? body->getBone(bone) : nullptr;
    if (joint) {
        // The bone's matrix is in the bearer's space, so both position and rotation are taken
        // through the bearer before the warp. She is then raised by her own body radius.
        const kesh::Vec3f at = bearer->localToWorld(joint->world.translation());
        const kesh::Quat4f turn = kesh::Quat4f::fromMatrixUScale(joint->world);
        rider->warp(at + kesh::Vec3f{0, 0, rider->bodyZRadius()}, (bearer->getOrient() * turn).normalized(),
                    bearer->getCell());
    }
    scheduleIn(1);
}

JointConstraintTask::JointConstraintTask(Critter& carried, Critter& carrier, const char* bone)
    : Task(carried.getScheduler(), kAttachPriority), carried(&carried), carrier(&carrier), bone(bone) {
    scheduleIn(1);
}

void JointConstraintTask::updateTask() {
    Critter* rider = carried.get();
    Critter* bearer = carrier.get();
    if (!rider || !bearer)
        return;
    vorn::Body* own = rider->getBody();
    vorn::Body* theirs = bearer->getBody();
    vorn::Bone* mine = own ? own->getBone(bone) : nullptr;
    const vorn::Bone* source = theirs ? theirs->getBone(bone) : nullptr;
    if (mine && source) {
        mine->local = source->local;
        mine->world = source->world;
        mine->locked = true;
        // Rebuilds the world matrices of her whole skeleton, so bones below the copied one follow
        // it. A bone uses its parent's matrix as it stands at that moment, so parents have to come
        // before their children in the list.
        for (vorn::Bone& each : own->getBones())
            each.world = each.parent ? each.local * each.parent->world : each.local;
    }
    scheduleIn(1);
}

NastyHackPimPackMission::NastyHackPimPackMission(PlayerDispatch* dispatch) : owner(dispatch) {
    createControl();
    owner->unschedule();
    owner->setPriority(kControlPriority);
    owner->scheduleSoon();
}

NastyHackPimPackMission::~NastyHackPimPackMission() {
    freeControl(false);
}

void NastyHackPimPackMission::createControl() {
    control = makePimPackControl(owner->getCritter());
    owner->subControl = control;
}

void NastyHackPimPackMission::freeControl(bool clearDispatch) {
    if (!control)
        return;
    // Leaves the dispatch's pointer alone if another control has taken its place, unless the
    // caller asks for it to be cleared anyway.
    if (clearDispatch || owner->subControl == control)
        owner->subControl = nullptr;
    // The member is emptied before the control is told to go, so a further call finds null and
    // returns.
    std::exchange(control, nullptr)->critterDestroyed();
}

void NastyHackPimPackMission::attach(Critter& carried, Critter& bearer) {
    // Runs on each update, so each task is made only when its slot is empty. The rider is
    // registered with the bearer just once, together with the stick task.
    if (!stickTask) {
        stickTask = std::make_unique<StickToCritterTask>(carried, bearer, kJoints[0]);
        bearer.registerAttachedCritter(&carried);
    }
    for (std::size_t each = 0; each < kJoints.size(); ++each)
        if (!jointTasks[each])
            jointTasks[each] = std::make_unique<JointConstraintTask>(carried, bearer, kJoints[each]);
}

kesh::FrameResult NastyHackPimPackMission::update() {
    Critter* carried = owner->getCritter();
    // The carrier may not be in the squad yet when the mission starts, so the search repeats until
    // one is found.
    if (!carrier)
        if (const SquadController* party = SquadController::getController())
            carrier = party->getPlayer(kSlotMaren);
    if (Critter* bearer = carrier.get(); bearer && carried)
        attach(*carried, *bearer);
    if (!control && carried) {
        createControl();
        CritterInit init;
        init.species = &carried->getSpecies();
        control->initCritter(carried, init);
    }
    return kesh::FrameResult::Yield;
}

void nastyHackPimPackMission(PlayerDispatch* dispatch) {
    dispatch->spawn(new NastyHackPimPackMission(dispatch));
}

PimPackControl* makePimPackControl(Critter* critter) {
    auto* control = new PimPackControl;
    if (critter) {
        CritterInit init;
        init.species = &critter->getSpecies();
        control->initCritter(critter, init);
    }
    return control;
}

PlayerDispatch* makePimPackDispatchControl(GameLevel* level) {
    const char* speciesName = getSpeciesFromString("pimpack");
    Species* species = speciesName ? findSpecies(speciesName) : nullptr;
    if (!species)
        kesh::die("The carried Pim has no species: give \"pimpack\" an entry in playerspecies and in species.");
    // Set on the species before the critter is made from it, so the pack's features are already
    // there when she is built.
    species->showFeatures |= vorn::featuresFromString("pim_pack") | feature::kPimPack;

    CritterInit init;
    init.species = species;
    auto* carried = new PimPackCritter(init);
    if (vorn::Body* body = carried->getBody())
        body->highQualityAlpha = true;
    if (CritterControl* made = carried->getControl()) {
        // The control that came with the critter is detached before it is told to go, so the
        // critter doesn't keep a pointer to it while the dispatch takes over.
        carried->setControl(nullptr);
        made->critterDestroyed();
    }
    carried->setFeatures(carried->getFeatures() & ~feature::kCritter);
    carried->solid = false;

    auto* dispatch = new PlayerDispatch(level);
    carried->setControl(dispatch);
    dispatch->initCritter(carried, init);
    // Has to come after initCritter: the mission's constructor takes the critter from the
    // dispatch. Earlier, the control would be made without a critter, and update, finding a
    // control in place, would never give it one.
    nastyHackPimPackMission(dispatch);
    return dispatch;
}

}  // namespace game
