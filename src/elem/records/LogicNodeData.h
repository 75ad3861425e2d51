// The records of the node kinds that compute values, run scripts and hold shared values.
#pragma once

#include "elem/kesh/math/Combiner.h"
#include "elem/records/NodeData.h"

namespace plim {

struct LuaScriptResource;

struct CombinerNodeData : NodeData {
    static constexpr int kMaxInputs = 16;

    Be<std::int32_t> inputCount;
    Be<kesh::CombinerFunction> function;
};
static_assert(sizeof(CombinerNodeData) == 36);

struct BlendWeightedNodeData : NodeData {
    static constexpr int kMaxInputs = 10;

    Be<std::int32_t> inputCount;
};
static_assert(sizeof(BlendWeightedNodeData) == 32);

struct LatchNodeData : NodeData {
    RelPtr<char> sharedName;  ///< empty for a latch that is bound to nothing
};
static_assert(sizeof(LatchNodeData) == 32);

struct GameStateNodeData : NodeData {
    static constexpr int kSlotCount = 10;

    RelPtr<char> sharedNames[kSlotCount];  ///< empty for a slot that is bound to nothing
};
static_assert(sizeof(GameStateNodeData) == 68);

struct LuaScriptNodeData : NodeData {
    RelPtr<LuaScriptResource> script;  ///< never compressed
};
static_assert(sizeof(LuaScriptNodeData) == 32);

}  // namespace plim
