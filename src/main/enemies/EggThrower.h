// The egg thrower: a stagehand who patrols with an egg carton and throws eggs at the player.
#pragma once

#include "main/ai/ThrowerAttackMission.h"

#include <memory>

namespace game {

class Invention;

/// The generic throw with an egg of its own: made in the hand at the pick time, taken out at the throw time.
class EggThrowerAttackMission : public ThrowerAttackMission {
public:
    using ThrowerAttackMission::ThrowerAttackMission;
    /// Destroys the egg in the hand; the carton stays.
    ~EggThrowerAttackMission() override;

protected:
    Result handleThrow() override;
    /// With d the horizontal distance to the player: d − 2 from 4 units on, else half of d.
    float calculateThrowDistance() const override;
    /// A held thing of that name at "m_gun" in place of the egg; null, or a name that makes nothing, empties the hand.
    void putWeaponInHand(const char* name) override;
    vorn::EffectHandle* removeWeaponFromHand() override;
    bool isWeaponInHand() const override { return heldEgg != nullptr; }

private:
    std::unique_ptr<Invention> heldEgg;
};

void eggThrowerAttackMission(AIDispatch* dispatch);

}  // namespace game
