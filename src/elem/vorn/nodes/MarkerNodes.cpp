/*
 * Locator nodes that publish a world position, join the sim's puppet list, or mark the save point
 * that matches the sim's current checkpoint.
 */
#include "elem/vorn/nodes/MarkerNodes.h"

#include "elem/records/LevelNodeData.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

const BuiltInNodeType<WorldLocatorNode> s_worldLocatorType("worldLocator");
const BuiltInNodeType<PuppetMasterNode> s_puppetMasterType("puppetMaster");
const BuiltInNodeType<GameSaveControlNode> s_saveControlType("gameSaveControl");

}  // namespace

void WorldLocatorNode::updateNode(unsigned mask) {
    if (mask & kMoved)
        setOutputVec3(WorldPosX, getWorldPosition());
}

void PuppetMasterNode::updateNode(unsigned mask) {
    if (mask & kMoved)
        target = getWorldPosition();
    // Only a change of `walkThisWay` touches the list: a rise inserts the node and any other
    // change removes it. A move by itself refreshes the target and leaves the node's place in the
    // list alone.
    if (wasSwitchedOn(mask, WalkThisWay))
        g_sim->puppetList.insertNext(this);
    else if (mask & attrBit(WalkThisWay))
        removeNode();
}

bool GameSaveControlNode::init(const NodeParams* params) {
    if (!LocatorNode::init(params))
        return false;
    savePointName = getRecord<plim::GameSaveControlNodeData>().savePointName.get();
    // This runs in init, so `active` is already 1 when the node starts at the checkpoint.
    if (savePointName == g_sim->checkpointName)
        setOutputAttr(Active, 1);
    return true;
}

}  // namespace vorn
