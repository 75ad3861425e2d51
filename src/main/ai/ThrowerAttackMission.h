// The shared attack of enemies that throw missiles at the player.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/ai/AIMission.h"

#include <optional>

namespace vorn {
class EffectHandle;
class Thing;
}  // namespace vorn

namespace game {

class Species;

/// Throw, pause facing the player, pick up, throw again; derived behaviours add the throw distance and the moves.
/// The character is alert for as long as the mission exists.
class ThrowerAttackMission : public AIMission {
public:
    enum class Step { Init = 0, Throw = 1, Pause = 2, Move = 3, Pickup = 4 };
    /// What a handler returns; nullopt runs the next step's handler at once.
    using Result = std::optional<kesh::FrameResult>;

    explicit ThrowerAttackMission(Critter* critter);
    ~ThrowerAttackMission() override;

    kesh::FrameResult update() override;
    /// Turns towards `thing` at the attack turn speed and holds still.
    void turnToFace(const vorn::Thing* thing, float tolerance);

protected:
    virtual Result handleInit();
    virtual Result handleThrow();
    virtual Result handlePause();
    virtual Result handleMove();
    virtual Result handlePickup();
    virtual float calculateThrowDistance() const = 0;
    /// Towards the player within `maxAngle` radians of the facing, else straight ahead.
    virtual kesh::Vec3f calculateLaunchDirection(float maxAngle) const;
    virtual const char* getWeaponMarker() const { return "m_gun"; }
    virtual void putWeaponInHand(const char* name);
    /// The held invention's effect, which the caller then owns; the invention is put away.
    virtual vorn::EffectHandle* removeWeaponFromHand();
    virtual bool isWeaponInHand() const;
    virtual int getAttackIdleAnim() const;
    virtual int getAttackThrowAnim() const;
    /// Launches `effect` as a missile `distance` ahead; what is not launched is stopped and freed.
    virtual void launchWeapon(float distance, vorn::EffectHandle* effect);

    Step step = Step::Init;
    float attackTurnSpeed;
    float attackPause;
    float quitDistance;
    float pickTime;
    float throwTime;
    float missileSpeed;
    float missileGravity;
    float missileTargetDrop;
    float animRateMultiplier;
    float stepTime = 0;

private:
    kesh::WeakPtr<Critter> alerted;
};

/// The species' "missileFX", or null.
const char* getMissileFXPath(const Species* species);

}  // namespace game
