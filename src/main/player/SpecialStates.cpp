/*
 * Runs a player's rarer states: a single animation, a skid, a defeat that resets the level, and a
 * first-person view. In the first two, `updateAnimation` marks the end in `step`, and
 * `updateState` then leaves the state. The first-person view hides the child and takes a camera on
 * its first update, and leaving has to undo both; `globals.firstPersonCameraActive` tells whether
 * that is still to be done.
 */
#include "main/player/SpecialStates.h"

#include "elem/kesh/math/Damper.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/FirstPersonCamera.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/Game.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/items/Invention.h"
#include "main/player/SquadController.h"

namespace game {

namespace {

constexpr float kSkidRate = 1.5f;  ///< of the factor, per second
constexpr float kSkidStopsBelow = 0.25f;
constexpr vorn::FeatureMask kAimsInventions = feature::kMaren | feature::kMarenStilts;

}  // namespace

void CSPlayAnim::init(const CSParamBlock* params) {
    if (const ParamBlock* given = paramsOf<ParamBlock>(params))
        block = *given;
}

void CSPlayAnim::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        frame->push({.tweenTime = block.blendTime,
                     .blendWeight = block.blendWeight,
                     .rate = block.rate,
                     .playFlags = block.playFlags,
                     .animId = block.animId});
        step = 1;
    } else if (player().animFinished()) {
        step = kFinished;
    }
}

void CSPlayAnim::updateState() {
    if (step != kFinished)
        return;
    // Without a next state the machine takes its default one; an emptied stack would stop it for good.
    replaceWith(block.nextState >= 0 ? block.nextState : player().getDefaultStateId());
}

void CSSkid::init(const CSParamBlock* params) {
    if (const ParamBlock* given = paramsOf<ParamBlock>(params))
        block = *given;
}

void CSSkid::updateMovement(CSMovementFrame* frame) {
    if (step != 0)
        return;
    const Critter& self = *player().getCritter();
    // Damps the factor towards zero, and the speed with it: a factor of 0.5 gives half the run
    // speed. Once it is under 0.25, `updateAnimation` marks the skid as stopped.
    kesh::integrate_damper(&block.factor, 0.0f, tickSeconds(), kSkidRate);
    frame->velocity = self.getOrient().transformYAxis() * (block.factor * self.getSpecies().runSpeed);
}

void CSSkid::updateAnimation(CSAnimationFrame* frame) {
    if (step != 0)
        return;
    // Requested only while another animation is current, so that a running skid is not asked for
    // again on each update.
    if (player().getCritter()->getAnimId() != critteranim::Skid)
        request(frame, critteranim::Skid, kPlayOnce, 1.0f, 2 * tickSeconds());
    if (block.factor < kSkidStopsBelow)
        step = kStopped;
}

void CSSkid::updateState() {
    if (step == kStopped)
        player().signalTransition(TransitionType::Pop, -1, nullptr);
}

void CSDefeat::updateState() {
    resetLevelOnDeath();
}

CSFirstPerson::~CSFirstPerson() {
    releaseCamera();
}

void CSFirstPerson::updateState() {
    if (step == 0) {
        enter();
        return;
    }
    if (wantFirstPersonCamera())
        return;
    show(true);
    replaceWith(kCSIdle);
    // Clearing the flag makes a later `terminate()` return at once, so the restoring is not done
    // twice.
    if (globals.firstPersonCameraActive) {
        globals.firstPersonCameraActive = false;
        releaseCamera();
    }
}

void CSFirstPerson::enter() {
    show(false);
    Critter* self = player().getCritter();
    if (!globals.firstPersonCameraActive) {
        FirstPersonCamera* made;
        const vorn::SharedValue* gallery = vorn::SharedValue::find("shootingGallery");
        if (gallery && gallery->value != 0)
            made = new ShootingGalleryCamera(new CritterCamPositioner(self), true);
        else
            made = new FirstPersonCamera(new CritterCamPositioner(self), false);
        camera = made;
        ownsCamera = true;
        if (vorn::g_sim->cameraStack)
            vorn::g_sim->cameraStack->activateCamera(made);
    } else {
        // The first-person view is already active, so its camera is borrowed: this state must
        // neither deactivate nor delete it.
        camera = vorn::activeCamera();
        ownsCamera = false;
    }
    step = 1;
    globals.firstPersonCameraActive = true;
    // A borrowed camera may be of another kind: it then shows what it always shows.
    if (auto* eyes = dynamic_cast<FirstPersonCamera*>(camera))
        eyes->setShowReticle(self->getHeldThing() && self->hasAnyFeature(kAimsInventions));
}

void CSFirstPerson::show(bool shown) const {
    Critter& self = *player().getCritter();
    const float opacity = shown ? 1.0f : 0.0f;
    self.visible = shown;
    if (Invention* held = self.getHeldThing())
        held->setOpacity(opacity);
    const SquadController* party = SquadController::getController();
    // The pack critter is hidden only when Maren herself is the one looking; for another child it
    // stays as it is.
    if (party && party->isPlayerValid(kSlotMaren) && party->getPlayer(kSlotMaren) == &self)
        if (Critter* pim = party->getPackCritter())
            pim->visible = shown;
}

void CSFirstPerson::terminate() {
    // Before `enter()` nothing was hidden, and after the normal way out the flag is already clear.
    if (step == 0 || !globals.firstPersonCameraActive)
        return;
    // Left from outside: everything that the normal way out restores comes back.
    show(true);
    player().getCritter()->alpha = 1.0f;
    globals.firstPersonCameraActive = false;
    if (Invention* held = player().getCritter()->getHeldThing())
        held->show();
    releaseCamera();
}

void CSFirstPerson::releaseCamera() {
    if (!ownsCamera || !camera)
        return;
    camera->deactivate();
    // The pointer is emptied as the camera is deleted, so the destructor can call this again after
    // `terminate()` or `updateState()` without a second delete.
    delete std::exchange(camera, nullptr);
    ownsCamera = false;
}

}  // namespace game
