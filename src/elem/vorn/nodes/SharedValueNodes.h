// Nodes that tie attributes to the game's named shared values.
#pragma once

#include "elem/records/LogicNodeData.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/script/SharedValue.h"

#include <array>

namespace vorn {

/// Passes `input` to `output` while `update` is on. A latch with a name keeps its output in that shared value.
class LatchNode : public Node, public SharedValueListener {
public:
    enum Attr { Input, Update, Output, AttrCount };

    ~LatchNode() override;

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    LatchNode* isLatchNode() override { return this; }

    void sharedValueChanged() override;
    void sharedDisconnect() override;

    /// Null when the latch has no name, or its value has been deleted.
    SharedValue* getSharedValue() const { return shared; }

protected:
    /// Passes the input to the output and the shared value.
    void latchInput();

private:
    SharedValue* shared = nullptr;
};

/// Mirrors up to ten shared values, in both directions. When both sides change in one tick, the shared values win.
class GameStateNode : public Node, public SharedValueListener {
public:
    static constexpr int kSlotCount = plim::GameStateNodeData::kSlotCount;
    enum Attr { Value, AttrCount = Value + kSlotCount };

    ~GameStateNode() override;

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;
    GameStateNode* isGameStateNode() override { return this; }

    void sharedValueChanged() override { markChanged(kTriggered); }
    /// Ends all ten bindings, whichever value it is that goes.
    void sharedDisconnect() override;

    /// Null for a slot that is unbound or does not exist.
    SharedValue* getSharedValue(int slot) const { return slot >= 0 && slot < kSlotCount ? values[slot] : nullptr; }

private:
    std::array<SharedValue*, kSlotCount> values{};
};

}  // namespace vorn
