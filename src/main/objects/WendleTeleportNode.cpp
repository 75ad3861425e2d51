/*
 * Decides whom a triggered location moves and sends the order to the party controller, and keeps
 * track of the one node that is the current checkpoint. The choice is built in layers: everyone,
 * then what the node's name says, then what its switches say, each layer overwriting only what it
 * specifies. Checkpoints take another path, from an attribute change in updateNode to a static
 * pointer shared by all nodes of this class, and end in a save of the level state.
 */
#include "main/objects/WendleTeleportNode.h"

#include "elem/vorn/world/Sim.h"
#include "main/framework/Game.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/objects/CustomAttr.h"
#include "main/player/SquadController.h"

#include <string>
#include <string_view>

namespace game {
namespace {

constexpr const char* kCheckPointAttr = "veskLocatorCheckPointActive";

struct TeleportSwitch {
    const char* name;
    vorn::FeatureMask bits;
};
constexpr TeleportSwitch kTeleportSwitches[] = {
    {"veskLocatorTeleportPim", feature::kPim},
    {"veskLocatorTeleportTobrek", feature::kTobrek},
    {"veskLocatorTeleportMaren", feature::kMaren},
    {"veskLocatorTeleportPlayer", feature::kPlayer},
    {"veskLocatorTeleportFollowers", feature::kFollowers},
};

/// The control switches, in the order in which a later one wins; each gives its party slot.
constexpr const char* kControlSwitches[] = {"veskLocatorSwitchToPim", "veskLocatorSwitchToTobrek",
                                            "veskLocatorSwitchToMaren"};

// `last` picks which "Shape" ends the name: "ShapeShifterShape" gives "ShapeShifter" with it and
// an empty text without it. A name without "Shape" comes back whole.
std::string_view beforeShape(std::string_view name, bool last) {
    const std::size_t shape = last ? name.rfind("Shape") : name.find("Shape");
    return shape == std::string_view::npos ? name : name.substr(0, shape);
}

/// The text up to the next '_', or all of it.
std::string_view word(std::string_view text) {
    return text.substr(0, text.find('_'));
}

}  // namespace

// The static pointer would otherwise outlive the node, and the next checkpoint would write to a
// destroyed one.
WendleTeleportNode::~WendleTeleportNode() {
    if (s_currentCheckPoint == this)
        s_currentCheckPoint = nullptr;
}

// Traced for "spawn_pim_puppetShape": the cut leaves "spawn_pim_puppet", the rest after the first
// '_' is "pim_puppet", so the mask comes from "pim" and `walk` becomes true. Whatever the name
// does not give keeps the caller's value; without any '_' that is both.
void WendleTeleportNode::getAffectedPlayersFromNodeName(int& mask, bool& walk) const {
    const std::string_view name = beforeShape(this->name() ? this->name() : "", false);
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos)
        return;
    const std::string_view rest = name.substr(underscore + 1);
    const std::string_view featureWord = word(rest);
    // The size test shows that a '_' follows the feature word; without it substr could start past
    // the end and throw.
    if (featureWord.size() < rest.size() && word(rest.substr(featureWord.size() + 1)) == "puppet")
        walk = true;
    // The copy adds the terminating null that a string_view lacks.
    if (!featureWord.empty())
        mask = static_cast<int>(vorn::featuresFromString(std::string(featureWord).c_str()));
}

void WendleTeleportNode::getAffectedPlayersFromCustomAttrs(int& mask, int& switchTo, bool& walk) const {
    vorn::FeatureMask chosen = 0;
    for (const TeleportSwitch& each : kTeleportSwitches) {
        if (isCustomSwitchOn(*this, each.name))
            chosen |= each.bits;
    }
    // The switches replace the name's mask instead of adding to it, but only if at least one is
    // on.
    if (chosen)
        mask = static_cast<int>(chosen);
    // When present, this attribute decides both ways: at 0 it cancels a "puppet" in the name.
    const int walkAttr = lookupCustomNumericAttr("veskLocatorWalkToPoint");
    if (walkAttr != kNoAttr)
        walk = attr(walkAttr) > 0.0f;
    // With the switches for Pim (0) and Maren (2) both on, slot 2 remains.
    for (int slot = 0; slot < std::ssize(kControlSwitches); ++slot) {
        if (isCustomSwitchOn(*this, kControlSwitches[slot]))
            switchTo = slot;
    }
}

WendleTeleportNode::Affected WendleTeleportNode::chooseAffected() const {
    int mask = static_cast<int>(feature::kEveryone);
    Affected affected;
    getAffectedPlayersFromNodeName(mask, affected.walk);
    getAffectedPlayersFromCustomAttrs(mask, affected.switchTo, affected.walk);
    affected.mask = static_cast<vorn::FeatureMask>(mask);
    return affected;
}

void WendleTeleportNode::updateNode(unsigned mask) {
    vorn::PlayerLocationNode::updateNode(mask);
    if (mask & customAttrBit(lookupCustomNumericAttr(kCheckPointAttr)))
        updateCheckPoint();
}

void WendleTeleportNode::triggerTeleport() {
    if (SquadController* party = SquadController::getController()) {
        const Affected affected = chooseAffected();
        const vorn::TeleportSignal signal = destination();
        if (affected.walk)
            party->signalWalkToPoint(affected.mask, signal.position, affected.switchTo);
        else
            party->signalTeleport(affected.mask, signal, affected.switchTo);
        if (const vorn::LocatorNode* camera = cameraLocation())
            party->signalTeleportCamera({.position = camera->getWorldPosition(),
                                         .orientation = camera->getWorldOrientation(),
                                         .cell = camera->getCells().first()});
    }
    // Runs without a party controller too, so the trigger is finished even when nobody was moved.
    finishTeleport();
}

const vorn::LocatorNode* WendleTeleportNode::cameraLocation() const {
    const char* name = getCustomStringAttr("veskLocatorCameraLocation");
    const vorn::Node* found = name ? vorn::g_sim->getShapeNodeByName(name) : nullptr;
    // A null or a node of another kind gives null, and the camera gets no signal.
    return dynamic_cast<const vorn::LocatorNode*>(found);
}

void WendleTeleportNode::updateCheckPoint() {
    const int index = lookupCustomNumericAttr(kCheckPointAttr);
    // Switching off clears the pointer only if this node holds it; the name in the globals stays.
    if (attr(index) <= 0.0f) {
        if (s_currentCheckPoint == this)
            s_currentCheckPoint = nullptr;
        return;
    }
    const std::string checkpointName(beforeShape(name() ? name() : "", true));
    // A refused name leaves the previous checkpoint in place and saves nothing.
    if (!globals.checkPoint.set(checkpointName.c_str()))
        return;
    if (s_currentCheckPoint && s_currentCheckPoint != this) {
        WendleTeleportNode& previous = *s_currentCheckPoint;
        previous.setOutputAttr(previous.lookupCustomNumericAttr(kCheckPointAttr), 0.0f);
    }
    // Assigned after the previous node's switch goes off: should that write lead back into its
    // updateCheckPoint, the null set there is overwritten here.
    s_currentCheckPoint = this;
    saveLevelState();
}

}  // namespace game
