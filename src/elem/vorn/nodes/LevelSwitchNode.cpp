/*
 * Waits out the record's fade once `activate` rises, then posts a request naming the cut scene,
 * level and location from the record. The request is static, and the sim's signals get only a
 * pointer to it.
 */
#include "elem/vorn/nodes/LevelSwitchNode.h"

#include "elem/records/LevelNodeData.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

const BuiltInNodeType<LevelSwitchNode> s_type("levelSwitch");

/// Outlives the node that posts it.
LevelSwitchRequest s_levelSwitchRequest;

}  // namespace

void LevelSwitchNode::updateNode(unsigned mask) {
    if (countdown.update(*this, wasSwitchedOn(mask, Activate), getRecord<plim::LevelSwitchNodeData>().fadeOut))
        doSwitch();
}

const char* LevelSwitchNode::getCutScene() const {
    return plim::givenName(getRecord<plim::LevelSwitchNodeData>().cutScene);
}

const char* LevelSwitchNode::getLevel() const {
    return plim::givenName(getRecord<plim::LevelSwitchNodeData>().level);
}

const char* LevelSwitchNode::getLocation() const {
    return plim::givenName(getRecord<plim::LevelSwitchNodeData>().location);
}

void LevelSwitchNode::doSwitch() {
    s_levelSwitchRequest = {getCutScene(), getLevel(), getLocation()};
    g_sim->signals.pendingLevelSwitch = &s_levelSwitchRequest;
    // A direct call can come while a countdown still runs; cancelling it here keeps that countdown
    // from posting again.
    countdown.cancel();
}

}  // namespace vorn
