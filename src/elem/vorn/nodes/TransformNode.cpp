/*
 * Keeps a local matrix, made from the attributes or given by an effect driver, and derives the
 * world matrix from it. After init has computed both, updateNode refreshes the local matrix first
 * and then the world matrix, as the change mask asks. The node also answers the questions about
 * parent, camera and player that a parent mode may raise, since it passes itself to
 * evalParentTransform.
 */
#include "elem/vorn/nodes/TransformNode.h"

#include "elem/kesh/math/Euler.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

const BuiltInNodeType<TransformNode> s_transformType("transform");
const BuiltInNodeType<JointNode> s_jointType("joint");

const plim::TransformNodeData& recordOf(const TransformNode& node) {
    return node.getRecord<plim::TransformNodeData>();
}

bool followsCameraOrPlayer(plim::ParentMode mode) {
    using enum plim::ParentMode;
    return mode == FaceCamera || mode == FaceCameraAboutUp || mode == CameraPosition || mode == FollowPlayer ||
           mode == FollowCamera;
}

// Null without a simulation as well as without a focus.
const Thing* playerFocus() {
    return g_sim ? g_sim->playerFocus : nullptr;
}

}  // namespace

bool TransformNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    // The call is virtual, so a joint gets its own kind of local matrix here. It must come before
    // the world matrix, which is built from it.
    calculateLocalTransform(&localTransform);
    updateWorldTransform();
    return true;
}

bool TransformNode::link(const NodeParams*) {
    // Until this has run the flag is true, so setEffectInputAttrs writes the angles in case a
    // connection reads them.
    rotationDriven = isConnected(RotateX) || isConnected(RotateY) || isConnected(RotateZ);
    return true;
}

void TransformNode::updateNode(unsigned mask) {
    // An override must hold against attribute changes, because setEffectInputAttrs writes
    // translation and scale but may leave the angles old. A matrix recomputed from those would
    // lose the driver's rotation.
    if ((mask & kLocalChanged) && !localOverride)
        calculateLocalTransform(&localTransform);
    if (mask & kMoved)
        followParent(mask);
    if (mask & attrBit(LodVisibility))
        setCombinedLODAlpha(calcLODAlpha());
}

void TransformNode::followParent(unsigned mask) {
    const plim::ParentMode mode = recordOf(*this).parentMode;
    if (followsCameraOrPlayer(mode)) {
        // Neither of them says when it moves.
        markChanged(kParentMoved);
    } else if (mode == plim::ParentMode::WorldSpace) {
        // Nothing clears this flag again, so from here on updateWorldTransform leaves the parent
        // out.
        worldIsLocal = true;
        if (!(mask & kLocalChanged))
            return;
    }
    updateWorldTransform();
}

Node* TransformNode::getShapeNode() {
    // The child is asked in turn, so a chain of transforms with one child each leads down to the
    // shape at its end.
    DagNode* child = getFirstChild();
    return child && !child->getNextSibling() ? child->getShapeNode() : nullptr;
}

void TransformNode::calculateLocalTransform(kesh::Mat4f* out) const {
    *out = plim::evalMayaTransformLocal(recordOf(*this), getValues());
}

// The local matrix stands on the left because points pass through it first and through the
// parent's after it.
void TransformNode::updateWorldTransform() {
    if (worldIsLocal)
        setWorldTransform(localTransform);
    else
        setWorldTransform(localTransform * plim::evalParentTransform(recordOf(*this), *this, attrVec3(TranslateX)));
}

void TransformNode::overrideLocalTransform(const kesh::Mat4f& transform) {
    // Set before the comparison, since even an equal matrix has to keep later attribute changes
    // from replacing it.
    localOverride = true;
    if (transform == localTransform)
        return;
    localTransform = transform;
    // Only asks for an update: the world matrix stays as it is until updateNode runs with this
    // bit.
    markChanged(kParentMoved);
}

void TransformNode::overrideWorldTransform(const kesh::Mat4f& transform) {
    overrideLocalTransform(transform);
    worldIsLocal = true;
}

bool TransformNode::isInputNode() const {
    return recordOf(*this).isEffectInput != 0;
}

void TransformNode::getEffectInputAttrs(GenericTransform* out) const {
    // This matrix may be an override, while the components below come from the attributes.
    out->matrix = localTransform;
    out->rotation = kesh::eulerToQuat(kesh::Euler(attrVec3(RotateX)), recordOf(*this).rotateOrder);
    out->translation = attrVec3(TranslateX);
    out->scale = attrVec3(ScaleX);
    out->componentsValid = out->matrixValid = true;
}

void TransformNode::setEffectInputAttrs(const GenericTransform& transform) {
    if (transform.componentsValid) {
        setInputVec3(TranslateX, transform.translation);
        setInputVec3(ScaleX, transform.scale);
        // Angles are costly to find, and with a matrix at hand only connections need them.
        if (rotationDriven || !transform.matrixValid)
            setInputVec3(RotateX, kesh::Euler(transform.rotation, recordOf(*this).rotateOrder).angles());
    }
    if (transform.matrixValid)
        overrideLocalTransform(transform.matrix);
    else
        localOverride = false;
}

void TransformNode::getParentWorldTransform(kesh::Mat4f* out) const {
    *out = getParentWorldTransform();
}

// A node at the root gets a parent scale of one, which changes nothing when it is divided out.
void TransformNode::getParentScale(kesh::Vec3f* out) const {
    *out = getParent() ? getParent()->getScaleVector() : kesh::Vec3f::one;
}

// This and the three getters after it fall back to the origin and to no rotation when there is no
// camera or player.
void TransformNode::getCameraPos(kesh::Vec3f* out) const {
    const Camera* camera = activeCamera();
    *out = camera ? camera->getEyePos() : kesh::Vec3f::zero;
}

void TransformNode::getCameraOrient(kesh::Quat4f* out) const {
    const Camera* camera = activeCamera();
    *out = camera ? camera->getOrient() : kesh::Quat4f::identity;
}

void TransformNode::getPlayerPos(kesh::Vec3f* out) const {
    const Thing* player = playerFocus();
    *out = player ? player->getPos() : kesh::Vec3f::zero;
}

void TransformNode::getPlayerOrient(kesh::Quat4f* out) const {
    const Thing* player = playerFocus();
    *out = player ? player->getOrient() : kesh::Quat4f::identity;
}

void JointNode::updateNode(unsigned mask) {
    // The parent's scale is part of the local matrix then.
    if ((mask & kParentMoved) && getRecord<plim::JointNodeData>().segmentScaleCompensate)
        mask |= kLocalChanged;
    // The base then recomputes the local matrix before the world matrix, unless an override is in
    // force.
    TransformNode::updateNode(mask);
}

void JointNode::calculateLocalTransform(kesh::Mat4f* out) const {
    *out = plim::evalMayaJointLocal(getRecord<plim::JointNodeData>(), *this, getValues());
}

}  // namespace vorn
