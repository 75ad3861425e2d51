// The moving frames of a graph.
#pragma once

#include "elem/records/Transform.h"
#include "elem/vorn/graph/DagNode.h"

namespace vorn {

struct GenericTransform;

/// Turns translate, rotate (radians) and scale attributes into a world matrix for the nodes below it.
class TransformNode : public DagNode, public DagParent, public plim::SpecialTransformData {
public:
    enum Attr {
        TranslateX = DagNode::AttrCount,
        TranslateY,
        TranslateZ,
        RotateX,
        RotateY,
        RotateZ,
        ScaleX,
        ScaleY,
        ScaleZ,
        AttrCount
    };

    /// Input mask: translation, rotation or scale changed.
    static constexpr unsigned kLocalChanged = attrBits(TranslateX, ScaleZ);
    /// Input mask: the world matrix may have to change.
    static constexpr unsigned kMoved = kLocalChanged | kParentMoved;

    bool init(const NodeParams* params) override;
    bool link(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    /// The shape of the only child; null with none or several.
    Node* getShapeNode() override;
    TransformNode* isTransformNode() override { return this; }

    plim::TransformValues getValues() const { return {attrVec3(TranslateX), attrVec3(RotateX), attrVec3(ScaleX)}; }
    /// The local matrix that the attributes describe.
    virtual void calculateLocalTransform(kesh::Mat4f* out) const;
    const kesh::Mat4f& getLocalTransform() const { return localTransform; }
    /// Recomputes the world matrix from the local one now, and wakes the children if it changed.
    void updateWorldTransform();
    /// Uses `transform` in place of the attributes, from the next pass on.
    void overrideLocalTransform(const kesh::Mat4f& transform);
    /// The same, and ignores the parent for good.
    void overrideWorldTransform(const kesh::Mat4f& transform);

    /// Whether the driver of an effect moves this node.
    bool isInputNode() const;
    /// The local transform, in both forms.
    void getEffectInputAttrs(GenericTransform* out) const;
    /// Takes what a driver gave for this node. Without a matrix, the attributes count again from their next change.
    void setEffectInputAttrs(const GenericTransform& transform);

    kesh::Vec3f getScaleVector() const override { return attrVec3(ScaleX); }
    Node* isNode() override { return this; }

    using DagNode::getParentWorldTransform;
    void getParentWorldTransform(kesh::Mat4f* out) const override;
    void getParentScale(kesh::Vec3f* out) const override;
    void getCameraPos(kesh::Vec3f* out) const override;
    void getCameraOrient(kesh::Quat4f* out) const override;
    void getPlayerPos(kesh::Vec3f* out) const override;
    void getPlayerOrient(kesh::Quat4f* out) const override;

private:
    void followParent(unsigned mask);

    bool localOverride = false;
    bool rotationDriven = true;  ///< a connection reads a rotate attribute, so effect inputs keep them up to date
    bool worldIsLocal = false;
    kesh::Mat4f localTransform;
};

/// A transform with a joint's orientation, which may divide its parent's scale back out.
class JointNode : public TransformNode {
public:
    void updateNode(unsigned mask) override;
    void calculateLocalTransform(kesh::Mat4f* out) const override;
};

}  // namespace vorn
