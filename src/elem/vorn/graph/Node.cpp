/*
 * Gives a node access to its slice of the graph's attribute storage and to the record that
 * describes it. The record supplies names, defaults, custom attributes and outgoing connections,
 * while the kind supplies the built-in attributes. Writes through the input setters go to
 * markChanged, which collects mask bits and marks the node in its graph. Saving and restoring walk
 * the same attributes in the same order.
 */
#include "elem/vorn/graph/Node.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/records/NodeData.h"
#include "elem/records/NodeInfo.h"
#include "elem/vorn/graph/NodeGraph.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

enum class SavedAs { Nothing, Bit, Float };

// Both save and restore ask this function, because the stream carries no tags. If the two
// disagreed on one attribute, every later read would be out of step. Custom attributes start at
// firstCustomAttr and are stored in full.
SavedAs savedForm(const Node& node, int index) {
    using Info = plim::NodeAttributeInfo;
    if (index >= node.getRecord().firstCustomAttr())
        return SavedAs::Float;
    const Info* info = node.getKind()->getAttribute(index);
    if (!info || !info->isPersistent())
        return SavedAs::Nothing;
    // Saved games keep no more than "zero or not" even of numbers, distances and fractions.
    return info->valueKind() == Info::Time || info->valueKind() == Info::Angle ? SavedAs::Float : SavedAs::Bit;
}

}  // namespace

void Node::save(kesh::BitPacker& packer) {
    for (int i = 0; i < numAttributes(); ++i) {
        switch (savedForm(*this, i)) {
        case SavedAs::Nothing: break;
        case SavedAs::Bit: packer.writeBit(isOn(i)); break;
        case SavedAs::Float: packer.write(attrs[i]); break;
        }
    }
}

bool Node::restore(kesh::BitUnpacker& unpacker) {
    for (int i = 0; i < numAttributes(); ++i) {
        switch (savedForm(*this, i)) {
        case SavedAs::Nothing: break;
        // Only zero or not survives: an attribute saved as 3.5 comes back as 1.
        case SavedAs::Bit: attrs[i] = unpacker.readBit() ? 1 : 0; break;
        case SavedAs::Float: attrs[i] = unpacker.read<float>(); break;
        }
    }
    return true;
}

const char* Node::name() const {
    return nodeData->name.get();
}

int Node::numAttributes() const {
    return nodeData->attributeCount;
}

const float* Node::getAttrs(int* count) const {
    if (count)
        *count = numAttributes();
    return attrs;
}

bool Node::validAttr(int index, float value) const {
    return index >= 0 && index < numAttributes() && std::isfinite(value);
}

bool Node::isConnected(int index) const {
    // Trigger connections are skipped because they carry no value, so their sourceAttr does not
    // count as a read.
    return std::ranges::any_of(nodeData->outputs(), [index](const plim::NodeConnection& connection) {
        return !connection.isTrigger() && connection.sourceAttr == index;
    });
}

const char* Node::getAttrName(int index) const {
    if (index < 0 || index >= numAttributes())
        return nullptr;
    // Custom names are numbered from 0. If the first custom attribute is 5, index 7 is custom name
    // 2, and index 4 gives -1 and falls through to the kind.
    if (const int custom = index - nodeData->firstCustomAttr(); custom >= 0)
        return nodeData->customNumericNames()[custom].get();
    const plim::NodeAttributeInfo* info = kind->getAttribute(index);
    return info ? info->name : nullptr;
}

int Node::lookupCustomNumericAttr(const char* attrName) const {
    return nodeData->findCustomNumericAttr(attrName);
}

int Node::lookupAttr(const char* attrName) const {
    // Custom attributes are searched first, so one that shares a name with an attribute of the
    // kind hides it.
    if (const int custom = lookupCustomNumericAttr(attrName); custom != kNoAttr)
        return custom;
    const plim::NodeAttributeInfo* info = kind->findAttribute(attrName);
    return info ? info->index : kNoAttr;
}

const char* Node::getCustomStringAttr(const char* attrName) const {
    return nodeData->findStringAttr(attrName);
}

void Node::setInputVec3(int first, const kesh::Vec3f& value) {
    for (int i = 0; i < 3; ++i)
        setInputAttr(first + i, value[i]);
}

void Node::setOutputVec3(int first, const kesh::Vec3f& value) {
    for (int i = 0; i < 3; ++i)
        setOutputAttr(first + i, value[i]);
}

void Node::setAttrs(const float* values, int count) {
    std::copy_n(values, count, attrs);
}

void Node::resetAttrs() {
    std::ranges::copy(nodeData->defaults.span(numAttributes()), attrs);
}

// Bits pile up until the graph takes the whole mask in runNode. That happens before updateNode is
// called, so a node that marks itself during its own update keeps the new bits for the next pass.
void Node::markChanged(unsigned bits) {
    inputMask |= bits;
    graph->markDirty(indexInGraph);
}

float Node::tickSeconds() const {
    return graph->getScheduler()->getScaledFrameTime();
}

}  // namespace vorn
