/*
 * Turns the older children's button presses into state changes and the use of inventions, with one
 * controller class per child. An update reads fresh presses, acknowledges those it uses up and
 * answers them through signalTransition or the held invention, and then runs the base update. Both
 * classes register a glide under the same id, so the jump state need not know which one follows.
 * setAnim swaps the requested clip for a variant that suits what the child holds and, for Maren,
 * her stilts. Named shared values decide which items and abilities are open.
 */
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/items/Invention.h"
#include "main/items/Inventory.h"
#include "main/player/ActionStates.h"
#include "main/player/AirStates.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SidleStates.h"
#include "main/player/SquadController.h"
#include "main/player/StiltStates.h"

#include <memory>

namespace game {

namespace {

/// The stilts need this much room above the child's bounds.
constexpr float kStiltHeadroom = 2.0f;

// Looks the name up without creating it; a value that does not exist counts as not set.
bool isSet(const char* name) {
    const vorn::SharedValue* value = vorn::SharedValue::find(name);
    return value && value->value != 0.0f;
}

// Relies on the stilt states having consecutive ids, with kCSStiltsIdle first and kCSStiltsOuch
// last. A stilt state numbered outside that range would lose the stilts feature in markStilts.
bool isStiltState(int id) {
    return id >= kCSStiltsIdle && id <= kCSStiltsOuch;
}

/// A press that no one has acted on yet.
bool freshlyPressed(const kesh::ControllerState& pad, kesh::Button button) {
    return pad.buttons[button] > 0 && !pad.acknowledged[button];
}

unsigned kindsOf(int anim) {
    return critteranim::info(anim).flags.bits();
}

constexpr unsigned kHoldingKind = static_cast<unsigned>(AnimKind::Holding);
constexpr unsigned kStiltsKind = static_cast<unsigned>(AnimKind::Stilts);

/// The species' first animation of exactly the kinds `group`, searched from `from` on; `chosen` when it has none.
int variantOf(const AIBase& control, unsigned group, int from, int chosen) {
    // The pick answers its first id when nothing matches, which would undo a variant chosen before.
    const int picked = control.pickAnim(group, from, false, true);
    return picked < 0 || kindsOf(picked) != group ? chosen : picked;
}

bool holdsWeapon(const Critter& child) {
    Invention* held = child.getHeldThing();
    return held && held->isWeapon();
}

/// Tobrek: the propeller shoes, the bopper and the sidle along walls.
class TobrekPlayerControl : public NewPlayerControl {
public:
    TobrekPlayerControl() {
        registerState(kCSIdle, newIdleCreator);
        registerState(kCSStrafe, CSStrafe::creator);
        registerState(kCSAttack, CSBopperAttack::creator);
        registerState(kCSJumpGlide, CSJumpGlide::creator);
        registerSidleStates(*this);
        registerState(kCSBopperRecoil, CSBopperRecoil::creator);
        // A level that starts in a sidle section says so before the control is made.
        if (const vorn::SharedValue* sidle = vorn::SharedValue::find("sidle"); sidle && sidle->value != 0.0f)
            defaultStateId = kCSSidleIdle;
    }

    // Takes out the bopper only with empty hands, outside first person and outside a sidle
    // section, where steerAbilities brings out the grapple instead. It must be both equipped and
    // allowed.
    void maybeActivateInvention() override {
        Critter& self = *getCritter();
        if (getState() == kCSFirstPerson || isSet("sidle") || self.getHeldThing())
            return;
        if (isSet("bopper_equipped") && isSet("bopper_allowed"))
            self.activateInvention("bopper");
    }

    /// Holding a weapon, the holding variant.
    void setAnim(int anim, unsigned flags) override {
        // Adds the holding kind to the kinds of the requested clip, and keeps that clip when the
        // species has no such variant.
        int chosen = anim;
        if (holdsWeapon(*getCritter()))
            chosen = variantOf(*this, kindsOf(anim) | kHoldingKind, anim, anim);
        AIBase::setAnim(chosen, flags);
    }

    void update() override {
        probeAction();
        handleItems();
        kesh::ControllerState& pad = getInput();
        if (getState() == kCSFirstPerson)
            shootOcular(pad);
        else
            steerAbilities(pad);
        NewPlayerControl::update();
    }

private:
    /// In first person the shoot button fires the ocular; the press is used up whether or not it can fire.
    void shootOcular(kesh::ControllerState& pad) {
        // While shooting is disabled the press is left unacknowledged; it is used up only past
        // this line.
        if (!freshlyPressed(pad, BUTTON_SHOOT) || isSet("disableShooting"))
            return;
        Invention* held = getCritter()->getHeldThing();
        if (held && getCritter()->isHolding("ocular") && held->canActivate())
            held->activate();
        pad.acknowledged[BUTTON_SHOOT] = true;
    }

    void steerAbilities(kesh::ControllerState& pad) {
        probeAction();
        handleItems();
        // A sidle section ends the method here, so neither a glide nor a bopper attack can start
        // in it. The grapple is activated again on each update until the child holds it.
        if (const vorn::SharedValue* sidle = vorn::SharedValue::find("sidle"); sidle && sidle->value != 0.0f) {
            Critter& self = *getCritter();
            if (!self.isHolding("grapple"))
                self.activateInvention("grapple");
            return;
        }
        // The glide takes a second press during the jump. The press that began the jump must be
        // acknowledged by then, or it would count as that second press and turn the jump into a
        // glide at once.
        if (freshlyPressed(pad, BUTTON_JUMP) && getState() == kCSJump && verifyTransition(kCSJumpGlide))
            signalTransition(TransitionType::Replace, kCSJumpGlide, nullptr);
        if (canAttack() && freshlyPressed(pad, BUTTON_ATTACK) && getCritter()->isHolding("bopper")) {
            pad.acknowledged[BUTTON_ATTACK] = true;
            signalTransition(TransitionType::Replace, kCSAttack, nullptr);
        }
    }
};

/// Maren: the umbrella, the stilts and the aimed inventions.
class MarenPlayerControl : public NewPlayerControl {
public:
    MarenPlayerControl() {
        registerStiltStates(*this);
        registerState(kCSJumpGlide, CSUmbrellaGlide::creator);
        registerState(kCSIdle, newIdleCreator);
    }

    void update() override {
        probeAction();
        handleItems();
        // Without a current state the rest is skipped, the base update included.
        if (!topState())
            return;
        probeAction();
        handleItems();
        kesh::ControllerState& pad = getInput();
        // A jump press in mid-jump takes up the whole update, whether or not the glide is allowed:
        // held inventions, the stilts button and markStilts wait for the next one.
        if (freshlyPressed(pad, BUTTON_JUMP) && getState() == kCSJump) {
            if (verifyTransition(kCSJumpGlide))
                signalTransition(TransitionType::Replace, kCSJumpGlide, nullptr);
            NewPlayerControl::update();
            return;
        }
        if (getCritter()->getHeldThing())
            useHeldInvention(pad);
        updateSpineJoint();
        // attackFinished can end the aim as a side effect, so the stage is tested first and it is
        // asked only during an attack.
        if (attackStage != AttackStage::Idle && attackFinished())
            attackStage = AttackStage::Idle;
        if (freshlyPressed(pad, BUTTON_STILTS)) {
            // Acknowledged before the attempt, so a toggle that is refused uses up the press as
            // well and is not tried again while the button stays down.
            pad.acknowledged[BUTTON_STILTS] = true;
            toggleStilts();
        }
        markStilts();
        NewPlayerControl::update();
    }

    /// On stilts the stilt variant, and holding a weapon the holding variant of that.
    void setAnim(int anim, unsigned flags) override {
        const Critter& self = *getCritter();
        int chosen = anim;
        // Stilts come first because the holding variant builds on the kinds of the clip chosen
        // here. A plain clip may become a stilt clip and then one for stilts and holding; if the
        // last does not exist, the stilt clip stays.
        if (self.hasAnyFeature(feature::kMarenStilts) && !(kindsOf(anim) & kStiltsKind))
            chosen = variantOf(*this, kindsOf(anim) | kStiltsKind, anim, anim);
        if (holdsWeapon(self))
            chosen = variantOf(*this, kindsOf(chosen) | kHoldingKind, anim, chosen);
        AIBase::setAnim(chosen, flags);
    }

    /// A popper that can fire again ends its attack at once, even while its shot flies.
    bool attackFinished() override {
        if (attackStage == AttackStage::Playing) {
            Invention* held = getCritter()->getHeldThing();
            // An attack whose invention is gone ends here too, since nothing is left to wait for.
            if (!held || held->canActivate()) {
                endAim();
                return true;
            }
        }
        return NewPlayerControl::attackFinished();
    }

    void maybeActivateInvention() override {
        Critter& self = *getCritter();
        if (self.getHeldThing())
            return;
        // The popper goes before the inhaler. If it is not equipped, not allowed or switched off
        // by the debug option, the inhaler gets its turn, as the bag version when all three bag
        // values are set.
        if (isSet("popper_equipped") && !disablePopper() && isSet("popper_allowed")) {
            self.activateInvention("popper");
        } else if (isSet("inhaler_equipped") && isSet("inhaler_allowed")) {
            const bool bag = isSet("collectSnakes") && isSet("inhaler_bag_allowed") && isSet("inhaler_bag_equipped");
            self.activateInvention(bag ? "inhaler_bag" : "inhaler");
        }
    }

private:
    /// The attack button aims and fires the inhaler family; the bag's action button holds a target while it sucks.
    void useHeldInvention(kesh::ControllerState& pad) {
        // The caller has checked that something is held, so `held` is used without a test.
        Critter& self = *getCritter();
        Invention* held = self.getHeldThing();
        if (self.isHolding("inhaler_bag") && isSet("collectSnakes")) {
            if (canAttack() && freshlyPressed(pad, BUTTON_ACTION)) {
                pad.acknowledged[BUTTON_ACTION] = true;
                attack();
                // Set after attack(), so that the stage is TargetLock whatever attack() left in
                // it. It lasts until the action button is released, which also drops the target.
                attackStage = AttackStage::TargetLock;
            } else if (attackStage == AttackStage::TargetLock && pad.buttons[BUTTON_ACTION] <= 0) {
                attackTarget = nullptr;
                attackStage = AttackStage::Idle;
            }
            // The bag gets the pad on each update while snakes are collected, not just on a press.
            held->onInput(pad);
        }
        const bool aimed = self.isHolding("popper") || self.isHolding("inhaler") || self.isHolding("inhaler_bag");
        // The stage must be Idle, so the attack button does nothing while the action button holds
        // a target.
        if (canAttack() && freshlyPressed(pad, BUTTON_ATTACK) && aimed && attackStage == AttackStage::Idle) {
            pad.acknowledged[BUTTON_ATTACK] = true;
            attack();
        }
    }

    static bool disablePopper() {
        // Made on the first call and kept for the rest of the run.
        static kesh::DebugOption* option = new kesh::DebugOption("acquire/disable popper", 0, 0, 2);
        return option->get() != 0;
    }

    void toggleStilts() {
        const Inventory* inventory = Inventory::getGlobalInventory();
        // At least one "boots" item is needed, for stepping down as well as for getting up.
        if (!inventory || inventory->getItemQuantity("boots") < 1)
            return;
        Critter& self = *getCritter();
        if (!self.hasAnyFeature(feature::kMarenStilts) && verifyTransition(kCSStiltsActivate)) {
            // The whole box is moved up, not stretched: bounds from 0 to 3 are tested as 2 to 5.
            // Anything solid in there refuses the stilts, with a beep if there is a party
            // controller.
            kesh::BoundingBox room = self.getBooBounds();
            room.min.z += kStiltHeadroom;
            room.max.z += kStiltHeadroom;
            vorn::SimCollisionResult hit;
            hit.asker = &self;
            if (vorn::g_sim->thingTree->collideBox(&self, room, plim::collision::kSolidWorld, &hit)) {
                if (const SquadController* party = SquadController::getController())
                    party->beepActionDenied();
                return;
            }
            signalTransition(TransitionType::Replace, kCSStiltsActivate, nullptr);
            // The task is made at the first activation and used again later; stepping down only
            // unschedules it.
            if (!stiltSnapTask)
                stiltSnapTask = std::make_unique<StiltSnapTask>(&self, getScheduler());
            if (!stiltSnapTask->isScheduled())
                stiltSnapTask->scheduleIn(1);
        } else if (self.hasAnyFeature(feature::kMarenStilts) && verifyTransition(kCSStiltsDeactivate)) {
            signalTransition(TransitionType::Replace, kCSStiltsDeactivate, nullptr);
            if (stiltSnapTask)
                stiltSnapTask->unschedule();
        }
    }

    /// The raised collision box follows the stilt states a tick behind.
    void markStilts() {
        // The mark is worked out afresh from the current state, so it cannot outlast the stilt
        // states however they end. The other feature bits are kept. setAnim and toggleStilts go by
        // this mark, not by the state.
        Critter& self = *getCritter();
        const vorn::FeatureMask features = self.getFeatures();
        if (isStiltState(getState()))
            self.setFeatures(features | feature::kMarenStilts);
        else
            self.setFeatures(features & ~feature::kMarenStilts);
    }

    std::unique_ptr<StiltSnapTask> stiltSnapTask;
};

}  // namespace

// Gives out a bare pointer to a new controller that nothing here deletes; that is left to the
// receiver.
NewPlayerControl* makeNewTobrekControl() {
    return new TobrekPlayerControl;
}

NewPlayerControl* makeNewMarenControl() {
    return new MarenPlayerControl;
}

}  // namespace game
