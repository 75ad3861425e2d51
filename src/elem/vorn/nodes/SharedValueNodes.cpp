/*
 * Connects node attributes to named values that several nodes can share. `init` binds each name
 * and registers the node as a listener; `sharedDisconnect` undoes both, and the destructors call
 * it so that no value keeps a pointer to a dead node. A latch copies its input while `Update` is
 * on, and a game state node moves up to `kSlotCount` values either way.
 */
#include "elem/vorn/nodes/SharedValueNodes.h"

#include "elem/vorn/graph/NodeRegistry.h"

#include <utility>

namespace vorn {
namespace {

const BuiltInNodeType<LatchNode> s_latchType("latch");
const BuiltInNodeType<GameStateNode> s_gameStateType("gameState");

/// Null for an empty name.
SharedValue* bind(const plim::RelPtr<char>& name, SharedValueListener* listener) {
    if (!plim::givenName(name))
        return nullptr;
    SharedValue* value = SharedValue::findOrCreate(name.get());
    value->addListener(listener);
    return value;
}

void unbind(SharedValue*& value, SharedValueListener* listener) {
    // The pointer is cleared as the listener is removed, so a second disconnect, such as the one
    // from the destructor, does nothing.
    if (value)
        std::exchange(value, nullptr)->removeListener(listener);
}

}  // namespace

LatchNode::~LatchNode() {
    LatchNode::sharedDisconnect();
}

bool LatchNode::init(const NodeParams*) {
    shared = bind(getRecord<plim::LatchNodeData>().sharedName, this);
    // A latch with a shared value starts from what is already stored there, not from its input.
    if (shared)
        setOutputAttr(Output, shared->value);
    return true;
}

void LatchNode::updateNode(unsigned) {
    if (isOn(Update))
        latchInput();
}

void LatchNode::latchInput() {
    // A latch without a name still works, but keeps the value to itself.
    setOutputAttr(Output, attr(Input));
    if (shared)
        shared->set(attr(Input));
}

void LatchNode::sharedValueChanged() {
    setInputAttr(Output, shared->value);
}

void LatchNode::sharedDisconnect() {
    unbind(shared, this);
}

GameStateNode::~GameStateNode() {
    GameStateNode::sharedDisconnect();
}

bool GameStateNode::init(const NodeParams*) {
    for (int slot = 0; slot < kSlotCount; ++slot)
        values[slot] = bind(getRecord<plim::GameStateNodeData>().sharedNames[slot], this);
    return true;
}

void GameStateNode::updateNode(unsigned mask) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!values[slot])
            continue;
        // A trigger reads every bound slot from its shared value. It wins over a change to the
        // attribute in the same update, which is then overwritten and not stored.
        if (mask & kTriggered)
            setOutputAttr(Value + slot, values[slot]->value);
        else if (mask & attrBit(Value + slot))
            values[slot]->set(attr(Value + slot));
    }
}

void GameStateNode::sharedDisconnect() {
    for (SharedValue*& value : values)
        unbind(value, this);
}

}  // namespace vorn
