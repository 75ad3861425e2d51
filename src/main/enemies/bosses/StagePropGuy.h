// The finale's second round: stagehands who sidle on with stage props to stand guard before the trap doors, and
// scarper when their prop is shot to pieces.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"
#include "main/enemies/LinkedListMember.h"

#include <memory>
#include <optional>

struct lua_State;

namespace vorn {
class LocatorNode;
struct Message;
}  // namespace vorn

namespace game {

class HeldThing;

/// One prop guy. The mission counts the prop's hit points itself, and holds the prop only weakly once the critter
/// has it: the critter may drop it.
class StagePropGuy : public AIMission, public LinkedListMember<StagePropGuy> {
public:
    enum State { Delivering = 0, Leaving = 1, Idle = 3 };

    explicit StagePropGuy(Critter& critter);
    ~StagePropGuy() override;

    kesh::FrameResult update() override;

    /// Beyond the delivery point on the way from the start.
    bool isOverTrapDoor() const;
    bool isOverEntrance() const;
    const vorn::LocatorNode* getTrapDoor() const { return trapDoor; }
    /// The guy of that critter, or null.
    static StagePropGuy* find(const Critter* critter);

    /// A hit on the prop: one hit point whatever the damage, or once it is broken his health item.
    void takeHit();
    /// Off to where he came from.
    void leave();
    void makeStageProp(const char* effectName);
    float adjustHeading(float heading) const;

    int state = Delivering;
    kesh::Vec2f startPosition;
    kesh::Vec2f exitPoint;
    kesh::Vec2f deliveryPoint;
    float sidleRate = 2.0f;
    float scarperRate = 1.0f;
    int numHits = 3;
    int hitPoints = 3;
    bool carriesHealth = false;
    const vorn::LocatorNode* trapDoor = nullptr;
    bool animThread = false;
    int propHealthSeen = 3;
    bool ouch = false;

private:
    void updateHealth();
    void killAnimThread();
    /// Null when the result is to carry on with the next step.
    std::optional<kesh::FrameResult> updateOuch();
    kesh::FrameResult updateSidle(const kesh::Vec2f& goal);
    kesh::FrameResult updateIdle();
    HeldThing* prop() const;

    kesh::WeakPtr<HeldThing> heldProp;
    /// A prop that never went into his hands.
    std::unique_ptr<HeldThing> keptProp;
};

/// The stage's front as seen from `point`: the direction towards the camera, snapped to a world axis.
kesh::Vec2f calculateFwdDir(const kesh::Vec2f& point);

void setupStagePropGuy(AIDispatch* dispatch, const char* args);
/// "finale_r2_prop_update": new "sidleRate" and "scarperRate" for the critter's prop guy.
void setPropGuyValues(AIDispatch* dispatch, const char* args);
void propGuyMessageHandler(AIDispatch* dispatch, const vorn::Message& message);
/// "remove_stage_props".
int removeStageProps(lua_State* state);

}  // namespace game
