// Grusk through the stage's trap doors: one appearance a mission, protected while a prop guy stands at his door.
#pragma once

#include "main/ai/AIMission.h"

namespace vorn {
class LocatorNode;
}

namespace game {

class StagePropGuy;

/// He rises facing the audience, peeks once and sinks; a hit makes him duck with his certificate burning.
class StageGruskMission : public AIMission {
public:
    StageGruskMission() = default;

    kesh::FrameResult update() override;
    /// Any exception is a hit, and leaves his id in "finale_r1_result".
    bool handleException(const char* name) override;

    /// The first prop guy whose trap door is this one's; null when none.
    StagePropGuy* locatePropGuy() const;
    bool isProtected() const;
    /// A left or right peek when protected; otherwise the next of the five vulnerable peeks.
    int pickInitialAnim() const;

    /// The number of the last vulnerable peek, shared by all appearances.
    static int lastVulnerableAnim;

    const vorn::LocatorNode* trapDoor = nullptr;

private:
    void appear(Critter& self);
    void duck(Critter& self);

    bool started = false;
    bool hit = false;
};

void setupStageGrusk(AIDispatch* dispatch, const char* args);

}  // namespace game
