/*
 * Drives a `BodyThing` from the node's attributes. Each update looks at the change mask: a moved
 * parent moves the thing, a change of visibility or `LoadBody` may load or clear the body, and a
 * new `ActiveAnim` changes the animation. Loading also sets the animation.
 */
#include "elem/vorn/nodes/BodyNode.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/FString.h"
#include "elem/records/BodyNodeData.h"
#include "elem/vorn/body/BodyThing.h"
#include "elem/vorn/graph/NodeRegistry.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

const BuiltInNodeType<BodyNode> s_type("body");

}  // namespace

BodyNode::BodyNode() = default;

// Defined here because `BodyThing` is incomplete in the header, and `unique_ptr` needs the whole
// type to delete it.
BodyNode::~BodyNode() = default;

bool BodyNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    thing = std::make_unique<BodyThing>();
    thing->setEffectDriver(params->driver);
    return true;
}

void BodyNode::save(kesh::BitPacker& packer) {
    Node::save(packer);
    packer.write(enabled);
}

bool BodyNode::restore(kesh::BitUnpacker& unpacker) {
    // Must read in the order in which `save` writes: the base class first, then `enabled`.
    if (!Node::restore(unpacker) || unpacker.remaining() < sizeof enabled)
        return false;
    enabled = unpacker.read<std::uint32_t>();
    return true;
}

void BodyNode::updateNode(unsigned mask) {
    if (!enabled)
        return;
    if (mask & kParentMoved)
        thing->setWorldMatrix(getParentWorldTransform(), getCells());
    if (mask & (attrBit(LodVisibility) | attrBit(LoadBody)))
        onLoadChange();
    if (mask & attrBit(ActiveAnim))
        onAnimChange();
}

Body* BodyNode::getBody() const {
    return thing ? thing->getBody() : nullptr;
}

void BodyNode::onLoadChange() {
    const bool wanted = isOn(LoadBody) && calcLODAlpha() != 0;
    // Stores the new decision and stops if it is the old one, so an alpha that goes from 0.3 to
    // 0.8 doesn't load the body again.
    if (std::exchange(loaded, wanted) == wanted)
        return;
    if (!wanted) {
        thing->clearBody();
        return;
    }
    thing->loadBody(getRecord<plim::BodyNodeData>().getBodyName());
    // `ActiveAnim` need not have changed, so the new body has to be given its animation here.
    onAnimChange();
}

void BodyNode::onAnimChange() {
    const auto& record = getRecord<plim::BodyNodeData>();
    // The attribute counts from 1: 3 gives index 2, 0 gives the first animation and a number too
    // high the last.
    const int index = std::clamp(kesh::truncateTo<int>(attr(ActiveAnim) - 1), 0, record.kAnimCount - 1);
    const std::string_view bodyName = record.getBodyName();
    // Cuts the name at its last "body": "guard_body" gives the prefix "guard_". Without that word,
    // `rfind` gives `npos` and the whole name is the prefix.
    const kesh::PathString prefix(bodyName.substr(0, bodyName.rfind("body")));
    thing->clearAnims();
    thing->setAnim(prefix + record.getAnimName(index), isOn(LoopAnim) ? AnimFlag::Loop : AnimFlag::Restart);
}

}  // namespace vorn
