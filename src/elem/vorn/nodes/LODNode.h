#pragma once

#include "elem/vorn/nodes/TransformNode.h"

namespace vorn {

/// A transform that picks a level of detail by its distance from the camera. It has one output weight for each level
/// and cross-fades between neighbours; connections take the weights to the `lodVisibility` of other nodes.
class LODNode : public TransformNode {
public:
    static constexpr int kLevelCount = 10;
    enum Attr { CameraDistance = TransformNode::AttrCount, Output, AttrCount = Output + kLevelCount };

    /// Until the first update with a camera, the farthest level shows.
    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    LODNode* isLODNode() override { return this; }

private:
    static constexpr float kFarthestLevel = kLevelCount - 1;

    float levelAt(float distance) const;
    void showLevel(float newLevel);

    kesh::Vec3f centre;            ///< the rotate pivot in world space
    float level = kFarthestLevel;  ///< between two whole levels while fading
    float lastDistance = 0;
};

}  // namespace vorn
