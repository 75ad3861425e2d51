// How enemies take blows: the message handlers of the shared enemy kit and the hurt, knock-back and defeat missions.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/ai/AIMission.h"

namespace vorn {
struct DamageMessage;
struct Message;
}

namespace game {

class AIDispatch;

/// The knock-back slide that hurt and defeat missions share: along the controlled child's facing (straight up
/// without one, or from the carried form) at `speed` for `flightTime` seconds, then slowing by `friction` a second.
class HenchmenDamageMission : public AIMission {
public:
    HenchmenDamageMission(float flightTime, float speed, float friction);

protected:
    /// One tick of the slide; yields.
    kesh::FrameResult slide();

    int started = 0;
    float elapsed = 0;  ///< seconds
    float flightTime;
    float speed;
    float friction;
    bool ignoreCritters = false;
    kesh::Vec3f direction{0, 0, 0.1f};  ///< unit
};

/// "henchman_message": damage once per blow id, hurt or defeat; an alert heard within "hearingDistance".
/// What a blow did to the critter it reached.
enum class BlowOutcome { Ignored, Hurt, Defeated };
/// Takes `amount` of health for a blow, once per blow id: a repeated id, or a critter already without health, is
/// ignored.
BlowOutcome takeBlow(Critter& self, const vorn::DamageMessage& blow, int amount);

void henchmenMessageHandler(AIDispatch* dispatch, const vorn::Message& message);
/// "message", every species' default: an "ouch" while health lasts, else a slump and defeat.
void knockbackHandler(AIDispatch* dispatch, const vorn::Message& message);
/// "squashable_message": a squash defeats at once; the rest as "henchman_message".
void squashableMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

/// A short slide away from the blow, untargetable until it stops.
void henchmenHurtMission(AIDispatch* dispatch);
/// A slide, the "defeat" animation and a fade; may drop an item.
void henchmenDefeatMission(AIDispatch* dispatch);
/// A fade in place with the species' "deathFX"; may drop an item.
void defeatMission(AIDispatch* dispatch);
/// An effect, optionally laid on the ground below, and optionally the "defeat" animation; may drop an item.
void defeatEffectMission(AIDispatch* dispatch, const char* effectPath, bool alignToGround, bool playDefeatAnim);
/// Thrown away from `source`, into a wall or a slump, then up again or defeated.
void knockbackMission(AIDispatch* dispatch, kesh::Vec3f source, int damage);

}  // namespace game
