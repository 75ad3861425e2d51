// The lizard of the youngest child's levels: runs its path to and fro, spits at each end, and bites on touch.
#pragma once

#include "main/ai/HenchmenControl.h"

namespace game {

/// The patrol control of a lizard, with the touch test of every tick: a stamping child squashes it, else she is bitten.
class LizardPimPatrolMission : public HenchmenControl {
public:
    /// Ticks without a bite after one.
    static constexpr int kBiteCooldownTicks = 50;

    LizardPimPatrolMission(vorn::AIPath* path, Critter* critter);

    kesh::FrameResult update() override;
    int getBiteCooldown() const { return biteCooldown; }

protected:
    bool probeDetectQuarrells() override;

private:
    int biteCooldown = 0;
};

void lizardMission(AIDispatch* dispatch, const char* args);
void lizardPatrolWalkLoopMission(AIDispatch* dispatch, HenchmenControl* control);
void lizardPatrolIdleMission(AIDispatch* dispatch, HenchmenControl* control);
void lizardspitmission(AIDispatch* dispatch);

}  // namespace game
