/*
 * Gives a henchman an idle and an attack built around an air blast, and registers the setup that
 * installs both. The setup pushes a patrol control that holds two start functions, and these push
 * the idle or the attack mission on the dispatch they are given. The attack turns towards the
 * child, then swings: it plays one animation and, part-way through, starts an effect at a marker.
 * The species' config table supplies the effect's name, its marker and the progress at which it
 * starts.
 */
#include "main/ai/AirBlastMissions.h"

#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/MovementMissions.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/items/BonedInvention.h"

namespace game {

using kesh::FrameResult;
using namespace critteranim;

namespace {

MissionRegistration fluteblastName("fluteblast_postup", setupSkellan);

// The marker's world transform on the held thing, if any, else on the character's body; the character's own
// transform when neither has it.
kesh::Mat4f effectTransform(const Critter& self, const char* marker) {
    // The held thing is tried first, and an id of 0 means the marker was not found, so a held body
    // without it falls through to the character's own body.
    if (const vorn::Body* held = heldBody(self)) {
        if (const int id = held->findTransformID(marker); id != 0) {
            vorn::GenericTransform transform;
            held->getTransform(id, &transform);
            kesh::Mat4f origin;
            self.getHeldThing()->getEffectOrigin(&origin);
            return transform.matrix * origin;
        }
    }
    kesh::Mat4f world = self.getWorldMatrix();
    const vorn::Body* body = self.getBody();
    int id = body ? body->findTransformID(marker) : 0;
    if (id == 0)
        return world;
    vorn::GenericTransform transform;
    body->getTransform(id, &transform);
    return transform.matrix * world;
}

}  // namespace

FrameResult AirBlastIdleMission::update() {
    Critter& self = *critter();
    if (!started) {
        started = true;
        if (self.getAnimId() == Attack1)
            idlesAfterAttack = 3;
    }
    int chosen = idlesAfterAttack > 0 ? Idle2 : Idle1;
    --idlesAfterAttack;
    // An idle that is still playing is left alone; without this test the animation would restart
    // on each tick.
    if (!AIBase::isGroupedAnim(self.getAnimId(), static_cast<unsigned>(AnimKind::Idle)) || dispatch->animFinished())
        dispatch->setAnim(chosen, kPlayOnce);
    dispatch->sit(self.getOrient());
    return FrameResult::Yield;
}

HenchmenAttackMission::Step AirBlastAttackMission::handleWindup() {
    if (const Critter* child = controlledChild())
        turnToMission(dispatch, child->getPosition(), dispatch->getSpecies().turnSpeed);
    // The state moves on in the same step that asks for the turn, with or without a child, so an
    // attack passes through windup once.
    attackState = AttackState::Swing;
    return FrameResult::RunAgain;
}

// A swing lasts for one play of the attack animation: the first call starts it, later calls find
// it in the attack group, and the call that sees it finished sets Pursuit and pops.
HenchmenAttackMission::Step AirBlastAttackMission::handleSwing() {
    Critter& self = *critter();
    if (!AIBase::isGroupedAnim(self.getAnimId(), static_cast<unsigned>(AnimKind::Attack))) {
        dispatch->setAnim(Attack1, kPlayOnce);
    } else if (dispatch->animFinished()) {
        attackState = AttackState::Pursuit;
        return FrameResult::Pop;
    }

    const vorn::ConfigTable& table = dispatch->getSpecies().configTable;
    const vorn::Body* body = self.getBody();
    float progress = body ? body->getAnimProgress() : 0.0f;
    // Progress stays above the threshold for the rest of the animation, so the flag limits the
    // effect to one start until `handleSuspend` clears it. With a configured 0.4, the first tick
    // past 0.4 starts it.
    if (progress > table.getFloat("airBlastDamageAfterAnimProgress", 0.0f) && !effectStarted) {
        std::string marker = table.getString("airBlastFxMarkerName", "m_fx");
        std::string name = table.getString("airBlastFXName", "");
        kesh::Mat4f origin = effectTransform(self, marker.c_str());
        effect.init(name.c_str(), plim::CellSet::of(self.getCellId()), vorn::EffectFlags(), nullptr, &origin);
        effectStarted = true;
    }

    // This check follows the effect, so the blast can still start on the tick that finds no child
    // to aim at.
    const Critter* child = controlledChild();
    if (!child)
        return FrameResult::Pop;
    bool aligned;
    kesh::Quat4f turned = calcTurnToDirection(self.getOrient(), child->getPosition() - self.getPosition(),
                                              dispatch->getSpecies().attackSpinRate, aligned);
    if (!aligned)
        dispatch->sit(turned);
    return FrameResult::Yield;
}

void startAirBlastIdleMission(AIDispatch* dispatch, HenchmenControl*) {
    dispatch->push(new AirBlastIdleMission);
}

void startAirBlastAttackMission(AIDispatch* dispatch) {
    dispatch->push(new AirBlastAttackMission(dispatch->getCritter()));
}

void setupSkellan(AIDispatch* dispatch, const char*) {
    auto* control = new HenchmenControl(nullptr, dispatch->getCritter());
    // Both start functions are set before the push, so the control has them by its first update.
    control->setAttackMission(startAirBlastAttackMission);
    control->setIdleMission(startAirBlastIdleMission);
    dispatch->push(control);
}

}  // namespace game
