/*
 * Links nodes into a transform tree and passes changes down it. A parent threads its children into
 * a singly linked list through the nodes themselves, and marks the direct children when its matrix
 * or alpha really changes. The children then pull the new values from the parent.
 */
#include "elem/vorn/graph/DagNode.h"

#include "elem/records/NodeData.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/nodes/TransformNode.h"

namespace vorn {

void DagParent::reset() {
    worldTransform = kesh::Mat4f::identity;
    firstChild = nullptr;
    combinedLODAlpha = 1;
}

void DagParent::setWorldTransform(const kesh::Mat4f& transform) {
    if (transform == worldTransform)
        return;
    worldTransform = transform;
    notifyChildren(Node::kParentMoved);
}

void DagParent::setCombinedLODAlpha(float alpha) {
    if (alpha == combinedLODAlpha)
        return;
    combinedLODAlpha = alpha;
    notifyChildren(Node::attrBit(DagNode::LodVisibility));
}

void DagParent::notifyChildren(unsigned mask) {
    for (DagNode* child = firstChild; child; child = child->getNextSibling())
        child->markChanged(mask);
}

bool DagNode::init(const NodeParams* params) {
    if (!Node::init(params))
        return false;
    const int parentIndex = getRecord<plim::DagNodeData>().parent;
    if (parentIndex == plim::kNoNode)
        return true;
    Node* parentNode = getGraph()->findNode(parentIndex);
    TransformNode* transform = parentNode ? parentNode->isTransformNode() : nullptr;
    // Tested before linking, because a loop would leave the climb in `isAncestorOf` without an
    // end.
    if (!transform || isAncestorOf(transform))
        return false;
    setParent(transform);
    return true;
}

/// A node counts as its own ancestor.
bool DagNode::isAncestorOf(DagNode* node) const {
    while (node && node != this) {
        // A parent that is not a node, such as an effect's origin, ends the climb.
        Node* above = node->parent ? node->parent->isNode() : nullptr;
        node = above ? above->isDagNode() : nullptr;
    }
    return node == this;
}

void DagNode::setParent(DagParent* newParent) {
    parent = newParent;
    // Must be read before the head is replaced. Linking A and then B gives the list B, A.
    nextSibling = parent->firstChild;
    parent->firstChild = this;
}

const kesh::Mat4f& DagNode::getParentWorldTransform() const {
    return parent ? parent->getWorldTransform() : kesh::Mat4f::identity;
}

float DagNode::calcLODAlpha() const {
    // An own visibility of 0.5 under a combined 0.5 gives 0.25.
    return attr(LodVisibility) * (parent ? parent->getCombinedLODAlpha() : 1);
}

}  // namespace vorn
