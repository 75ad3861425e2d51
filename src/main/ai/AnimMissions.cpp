/*
 * Supplies small steps of scripted behaviour: playing animations, waiting, blocking, fading in and
 * reacting to damage, plus a simple pursuer composed of them. A step that has to wait returns
 * Yield on each tick and pops when done, which hands control back to the mission below it. A
 * mission that pushes another advances its own state in the same update, so it continues with its
 * next step once the pushed one has popped. The free functions near the end create the missions
 * and push or spawn them, and some are registered by name so that they can be started with
 * argument text.
 */
#include "main/ai/AnimMissions.h"

#include "elem/kesh/util/FString.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/MovementMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/items/BonedInvention.h"
#include "main/levels/BaseLevel.h"

#include <algorithm>
#include <cmath>

namespace game {

using kesh::FrameResult;
using namespace critteranim;

namespace {

bool levelInCutscene() {
    BaseLevel* level = BaseLevel::activeLevel();
    return level && level->inCutscene;
}

vorn::Thing* worldPlayer() {
    return vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
}

// Starts "idle" and ends the whole thread, with every mission below it.
class IdleMission : public AIMission {
public:
    explicit IdleMission(int anim) : anim(anim) {}

    FrameResult update() override {
        if (!started)
            dispatch->setAnim(anim, kPlayLoop);
        started = true;
        // The animation was set to loop, so it keeps playing with no mission left to drive it.
        return FrameResult::EndThread;
    }
    void handleSuspend() override { started = false; }

private:
    int anim;
    bool started = false;
};

// Holds an animation for a given time, whatever its own length. The id is compared on each update,
// so an animation that something else replaced is set again. A time of 0 or less sets the
// animation and pops in the same update.
class PlayAnimMission : public AIMission {
public:
    PlayAnimMission(int anim, float seconds) : time(seconds), anim(anim) {}

    FrameResult update() override {
        if (critter()->getAnimId() != anim)
            dispatch->setAnim(anim, kPlayLoop);
        if (time > 0) {
            time -= tickSeconds();
            return FrameResult::Yield;
        }
        return FrameResult::Pop;
    }

private:
    float time;
    int anim;
};

// Moves the character by the motion stored in the animation: each update reads the body's delta
// for one tick and applies it as velocity and turn. It ends when the animation finishes or the
// body is missing; with flags equal to `kPlayLoop`, the end of the animation is ignored.
class AnimDeltaXYZMission : public AIMission {
public:
    AnimDeltaXYZMission(int anim, int playFlags, bool useProbe, float tween, float rate)
        : anim(anim), playFlags(playFlags), useProbe(useProbe), tween(tween), rate(rate) {}

    FrameResult update() override {
        Critter& self = *critter();
        if (!started) {
            started = true;
            dispatch->setAnim(anim, static_cast<unsigned>(playFlags));
            // A tween below 0 leaves both the blend time and the rate alone. Otherwise the held
            // thing's body gets the same blend as the character, so the two change pose together.
            if (tween >= 0) {
                for (vorn::Body* body : {self.getBody(), heldBody(self)})
                    if (body)
                        body->blendTime = tween;
                dispatch->setAnimRate(rate);
            }
        }
        vorn::Body* body = self.getBody();
        if (!body || (dispatch->animFinished() && playFlags != static_cast<int>(kPlayLoop)))
            return FrameResult::Pop;

        kesh::Vec3f delta;
        kesh::Quat4f turn;
        body->getMotionDelta(tickSeconds(), &delta, &turn);
        kesh::Quat4f orient = self.getOrient();
        // The delta is in the character's own space and covers one tick, so it is rotated into the
        // world and multiplied by the tick rate to give a speed: 0.1 units a tick at 30 ticks a
        // second is 3 units a second.
        dispatch->setVelocity(orient.transform(delta * tickRate()));
        // A quaternion and its negative describe the same rotation; flipping the sign when w is
        // negative keeps the stored orientation in one form.
        kesh::Quat4f turned = (turn * orient).normalized();
        if (turned.w < 0)
            turned = kesh::Quat4f(-turned.xyzw());
        if (useProbe)
            dispatch->tryMove(tickSeconds(), turned, dispatch->getVelocity(), true, false, true);
        else
            self.move(tickSeconds(), self.getPosition() + orient.transform(delta), turned);
        return FrameResult::Yield;
    }

private:
    int anim;
    int playFlags;
    bool useProbe;
    float tween;
    float rate;
    bool started = false;
};

class WaitForPlayerInRangeMission : public AIMission {
public:
    explicit WaitForPlayerInRangeMission(float range) : range(range) {}

    FrameResult update() override {
        vorn::Thing* player = worldPlayer();
        // A missing player is not the end of the wait: the mission looks again on the next tick.
        if (!player)
            return FrameResult::Yield;
        float distance = (player->getCellPosition() - critter()->getPosition()).length();
        if (distance <= range)
            return FrameResult::Pop;
        // The pause grows with the distance beyond the range, half a second plus a tenth for each
        // unit, up to 5 seconds. A player 10 units too far away is checked again after 1.5
        // seconds, one 45 or more units too far after 5.
        float seconds = std::min(5.0f, (distance - range) * 0.1f + 0.5f);
        // `WaitMission` counts whole ticks, so the pause is converted and rounded down: 1.5
        // seconds at 30 ticks a second is 45 ticks. Once it pops, the distance is measured again.
        dispatch->push(new WaitMission(std::floor(seconds * tickRate())));
        return FrameResult::RunAgain;
    }

private:
    float range;
};

class WaitForMarkerMission : public AIMission {
public:
    explicit WaitForMarkerMission(const char* name) : marker(name ? name : "") {}

    FrameResult update() override {
        const vorn::Body* body = critter()->getBody();
        int id = body ? body->findTransformID(marker.c_str()) : 0;
        // Without a body or a marker of that name there is nothing to wait for, so the caller goes
        // on at once.
        if (id == 0)
            return FrameResult::Pop;
        vorn::GenericTransform transform;
        body->getTransform(id, &transform);
        // A marker counts as active while its x scale is not 0. The second test ends the wait when
        // the animation finishes without ever showing the marker.
        if (transform.scale.x != 0 || dispatch->animFinished())
            return FrameResult::Pop;
        return FrameResult::Yield;
    }

private:
    kesh::FString<30> marker;
};

// Works in two steps. The first raises the blocking flag and pushes the animation; the second runs
// when that animation has popped and lowers the flag, so the flag covers the time the animation
// lasts.
class BlockMission : public AIMission {
public:
    explicit BlockMission(int anim) : anim(anim) {}

    FrameResult update() override {
        Critter& self = *critter();
        if (state == 0) {
            state = 1;
            self.blocking = true;
            startAnimMission(dispatch, anim);
            kesh::Quat4f facing = self.getOrient();
            const vorn::Thing* player = worldPlayer();
            const kesh::Vec3f toPlayer = player ? player->getCellPosition() - self.getPosition() : kesh::Vec3f::zero;
            // With no player, or one straight above or below, the horizontal offset is zero and
            // has no heading, so the character keeps its present facing.
            if (toPlayer.xy().lengthSquared() != 0)
                facing = vorn::coords::orient(vorn::coords::heading(toPlayer), 0, 0);
            dispatch->sit(facing);
            return FrameResult::RunAgain;
        }
        self.blocking = false;
        return FrameResult::Pop;
    }

private:
    int anim;
};

// Gives `exceptionMission` a frame whose thread can raise the exception; if it is updated at all,
// it just pops.
class ExceptionMission : public AIMission {
public:
    FrameResult update() override { return FrameResult::Pop; }
};

class RezInMission : public AIMission {
public:
    FrameResult update() override {
        // `state` counts updates towards three seconds' worth of ticks. At 30 ticks a second that
        // is 90: the first update sets alpha to 1/90, and the 90th sets it to 1 and pops.
        float ticks = tickRate() * 3;
        state += 1;
        critter()->alpha = state / ticks;
        return state < std::floor(ticks) ? FrameResult::Yield : FrameResult::Pop;
    }
};

// Repeats four steps without end: wait for the player, wake up, run, attack. Each step sets an
// animation and leaves the waiting to another mission.
class RedshirtHackMission : public AIMission {
public:
    FrameResult update() override {
        const Species& species = dispatch->getSpecies();
        switch (state) {
        case 0:
            dispatch->setAnim(Idle1, kPlayLoop);
            waitForPlayerInRangeMission(dispatch, 4);
            break;
        case 1:
            dispatch->setAnim(Wakeup, kPlayOnce);
            waitForAnimDoneMission(dispatch);
            break;
        case 2:
            dispatch->setAnim(Run, kPlayLoop);
            // Without a player the run is skipped and the next step attacks on the spot.
            if (vorn::Thing* player = worldPlayer())
                walkToPointMission(dispatch, player->getCellPosition(), species.runSpeed, species.runAnimSpeed, 3,
                                   {.turnRate = species.turnSpeed});
            break;
        case 3:
            dispatch->setAnim(Attack1, kPlayOnce);
            waitForAnimDoneMission(dispatch);
            break;
        default: return FrameResult::Pop;
        }
        // The state advances before the pushed mission runs, so its pop leads to the next step.
        // After the attack, 3 wraps to 0 and the range is tested again.
        state = (state + 1) % 4;
        return FrameResult::RunAgain;
    }
};

MissionRegistration idleName("idle", idleMission);
MissionRegistration idleTalkName("idle_talk", idleTalkMission);
MissionRegistration playAnimName("play_anim", playNamedAnimMission);
MissionRegistration redshirtName("redshirt", redshirtHackMission);
MissionRegistration redshirtFollowName("redshirt_follow", redshirtHackMission);

}  // namespace

// The cutscene is sampled here and not at the first update, so a loop created before a cutscene
// begins is not tied to that cutscene's end.
StartAnimMission::StartAnimMission(int anim, bool loop, bool wait, float rate, float tween, bool ignoreCritters)
    : anim(anim), loop(loop), wait(wait), cutsceneOnly(levelInCutscene()), tween(tween), rate(rate),
      ignoreCritters(ignoreCritters) {}

FrameResult StartAnimMission::update() {
    Critter& self = *critter();
    if (!dispatch->isValidAnim(anim))
        return FrameResult::PopAndYield;
    if (first) {
        first = false;
        dispatch->setAnim(anim, loop ? kPlayLoop : kPlayOnce);
        dispatch->setAnimRate(rate);
        if (tween >= 0)
            if (vorn::Body* body = self.getBody())
                body->blendTime = tween;
        // Without `wait` the mission pops before the movement below, so it applies no gravity, and
        // the animation plays on under whatever mission comes next.
        if (!wait)
            return FrameResult::Pop;
    }
    float verticalSpeed = dispatch->getVelocity().z;
    dispatch->tryMoveGravity(self.getOrient(), dispatch->getVelocity(), true, ignoreCritters, true);
    // The horizontal part is dropped after the move, so a character that was running when the
    // animation began does not go on sliding. The vertical part is the one read before the move.
    dispatch->setVelocity({0, 0, verticalSpeed});

    const vorn::Body* body = self.getBody();
    // A missing body counts as finished, as otherwise a single play could wait for ever. A loop
    // does not end here.
    if (!loop && (!body || body->getAnimFlags().has(AnimFlag::Finished)))
        return FrameResult::Pop;
    if (cutsceneOnly && loop && !levelInCutscene())
        return FrameResult::Pop;
    return FrameResult::Yield;
}

FrameResult WaitForAnimDoneMission::update() {
    return dispatch->animFinished() ? FrameResult::Pop : FrameResult::Yield;
}

// The test comes before the countdown: 2 ticks yield twice and pop on the third update, a fraction
// such as 0.5 still costs one tick, and 0 or less pops at once.
FrameResult WaitMission::update() {
    if (ticks <= 0)
        return FrameResult::Pop;
    ticks -= 1;
    return FrameResult::Yield;
}

// Time passes in whole ticks, so the wait can run over by part of one: 0.1 seconds with ticks of
// 0.03 yields four times, about 0.12 seconds.
FrameResult WaitTimeMission::update() {
    if (seconds <= 0)
        return FrameResult::Pop;
    seconds -= tickSeconds();
    return FrameResult::Yield;
}

// Runs in two passes. The first either destroys a character whose health is below 1, or starts the
// hurt animation and makes the character untargetable and invulnerable; the second comes after the
// animation wait has popped and lifts that protection.
FrameResult DamageMessageMission::update() {
    Critter& self = *critter();
    if (state != 0)
        return finish();
    if (self.getHealth() < 1) {
        self.destroyThing();
        return finish();
    }
    dispatch->setAnim(Ouch, kPlayOnce);
    self.targetable = false;
    self.invulnerable = true;
    self.flashEnabled = true;
    waitForAnimDoneMission(dispatch);
    state = 1;
    return FrameResult::RunAgain;
}

FrameResult DamageMessageMission::finish() {
    Critter& self = *critter();
    self.targetable = true;
    self.invulnerable = false;
    self.flashEnabled = true;
    return FrameResult::Pop;
}

void idleMission(AIDispatch* dispatch, const char*) {
    dispatch->push(new IdleMission(Idle));
}

void idleTalkMission(AIDispatch* dispatch, const char*) {
    dispatch->push(new IdleMission(Idle6));
}

// The first word must name an animation of the species; empty text or an unknown name pushes
// nothing. The other words may come in any order, the later of "wait" and "nowait" wins, and
// unknown words are skipped. "wave nowait tween=0.2" plays "wave" once with a 0.2 second blend and
// lets the caller go on at once.
void playNamedAnimMission(AIDispatch* dispatch, const char* args) {
    MissionArgs words(args);
    if (words.empty())
        return;
    int anim = dispatch->getSpecies().findAnim(words.first().c_str());
    if (anim == None)
        return;
    bool loop = false;
    bool wait = true;
    bool anchor = false;
    float tween = -1;
    for (const std::string& word : words.rest()) {
        if (word == "loop")
            loop = true;
        else if (word == "nowait")
            wait = false;
        else if (word == "wait")
            wait = true;
        else if (word == "anchor")
            anchor = true;
        else if (word.starts_with("tween="))
            tween = parseFloat(word.c_str() + 6);
    }
    // An anchored animation plays once with its root motion and without the collision probe;
    // "loop" and "nowait" have no effect on it.
    if (anchor)
        animDeltaXYZMission(dispatch, anim, static_cast<int>(kPlayOnce), false, tween, 1);
    else
        startAnimMission(dispatch, anim, {.loop = loop, .wait = wait, .tween = tween});
}

void startAnimMission(AIDispatch* dispatch, int anim, const AnimPlay& play) {
    auto* mission = new StartAnimMission(anim, play.loop, play.wait, play.rate, play.tween, play.ignoreCritters);
    if (play.asThread)
        dispatch->spawn(mission);
    else
        dispatch->push(mission);
}

// The name is turned into an id without asking the species. If the species lacks that animation,
// `StartAnimMission` finds out at its first update and pops.
void startAnimMission(AIDispatch* dispatch, const char* animName, const AnimPlay& play) {
    startAnimMission(dispatch, findOrAdd(animName), play);
}

// The caller owns the returned mission until it hands it to a dispatch.
StartAnimMission* startAnimThread(int anim, bool loop, bool wait, float rate, float tween, bool ignoreCritters) {
    return new StartAnimMission(anim, loop, wait, rate, tween, ignoreCritters);
}

void playAnimMission(AIDispatch* dispatch, int anim, float seconds) {
    dispatch->push(new PlayAnimMission(anim, seconds));
}

void animDeltaXYZMission(AIDispatch* dispatch, int anim, int playFlags, bool useProbe, float tween, float rate) {
    dispatch->push(new AnimDeltaXYZMission(anim, playFlags, useProbe, tween, rate));
}

void animDeltaXYZMission(AIDispatch* dispatch, const char* animName, int playFlags, bool useProbe, float tween,
                         float rate) {
    animDeltaXYZMission(dispatch, findOrAdd(animName), playFlags, useProbe, tween, rate);
}

void waitTimeMission(AIDispatch* dispatch, float seconds) {
    dispatch->push(new WaitTimeMission(seconds));
}

WaitTimeMission* waitTimeThread(float seconds) {
    return new WaitTimeMission(seconds);
}

void waitForPlayerInRangeMission(AIDispatch* dispatch, float range) {
    dispatch->push(new WaitForPlayerInRangeMission(range));
}

void waitForAnimDoneMission(AIDispatch* dispatch) {
    dispatch->push(new WaitForAnimDoneMission);
}

void waitForMarkerMission(AIDispatch* dispatch, const char* marker) {
    dispatch->push(new WaitForMarkerMission(marker));
}

void blockMission(AIDispatch* dispatch, const char* animName) {
    dispatch->push(new BlockMission(findOrAdd(animName)));
}

void exceptionMission(AIDispatch* dispatch, const char* name) {
    auto* mission = new ExceptionMission;
    // The push has to come first, since the exception is raised on the thread that the mission
    // belongs to once it has been pushed.
    dispatch->push(mission);
    mission->getThread()->raiseException(name);
}

void rezInMission(AIDispatch* dispatch) {
    dispatch->push(new RezInMission);
}

void redshirtHackMission(AIDispatch* dispatch, const char*) {
    dispatch->push(new RedshirtHackMission);
}

void defaultCritterMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    const auto* damage = message.as<vorn::DamageMessage>();
    Critter* self = dispatch->getCritter();
    // `as` gives null for other kinds of message, which are thereby dropped. The reaction goes on
    // top of the current mission, which resumes when it pops.
    if (damage && self && !self->isInvulnerable())
        dispatch->push(new DamageMessageMission(*damage));
}

}  // namespace game
