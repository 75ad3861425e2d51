/*
 * Applies a hit to the controlled child: health goes first, then a reaction chosen by the active
 * squad slot, then a spell of invulnerability that runs beside it. Pim's reaction is a pushed mode
 * that moves him through flight, slump and getting up; the slider only loses speed. Strengths come
 * from the species' config entry, with fallbacks given in the code. Health belongs to the whole
 * group, and when it runs out the level is reset and no reaction starts.
 */
#include "main/player/PlayerOuchMode.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/Game.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/player/InvulnerabilityTask.h"
#include "main/player/PimGroundControlMode.h"
#include "main/player/PimJetPack.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/SquadController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// `InvulnerableMode` reads this value each tick once its own time is up; the callback flips the
// player's flags.
kesh::DebugOption s_godMode("cheater cheater/god mode", 0, 0, 2, setGodMode);
kesh::DebugOption s_fullHealth("cheater cheater/full health", 0, 0, 2, setFullHealth);

// `invulnerable` and `targetable` are always set as opposites here, so a child that can't be hurt
// isn't targetable either.
void makeVulnerable(Critter& critter, bool vulnerable) {
    critter.invulnerable = !vulnerable;
    critter.targetable = vulnerable;
    critter.flashEnabled = true;
}

// Gives -1 when there is no squad controller, which lands in the `default` branch of the switches
// below.
int activeSlot() {
    const SquadController* party = SquadController::getController();
    return party ? party->getActiveSlot() : -1;
}

float speciesValue(const Critter& critter, const char* key, float fallback) {
    const vorn::ConfigTable entry(vorn::ConfigTable("species"), critter.getSpecies().name.c_str());
    return entry.getFloat(key, fallback);
}

}  // namespace

// Runs from the first `update`, since it needs the critter and the dispatch. The player's heading
// is set to the way the child faces now.
void PimKnockBack::init() {
    Critter* child = critter();
    if (PlayerDispatch* player = playerDispatch())
        player->heading = vorn::coords::heading(child->getOrient());
    owner().setAnim(critteranim::HitFlight, kPlayOnce);
    // A hit with no horizontal part, such as one from straight above, throws the child backwards.
    // This also keeps a zero vector out of `normalized` once z is dropped.
    if (direction.x == 0 && direction.y == 0)
        direction = -child->getOrient().transformYAxis();
    direction.z = 0;
    direction = direction.normalized();
    grounded = false;
    owner().setVelocity(direction * speed);
}

kesh::FrameResult PimKnockBack::update() {
    if (!critter())
        return kesh::FrameResult::Pop;
    switch (state) {
    case 0:
        init();
        state = 1;
        break;
    case 1:
        // Both conditions are needed: a child still in the air when the flight animation ends
        // stays in this state until it has touched ground.
        if (owner().animFinished() && grounded) {
            owner().setAnim(critteranim::HitSlump, kPlayOnce);
            state = 2;
            // Sliding on the back brakes twice as hard: 100 becomes 200 units per second squared.
            deceleration *= 2;
        }
        break;
    case 2:
        if (owner().animFinished()) {
            owner().setAnim(critteranim::HitGetup, kPlayOnce);
            state = 3;
            // Whatever slide is left is dropped, so the child gets up on the spot.
            speed = 0;
        }
        break;
    default:
        if (owner().animFinished())
            return kesh::FrameResult::Pop;
        break;
    }
    step();
    return kesh::FrameResult::Yield;
}

void PimKnockBack::step() {
    handlePlatform();
    Critter* child = critter();
    // Horizontal velocity is rebuilt from `direction` and `speed` each tick, while z carries over
    // from the last move so that gravity adds up.
    kesh::Vec3f velocity = direction * speed;
    velocity.z = owner().getVelocity().z;
    TryMoveInfo info;
    tryMoveP(info, velocity, child->getPosition(), kGravity, true);
    owner().setVelocity(info.resultVelocity);
    // Never cleared again, so a bounce or a ledge after the first touch doesn't stop the braking.
    if (info.ground)
        grounded = true;
    const kesh::Vec3f position = info.resultPosition;
    child->move(tickSeconds(), position, nullptr, position - kesh::Vec3f{0, 0, child->bodyZRadius()},
                child->getOrient());
    // At 10 units per second and a deceleration of 100, the slide lasts about a tenth of a second;
    // `max` keeps it from running backwards.
    if (grounded)
        speed = std::max(0.0f, speed - deceleration * tickSeconds());
    if (Critter* moved = critter()) {
        kesh::Vec3f along;
        orientAndMovePimToPath(owner(), *moved, moved->getOrient().transformYAxis(), along);
    }
}

kesh::FrameResult InvulnerableMode::update() {
    Critter* child = critter();
    if (!child)
        return kesh::FrameResult::Pop;
    if (state == 0) {
        makeVulnerable(*child, false);
        state = 1;
    }
    // The count drops even under god mode, so once that is switched off an expired spell ends on
    // the next tick. A count of 90 yields 89 times and ends on the 90th update.
    if (--ticks > 0 || s_godMode.get() != 0)
        return kesh::FrameResult::Yield;
    makeVulnerable(*child, true);
    return kesh::FrameResult::Pop;
}

void playerOuchMode(PlayerDispatch* dispatch, int amount, const kesh::Vec3f& direction) {
    // A hit during a pending level switch costs no health.
    if (!dispatch || vorn::g_sim->signals.pendingLevelSwitch)
        return;
    globals.setGroupHealth(globals.getGroupHealth() - static_cast<float>(amount));
    if (globals.getGroupHealth() <= 0) {
        resetLevelOnDeath();
        return;
    }
    Critter* child = dispatch->getCritter();
    if (!child)
        return;
    switch (activeSlot()) {
    case kSlotPim:
        pimKnockBack(dispatch, direction);
        // The knock-back also ends the goo state that `stuckInGoo` marks.
        child->setFeatures(child->getFeatures() & ~feature::kStuckInGoo);
        break;
    case kSlotPimSlider:
        applyBrakeImpulse(dispatch, speciesValue(*child, "slideOuchBrakeImpulse", 5.0f));
        if (kesh::DispatchThread* thread = dispatch->getDispatcher().getCurrentThread())
            thread->raiseException("Ouch");
        break;
    default: break;
    }
    // Spawned rather than pushed, so it counts down while the knock-back or slide carries on.
    // Slots without a reaction of their own get it too.
    dispatch->spawn(new InvulnerableMode(static_cast<int>(kHurtSafetySeconds * dispatch->tickRate())));
}

void applyBrakeImpulse(AIDispatch* dispatch, float amount) {
    const kesh::Vec3f velocity = dispatch->getVelocity();
    const float speed = velocity.length();
    // Direction is kept: at speed 8 an amount of 5 scales by 3/8 and leaves 3, while speed 4 stops
    // dead. With a positive amount, the first case also keeps a standing child from dividing by
    // zero.
    dispatch->setVelocity(speed < amount ? kesh::Vec3f::zero : velocity * ((speed - amount) / speed));
}

void pimKnockBack(PlayerDispatch* dispatch, const kesh::Vec3f& direction) {
    Critter* child = dispatch ? dispatch->getCritter() : nullptr;
    if (!child)
        return;
    dispatch->push(new PimKnockBack(direction, speciesValue(*child, "ouchVelocity", 10.0f),
                                    speciesValue(*child, "frictionDecc", 100.0f)));
}

void stuckInGoo(PlayerDispatch* dispatch, Projectile_Goo* goo) {
    Critter* child = dispatch ? dispatch->getCritter() : nullptr;
    if (!child)
        return;
    switch (activeSlot()) {
    case kSlotPim:
        // Pim needs the projectile itself for his mission; without one nothing happens and the
        // feature bit stays clear.
        if (goo) {
            pimstuckinGooMission(dispatch, goo);
            child->setFeatures(child->getFeatures() | feature::kStuckInGoo);
        }
        break;
    case kSlotTobrek:
    case kSlotMaren:
        dispatch->setAnim(critteranim::Ouch, kPlayOnce);
        waitForAnimDoneMission(dispatch);
        break;
    default: break;
    }
}

void setGodMode(int /*value*/) {
    vorn::Thing* player = vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
    Critter* child = player ? player->isCritter() : nullptr;
    // Passing the current `invulnerable` flag as the wanted `vulnerable` is what makes this a
    // toggle.
    if (child)
        makeVulnerable(*child, child->invulnerable);
}

void setFullHealth(int /*value*/) {
    globals.setGroupHealth(globals.maxGroupHealth);
}

}  // namespace game
