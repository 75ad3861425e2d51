// The melee attacks of henchmen: run at the child, wind up, swing, and run on.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/ai/AIMission.h"

#include <optional>

namespace game {

namespace nav {
class Cell;
}

/// Runs at the controlled child and swings when close; gives up beyond the species' "quitDistance". The character
/// is alert for as long as the mission exists.
class HenchmenAttackMission : public AIMission {
public:
    enum class AttackState { Pursuit = 1, Windup = 2, Swing = 3, Blocked = 4, Gloat = 5 };
    /// What a step returns; nullopt carries on at once with the state just set.
    using Step = std::optional<kesh::FrameResult>;

    explicit HenchmenAttackMission(Critter* critter);
    ~HenchmenAttackMission() override;

    kesh::FrameResult update() override;
    void setState(AttackState newState) { attackState = newState; }

protected:
    /// True while the run brings the character closer.
    virtual bool runToPoint(const kesh::Vec3f& target);
    virtual Step handlePursuit();
    virtual Step handleWindup();
    virtual Step handleSwing();
    virtual Step handleBlocked();
    virtual Step handleGloat();
    Step handlePursuitState(const kesh::Vec3f& target);

    int started = 0;
    int runAnim;
    AttackState attackState = AttackState::Pursuit;
    float attackDistance;
    float runAnimSpeed;
    float quitDistance;

private:
    kesh::WeakPtr<Critter> alerted;  ///< whose alert flag the destructor clears
};

/// Runs along a navigation path to the child, re-planned when the child enters another cell.
class SmartHenchmenAttackMission : public HenchmenAttackMission {
public:
    explicit SmartHenchmenAttackMission(Critter* critter) : HenchmenAttackMission(critter) {}

protected:
    Step handlePursuit() override;

private:
    nav::Cell* goalCell = nullptr;
};

/// Chases without hitting: an idle in place of each swing.
class HenchmenChaseMission : public HenchmenAttackMission {
public:
    explicit HenchmenChaseMission(Critter* critter) : HenchmenAttackMission(critter) {}
    kesh::FrameResult update() override;

protected:
    Step handleSwing() override;
};

void henchmenChaseMission(AIDispatch* dispatch);

}  // namespace game
