// The rats' registrations, the youngest child's patrol rat and the squash handler.
#include "main/enemies/Rats.h"

#include "elem/vorn/world/AIPath.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/HenchmenPatrol.h"
#include "main/ai/HenchmenReactions.h"
#include "main/ai/MissionArgs.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/EnemyArgs.h"
#include "main/enemies/PimTouch.h"

namespace game {

using kesh::FrameResult;

namespace {

// The patrol rat's touch test, beside its patrol: it never ends.
class RatDetectCollisionMission : public AIMission {
public:
    FrameResult update() override {
        // Yields on each tick and has no other result, so the test goes on for as long as the
        // mission lives.
        pimTouchTest(*critter(), plim::collision::kSolid);
        return FrameResult::Yield;
    }
};

vorn::AIPath* pathOf(const char* args) {
    return findPathWord(MissionArgs(args));
}

// The boid rats take no HenchmenControl, hence the null third argument. The mission is handed back
// after the push because the hidden spawns still have to place the critter by its territory.
template <class Mission>
Mission* pushBoidRat(AIDispatch* dispatch, const char* args) {
    auto* mission = new Mission(dispatch, pathOf(args), nullptr);
    dispatch->push(mission);
    return mission;
}

void spawnHidden(AIDispatch* dispatch, RatBoidMission* rat) {
    Critter* self = dispatch->getCritter();
    // The first call moves nothing when it returns false, so the fallback starts from an untouched
    // critter. The mission has to exist by now, since both placements work from its territory.
    if (!setInvisibleSpawnPosn(self, rat))
        setSpawnOrientAwayFromPlayer(self, rat);
}

}  // namespace

void setupRat(AIDispatch* dispatch, const char* args) {
    pushBoidRat<RatWalkMission>(dispatch, args);
}

void setupScaredyRat(AIDispatch* dispatch, const char* args) {
    pushBoidRat<ScaredyRatMission>(dispatch, args);
}

void setupRatHiddenSpawn(AIDispatch* dispatch, const char* args) {
    spawnHidden(dispatch, pushBoidRat<RatWalkMission>(dispatch, args));
}

void setupScaredyRatHiddenSpawn(AIDispatch* dispatch, const char* args) {
    spawnHidden(dispatch, pushBoidRat<ScaredyRatMission>(dispatch, args));
}

void pimRatIdleMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new HenchmenPatrolIdleMission(control, 1, HenchmenPatrolIdleMission::NextDirection::Keep));
}

void setupRatForPim(AIDispatch* dispatch, const char* args) {
    vorn::AIPath* path = pathOf(args);
    if (!path)
        return;
    // The touch test goes on first and the patrol above it; the fork at the end then lets the
    // touch test run beside the patrol instead of waiting beneath it.
    auto* touch = new RatDetectCollisionMission;
    dispatch->push(touch);
    auto* patrol = new HenchmenControl(path, dispatch->getCritter());
    dispatch->push(patrol);
    const Species& species = dispatch->getSpecies();
    // Walk and turn speed come from config keys of their own, with 1.5 and 200 where the species
    // sets none.
    patrol->setPatrolWalk(critteranim::Walk, species.configTable.getFloat("pimLevelSpeed", 1.5f), species.walkAnimSpeed,
                          species.configTable.getFloat("pimLevelTurnSpeed", 200.0f));
    patrol->walkIgnoresCritters = true;
    patrol->setIdleMission(pimRatIdleMission);
    dispatch->getDispatcher().fork(touch);
}

void rat_KitchenMission(AIDispatch* dispatch, const char* args) {
    dispatch->push(new Rat_KitchenMission(dispatch, args));
}

void rat_CellarMission(AIDispatch* dispatch, const char* args) {
    dispatch->push(new Rat_CellarMission(dispatch, args));
}

void ratMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    const auto* damage = message.as<WendleDamageMessage>();
    // The cast gives null for a message of another type, so that test has to come before the
    // damage type is read. A squash is dealt with below and does not reach the henchman's handler.
    if (!damage || damage->damageType != DamageType::Squash) {
        henchmenMessageHandler(dispatch, message);
        return;
    }
    // The mission pushed last runs first: the defeat is laid down before the animation so that it
    // follows once the animation has played.
    defeatMission(dispatch);
    startAnimMission(dispatch, "defeat_squash");
}

// In this order, the debug options among them as the menu lists them.
namespace {
MissionRegistration ratPatrol("rat_patrol", setupRat);
MissionRegistration scaredyRatPatrol("scaredy_rat_patrol", setupScaredyRat);
MissionRegistration pimRatPatrol("pim_rat_patrol", setupRatForPim);
MissionRegistration ratHiddenPatrol("rat_hidden_patrol", setupRatHiddenSpawn);
MissionRegistration scaredyRatHiddenPatrol("scaredy_rat_hidden_patrol", setupScaredyRatHiddenSpawn);
}  // namespace
// Outside the unnamed namespace because Rats.h declares these three extern; inside it they would
// be separate variables local to this file. Objects of one file are constructed from top to
// bottom, so moving a line changes the order of registration.
kesh::DebugOption s_dbgRatDisableAI("rat disable AI", 0, 0, 2);
kesh::DebugOption sAvoidWalls("rats avoid walls", 1, 0, 2);
kesh::DebugOption sAvoidOtherRats("rats avoid other rats", 1, 0, 2);
namespace {
MissionRegistration ratKitchen("rat_kitchen", rat_KitchenMission);
MissionRegistration ratCellar("rat_cellar", rat_CellarMission);
MessageHandlerRegistration ratMessage("rat_message", ratMessageHandler);
}  // namespace

}  // namespace game
