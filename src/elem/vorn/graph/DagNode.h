// The transform hierarchy: nodes that have a place in space, and what they hang from.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/graph/Node.h"

namespace vorn {

/// A frame that nodes hang from: a transform node, or the origin of an effect. It wakes its direct children when its
/// world matrix or its level-of-detail alpha changes.
class DagParent {
public:
    DagParent() = default;
    DagParent(const DagParent&) = delete;
    DagParent& operator=(const DagParent&) = delete;
    virtual ~DagParent() = default;

    virtual kesh::Vec3f getScaleVector() const { return {1, 1, 1}; }
    /// The transform node that this is part of, or null.
    virtual Node* isNode() { return nullptr; }

    /// The identity, full alpha and no children.
    void reset();

    const kesh::Mat4f& getWorldTransform() const { return worldTransform; }
    void setWorldTransform(const kesh::Mat4f& transform);
    /// The product of the level-of-detail visibilities from the root down to here.
    float getCombinedLODAlpha() const { return combinedLODAlpha; }
    void setCombinedLODAlpha(float alpha);

    /// The child that was linked last; `DagNode::getNextSibling` leads to the others.
    DagNode* getFirstChild() const { return firstChild; }
    /// Adds `mask` to the input mask of every child.
    void notifyChildren(unsigned mask);

private:
    friend class DagNode;

    kesh::Mat4f worldTransform;
    DagNode* firstChild = nullptr;
    float combinedLODAlpha = 1;
};

/// A node that may hang from a `DagParent`.
class DagNode : public Node {
public:
    enum Attr { LodVisibility, AttrCount };

    /// Hangs the node under the parent in its record. Fails unless that is a transform node, and on a loop.
    bool init(const NodeParams* params) override;
    Node* getShapeNode() override { return this; }
    DagNode* isDagNode() override { return this; }

    /// For a node that has no parent yet. The link lasts as long as the graph.
    void setParent(DagParent* newParent);
    /// Null for a root.
    DagParent* getParent() const { return parent; }
    DagNode* getNextSibling() const { return nextSibling; }

    /// The identity for a root.
    const kesh::Mat4f& getParentWorldTransform() const;
    /// The node's own visibility times that of everything above it.
    float calcLODAlpha() const;

private:
    bool isAncestorOf(DagNode* node) const;

    DagParent* parent = nullptr;
    DagNode* nextSibling = nullptr;
};

}  // namespace vorn
