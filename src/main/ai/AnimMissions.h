// Ready-made missions that play animations, wait, block, fade a character in and react simply to damage.
#pragma once

#include "main/ai/AIMission.h"
#include "main/critter/WendleDamageMessage.h"

namespace vorn {
struct Message;
}

namespace game {

/// Plays `anim` once (or looping) and, with `wait`, waits for it under gravity; a species without it pops at once.
class StartAnimMission : public AIMission {
public:
    StartAnimMission(int anim, bool loop, bool wait, float rate, float tween, bool ignoreCritters);
    kesh::FrameResult update() override;

private:
    int anim;
    bool loop;
    bool first = true;
    bool wait;
    bool cutsceneOnly;  ///< made during a cutscene: a loop ends with it
    float tween;
    float rate;
    bool ignoreCritters;
};

/// Waits until the current animation has finished.
class WaitForAnimDoneMission : public AIMission {
public:
    kesh::FrameResult update() override;
};

/// Counts down whole ticks.
class WaitMission : public AIMission {
public:
    explicit WaitMission(float ticks) : ticks(ticks) {}
    kesh::FrameResult update() override;

private:
    float ticks;
};

/// Counts down seconds.
class WaitTimeMission : public AIMission {
public:
    explicit WaitTimeMission(float seconds) : seconds(seconds) {}
    kesh::FrameResult update() override;

private:
    float seconds;
};

/// The fallback reaction to damage: an "ouch", invulnerable while it plays, or death without health.
class DamageMessageMission : public AIMission {
public:
    explicit DamageMessageMission(const vorn::DamageMessage& damage) : damage(damage) {}
    kesh::FrameResult update() override;

private:
    kesh::FrameResult finish();

    vorn::DamageMessage damage;  ///< kept, not read
};

void idleMission(AIDispatch* dispatch, const char* args);
void idleTalkMission(AIDispatch* dispatch, const char* args);
/// Argument text "name [loop] [nowait|wait] [anchor] [tween=SECONDS]".
void playNamedAnimMission(AIDispatch* dispatch, const char* args);

/// How `startAnimMission` plays its animation. By default once, at its own rate, with the mission lasting as long.
struct AnimPlay {
    bool loop = false;
    bool wait = true;       ///< the mission lasts until a once-played animation ends (a loop, until it is popped)
    bool asThread = false;  ///< spawned beside the current mission, not pushed over it
    float rate = 1.0f;
    float tween = -1.0f;  ///< the blend in seconds; below 0 the body's own
    bool ignoreCritters = false;
};

void startAnimMission(AIDispatch* dispatch, int anim, const AnimPlay& play = {});
void startAnimMission(AIDispatch* dispatch, const char* animName, const AnimPlay& play = {});
/// Unpushed, for a caller to spawn.
StartAnimMission* startAnimThread(int anim, bool loop, bool wait, float rate, float tween, bool ignoreCritters);

/// Loops `anim` for `seconds`.
void playAnimMission(AIDispatch* dispatch, int anim, float seconds);
/// Plays `anim` and moves the character with its root motion, through collisions with `useProbe`.
void animDeltaXYZMission(AIDispatch* dispatch, int anim, int playFlags, bool useProbe, float tween, float rate);
void animDeltaXYZMission(AIDispatch* dispatch, const char* animName, int playFlags, bool useProbe, float tween,
                         float rate);

void waitTimeMission(AIDispatch* dispatch, float seconds);
WaitTimeMission* waitTimeThread(float seconds);
/// Waits until the player comes within `range`, polling a far player less often.
void waitForPlayerInRangeMission(AIDispatch* dispatch, float range);
void waitForAnimDoneMission(AIDispatch* dispatch);
/// Waits until the body's marker of that name is active, or the animation has finished.
void waitForMarkerMission(AIDispatch* dispatch, const char* marker);

/// Plays `anim` (by name) facing the player with the blocking flag set.
void blockMission(AIDispatch* dispatch, const char* animName);
/// Raises the named exception on the current thread.
void exceptionMission(AIDispatch* dispatch, const char* name);
/// Fades the character in over three seconds.
void rezInMission(AIDispatch* dispatch);
/// A simple pursuer: waits for the player, wakes, runs at it and attacks.
void redshirtHackMission(AIDispatch* dispatch, const char* args);

/// Damage to a character that is not invulnerable gets `DamageMessageMission`; other messages are ignored.
void defaultCritterMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
