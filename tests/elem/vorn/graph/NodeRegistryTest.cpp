// The engine's own node types, each made from a graph record by its type name.
#include "elem/vorn/graph/NodeRegistry.h"

#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/nodes/ArithmeticNodes.h"
#include "elem/vorn/nodes/EffectNode.h"
#include "elem/vorn/nodes/HelpNode.h"
#include "elem/vorn/nodes/LODNode.h"
#include "elem/vorn/nodes/LevelSwitchNode.h"
#include "elem/vorn/nodes/LuaScriptNode.h"
#include "elem/vorn/nodes/MarkerNodes.h"
#include "elem/vorn/nodes/PlayerLocationNode.h"
#include "elem/vorn/nodes/SharedValueNodes.h"
#include "elem/vorn/nodes/TimedNodes.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "support/GraphTest.h"

#include <set>
#include <string_view>
#include <utility>

namespace vorn {
namespace {

/// How a node of one type must answer: as its class, and through the kind queries of the class it is based on.
struct BuiltIn {
    const char* type;
    const char* fields;  ///< what the record must say
    // Points to an instance of isA for the expected class, so rows with different classes fit in
    // one table.
    bool (*isItsClass)(Node&);
    // Locator and Transform exclude each other, and both imply a DAG node. Plain means that all
    // three of those queries must answer null.
    enum Base { Plain, Locator, Transform } base;
};

template <class T>
bool isA(Node& node) {
    // Also true for a class derived from T, so this check alone does not pin down the exact type;
    // the kind queries and the distinct indices narrow it further.
    return dynamic_cast<T*>(&node) != nullptr;
}

// A type listed here needs the fields without which its record cannot be set up and the base whose
// queries it answers. If it also has a query of its own, it belongs in kOwnKindQueries as well,
// since the test expects null from the queries listed there for other types.
constexpr BuiltIn kBuiltIns[] = {
    {"blendWeighted", R"(inputCount = 2)", isA<BlendWeightedNode>, BuiltIn::Plain},
    {"combiner", R"(inputCount = 2, combine = "and")", isA<CombinerNode>, BuiltIn::Plain},
    {"damper", "", isA<DamperNode>, BuiltIn::Plain},
    {"effectControl", "", isA<EffectControlNode>, BuiltIn::Plain},
    {"gameState", "", isA<GameStateNode>, BuiltIn::Plain},
    {"helpnode", R"(help = "h")", isA<HelpNode>, BuiltIn::Plain},
    {"latch", "", isA<LatchNode>, BuiltIn::Plain},
    {"levelSwitch", "", isA<LevelSwitchNode>, BuiltIn::Plain},
    {"luaScript", R"(script = "return function() end")", isA<LuaScriptNode>, BuiltIn::Plain},
    {"mathNode", "", isA<MathNode>, BuiltIn::Plain},
    {"randomNumber", "", isA<RandomNumberNode>, BuiltIn::Plain},
    {"timer", "", isA<TimerNode>, BuiltIn::Plain},
    {"toggle", "", isA<ToggleNode>, BuiltIn::Plain},
    {"transform", "", isA<TransformNode>, BuiltIn::Transform},
    {"joint", "", isA<JointNode>, BuiltIn::Transform},
    {"lod", R"(distances = {10})", isA<LODNode>, BuiltIn::Transform},
    {"locator", "", isA<LocatorNode>, BuiltIn::Locator},
    {"effect", R"(effect = "e")", isA<EffectNode>, BuiltIn::Locator},
    {"gameSaveControl", R"(savePoint = "s")", isA<GameSaveControlNode>, BuiltIn::Locator},
    {"playerLocation", "", isA<PlayerLocationNode>, BuiltIn::Locator},
    {"puppetMaster", "", isA<PuppetMasterNode>, BuiltIn::Locator},
    {"worldLocator", "", isA<WorldLocatorNode>, BuiltIn::Locator},
};

/// The queries that only one type answers with itself.
const std::pair<std::string_view, Node* (*)(Node&)> kOwnKindQueries[] = {
    {"lod", [](Node& node) -> Node* { return node.isLODNode(); }},
    {"effectControl", [](Node& node) -> Node* { return node.isEffectControlNode(); }},
    {"effect", [](Node& node) -> Node* { return node.isEffectNode(); }},
    {"gameState", [](Node& node) -> Node* { return node.isGameStateNode(); }},
    {"latch", [](Node& node) -> Node* { return node.isLatchNode(); }},
    {"timer", [](Node& node) -> Node* { return node.isTimerNode(); }},
    {"playerLocation", [](Node& node) -> Node* { return node.isPlayerLocationNode(); }},
    {"gameSaveControl", [](Node& node) -> Node* { return node.isGameSaveControlNode(); }},
};

class NodeRegistryTest : public support::GraphTest {
protected:
    // The luaScript row needs this global when its node is set up, so it has to exist before start
    // runs.
    NodeRegistryTest() { lua.run("function import_parent() return _G end"); }
};

TEST_F(NodeRegistryTest, EachTypeIsMadeAsItsClassFromItsName) {
    // All types go into one graph, each node named after its type so that it can be found again
    // below. The lod row becomes {'lod', 'lod', distances = {10}}, and a row without fields merely
    // leaves a trailing comma, which Lua accepts.
    std::string body;
    for (const BuiltIn& builtIn : kBuiltIns)
        body += std::string("{'") + builtIn.type + "', '" + builtIn.type + "', " + builtIn.fields + "}, ";
    start(body);

    std::set<int> indices;
    for (const BuiltIn& builtIn : kBuiltIns) {
        SCOPED_TRACE(builtIn.type);
        indices.insert(findRegisteredNodeType(builtIn.type));
        Node& made = node(builtIn.type);
        EXPECT_TRUE(builtIn.isItsClass(made));
        // Being a DAG node follows from the base: transform and locator rows must say yes, plain
        // rows no.
        EXPECT_EQ(made.isDagNode() != nullptr, builtIn.base != BuiltIn::Plain);
        EXPECT_EQ(made.isLocatorNode() != nullptr, builtIn.base == BuiltIn::Locator);
        EXPECT_EQ(made.isTransformNode() != nullptr, builtIn.base == BuiltIn::Transform);
        // A query must return the very node it was asked on, or null. For the timer that means one
        // match and null from the other seven; a damper gets null from all eight.
        for (const auto& [owner, query] : kOwnKindQueries)
            EXPECT_EQ(query(made), owner == builtIn.type ? &made : nullptr) << owner;
    }
    // The set drops duplicates, so equal sizes mean that no two types share an index.
    EXPECT_EQ(indices.size(), std::size(kBuiltIns));
    // One unregistered type would add a single -1 and leave the size right, so it has to be ruled
    // out separately.
    EXPECT_FALSE(indices.contains(-1));
    EXPECT_EQ(findRegisteredNodeType("critterGenerator"), -1);
}

}  // namespace
}  // namespace vorn
