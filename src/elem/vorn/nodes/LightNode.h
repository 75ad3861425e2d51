#pragma once

#include "elem/vorn/graph/LocatorNode.h"

namespace gorel {
class Light;
}

namespace vorn {

/// A light at its parent's origin; the local position does not move it. A directional one shines down the parent's -Z.
/// It reaches the cells that list it or, in an effect with a driver, whatever is near.
class LightNode : public LocatorNode {
public:
    enum Attr { ColorR = LocatorNode::AttrCount, ColorG, ColorB, Intensity, ConeAngle, PenumbraAngle, AttrCount };

    ~LightNode() override;

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    LightNode* isLightNode() override { return this; }

    gorel::Light* getLight() const { return light; }

private:
    gorel::Light* light = nullptr;
};

}  // namespace vorn
