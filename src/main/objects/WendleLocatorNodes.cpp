/*
 * Copies a locator's radius and switch from its custom attributes, whose names the derived class
 * chose, into plain members in the passes where they change; any non-zero switch value means on.
 */
#include "main/objects/WendleLocatorNodes.h"

#include "main/objects/CustomAttr.h"

namespace game {

bool WendleLocatorNode::init(const vorn::NodeParams* params) {
    if (!vorn::LocatorNode::init(params))
        return false;
    distanceAttr = lookupCustomNumericAttr(distanceName);
    enabledAttr = lookupCustomNumericAttr(enabledName);
    return true;
}

void WendleLocatorNode::updateNode(unsigned mask) {
    if (mask & customAttrBit(distanceAttr))
        distance = attr(distanceAttr);
    if (mask & customAttrBit(enabledAttr))
        enabled = attr(enabledAttr) != 0.0f;
}

}  // namespace game
