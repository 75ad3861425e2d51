/*
 * Opens and closes a named help text as `Activate` changes. The node keeps its own copy of the
 * name, which it needs up to its destructor.
 */
#include "elem/vorn/nodes/HelpNode.h"

#include "elem/records/LevelNodeData.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"

#include <cstring>

namespace vorn {
namespace {

const BuiltInNodeType<HelpNode> s_type("helpnode");

// Null without a `Sim`, so nodes can be updated and destroyed when there is none.
HelpTextManager* helpText() {
    return g_sim ? g_sim->helpText.get() : nullptr;
}

}  // namespace

HelpNode::~HelpNode() {
    // No name means that `init` didn't succeed, so there is nothing to close or free.
    if (!helpName)
        return;
    if (HelpTextManager* manager = helpText())
        manager->disable(helpName);
    // Freed only after `disable` has used it. The memory came from `params->allocator`, which must
    // therefore be the graph's allocator.
    getGraph()->getAllocator()->free(helpName);
}

bool HelpNode::init(const NodeParams* params) {
    const auto& storedName = getRecord<plim::HelpNodeData>().helpName;
    // A missing name becomes an empty text, so `helpName` is null only after a failure.
    const char* text = storedName ? storedName.get() : "";
    helpName = kesh::allocArray<char>(*params->allocator, std::strlen(text) + 1);
    if (!helpName)
        return false;
    std::strcpy(helpName, text);
    return true;
}

void HelpNode::updateNode(unsigned mask) {
    HelpTextManager* manager = helpText();
    // A change that leaves the switch in the same state doesn't open or close the text again.
    if (!manager || !(mask & attrBit(Activate)) || isOn(Activate) == enabled)
        return;
    enabled = isOn(Activate);
    if (enabled)
        manager->enable(helpName, HelpTextManager::kDefaultButton);
    else
        manager->disable(helpName);
}

}  // namespace vorn
