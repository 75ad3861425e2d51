/*
 * Lists the built-in node types with the least a record of each must say, and checks that they are
 * registered and can be started. Both tests walk the same table: the first looks up the index of
 * each name, the second starts a graph with a single node of the type and finds it again by name.
 * The class of the node that comes out is not checked here.
 */
#include "elem/vorn/graph/NodeRegistry.h"
#include "support/GraphTest.h"

#include <set>
#include <string>

namespace vorn {
namespace {

using BuiltInTypesTest = support::GraphTest;

// Each type with what its record needs to be set up: a description of one node, or of one node and its helpers.
const struct {
    const char* type;
    // Pasted directly behind the node's name, so it brings its own leading comma; an empty string
    // adds nothing.
    const char* extra;
} kBuiltInTypes[] = {
    {"audioBusManipulator", ""},
    {"blendWeighted", R"(, inputCount = 1)"},
    {"combiner", R"(, combine = "and", inputCount = 1)"},
    {"damper", ""},
    {"effectControl", ""},
    {"expression", R"(, source = "output[0] = input[0] * 2;")"},
    {"gameState", ""},
    {"helpnode", R"(, help = "h")"},
    {"latch", ""},
    {"levelSwitch", ""},
    {"luaScript", R"(, script = "return function() end")"},
    {"mathNode", ""},
    {"pRenderer", ""},
    {"pRendererB", ""},
    {"randomNumber", ""},
    {"sequencer", R"(, segments = {{0, 1}})"},
    {"shader", R"(, material = file:material{name = "probe material"})"},
    {"timer", ""},
    {"toggle", ""},
    {"lightning", ""},
    {"platform", ""},
    {"polyTrail", ""},
    {"projector", ""},
    {"transform", ""},
    {"joint", ""},
    {"lod", R"(, distances = {10})"},
    {"locator", ""},
    {"body", R"(, body = file:body{name = "probe body", bones = {{"root"}}})"},
    {"camera", ""},
    {"effect", R"(, effect = "none")"},
    {"gameSaveControl", R"(, savePoint = "here")"},
    {"light", ""},
    {"lightningLocator", ""},
    {"playerLocation", ""},
    {"pSystem", ""},
    {"puppetMaster", ""},
    {"rumble", ""},
    {"sndfx", R"(, sound = file:sound{name = "probe sound", seconds = 0.1})"},
    {"worldLocator", ""},
    {"pAccelerator", ""},
    {"pBodyEmitter", ""},
    {"pBoxSink", ""},
    {"pBurstEmitter", ""},
    {"pEmitter", ""},
    {"pGravity", ""},
    {"pNull", ""},
    {"pPlaneDeflector", ""},
    {"pSink", ""},
    {"pSphereDeflector", ""},
    {"pVortex", ""},
};

TEST_F(BuiltInTypesTest, EveryTypeIsRegisteredUnderItsOwnIndex) {
    std::set<int> indices;
    for (const auto& entry : kBuiltInTypes) {
        const int index = findRegisteredNodeType(entry.type);
        // Tested per row to name the missing type. Several missing ones would otherwise just
        // collapse into one -1 in the set.
        EXPECT_NE(index, -1) << entry.type;
        indices.insert(index);
    }
    EXPECT_EQ(indices.size(), std::size(kBuiltInTypes));
    // The line above compares the table with itself, so a row lost from the table would go
    // unnoticed without this fixed number.
    EXPECT_EQ(indices.size(), 50u);
}

TEST_F(BuiltInTypesTest, EveryTypeCanBeInstanced) {
    // Has to be defined before the loop reaches the luaScript row.
    lua.run("function import_parent() end");  // what the level's scripts provide for script nodes
    for (const auto& entry : kBuiltInTypes) {
        SCOPED_TRACE(entry.type);
        // For lod this gives {"lod", "probe", distances = {10}}. Entries that need a material,
        // body or sound create it inside the same text.
        const std::string body = std::string(R"({")") + entry.type + R"(", "probe")" + entry.extra + "}";
        EXPECT_NO_THROW(start(body));
        // A start without an error is not enough; the node must also be there under its name.
        EXPECT_NO_THROW(node("probe"));
    }
}

}  // namespace
}  // namespace vorn
