/*
 * Runs a critter from a stack of states, where the top one plans the tick and this control carries
 * the plan out. updateTask first fills an empty stack with the default state, then drains the
 * message queue, and only then asks the top state for movement, animation and its own update. The
 * order matters because a message may change which state is on top. Popped states are kept in
 * retiredStates while messages are handled, since the code that asked for the pop may still be
 * running inside one. The ground found by the movement step is kept between ticks as the critter's
 * reference frame.
 */
#include "main/player/CritterStateControl.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/player/CSMessageRouter.h"

namespace game {

namespace {

constexpr float kGroundProbeReach = 0.2f;

// A quaternion and its negative describe the same rotation. Choosing the one with w at or above
// zero gives each turn a steady sign, so (0, 0, 0, -1) comes out as (0, 0, 0, 1).
kesh::Quat4f normalizedPositive(const kesh::Quat4f& q) {
    kesh::Quat4f n = q.normalized();
    return n.w < 0 ? -n : n;
}

}  // namespace

CritterStateControl::CritterStateControl() = default;

CritterStateControl::~CritterStateControl() = default;

void CritterStateControl::registerState(int id, Creator creator) {
    stateRegistry[id] = creator;
}

void CritterStateControl::signalTransition(TransitionType transition, int id, const CSParamBlock* params) const {
    auto* self = const_cast<CritterStateControl*>(this);
    // While the queue is drained the stack may change on the spot, because retire keeps popped
    // states alive. At other times the caller may be a state in the middle of its update, so the
    // request travels as a message instead.
    if (processingMessages) {
        self->handleTransition(transition, id, params);
        return;
    }
    Critter* target = critter.get();
    if (!target)
        return;
    const std::uint32_t frame = getScheduler() ? getScheduler()->getCurrentFrame() : 0;
    // The parameters are cloned because the message is handled after this call has returned, when
    // the caller's block may be gone.
    CSTransitionMessage message(target, transition, id, params ? params->clone() : nullptr, false, frame);
    CSMessageRouter::sendMessage(target, message, 0);
}

void CritterStateControl::handleTransition(TransitionType transition, int id, const CSParamBlock* params) {
    onNotifyTransition(transition, id, params);
    // Taken before the stack changes; it is -1 when the stack was empty.
    previousStateId = getState();
    switch (transition) {
    case TransitionType::Push:
        if (CritterState* top = topState())
            top->suspend();
        pushState(id, params);
        break;
    case TransitionType::Replace:
        // The state below the replaced one gets neither resume nor suspend, as it is covered both
        // before and after.
        popState();
        pushState(id, params);
        break;
    case TransitionType::Pop:
        popState();
        if (CritterState* top = topState())
            top->resume();
        break;
    case TransitionType::ClearAndPush:
        while (!stateStack.empty())
            popState();
        // Only here does an id of -1 stand for the default state; Push and Replace look it up in
        // the registry as it is.
        pushState(id == -1 ? defaultStateId : id, params);
        break;
    }
}

void CritterStateControl::pushState(int id, const CSParamBlock* params) {
    auto found = stateRegistry.find(id);
    if (found == stateRegistry.end() || !found->second)
        return;
    // The creator runs before the state is on the stack. With the creator of CritterStateTyped
    // this includes init, so inside init topState still gives the state below, or null.
    stateStack.emplace_back(found->second(this, params));
}

void CritterStateControl::popState() {
    if (stateStack.empty())
        return;
    // The state leaves the stack before terminate runs, so terminate already sees the state below
    // as the top one.
    std::unique_ptr<CritterState> state = std::move(stateStack.back());
    stateStack.pop_back();
    state->terminate();
    previousStateId = state->getId();
    retire(std::move(state));
}

// Takes ownership in either case. Outside message handling the state is destroyed when this call
// ends.
void CritterStateControl::retire(std::unique_ptr<CritterState> state) {
    // The handler that asked for the pop may be a member of this very state.
    if (processingMessages)
        retiredStates.push_back(std::move(state));
}

int CritterStateControl::getState() const {
    const CritterState* top = topState();
    return top ? top->getId() : -1;
}

bool CritterStateControl::verifyTransition(int id) const {
    CritterState* top = topState();
    return top && top->verifyTransition(id);
}

void CritterStateControl::initCritter(Critter* newCritter, const CritterInit& init) {
    AIBase::initCritter(newCritter, init);
    scheduleSoon();
}

void CritterStateControl::onMessage(const vorn::Message& message) {
    if (const CSMessage* stateMessage = CSMessage::of(message))
        queueMessage(*stateMessage);
}

void CritterStateControl::queueMessage(const CSMessage& message) {
    if (CSMessage* copy = message.clone())
        messageQueue.emplace_back(copy);
}

void CritterStateControl::critterDestroyed() {
    reset();
    CritterControl::critterDestroyed();
}

void CritterStateControl::reset() {
    messageQueue.clear();
    while (!stateStack.empty())
        popState();
}

void CritterStateControl::processMessageQueue() {
    processingMessages = true;
    while (!messageQueue.empty()) {
        // The message is moved out before it is handled, so a handler may queue more or clear the
        // queue. Messages added meanwhile go to the back and are handled in this same loop.
        std::unique_ptr<CSMessage> message = std::move(messageQueue.front());
        messageQueue.pop_front();
        CritterState* top = topState();
        if (!top || !top->handleMessage(*message))
            handleMessage(*message);
        retiredStates.clear();
    }
    processingMessages = false;
}

void CritterStateControl::handleMessage(const CSMessage& message) {
    const auto* transition = message.as<CSTransitionMessage>();
    if (!transition)
        return;
    // A transition that asks for verification needs the consent of the top state; with an empty
    // stack there is nobody to refuse it.
    if (transition->verify && topState() && !topState()->verifyTransition(transition->stateId))
        return;
    handleTransition(transition->transition, transition->stateId, transition->params.get());
}

void CritterStateControl::updateTask() {
    Critter* self = critter.get();
    if (!self) {
        scheduleIn(1);
        return;
    }
    self->inStealthZone = false;
    // If the default id has no creator, nothing is pushed and the test below ends the tick early.
    if (stateStack.empty())
        handleTransition(TransitionType::Push, defaultStateId, nullptr);
    processMessageQueue();

    // A stack that message handling emptied gets the default state again in the next tick.
    CritterState* state = topState();
    if (!state) {
        scheduleIn(1);
        return;
    }
    CSMovementFrame movement;
    state->updateMovement(&movement);
    processMovementFrame(&movement);

    CSAnimationFrame animation;
    state->updateAnimation(&animation);
    processAnimationFrame(&animation);

    // A transition signalled here is sent as a message rather than carried out, because the queue
    // is no longer being handled.
    state->updateState();
    update();
    scheduleIn(1);
}

// The critter has to be set, which updateTask tests at its start.
void CritterStateControl::processMovementFrame(CSMovementFrame* frame) {
    Critter& self = *critter;
    const float dt = tickSeconds();
    const kesh::Quat4f q =
        (frame->flags & CSMovementFrame::kIgnoreOrientation) ? kesh::Quat4f::identity : self.getOrient();

    vorn::Body* body = self.getBody();
    if (body && (frame->flags & (CSMovementFrame::kRootTranslation | CSMovementFrame::kRootRotation))) {
        kesh::Vec3f translation;
        kesh::Quat4f rotation;
        body->getMotionDelta(dt, &translation, &rotation);
        // The rotation is taken first because the translation below is turned by it. tickRate then
        // scales the motion of one tick to units per second, the unit of the frame's velocity.
        if (frame->flags & CSMovementFrame::kRootRotation)
            frame->rotation = rotation;
        if (frame->flags & CSMovementFrame::kRootTranslation)
            frame->velocity = (q * frame->rotation).transform(translation * tickRate());
    }
    setVelocity(frame->velocity);

    frame->rotation = normalizedPositive(frame->rotation);
    kesh::Quat4f orient = normalizedPositive(q * frame->rotation);
    kesh::Vec3f p;
    if (!(frame->flags & CSMovementFrame::kNoCollision)) {
        tryMoveP(moveProbe, frame->velocity, self.getPosition(), frame->gravity, orient,
                 !(frame->flags & CSMovementFrame::kNoGroundSnap));
        setVelocity(moveProbe.resultVelocity);
        p = moveProbe.resultPosition;
    } else {
        p = self.getPosition() + frame->velocity * dt;
    }
    // The position is the centre of the body and the origin its feet: a centre at z 2 with a z
    // radius of 0.5 gives 1.5.
    const kesh::Vec3f origin = p - kesh::Vec3f{0, 0, self.bodyZRadius()};
    self.move(dt, p, nullptr, origin, vorn::coords::orient(orient, kesh::Vec3f::unitZ));
}

void CritterStateControl::tryMoveP(TryMoveInfo& probe, const kesh::Vec3f& velocity, const kesh::Vec3f& position,
                                   float gravity, kesh::Quat4f& orient, bool snapToGround) {
    Critter& self = *critter;
    const float zRadius = self.bodyZRadius();
    const float dt = tickSeconds();

    vorn::SimCollisionResult hit;
    hit.asker = &self;
    const kesh::Vec3f below = position - kesh::Vec3f{0, 0, zRadius + kGroundProbeReach};
    if (self.zProbe(position, below, plim::collision::kSolidWorld, &hit) && hit.hitThing) {
        // The frame and the contact point are renewed only when the ground changes. On the same
        // ground the stored local point stays, as the last probe left it.
        if (hit.hitThing != ground.get()) {
            setReferenceFrame(hit.hitThing);
            groundLocal = hit.hitThing->worldToLocal(hit.point);
            setReferenceOrientation(hit.hitThing->getOrient());
        }
        if (hit.groundType.push != kesh::Vec3f::zero)
            setVelocity(getVelocity() + hit.groundType.push);
    } else {
        setReferenceFrame(nullptr);
    }

    if (vorn::Thing* standing = ground.get()) {
        plim::GroundType touch;
        touch.flags = plim::collision::kStandingTouch;
        // The local point is turned back into world space, so on a moving platform the touch is
        // reported where that point is now.
        standing->onMessage(vorn::TouchMessage(&self, standing->localToWorld(groundLocal), &touch));
    }

    probe = TryMoveInfo();
    probe.thing = &self;
    probe.zRadius = zRadius;
    probe.timeLeft = dt;
    probe.position = position;
    probe.velocity = velocity - kesh::Vec3f{0, 0, gravity * dt};
    probe.snapToGround = snapToGround;
    probe.popsicle = self.getSpecies().popsicle;
    // The longer shape is set on the probe's own copy, so the species keeps its measures.
    if (self.hasAnyFeature(feature::kMarenStilts)) {
        probe.popsicle.centre.z += 1.0f;
        probe.popsicle.size.z += 2.0f;
    }
    probe.ground = ground.get();
    probe.groundLocal = groundLocal;
    probe.probe();

    // From here on the ground is the one the probe ended with, which may differ from the one it
    // was given. Without ground the normal, type and local point are reset so that no old contact
    // is left behind.
    orient = updateOrientForPlatform(orient, probe.ground);
    if (probe.ground) {
        groundNormal = probe.groundNormal;
        groundLocal = probe.groundLocal;
        groundType = probe.groundType;
    } else {
        groundNormal = TryMoveInfo::kNoGroundNormal;
        groundType = {};
        groundLocal = kesh::Vec3f::zero;
    }
}

void CritterStateControl::processAnimationFrame(CSAnimationFrame* frame) {
    for (const CSAnim& anim : frame->anims) {
        if (anim.animId == -1)
            continue;
        setAnim(anim.animId, anim.playFlags);
        Critter* self = critter.get();
        vorn::Body* body = self ? self->getBody() : nullptr;
        if (!body)
            continue;
        // These settings follow the setAnim of the same request, so with two requests in a frame
        // the rate and blend of the second one stand.
        body->setAnimRate(anim.rate);
        body->blendTime = anim.tweenTime;
        body->setAnimBlendWeight(anim.blendWeight, nullptr);
    }
}

}  // namespace game
