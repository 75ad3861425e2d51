// Stagehands of the backstage: plain ones that chase, and flashlight ones that walk a path back and forth, drop the
// flashlight when hit and stop for good once told that they have spotted the player.
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Message.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/ai/HenchmenAttack.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/HenchmenReactions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/items/Invention.h"

#include <cstring>

namespace game {

using kesh::FrameResult;

namespace {

constexpr char kFlashlight[] = "flashlight";
constexpr float kBlend = 0.25f;
static_assert(critteranim::Walk == 38 && critteranim::Idle2 == 4 && critteranim::Idle4 == 6 &&
              critteranim::Turn == 66 && critteranim::Caught == 97);

/// Takes the flashlight on its first update and again after every "hurt" that reaches it.
class FlashlightStagehandControl : public HenchmenControl {
public:
    using HenchmenControl::HenchmenControl;

    FrameResult update() override {
        // The "hurt" exception clears the counter, which stands for "the flashlight must be taken".
        if (restartCounter == 0) {
            critter()->activateInvention(kFlashlight);
            restartCounter = 1;
        }
        return HenchmenControl::update();
    }
};

/// At each end of the path: "idle_2", then "turn" and the walk back. Without a path it idles for good.
class FlashlightPatrolIdleMission : public AIMission {
public:
    explicit FlashlightPatrolIdleMission(HenchmenControl* control) : control(control) {}

    FrameResult update() override {
        if (!control->isWalkPathValid()) {
            animDeltaXYZMission(dispatch, critteranim::Idle4, kPlayLoop, false, kBlend, 1.0f);
            return FrameResult::RunAgain;
        }
        if (!idled) {
            startAnimMission(dispatch, critteranim::Idle2, {.tween = kBlend});
            idled = true;
            return FrameResult::RunAgain;
        }
        control->flipDirection();
        control->startWalkMission();
        startAnimMission(dispatch, critteranim::Turn, {.tween = kBlend});
        return FrameResult::Pop;
    }

private:
    HenchmenControl* control;
    bool idled = false;
};

/// The caught reaction towards the children, for good: the suspended patrol never resumes.
class FlashlightSeesPlayerMission : public AIMission {
public:
    FrameResult update() override {
        if (started)
            return FrameResult::Yield;
        started = true;
        faceChildrenForAnimMission(dispatch, critteranim::Caught, kPlayLoop, -1, kBlend);
        return FrameResult::Fork;
    }

private:
    bool started = false;
};

void flashlightPatrolIdleMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new FlashlightPatrolIdleMission(control));
}

void setupStageHand(AIDispatch* dispatch, const char* args) {
    vorn::AIPath* path = vorn::AIPath::find(args);
    Critter* stagehand = dispatch->getCritter();
    if (!path || !stagehand)
        return;
    auto* control = new HenchmenControl(path, stagehand);
    control->setAttackMission(henchmenChaseMission);
    dispatch->push(control);
}

void setupFlashLightStageHand(AIDispatch* dispatch, const char* args) {
    Critter* stagehand = dispatch->getCritter();
    if (!stagehand)
        return;
    auto* control = new FlashlightStagehandControl(vorn::AIPath::find(args), stagehand);
    dispatch->push(control);
    control->setPatrolWalk(critteranim::Walk, -1, -1, -1);
    control->setIdleMission(flashlightPatrolIdleMission);
    control->setAttackMission(henchmenChaseMission);
    if (stagehand->getMaxHealth() < 1)
        stagehand->setMaxHealth(1);
    stagehand->setHealth(1);
}

void stagehandMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* stagehand = dispatch->getCritter();
    if (!stagehand)
        return;
    const Invention* held = stagehand->getHeldThing();
    if (held && std::strcmp(held->getInventionName(), kFlashlight) != 0)
        return henchmenMessageHandler(dispatch, message);
    switch (message.type) {
    case vorn::MessageType::Damage:
        if (stagehand->getHealth() != 0) {
            knockbackHandler(dispatch, message);
            stagehand->deactivateInvention();
        }
        break;
    case vorn::MessageType::SeenInLight: dispatch->push(new FlashlightSeesPlayerMission); break;
    default: break;
    }
}

MissionRegistration stagehandName("stagehand_patrol", setupStageHand);
MissionRegistration flashlightName("flashlight_patrol", setupFlashLightStageHand);
MessageHandlerRegistration stagehandMessageName("stagehand_message", stagehandMessageHandler);

}  // namespace

}  // namespace game
