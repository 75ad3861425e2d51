/*
 * Carries a child through a fall until it lands, dies or is taken over by the flying cheat. Each
 * update looks for ground below first, then steers the velocity by the stick and probes one tick
 * of movement. Ground found by the ray or by the probe leads to handleCollision, which ends the
 * mode either way. The velocity lives on the dispatch, so it carries over from the mode before and
 * on to the one after.
 */
#include "main/player/FallMode.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/Game.h"
#include "main/framework/GameController.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerModes.h"

namespace game {

namespace {

constexpr float kStickDeadZone = 0.2f;

bool cheatButtonsEnabled() {
    // The static option is made once, on the first call, while its value is read anew each time.
    static kesh::DebugOption option("enable cheat buttons");
    return option.get() != 0;
}

}  // namespace

FallMode::FallMode(float startHeight, bool killable) : startHeight(startHeight), killable(killable) {
    const vorn::ConfigTable globals;
    deathHeight = globals.getFloat("FALL_DEATH_HEIGHT", 100.0f);
    deathSpeed = globals.getFloat("FALL_DEATH_VELOCITY", 100.0f);
    touchdownBlend = globals.getFloat("touchdownAnimBlend", 0.25f);
}

kesh::FrameResult FallMode::update() {
    if (const std::optional<kesh::FrameResult> result = handleTransitions())
        return *result;
    readStickState();
    Critter* child = critter();
    if (!child)
        return kesh::FrameResult::Yield;
    TryMoveInfo info;
    tryMoveP(info, owner().getVelocity(), child->getPosition(), kGravity, false);
    if (info.ground)
        return handleCollision(info.groundPoint);
    owner().setVelocity(info.resultVelocity);
    // Only the heading is kept and the other two angles are zero, so the child stays upright while
    // it falls.
    const float heading = playerDispatch() ? playerDispatch()->heading : vorn::coords::heading(child->getOrient());
    moveChild(info.resultPosition, vorn::coords::orient(heading, 0, 0));
    handleFields();
    handleItems();
    return kesh::FrameResult::Yield;
}

std::optional<kesh::FrameResult> FallMode::handleTransitions() {
    vorn::SimCollisionResult hit;
    if (castRayToGround(&hit))
        return handleCollision(hit.point);
    if (cheatButtonsEnabled() && isHeld(BUTTON_CHEAT_FLY)) {
        if (PlayerDispatch* player = playerDispatch()) {
            cheatMode(player);
            return kesh::FrameResult::Pop;
        }
    }
    return std::nullopt;
}

void FallMode::readStickState() {
    kesh::Vec3f velocity = owner().getVelocity();
    const kesh::ControllerState* state = pad();
    PlayerDispatch* player = playerDispatch();
    Critter* child = critter();
    if (state && player && child && state->mainStick.length() > kStickDeadZone) {
        const kesh::Vec3f direction = vorn::coords::forwardAxis(stickWorldHeading(), 0);
        kesh::Vec3f target = direction * (state->mainStick.length() * child->getSpecies().walkSpeed);
        // Keeping the vertical speed in the target makes its difference zero, so the stick steers
        // sideways and leaves the fall alone.
        target.z = velocity.z;
        velocity += (target - velocity) * (accelRate() * tickSeconds());
        // Without horizontal speed there is no direction to take a heading from, so the old one
        // stays.
        if (velocity.xy().lengthSquared() > 0)
            player->heading = vorn::coords::heading(velocity);
    }
    owner().setVelocity(velocity);
}

bool FallMode::probeKilledByFall() {
    Critter* child = critter();
    if (!killable || !child)
        return false;
    const float downwardSpeed = -owner().getVelocity().z;
    const float drop = startHeight - child->getPosition().z;
    // Passing either limit is enough. With both at 100, a fall from 150 to 20 is a drop of 130 and
    // kills at any speed, while a drop of exactly 100 at a speed of 100 does not.
    if (downwardSpeed <= deathSpeed && drop <= deathHeight)
        return false;
    resetLevelOnDeath();
    return true;
}

kesh::FrameResult FallMode::handleCollision(const kesh::Vec3f& groundPoint) {
    // This has to come before the vertical speed is cleared below, because the test reads it.
    if (probeKilledByFall())
        return kesh::FrameResult::Pop;
    Critter* child = critter();
    if (!child)
        return kesh::FrameResult::Pop;
    const int current = child->getAnimId();
    if (current != critteranim::DownStilts && current != critteranim::DownStiltsHolding) {
        owner().setAnim(child->getHeldThing() ? critteranim::JumplandHolding : critteranim::Jumpland, kPlayOnce);
        if (vorn::Body* body = child->getBody())
            body->blendTime = touchdownBlend;
    }
    // The ground point is where the feet go, so the centre is set one z radius higher: ground at z
    // 3 and a radius of 0.5 give 3.5.
    moveChild(groundPoint + kesh::Vec3f{0, 0, child->bodyZRadius()}, child->getOrient());
    kesh::Vec3f velocity = owner().getVelocity();
    velocity.z = 0;
    owner().setVelocity(velocity);
    return kesh::FrameResult::Pop;
}

void fallMode(PlayerDispatch* dispatch, bool killable) {
    Critter* child = dispatch ? dispatch->getCritter() : nullptr;
    if (!child)
        return;
    // The height at the moment of the push is the one that the drop is measured from.
    dispatch->push(new FallMode(child->getPosition().z, killable));
}

}  // namespace game
