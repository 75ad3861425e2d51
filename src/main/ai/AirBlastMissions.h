// Henchmen that attack with an air blast: their idle and their swing.
#pragma once

#include "elem/vorn/graph/EffectHandle.h"
#include "main/ai/HenchmenAttack.h"

namespace game {

class HenchmenControl;

/// Idles in place, with a few "idle_2" right after an attack.
class AirBlastIdleMission : public AIMission {
public:
    kesh::FrameResult update() override;

private:
    bool started = false;
    int idlesAfterAttack = 0;
};

/// A henchman attack whose swing starts an effect at a marker part-way through the animation.
class AirBlastAttackMission : public HenchmenAttackMission {
public:
    using HenchmenAttackMission::HenchmenAttackMission;
    void handleSuspend() override { effectStarted = false; }

protected:
    Step handleWindup() override;
    Step handleSwing() override;

private:
    bool effectStarted = false;
    vorn::EffectHandle effect;
};

void startAirBlastIdleMission(AIDispatch* dispatch, HenchmenControl* control);
void startAirBlastAttackMission(AIDispatch* dispatch);
/// "fluteblast_postup": a patrol control without a path, with the air-blast idle and attack.
void setupSkellan(AIDispatch* dispatch, const char* args);

}  // namespace game
