/*
 * Links a graph with an effect that it starts. `EffectNode` starts and releases the effect through
 * a handle and serves as its driver, while `EffectControlNode`, inside an effect's graph, hands
 * changed outputs to that graph's driver and can stop the graph. Inputs are looked up by name from
 * the inside out, first in the node's own graph and then through its parent driver. The result is
 * a number that `getEffectInput` later follows back along the same way.
 */
#include "elem/vorn/nodes/EffectNode.h"

#include "elem/kesh/util/BitPacker.h"
#include "elem/records/LevelNodeData.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>

namespace vorn {
namespace {

const BuiltInNodeType<EffectNode> s_effectType("effect");
const BuiltInNodeType<EffectControlNode> s_controlType("effectControl");

/// Input identifiers below this are a node index plus one; those above belong to the parent driver.
constexpr int kParentInputBase = 0x10000;

}  // namespace

EffectIOArray readEffectIO(const Node& node, int first) {
    EffectIOArray values;
    std::copy_n(node.getAttrs() + first, values.size(), values.begin());
    return values;
}

void writeEffectIO(Node& node, int first, const EffectIOArray& values) {
    for (int i = 0; i < kEffectIOCount; ++i)
        node.setInputAttr(first + i, values[i]);
}

bool EffectNode::init(const NodeParams* params) {
    if (!LocatorNode::init(params))
        return false;
    effectName = plim::givenName(getRecord<plim::EffectNodeData>().effectName);
    findResources();
    parentDriver = params->driver;
    return true;
}

bool EffectNode::link(const NodeParams*) {
    // Kept from here on, so that `FxActive` is looked after only if another node uses it.
    fxActiveConnected = isConnected(FxActive);
    return true;
}

void EffectNode::save(kesh::BitPacker& packer) {
    // An empty handle while `loaded` is set means that the effect has ended or never got going.
    // Clearing `mayLoad` before it is written affects this graph as well as the saved one, as
    // `updateNode` then returns at once.
    if (loaded && handle.empty())
        mayLoad = false;
    LocatorNode::save(packer);
    packer.write<std::int32_t>(mayLoad);
}

bool EffectNode::restore(kesh::BitUnpacker& unpacker) {
    const bool complete = LocatorNode::restore(unpacker) && unpacker.remaining() >= sizeof(std::int32_t);
    mayLoad = unpacker.read<std::int32_t>() != 0;
    return complete;
}

void EffectNode::updateNode(unsigned mask) {
    if (!mayLoad)
        return;
    if (mask & (attrBit(LodVisibility) | attrBit(LoadEffect))) {
        // Any alpha but 0 counts as visible, so a fade between 0.2 and 0.9 doesn't change the
        // decision.
        const bool wanted = isOn(LoadEffect) && calcLODAlpha() != 0;
        if (wanted == loaded)
            return;
        loaded = wanted;
        if (wanted)
            startEffect();
        else
            handle.uninit();
    }
    if (wasSwitchedOn(mask, StopEffect))
        handle.stop(false);
    if (wasSwitchedOn(mask, DetachEffect))
        handle.detach();
    reportActivity();
}

/// The effect may be in a file that is loaded after this graph, so what is missing is looked for again at each start.
void EffectNode::findResources() {
    if (!effectName)
        return;
    // A resource that has been found is kept; only a missing one is searched for again.
    if (!effectResource)
        effectResource = findResource<plim::NodeGraphResource>(effectName);
    if (!sound)
        sound = findEffectSound(effectName);
}

void EffectNode::startEffect() {
    findResources();
    const NodeGraph& owner = *getGraph();
    handle.init(effectResource, sound, getCells(), handleFlags(), this, nullptr, owner.getScheduler(),
                owner.getPriority());
    // A stop or a detach that is already switched on holds for the new effect too.
    markChanged(attrBit(StopEffect) | attrBit(DetachEffect));
    // Nothing has started, so neither the count nor `FxActive` may change. `loaded` stays set, and
    // the next try comes only after the node has been switched off or hidden and then wanted
    // again.
    if (handle.empty())
        return;
    setOutputAttr(FxTotal, attr(FxTotal) + 1);
    if (fxActiveConnected)
        setOutputAttr(FxActive, 1);
}

EffectFlags EffectNode::handleFlags() const {
    EffectFlags flags;
    flags.set(EffectFlag::StopOnRelease, isOn(AutoStop));
    flags.set(EffectFlag::DetachOnRelease, isOn(AutoDetach));
    // The nested effect takes its priority from the memory that its owner lives in.
    flags.set(EffectFlag::HighPriority, getGraph()->getAllocator() == g_sim->highPriAllocator);
    return flags;
}

/// Nothing tells the node that its effect is gone, so it keeps looking for as long as another node listens.
void EffectNode::reportActivity() {
    // Without a listener, or once the end has been reported, the node isn't kept awake for this.
    if (!fxActiveConnected || !isOn(FxActive))
        return;
    if (handle.empty())
        setOutputAttr(FxActive, 0);
    else
        keepUpdating();
}

void EffectNode::onEffectOutputChanged(const EffectIOArray& values) {
    writeEffectIO(*this, FxOut, values);
    keepUpdating();
}

// Each graph on the way out adds one base. The input with node index 4 is 5 in its own graph,
// 0x10005 for an effect nested in that graph, and 0x20005 one level deeper.
int EffectNode::findEffectInput(const char* inputName) const {
    if (const TransformNode* input = getGraph()->getInputTransform(inputName))
        return input->getIndex() + 1;
    const int parentInput = parentDriver ? parentDriver->findEffectInput(inputName) : kNoInput;
    // Only a positive result is an input; adding the base to "none" would make it look like one.
    return parentInput > 0 ? parentInput + kParentInputBase : kNoInput;
}

void EffectNode::getEffectInput(int id, GenericTransform* transform) const {
    // Takes off one base for each level, until the number belongs to this graph; minus one, it is
    // then a node index. The driver is held weakly and may be gone, in which case `transform` is
    // left as it was.
    if (id >= kParentInputBase) {
        if (parentDriver)
            parentDriver->getEffectInput(id - kParentInputBase, transform);
    } else if (Node* node = getGraph()->findNode(id - 1)) {
        if (const TransformNode* input = node->isTransformNode())
            input->getEffectInputAttrs(transform);
    }
}

void EffectControlNode::updateNode(unsigned mask) {
    // `RequestUnload` counts only together with `AutoUnload`, whereas `ForceUnload` works alone.
    if (isOn(ForceUnload) || (isOn(AutoUnload) && isOn(RequestUnload)))
        getGraph()->addFlag(NodeGraph::Flag::Stopped);

    EffectGraph* effect = getGraph()->isEffectGraph();
    if (!effect)
        return;
    // Comes before the outputs are passed on, so those that change in the same update no longer
    // reach the old driver.
    if (wasSwitchedOn(mask, DetachEffect))
        effect->setEffectDriver(nullptr);
    constexpr unsigned kOutputsChanged = attrBits(FxOut, AttrCount - 1);
    // All ten values are sent even if just one has changed.
    if (EffectDriver* driver = effect->getEffectDriver(); driver && (mask & kOutputsChanged))
        driver->onEffectOutputChanged(readEffectIO(*this, FxOut));
}

}  // namespace vorn
