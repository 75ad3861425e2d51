// The older children's states that act rather than walk: Tobrek's bopper attack, the hurt reaction, the cheat
// flight, and the strafe and recoil that Tobrek's control registers but no transition enters.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "main/player/PlayerState.h"
#include "main/player/PlayerStateId.h"
#include "main/player/PlayerSteering.h"

namespace vorn {
class Thing;
}

namespace game {

/// What the hurt state plays, and where the blow came from.
struct OuchParamBlock {
    int animId = critteranim::None;
    kesh::Vec3f direction;
};

class CSBopperAttack : public PlayerState<CSBopperAttack, kCSAttack> {
public:
    /// Puffs of dust at most, per attack.
    static constexpr int kMaxDustPuffs = 10;

    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override { return id == kCSOuch; }

    int dustPuffs() const { return dustPuffCount; }

private:
    float turnTowards(float heading, float rate) const;
    /// Stops the child where nothing lies below the point ahead of it.
    void guardLedge(CSMovementFrame* frame) const;
    void kickUpDust();

    bool invulnerabilityStarted = false;
    kesh::Vec3f carriedVelocity;
    kesh::WeakPtr<vorn::Thing> attackTarget;
    int dustTicks = 0;
    int dustPuffCount = 0;
};

class CSOuch : public PlayerState<CSOuch, kCSOuch> {
public:
    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override { return id == kCSFall; }

private:
    bool grounded = false;
    int animId = critteranim::None;
};

/// The developer's flight: the stick flies, each jump press climbs a unit per second faster, and each second the
/// climb slows by one.
class CSCheat : public PlayerState<CSCheat, kCSCheat> {
public:
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override;
    bool verifyTransition(int id) override { return id == kCSFall; }

    int climb() const { return climbLevel; }

private:
    int climbLevel = 0;  ///< units per second
    int countdown = 0;   ///< ticks to the next slowing
};

/// Registered for Tobrek; nothing leads to it, so it only stands.
class CSStrafe : public PlayerState<CSStrafe, kCSStrafe> {
public:
    void updateMovement(CSMovementFrame* frame) override { steering.update(&player(), frame); }
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override {}

private:
    AnimSteering steering;
};

/// Registered for Tobrek; nothing leads to it, so it only stands.
class CSBopperRecoil : public PlayerState<CSBopperRecoil, kCSBopperRecoil> {
public:
    void updateMovement(CSMovementFrame* frame) override { steering.update(&player(), frame); }
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override {}

private:
    AnimSteering steering;
};

}  // namespace game
