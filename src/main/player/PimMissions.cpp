/*
 * Hides, places and walks Pim through missions on her own dispatch. Constructors and launch
 * functions apply the hiding or showing and destructors change it again, so each effect lasts as
 * long as its mission. Critters are held by weak pointer, because a destructor may run after the
 * critter has gone. Three of the launch functions are also registered under names.
 */
#include "main/player/PimMissions.h"

#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MovementMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/player/PimGroundControlMode.h"
#include "main/player/SquadController.h"

namespace game {

namespace {

constexpr float kArrivalRadius = 0.1f;

void setCritterFeature(Critter& critter, bool on) {
    const vorn::FeatureMask features = critter.getFeatures();
    critter.setFeatures(on ? features | feature::kCritter : features & ~feature::kCritter);
}

float anchorOf(const Critter& critter) {
    return critter.getSpecies().configTable.getFloat("anchorZ", 0.0f);
}

MissionRegistration deployName("pim_deploy", pimDeployMission);
MissionRegistration jetPackName("setup_pim_jetpack", pimSetupJetPackMission);
MissionRegistration biteName("waitForBite", pimWaitForBiteMission);

}  // namespace

PimMission::PimMission(Critter* pim, Critter* other) : pim(pim), other(other) {
    if (!pim)
        return;
    pim->alpha = 0;
    setCritterFeature(*pim, false);
    pim->solid = false;
}

// Sets fixed values, not the ones she had before: full alpha, the critter feature and collisions
// all come back, whatever they were when the mission began.
PimMission::~PimMission() {
    if (Critter* walker = pim.get()) {
        walker->alpha = 1;
        setCritterFeature(*walker, true);
        walker->solid = true;
    }
}

PimDeployMission::~PimDeployMission() {
    if (Critter* walker = pim.get()) {
        walker->alpha = 0;
        setCritterFeature(*walker, true);
    }
}

kesh::FrameResult PimSetupJetPackMission::update() {
    if (Critter* pim = critter())
        setupPimJetPack(*pim);
    return kesh::FrameResult::Pop;
}

kesh::FrameResult PimWaitForBiteMission::update() {
    kesh::ControllerState& pad = getGameController();
    // A press starts two attack animations and raises the count from 0 to 1. The next update
    // without a fresh press gets past the count test, restarts the attack on Pim herself and pops;
    // with the count still at 0 it only yields.
    if (pad.acknowledge(BUTTON_ATTACK)) {
        for (int each = 0; each < 2; ++each)
            startAnimMission(dispatch, "attack");
        ++pressCount;
        return kesh::FrameResult::RunAgain;
    }
    // A second press before the bites ended would otherwise keep the mission for ever.
    if (pressCount < 1)
        return kesh::FrameResult::Yield;
    if (Critter* pim = critter())
        pim->setAnim(critteranim::findOrAdd("attack", critteranim::None, {}), vorn::AnimFlag::Restart);
    return kesh::FrameResult::Pop;
}

kesh::FrameResult PlayerMissionDeployPim::update() {
    Critter* pim = critter();
    if (!pim)
        return kesh::FrameResult::Yield;
    switch (state) {
    case 0:
        dispatch->setAnim(critteranim::Idle, kPlayLoop);
        state = 1;
        return kesh::FrameResult::RunAgain;
    // State 1 is never left: each update moves her under gravity, and the walk is asked for only
    // while the dispatch has a reference frame.
    case 1:
        dispatch->tryMoveGravity(pim->getOrient(), dispatch->getVelocity(), true, true, true);
        if (dispatch->getReferenceFrame()) {
            const Species& species = pim->getSpecies();
            walkToPointMission(dispatch, target, species.walkSpeed, species.walkAnimSpeed, kArrivalRadius,
                               {.ignoreCritters = true});
        }
        return kesh::FrameResult::Yield;
    default: return kesh::FrameResult::Yield;
    }
}

void pimMission(AIDispatch* dispatch, Critter* other) {
    if (dispatch && dispatch->getCritter())
        dispatch->spawn(new PimMission(dispatch->getCritter(), other));
}

void pimDeployMission(AIDispatch* dispatch, const char* /*args*/) {
    Critter* pim = dispatch ? dispatch->getCritter() : nullptr;
    if (!pim)
        return;
    const SquadController* party = SquadController::getController();
    Critter* carrier = party ? party->getPlayer(kSlotMaren) : nullptr;
    dispatch->setAnim(critteranim::ReleasePimMid, kPlayLoop);
    setCritterFeature(*pim, false);
    pim->alpha = 1;
    // Without a carrier she stays where she is.
    if (carrier) {
        // Lines up the two anchors rather than the two origins. With anchors of 1.2 for the
        // carrier and 0.5 for Pim, a carrier scale of 1 lifts her by 0.7 and a scale of 2 by 1.4;
        // her own scale plays no part.
        const float rise = carrier->getScale() * (anchorOf(*carrier) - anchorOf(*pim));
        pim->warp(carrier->getPosition() + kesh::Vec3f{0, 0, rise}, carrier->getOrient(), carrier->getCell());
    }
    dispatch->spawn(new PimDeployMission(pim, carrier));
}

void pimSetupJetPackMission(AIDispatch* dispatch, const char* /*args*/) {
    Critter* pim = dispatch ? dispatch->getCritter() : nullptr;
    if (!pim)
        return;
    dispatch->push(new PimSetupJetPackMission);
    // Applied here as well as in the mission's update, so the tank is right before the dispatch
    // next runs.
    setupPimJetPack(*pim);
}

void pimWaitForBiteMission(AIDispatch* dispatch, const char* /*args*/) {
    if (dispatch)
        dispatch->push(new PimWaitForBiteMission);
}

void makePlayerMissionDeployPim(AIDispatch* dispatch, const char* locator) {
    if (!dispatch)
        return;
    vorn::Node* node = locator ? vorn::g_sim->getNodeByName(locator) : nullptr;
    // A null name and a node that is no transform node end up at the origin too, just like a name
    // that isn't found.
    const vorn::TransformNode* place = node ? node->isTransformNode() : nullptr;
    dispatch->push(new PlayerMissionDeployPim(place ? place->getWorldTransform().translation() : kesh::Vec3f::zero));
}

}  // namespace game
