#include "elem/records/IndexResource.h"
#include "elem/records/LevelNodeData.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/ResourceFileHeader.h"
#include "mkdisc/Description.h"
#include "mkdisc/Error.h"
#include "support/HandMadeBytes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace plim {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

TEST(NodeGraphRecord, ReadsBytesLaidOutByHand) {
    // clang-format off
    const std::uint8_t bytes[] = {
        // 0: graph. Two nodes at 32, one saved at 40, one global at 44, debug record at 52.
        0,0,0,2,  0,0,0,28,  9,9,9,9,  0,0,0,1,  0,0,0,24,  0,0,0,1,  0,0,0,20,  0,0,0,24,
        // 32: nodes at 68 and 108. 40: saved node. 44: global node, named at 240.
        0,0,0,36,  0,0,0,72,  0,0,0,1,  0,0,0,1,  0,0,0,192,
        // 52: debug record, named at 242, with one node at 64. 66: a cell id.
        0,0,0,190,  0,0,0,1,  0,0,0,4,  0,0,  1,2,
        // 68: locator. Type at 248, name at 244, defaults at 168, custom block at 212, connections at 188, no input.
        0,0,0,180,  0,0,0,172,  0,0,0,92,  0,0,0,132,  0,0,0,104,  0,5,  0,1,  0,0,0,1,
        255,255,255,255,  0,0,0,1,  255,255,255,218,
        // 108: level switch. Resolved type, name at 246, defaults at 184, first input at 188.
        128,0,0,7,  0,0,0,134,  0,0,0,68,  0,0,0,1,  0,0,0,1,  0,1,  0,0,  0,0,0,56,
        // 136: names at 241, 240 and 242; fade.
        0,0,0,105,  0,0,0,100,  0,0,0,98,  0x3F,0,0,0,  0x3F,0x80,0,0,  0,0,0,0,  0,0,0,0,  0x40,0,0,0,
        // 168: defaults
        0x3F,0x80,0,0,  0,0,0,0,  0,0,0,0,  0,0,0,0,  0x40,0x40,0,0,
        // 188: connection
        0x40,0,0,0,  0,0,0,1,  0x3F,0,0,0,  4,  0,  9,9,  0,0,  0,1,  0,0,0,1,
        // 212: custom block. 224: numeric name at 236. 228: string attribute, named at 238, value at 240.
        0,0,0,12,  0,0,0,12,  0,1,  0,1,  0,0,0,12,  0,0,0,10,  0,0,0,8,
        // 236: strings
        'n',0,  's',0,  'g',0,  'd',0,  'a',0,  'b',0,  'l','o','c','a','t','o','r',0,
    };
    // clang-format on
    const auto& graph = *reinterpret_cast<const NodeGraphResource*>(bytes);
    ASSERT_TRUE(graph.isConsistent());
    EXPECT_EQ(graph.nodeCount, 2);
    EXPECT_THAT(graph.savedNodes.span(graph.savedCount), ElementsAre(1));
    EXPECT_EQ(graph.globals->node, 1);
    EXPECT_STREQ(graph.globals->name.get(), "g");
    EXPECT_STREQ(graph.debug->sourceName.get(), "d");
    EXPECT_THAT(graph.debug->displayOrder.span(graph.debug->displayCount), ElementsAre(0));

    const auto& locator = static_cast<const LocatorNodeData&>(*graph.nodes[0]);
    EXPECT_FALSE(locator.isTypeResolved());
    EXPECT_STREQ(locator.type.get(), "locator");
    EXPECT_STREQ(locator.name.get(), "a");
    EXPECT_THAT(locator.defaults.span(locator.attributeCount), ElementsAre(1, 0, 0, 0, 3));
    EXPECT_EQ(locator.parent, kNoNode);
    EXPECT_EQ(locator.cells.toCellSet(), CellSet{CellID{0x102}});
    EXPECT_EQ(locator.findCustomNumericAttr("n"), 4);
    EXPECT_STREQ(locator.findStringAttr("s"), "g");

    const auto& exit = static_cast<const LevelSwitchNodeData&>(*graph.nodes[1]);
    EXPECT_TRUE(exit.isTypeResolved());
    EXPECT_EQ(exit.resolvedType(), 7);
    EXPECT_EQ(givenName(exit.cutScene), nullptr);
    EXPECT_STREQ(givenName(exit.level), "g");
    EXPECT_STREQ(givenName(exit.location), "d");
    EXPECT_EQ(exit.fadeOut.seconds, 0.5f);
    EXPECT_EQ(exit.fadeOut.color.get().a, 2);

    ASSERT_EQ(locator.outputs().size(), 1u);
    const NodeConnection& connection = locator.outputs().front();
    EXPECT_EQ(exit.firstInput.get(), &connection);
    EXPECT_EQ(connection.inputScale, 2);
    EXPECT_EQ(connection.outputScale, 0.5f);
    EXPECT_EQ(connection.sourceAttr, 4);
    EXPECT_EQ(connection.destinationNode, 1);
    EXPECT_FALSE(connection.curve || connection.nextInput);
}

class NodeGraphWriter : public testing::Test {
protected:
    const mkdisc::ResourceWriter& describe(const std::string& body) {
        description.emplace("", "test.lua").run("disc.resources('test.res'):graph{name = 'g', " + body + "}");
        return description->resourceFiles().begin()->second;
    }

    std::optional<mkdisc::Description> description;
};

TEST_F(NodeGraphWriter, ChainsTheInputsAndListsTheHierarchyDepthFirst) {
    const mkdisc::ResourceWriter& file = describe(R"(
        {"transform", "a"}, {"timer", "t.0"}, {"transform", "b"}, {"locator", "late", parent = "a"},
        {{"latch", "l"}, connections = {{"t.0", "l"}}},
        connections = {{"b.scaleY", "l.input"}, {"l.output", "t.0.rate"}})");
    const auto& graph = file.get<NodeGraphResource>("g");
    std::vector<std::array<int, 3>> inputs;
    for (const NodeConnection* input = graph.nodes[4]->firstInput.get(); input; input = input->nextInput.get())
        inputs.push_back({input->sourceNode, input->sourceAttr, input->destinationAttr});
    EXPECT_THAT(inputs, ElementsAre(std::array{1, 255, 255}, std::array{2, 8, 0}));
    EXPECT_FALSE(graph.nodes[0]->firstInput);

    const mkdisc::Bytes packed = file.finish();
    const auto debugAt = std::ranges::search(packed, std::array{0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 3, 0, 2});
    EXPECT_FALSE(debugAt.empty()) << "three nodes, in the order 0, 3, 2";
}

TEST_F(NodeGraphWriter, LaysOutGraphNodesAndConnectionsAsTheirTables) {
    // The graph; its saved node 0; its global node 1, named "G"; the node table; then each node with its names,
    // defaults and custom block; last the connection from a.k to b.k.
    // clang-format off
    const mkdisc::Bytes graph = support::handMade(212, {
        {0, 2}, {4, 44}, {12, 1}, {16, 16}, {20, 1}, {24, 12}, {28, 1},
        {32, 0}, {36, 1}, {40, 4}, {44, 0x47000000}, {48, 8}, {52, 64},
        // node a at 56: type, name, defaults, custom block, connections; 1 attribute and 1 connection; no input
        {56, 28}, {60, 29}, {64, 28}, {68, 28}, {72, 116}, {76, 0x00010001}, {80, 1},
        {84, 0x6E6F6465}, {88, 0x00610000}, {92, 0x40000000},                // "node", "a"; k = 2
        {96, 12}, {100, 16}, {104, 0x00010000}, {108, 4}, {112, 0x6B000000},  // one numeric attribute, "k"
        // node b at 116, whose input is the connection at 188
        {116, 28}, {120, 29}, {124, 28}, {128, 28}, {132, 80}, {136, 0x00010000}, {140, 48},
        {144, 0x6E6F6465}, {148, 0x00620000}, {152, 0},
        {156, 12}, {160, 16}, {164, 0x00010001}, {168, 4}, {172, 0x6B000000},
        {176, 8}, {180, 6}, {184, 0x73007400},                                // string attribute s = "t"
        // the connection: scale 2, no curve, scale 1, attribute 0 to attribute 0, node 0 to node 1, last input
        {188, 0x40000000}, {192, 1}, {196, 0x3F800000}, {200, 0}, {204, 0x00000001}, {208, 1},
    });
    // clang-format on
    mkdisc::Bytes debug = support::handMade(16, {{0, 12}, {4, 0}, {8, 4}, {12, 0x67000000}});  // no dag nodes; "g"
    debug.resize(14);

    const mkdisc::ResourceWriter& file = describe(R"({"node", "a", saved = true, custom = {k = 2}},
        {"node", "b", global = "G", custom = {k = 0, s = "t"}}, connections = {{"a.k", "b.k", inputScale = 2}})");
    EXPECT_THAT(file.bytesOf("g", NodeGraphResource::kTypeCode), ElementsAreArray(graph));
    const auto& read = *reinterpret_cast<const NodeGraphResource*>(graph.data());
    ASSERT_TRUE(read.isConsistent());
    EXPECT_EQ(read.nodes[0]->findCustomNumericAttr("k"), 0);
    EXPECT_STREQ(read.nodes[1]->findStringAttr("s"), "t");
    EXPECT_EQ(read.nodes[1]->firstInput.get(), &read.nodes[0]->outputs().front());

    const mkdisc::Bytes packed = file.finish();
    const auto& header = *reinterpret_cast<const ResourceFileHeader*>(packed.data());
    const auto& index = *reinterpret_cast<const IndexResource*>(&packed[header.resourcesOffset + header.indexOffset]);
    const auto* stored = static_cast<const NodeGraphResource*>(index.findResource("g")->record.get());
    EXPECT_THAT(std::span(reinterpret_cast<const std::uint8_t*>(stored->debug.get()), debug.size()),
                ElementsAreArray(debug));
}

TEST_F(NodeGraphWriter, SaysWhatIsWrongWithADescription) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"tymer", "t"})", "\"tymer\" is no node type"},
        {R"({"timer", "t", rait = 1})", "no attribute or field \"rait\""},
        {R"({"blendWeighted", "b", inputCount = 11})", "must be from 0 to 10"},
        {R"({"combiner", "c", inputCount = 1, combine = "stir"})", "no combiner function"},
        {R"({"locator", "l", cells = {1, 2, 3, 4, 5}})", "at most 4 cells"},
        {R"({"locator", "l", parent = "p"}, {"transform", "p"})", "no node before this one"},
        {R"({"locator", "p", {"locator", "l"}})", "no transform node"},
        {R"({"transform", "p", {"timer", "t"}})", "cannot have a parent"},
        {R"({"luaScript", "s", script = "return ("})", "s:1:"},
        {R"({"timer", "t"}, connections = {{"t.rate", "u.rate"}})", "no node is called \"u\""},
        {R"({"timer", "t"}, connections = {{"t.rate", "t.speed"}})", "no attribute \"speed\""},
        {R"({"timer", "t"}, connections = {{"t.rate", "t"}})", "at both ends"},
        {R"({"timer", "t"}, {"timer", "t"}, connections = {{"t", "t"}})", "several nodes"},
    };
    for (const auto& [body, reason] : cases) {
        EXPECT_THAT([&] { describe(body); }, testing::ThrowsMessage<mkdisc::Error>(HasSubstr(reason))) << body;
    }
}

}  // namespace
}  // namespace plim
