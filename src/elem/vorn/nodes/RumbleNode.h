#pragma once

#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/vorn/graph/LocatorNode.h"

namespace vorn {

/// A source of controller rumble and camera shake, which may fade with distance.
class RumbleNode : public LocatorNode {
public:
    enum Attr {
        RumbleScale = LocatorNode::AttrCount,
        BigRumble,
        LittleRumble,
        ShakeVertical,
        ShakeHorizontal,
        DistanceAttenuation,
        InnerDistance,
        OuterDistance,
        AttrCount
    };

    void updateNode(unsigned mask) override;

private:
    kesh::RumbleHandle rumble;
};

}  // namespace vorn
