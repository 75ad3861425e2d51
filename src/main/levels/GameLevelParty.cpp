// The party: which children a level starts with, where they start, and switching between them.
#include "main/levels/GameLevel.h"

#include "elem/kesh/util/Debug.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/nodes/MarkerNodes.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/camera/PlayerCamera.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/hud/InGameHUD.h"
#include "main/levels/GameLevelStates.h"
#include "main/player/SquadController.h"

#include <limits>
#include <string_view>

namespace game {

// Lets a game-state variable choose the controlled child. The fraction is cut off, so 1.9 means
// slot 1. Negative values, values from `kSlotCount` up and NaN fail the range test and are
// ignored, as is the slot already in control.
void gamelevel::SwitchTriggerGameState::sharedValueChanged() {
    SquadController* party = SquadController::getController();
    const float value = get();
    if (!party || !(value >= 0.0f && value < static_cast<float>(kSlotCount)))
        return;
    const int slot = static_cast<int>(value);
    if (slot != party->getActiveSlot())
        party->switchToPlayer(slot, false);
}

namespace {

// Leaves out the Pim slider, which joins only when a locator names it.
constexpr unsigned kAllChildren = slotBit(kSlotPim) | slotBit(kSlotTobrek) | slotBit(kSlotMaren);
/// The switch needs ground within this of the active child's feet, and tests what lies between the two with the mask.
constexpr float kSwitchGroundReach = 0.25f;

// Tokens must match exactly. Others add nothing, so a locator may carry further words or numbers.
void addChild(unsigned& mask, std::string_view token) {
    if (token == "maren")
        mask |= slotBit(kSlotMaren);
    else if (token == "tobrek")
        mask |= slotBit(kSlotTobrek);
    else if (token == "pim")
        mask |= slotBit(kSlotPim);
    else if (token == "pimslider")
        mask |= slotBit(kSlotPimSlider);
}

// For "start_pim_maren" the part before the first "_" is dropped, then "pim" and "maren" each set
// their bit. A name without "_", such as "startspot", gives all three children; one with "_" but
// no known child gives 0.
unsigned childrenOfLocator(std::string_view locator) {
    const std::size_t underscore = locator.find('_');
    if (underscore == std::string_view::npos)
        return kAllChildren;
    unsigned mask = 0;
    std::string_view rest = locator.substr(underscore + 1);
    while (true) {
        const std::size_t next = rest.find('_');
        addChild(mask, rest.substr(0, next));
        if (next == std::string_view::npos)
            return mask;
        rest.remove_prefix(next + 1);
    }
}

bool inMask(unsigned mask, int slot) {
    // The range is tested first, because slots can be -1 or 255 and a shift by such an amount is
    // undefined.
    return slot >= 0 && slot < std::numeric_limits<unsigned>::digits && (mask & slotBit(slot)) != 0;
}

}  // namespace

// The steps run from weak to strong: the locator proposes, the entry removes, the last active
// child is kept if still present, and a saved slot has the final word.
PartySelection chooseParty(const char* locator, const vorn::ConfigTable& entry, int lastActive, int checkpointActive) {
    PartySelection party;
    party.mask = childrenOfLocator(locator ? locator : "");
    if (!entry.getBool("pimActive", true))
        party.mask &= ~(slotBit(kSlotPim));
    if (!entry.getBool("tobrekActive", true))
        party.mask &= ~(slotBit(kSlotTobrek));
    if (!entry.getBool("marenActive", true))
        party.mask &= ~(slotBit(kSlotMaren));

    if (inMask(party.mask, lastActive)) {
        // Pim gives way to Maren when both are there: with "start_pim_maren" and Pim last active,
        // Maren gets control.
        party.activeSlot = lastActive == kSlotPim && inMask(party.mask, kSlotMaren) ? kSlotMaren : lastActive;
    } else {
        // The last active child is not in this party, so the highest slot present takes over, with
        // Pim as the last choice. An empty mask leaves the slot at -1.
        for (int slot = kSlotPimSlider; slot >= kSlotPim; --slot) {
            if (inMask(party.mask, slot)) {
                party.activeSlot = slot;
                break;
            }
        }
    }
    // A saved slot outside the party's range is no slot.
    if (checkpointActive >= kSlotPim && checkpointActive <= kSlotPimSlider) {
        // Taken without a look at the mask. A saved Pim was alone, so the party shrinks to him,
        // which matches `teleportToStart` sending no partner for him.
        party.activeSlot = checkpointActive;
        if (checkpointActive == kSlotPim)
            party.mask = slotBit(kSlotPim);
    }
    return party;
}

void GameLevel::start(const char* locator, bool keep) {
    // Resuming needs a named checkpoint; without one this is an ordinary start.
    keep = keep && !globals.checkPoint.name.empty();
    if (keep)
        locator = globals.checkPoint.name.c_str();
    else if (!locator)
        locator = "startspot";
    // The save points compare themselves with it below: the one of that name tells its level that the game was
    // restored there.
    vorn::g_sim->checkpointName = keep ? locator : "";

    // The order matters: the variables, the camera and the teleport all use the active child that
    // this call chooses. When resuming, the checkpoint's name serves as the locator, so it is also
    // searched for children's names.
    initSquadController(locator);
    updateActiveCritterGameState();
    startPlayerCamera();
    init_Hud();
    teleportToStart(locator, keep);
    markSavePoints();
}

void GameLevel::teleportToStart(const char* locator, bool keep) {
    if (keep) {
        const auto& saved = globals.checkPoint;
        // The saved child goes back, and carried Pim with an older child.
        vorn::FeatureMask mode = feature::kPim;
        if (saved.activePlayer == kSlotTobrek)
            mode |= feature::kTobrek;
        else if (saved.activePlayer == kSlotMaren)
            mode |= feature::kMaren;
        squadController->signalTeleport(mode, saved.player, saved.activePlayer);
        if (saved.activePlayer != kSlotPim)
            squadController->signalTeleportFollower(saved.partner);
        return;
    }
    teleportToLocator(locator);
}

void GameLevel::markSavePoints() {
    vorn::Sim& sim = *vorn::g_sim;
    if (!sim.levelGraph)
        return;
    for (vorn::Node* node : sim.levelGraph->getNodes()) {
        vorn::GameSaveControlNode* savePoint = node->isGameSaveControlNode();
        if (!savePoint)
            continue;
        const bool current = sim.checkpointName == savePoint->getSavePointName();
        // Each save point is written, so one left active by the restored graph state is switched
        // off. `Restored` is only ever raised, and only on the match.
        savePoint->setInputAttr(vorn::GameSaveControlNode::Active, current ? 1.0f : 0.0f);
        if (current)
            savePoint->setInputAttr(vorn::GameSaveControlNode::Restored, 1.0f);
    }
}

void GameLevel::initSquadController(const char* locator) {
    const int saved = globals.checkPoint.activePlayer;
    const PartySelection party = chooseParty(locator, getEntry(), sLastActivePlayer, saved);
    // An empty party has no child to control or to follow with the camera, so loading stops here.
    if (party.mask == 0)
        kesh::die("Level \"%s\" starts at \"%s\" with no child in the party.", name.c_str(), locator);
    squadController->init(this, party.activeSlot, party.mask);
}

// At most one of the three is 1; with the Pim slider in control all are 0. Without a controller
// the slot from the last level counts.
void GameLevel::updateActiveCritterGameState() {
    const int active = squadController ? squadController->getActiveSlot() : sLastActivePlayer;
    vorn::GameStateVar::set("maren_active", active == kSlotMaren ? 1.0f : 0.0f);
    vorn::GameStateVar::set("tobrek_active", active == kSlotTobrek ? 1.0f : 0.0f);
    vorn::GameStateVar::set("pim_active", active == kSlotPim ? 1.0f : 0.0f);
}

void GameLevel::notifyPlayerSwitch() {
    updateActiveCritterGameState();
    // The camera may not exist yet, since `start` sets up the party before it makes the camera.
    if (playerCamera && squadController)
        playerCamera->setFocus(squadController->getActivePlayer());
}

void GameLevel::switchActiveCritter() {
    if (!squadController)
        return;
    const int active = squadController->getActiveSlot();
    // Pim and the slider have no counterpart to switch to.
    if (active != kSlotTobrek && active != kSlotMaren)
        return;
    const int target = active == kSlotTobrek ? kSlotMaren : kSlotTobrek;
    Critter* previous = squadController->getActivePlayer();
    if (!previous || !squadController->isPlayerValid(target))
        return;
    // The child's own probe, not its control: the player's dispatch leaves the ground to the state machine inside.
    const kesh::Vec3f from = previous->getPosition();
    // The probe reaches from the child's centre past its radius: with a radius of 0.5 it ends 0.75
    // below. No ground within that, as in a jump, means no switch.
    const kesh::Vec3f feet = from - kesh::Vec3f{0, 0, previous->bodyZRadius() + kSwitchGroundReach};
    vorn::SimCollisionResult ground;
    ground.asker = previous;
    if (!previous->zProbe(from, feet, plim::collision::kSolidWorld, &ground))
        return;
    // `previous` and `from` were taken before this call, because the line tested below runs from
    // the old child's place to the new one's.
    squadController->switchToPlayer(target, true);

    const Critter* now = squadController->getActivePlayer();
    vorn::Camera* camera = vorn::activeCamera();
    if (!now || !camera)
        return;
    vorn::SimCollisionResult between;
    between.asker = previous;
    // With a clear line between the children no cut is requested, and the camera is left to move
    // over.
    if (!vorn::g_sim->thingTree->collideSegment(previous, from, now->getPosition(), plim::collision::kSolidWorld,
                                                &between))
        return;
    // Something stands between the two: the camera cuts instead of swinging through it.
    static vorn::TeleportSignal cut;
    // The signal is static because the simulation keeps its address after this function returns.
    // The camera's present orientation is handed on, so the cut does not turn the view.
    cut.orientation = camera->getOrient();
    cut.cell = plim::CellID::INVALID;
    vorn::g_sim->signals.pendingCameraReset = &cut;
}

void GameLevel::resetActivePlayer() {
    sLastActivePlayer = kSlotMaren;
}

void GameLevel::updatePlayerSwitch() {
    kesh::ControllerState& pad = getGameController();
    if (pad.buttons[BUTTON_SWITCH_PLAYERS] <= 0.0f || pad.acknowledged[BUTTON_SWITCH_PLAYERS])
        return;
    // Returns before acknowledging, so a button held while switching is barred takes effect once
    // it is allowed.
    if (!squadController || !squadController->isSwitchAllowed() ||
        gamelevel::gameStates().sPlayersCanSwitch.get() <= 0.0f || globals.firstPersonCameraActive)
        return;
    // Used up even if `switchActiveCritter` then declines, for example in mid-air; the player has
    // to press again.
    pad.acknowledged[BUTTON_SWITCH_PLAYERS] = true;
    switchActiveCritter();
}

}  // namespace game
