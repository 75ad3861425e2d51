/*
 * Reads the player's controls and tests the child's surroundings for the modes built on this base.
 * The button and stick helpers go through pad, which goes through playerDispatch, so without a
 * player they report nothing pressed and a heading of 0. Moving takes two steps: tryMoveP leaves
 * its outcome in the caller's TryMoveInfo, and the mode then hands that position to moveChild.
 * handleFields and handleItems start from the child's position at the time of the call, so a mode
 * that wants contacts at the new place calls them after the move.
 */
#include "main/player/ControlMode.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/framework/GameFeatures.h"
#include "main/player/PlayerDispatch.h"

#include <algorithm>

namespace game {

namespace {

constexpr float kTouchMargin = 0.1f;
constexpr float kItemReach = 0.1f;
constexpr float kGroundRayReach = 0.1f;
constexpr std::uint32_t kTouchGround = plim::collision::kAny | plim::collision::kSolid;
constexpr std::uint32_t kItemGround = plim::collision::kAny | plim::collision::kItem;

}  // namespace

kesh::Vec3f ControlMode::softMove(const kesh::Vec3f& from, const kesh::Vec3f& to, float rate, float dt) {
    // The clamp makes a large step land on the target: with rate 5 and dt 0.1 half of the distance
    // is covered, while rate 20 and dt 0.1 give 2, cut to 1.
    if (from == to)
        return from;
    return from + (to - from) * std::clamp(rate * dt, 0.0f, 1.0f);
}

PlayerDispatch* ControlMode::playerDispatch() const {
    return dynamic_cast<PlayerDispatch*>(dispatch);
}

kesh::ControllerState* ControlMode::pad() const {
    PlayerDispatch* player = playerDispatch();
    return player ? player->controller : nullptr;
}

bool ControlMode::takePress(kesh::Button button) const {
    kesh::ControllerState* state = pad();
    return state && state->acknowledge(button);
}

bool ControlMode::isHeld(kesh::Button button) const {
    const kesh::ControllerState* state = pad();
    return state && state->isDown(button);
}

float ControlMode::stickWorldHeading() const {
    const kesh::ControllerState* state = pad();
    const PlayerDispatch* player = playerDispatch();
    // A result of 0 is also a valid heading, so a caller that must tell the two apart tests pad
    // first. The sum below is not wrapped to one turn.
    if (!state || !player)
        return 0;
    return vorn::coords::heading(state->mainStick) + player->cameraHeading;
}

void ControlMode::handleFields() {
    Critter* child = critter();
    if (!child)
        return;
    plim::GroundType fields;
    vorn::g_sim->thingTree->checkFields(child->getPosition(), child, &fields, nullptr, true);
    if (PlayerDispatch* player = playerDispatch())
        player->fieldGroundType = fields;

    kesh::StackArray<vorn::Thing*> around;
    vorn::g_sim->thingTree->find(child->getBooBounds().grown(kTouchMargin), around);
    plim::GroundType contact;
    contact.flags = kTouchGround;
    const vorn::TouchMessage touch(child, child->getPosition(), &contact);
    for (vorn::Thing* thing : around)
        if (thing != child && thing->hasAnyFeature(feature::kTouchable))
            thing->onMessage(touch);
}

void ControlMode::handleItems() {
    Critter* child = critter();
    if (!child)
        return;
    const kesh::Vec3f at = child->getPosition();
    // The box reaches from the child's centre to 0.1 below it, then grows by the body's radii. A
    // child at z 10 with a z radius of 0.5 searches from 9.4 to 10.5.
    kesh::BoundingBox box = kesh::BoundingBox::spanning(at, at - kesh::Vec3f{0, 0, kItemReach});
    const float radius = child->getCollisionRadius();
    const kesh::Vec3f margin{radius, radius, child->bodyZRadius()};
    box = {box.min - margin, box.max + margin};
    vorn::SimCollisionResult hit;
    hit.asker = child;
    if (!vorn::g_sim->thingTree->collideBox(child, box, plim::collision::kItem, &hit) || !hit.hitThing)
        return;
    plim::GroundType contact;
    contact.flags = kItemGround;
    hit.hitThing->onMessage(vorn::TouchMessage(child, hit.point, &contact));
}

void ControlMode::tryMoveP(TryMoveInfo& info, const kesh::Vec3f& velocity, const kesh::Vec3f& position, float gravity,
                           bool snapToGround) {
    Critter* child = critter();
    if (!child) {
        info.resultPosition = position;
        info.resultVelocity = velocity;
        return;
    }
    const float dt = tickSeconds();
    // This assignment replaces the whole of info, so the settings have to follow it and the probe
    // has to come last. With a gravity of 20 and a tick of 0.05 seconds, the vertical velocity
    // drops by 1.
    info = TryMoveInfo(*child, velocity - kesh::Vec3f{0, 0, gravity * dt}, dt);
    info.position = position;
    info.ignoreCritters = false;
    info.snapToGround = snapToGround;
    info.onNavMesh = false;
    info.ground = owner().getReferenceFrame();
    info.groundLocal = owner().getGroundLocal();
    info.probe();
}

bool ControlMode::castRayToGround(vorn::SimCollisionResult* result) {
    Critter* child = critter();
    if (!child)
        return false;
    const kesh::Vec3f from = child->getPosition();
    // The ray starts at the body's centre, so the z radius takes it to the feet and the reach 0.1
    // beyond: from z 2 with a radius of 0.5 it ends at 1.4.
    const kesh::Vec3f to = from - kesh::Vec3f{0, 0, child->bodyZRadius() + kGroundRayReach};
    result->asker = child;
    return child->zProbe(from, to, plim::collision::kSolid, result);
}

void ControlMode::moveChild(const kesh::Vec3f& position, const kesh::Quat4f& orientation) const {
    if (Critter* child = critter())
        child->move(tickSeconds(), position, orientation);
}

}  // namespace game
