#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/vorn/graph/DagNode.h"

namespace vorn {

/// A named point under a transform: a spawn point, a target, a camera position. Many other kinds build on it.
class LocatorNode : public DagNode {
public:
    enum Attr { LocalPositionX = DagNode::AttrCount, LocalPositionY, LocalPositionZ, AttrCount };

    /// Input mask: the local position changed.
    static constexpr unsigned kLocalPositionChanged = attrBits(LocalPositionX, LocalPositionZ);
    /// Input mask: the world position may have changed.
    static constexpr unsigned kMoved = kLocalPositionChanged | kParentMoved;

    void updateNode(unsigned) override {}
    LocatorNode* isLocatorNode() override { return this; }

    /// In an effect, the cells that the effect is in now; otherwise those of the node's record.
    plim::CellSet getCells() const;

    kesh::Vec3f getLocalPosition() const { return attrVec3(LocalPositionX); }
    kesh::Vec3f getWorldPosition() const;
    /// That of the parent: a locator has no rotation of its own.
    kesh::Quat4f getWorldOrientation() const;
    /// The parent's world matrix, moved to the locator's world position.
    kesh::Mat4f getPlacement() const;
};

}  // namespace vorn
