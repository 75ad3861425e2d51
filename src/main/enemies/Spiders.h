// Two small spiders on AI paths: one walks its path as a loop over floors, walls and ceilings, the other hangs on a
// thread between the first and last points of its path and climbs away when the player comes near.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "main/ai/AIMission.h"

namespace vorn {
class AIPath;
}

namespace game {

/// The controller of a spider: places it at the start of its path, forks its walk into a thread of its own and, for a
/// spider that senses the player, swaps the walk for its attack. It also drives the web effect.
class SpiderAIControl : public AIMission, public vorn::EffectDriver {
public:
    enum class SpiderAIState { Start = 0, StartWalking = 1, Walking = 2, Detected = 3, Attack = 4 };
    using WalkMission = void (*)(AIDispatch* dispatch, SpiderAIControl* control);
    using SenseMission = int (*)(AIDispatch* dispatch, SpiderAIControl* control);

    /// The path is not owned.
    explicit SpiderAIControl(vorn::AIPath* path);

    kesh::FrameResult update() override;

    void setWalkMission(WalkMission mission) { walkMission = mission; }
    void setAttackMission(WalkMission mission) { attackMission = mission; }
    void setSenseMission(SenseMission mission) { senseMission = mission; }
    void setState(SpiderAIState next) { aiState = next; }
    SpiderAIState getState() const { return aiState; }

    /// The path point at `pointIndex`.
    kesh::Vec3f getCurrentPos() const;
    /// One on, or back to 0 from the last: the path is a loop.
    void setNextPoint();
    void startWalkMission();
    void startDection() { aiState = SpiderAIState::Detected; }
    /// The walk and this frame in one: the walk goes to a thread of its own.
    void init();

    vorn::AIPath* getPath() const { return path; }
    int pointIndex = 0;

    // The web: it starts at the "m_gun" marker and reaches up to the first thing above it.
    void getEffectOrigin(kesh::Mat4f* origin) const override;
    void getEffectCells(plim::CellSet* cells) const override;
    /// Input 0 is the web's length: up to 20 units, and 0 when what is above is a critter or nothing.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;

private:
    kesh::FrameResult handleDetect();
    kesh::FrameResult handleAttack();

    vorn::AIPath* path;
    SpiderAIState aiState = SpiderAIState::Start;
    WalkMission walkMission;
    WalkMission attackMission = nullptr;
    SenseMission senseMission = nullptr;
};

void spidertype1Mission(AIDispatch* dispatch, const char* args);
void spidertype2Mission(AIDispatch* dispatch, const char* args);
void spider1_WalkMission(AIDispatch* dispatch, SpiderAIControl* control);
void spider2_WalkMission(AIDispatch* dispatch, SpiderAIControl* control);
void spider2_AttackkMission(AIDispatch* dispatch, SpiderAIControl* control);
/// 1, and the controller told, when the player is within the species' `awareness`; 0 always for an awareness of 0.
int spiderSense(AIDispatch* dispatch, SpiderAIControl* control);

}  // namespace game
