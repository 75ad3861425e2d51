// What a henchman's patrol thread runs: walks along its path, idles between them, and walks back after an attack.
#pragma once

#include "main/ai/AIMission.h"

namespace game {

class HenchmenControl;

/// Plays idle animations in place, and lets a character far from the camera sleep meanwhile.
class HenchmenPatrolIdleMission : public AIMission {
public:
    enum class NextDirection { Keep = 0, Reverse = 1, Random = 2 };

    HenchmenPatrolIdleMission(HenchmenControl* control, int cycles, NextDirection nextDirection);
    /// Wakes the character.
    ~HenchmenPatrolIdleMission() override;

    kesh::FrameResult update() override;
    /// True while the character sleeps.
    bool handleSleep();
    void wakeUp();

private:
    void fallAsleep();
    void startIdleAnim();

    HenchmenControl* control;
    bool started = false;
    bool asleep = false;
    int cycles;
    NextDirection nextDirection;
};

/// Back and forth along an open path, from the nearest point.
void henchmenPatrolWalkLineMission(AIDispatch* dispatch, HenchmenControl* control);
/// Round a closed path, 5 to 13 metres at a time.
void henchmenPatrolWalkLoopMission(AIDispatch* dispatch, HenchmenControl* control);
/// One to five idle animations, then a walk in a random direction.
void henchmenPatrolIdleMission(AIDispatch* dispatch, HenchmenControl* control);
/// Over the navigation mesh to the control's current point, then idle.
void henchmanFindPathMission(AIDispatch* dispatch, HenchmenControl* control);

}  // namespace game
