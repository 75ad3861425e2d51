// The record fields of the node kinds that compute values, run scripts and hold shared values.
#include "elem/kesh/math/Combiner.h"
#include "elem/records/LogicNodeData.h"
#include "elem/records/LuaScriptResource.h"
#include "mkdisc/NodeDescription.h"
#include "mkdisc/ScriptWriter.h"

namespace mkdisc {
namespace {

void writeCombiner(NodeDescription& node, plim::CombinerNodeData& data) {
    // Both ends of the range count: 0 inputs and kMaxInputs inputs are accepted.
    data.inputCount = node["inputCount"].inRange(0, data.kMaxInputs);
    const Value function = node["combine"];
    // The lookup answers None for a name it does not know, so None serves as the error sign below
    // and cannot be chosen by a description.
    data.function = kesh::getCombinerFunction(function.text().c_str());
    if (data.function == kesh::CombinerFunction::None)
        function.fail("\"", function.text(), "\" is no combiner function");
}
const NodeKindWriter s_combiner("combiner", writeCombiner);

void writeBlendWeighted(NodeDescription& node, plim::BlendWeightedNodeData& data) {
    data.inputCount = node["inputCount"].inRange(0, data.kMaxInputs);
}
const NodeKindWriter s_blendWeighted("blendWeighted", writeBlendWeighted);

void writeLatch(NodeDescription& node, plim::LatchNodeData& data) {
    node.writeName(data.sharedName, "shared");
}
const NodeKindWriter s_latch("latch", writeLatch);

void writeGameState(NodeDescription& node, plim::GameStateNodeData& data) {
    const Value names = node["shared"];
    // A full list of kSlotCount names passes. The check comes first because the loop below reads
    // no further than the slots and would drop extra names silently.
    if (names.size() > data.kSlotCount)
        names.fail("expected at most ", data.kSlotCount, " names");
    // Entries count from 1 and slots from 0, so slot 0 takes entry 1. The loop runs over the
    // slots, not the names, so slots past the end of a short list are written too, with the
    // fallback.
    for (int slot = 0; slot < data.kSlotCount; ++slot)
        node.record().addString(data.sharedNames[slot], names.at(slot + 1).orElse(""));
}
const NodeKindWriter s_gameState("gameState", writeGameState);

void writeLuaScript(NodeDescription& node, plim::LuaScriptNodeData& data) {
    const std::string text = node["script"].text();
    // Checked before anything is added to the record; the node's name goes along with the text.
    checkScriptSyntax(node.name(), text);
    plim::LuaScriptResource& script = node.record().add(data.script);
    // Counts the bytes of the text, without a terminator; the copy below is made from the same
    // string.
    script.size = static_cast<std::uint32_t>(text.size());
    node.record().addCopy(script.data, text);
}
const NodeKindWriter s_luaScript("luaScript", writeLuaScript);

}  // namespace
}  // namespace mkdisc
