/*
 * Builds node graphs from short scripts, opens them in the debug menu and compares the text of the
 * lines with what the scripts declare. The fixture puts a graph's line on a page and the page on a
 * stack. Selecting a node's line pushes a page about that node, selecting a link pushes the page
 * of the node at its other end, and cancelling goes back one page. Other tests unload the graph
 * while its lines are still held, list running effects, and overwrite a compiled expression to
 * check its listing.
 */
#include "elem/vorn/debug/NodeGraphMenu.h"

#include "elem/kesh/math/Expression.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/nodes/ExpressionNode.h"
#include "support/GraphTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using testing::ElementsAre;

// The timers are declared as zeta before alpha, so a list in order of declaration would differ
// from the sorted one. Both drive mid, which also has a parent and a child, so its page has
// something to show in each of those sections.
constexpr char kGraph[] = R"(sourceName = "levels/test/a/rather/long/folder/hall",
    {"transform", "root", {"transform", "mid", {"transform", "leaf"}}},
    {"timer", "zeta", stopTime = 9, rate = 1},
    {"timer", "alpha", stopTime = 9, rate = 1},
    connections = {{"alpha.currentTime", "mid.translateX"}, {"zeta.currentTime", "mid.translateY"}})";

std::vector<std::string> texts(const MenuItem& item) {
    std::vector<std::string> lines;
    for (const auto& child : item.getChildren())
        lines.emplace_back(child->getText());
    return lines;
}

// Looks at direct children only and returns the first whose text starts with the given text, or
// null. A prefix is enough to find a line whose tail varies, but it must be long enough not to
// match an earlier line.
const MenuItem* child(const MenuItem& item, const std::string& text) {
    for (const auto& line : item.getChildren())
        if (std::string(line->getText()).starts_with(text))
            return line.get();
    return nullptr;
}

class NodeGraphMenuTest : public support::GraphTest {
protected:
    /// A page on a stack with the graph's line on it, expanded.
    NodeGraphMenu& expandLevelGraph() {
        // The page keeps the item alive from addChild on; the fixture's own pointer does not. The
        // page is on the stack before the item is selected, as the node pages opened later go on
        // top of it.
        graphItem = new NodeGraphMenu(sim.levelGraph, kesh::FString<100>("Level"));
        page->addChild(graphItem);
        stack.pushMenu(page);
        graphItem->onSelect();
        return *graphItem;
    }

    /// Selects the node's line and returns the page that it opened.
    NodeInfoMenu& openNode(const char* name) {
        // The name must begin a line directly under the graph, so leaf, which hangs two levels
        // further down, cannot be opened this way. The cast of the top page relies on the
        // selection having just pushed a node's page.
        const_cast<MenuItem*>(child(*graphItem, name))->onSelect();
        return *static_cast<NodeInfoMenu*>(stack.top());
    }

    MenuStack stack;
    kesh::ref<Menu> page = new Menu();
    NodeGraphMenu* graphItem = nullptr;
};

TEST_F(NodeGraphMenuTest, TheNodesHangInTheirHierarchySortedAtEachLevelAfterTheLabel) {
    start(kGraph);
    NodeGraphMenu& graph = expandLevelGraph();
    // The label leaves out the leading "levels/" of the source name. The five nodes are three
    // transforms and two timers, at whatever depth they hang.
    EXPECT_STREQ(graph.getText(), "Level [test/a/rather/long/folder/hall] 5 nodes");
    EXPECT_THAT(texts(graph), ElementsAre("alpha", "root", "zeta"));
    const MenuItem& root = *child(graph, "root");
    EXPECT_THAT(texts(root), ElementsAre("mid"));
    EXPECT_THAT(texts(*root.getChildren()[0]), ElementsAre("leaf"));
    EXPECT_EQ(root.colorIndex, MenuRenderAttr::kParent);

    // A second selection collapses the line and drops its children, so root must not be used after
    // it.
    graph.onSelect();
    EXPECT_TRUE(graph.getChildren().empty());
}

TEST_F(NodeGraphMenuTest, ANodeOutOfDepthFirstOrderHangsUnderTheGraph) {
    start(kGraph);
    // The list reads root, leaf, mid: leaf comes before its parent is open.
    auto& debug = const_cast<plim::NodeGraphDebugResource&>(*sim.levelGraph->getDebugGraph());
    // The display order holds the three transforms but not the two timers, which are listed all
    // the same.
    ASSERT_EQ(debug.displayCount, 3);
    std::swap(debug.displayOrder.get()[1], debug.displayOrder.get()[2]);
    // Mid lands at the top as well, although its parent root comes earlier in the list, because
    // leaf stands between them.
    EXPECT_THAT(texts(expandLevelGraph()), ElementsAre("alpha", "leaf", "mid", "root", "zeta"));
}

TEST_F(NodeGraphMenuTest, AGraphWithoutDebugDataOrNodesSaysSo) {
    start(R"(debug = false, {"timer", "clock"})");
    // The single notice takes the place of the nodes, while the label still counts the one node.
    EXPECT_THAT(texts(expandLevelGraph()), ElementsAre("Debug info not present"));
    EXPECT_STREQ(graphItem->getText(), "Level [unknown source] 1 nodes");
}

TEST_F(NodeGraphMenuTest, ANodePageListsTypeAttributesAndLinksAndLeadsAlongThem) {
    start(kGraph);
    expandLevelGraph();
    NodeInfoMenu& alpha = openNode("alpha");
    EXPECT_STREQ(alpha.getText(), "alpha");
    const MenuItem* type = child(alpha, "Node type: timer");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->colorIndex, MenuRenderAttr::kParent);
    EXPECT_NE(child(alpha, "Node index: "), nullptr);
    EXPECT_NE(child(alpha, "Inputs: <none>"), nullptr);
    EXPECT_NE(child(alpha, "String Attributes: <none>"), nullptr);
    // Each end of a connection shows it from its own side: alpha's page names the other node after
    // the arrow, and mid's page names it before the arrow.
    const MenuItem* link = child(alpha, "currentTime -> mid.translateX  (direct)");
    ASSERT_NE(link, nullptr);

    const_cast<MenuItem*>(link)->onSelect();
    auto& mid = *static_cast<NodeInfoMenu*>(stack.top());
    EXPECT_STREQ(mid.getText(), "mid");
    EXPECT_NE(child(mid, "Parent: root [transform]"), nullptr);
    EXPECT_NE(child(mid, "alpha.currentTime -> translateX"), nullptr);
    EXPECT_NE(child(mid, "zeta.currentTime -> translateY"), nullptr);
    EXPECT_NE(child(mid, "Children:"), nullptr);
    EXPECT_NE(child(mid, "leaf [transform]"), nullptr);

    // The stack now holds the first page, alpha and mid, so two cancels lead back to the start,
    // one page at a time.
    mid.cancelCallback(&mid, mid.cancelData);
    EXPECT_EQ(stack.top(), &alpha);
    alpha.cancelCallback(&alpha, alpha.cancelData);
    EXPECT_EQ(stack.top(), page.get());
}

TEST_F(NodeGraphMenuTest, ParticleSystemAndLevelSwitchPagesShowWhatTheyHold) {
    // Sparks names a component and a renderer and bare names neither, so the two pages show both
    // forms of the same lines.
    start(R"({"pSystem", "sparks", limit = 50, components = {"emit"}, renderer = "look", enable = true},
             {"pSystem", "bare", enable = true},
             {"pEmitter", "emit", enable = true},
             {"pRendererB", "look", enable = true},
             {"levelSwitch", "door", level = "levels/sample/yard", location = "startspot"})");
    expandLevelGraph();
    NodeInfoMenu& sparks = openNode("sparks");
    EXPECT_NE(child(sparks, "Particles: 0 active, "), nullptr);
    EXPECT_NE(child(sparks, "Particle Renderer: look [pRendererB]"), nullptr);
    EXPECT_NE(child(sparks, "Particle Components:"), nullptr);
    EXPECT_NE(child(sparks, "emit [pEmitter]"), nullptr);
    sparks.cancelCallback(&sparks, sparks.cancelData);
    NodeInfoMenu& bare = openNode("bare");
    EXPECT_NE(child(bare, "Particle Renderer: <none>"), nullptr);
    EXPECT_NE(child(bare, "Particle Components: <none>"), nullptr);
    bare.cancelCallback(&bare, bare.cancelData);
    NodeInfoMenu& door = openNode("door");
    EXPECT_NE(child(door, "Cut Scene: <none>"), nullptr);
    EXPECT_NE(child(door, "To Level: levels/sample/yard"), nullptr);
    EXPECT_NE(child(door, "To Location: startspot"), nullptr);
}

TEST_F(NodeGraphMenuTest, OnceTheGraphIsGoneLinksLeadNowhereAndTheLinesSaySo) {
    start(kGraph);
    expandLevelGraph();
    NodeInfoMenu& alpha = openNode("alpha");
    MenuItem* zeta = const_cast<MenuItem*>(child(*graphItem, "zeta"));
    // The page about alpha stays on the stack and zeta's line stays under the graph's line, so
    // both outlive the graph that they describe.
    unloadLevel();

    const_cast<MenuItem*>(child(alpha, "currentTime -> mid"))->onSelect();
    EXPECT_EQ(stack.top(), &alpha) << "the page stays, showing what it showed";
    EXPECT_EQ(alpha.getNodeGraph(), nullptr);
    // The stack may have been the last to hold the page, so alpha is not used after this.
    stack.removeMenu(kesh::ref<Menu>(&alpha));
    zeta->onSelect();
    EXPECT_STREQ(zeta->getText(), "NodeGraph has vanished");
    graphItem->updateText();
    EXPECT_STREQ(graphItem->getText(), "Level [deleted graph] -1 nodes");
    // The line was still expanded, so the first selection collapses it and the second tries to
    // expand it with no graph to list.
    graphItem->onSelect();
    graphItem->onSelect();
    EXPECT_TRUE(graphItem->getChildren().empty());
}

TEST_F(NodeGraphMenuTest, EffectGraphsAreListedByPositionAndShowTheirCells) {
    start(R"({"timer", "clock"})");
    addGraph("spark", R"({"timer", "fizz"})");
    EffectHandle effect;
    effect.init("spark", {}, {}, nullptr, nullptr);
    tick();
    kesh::ref<MenuItem> dynamic = new DynGraphMenu();
    dynamic->onSelect();
    ASSERT_EQ(dynamic->getChildren().size(), 1u);
    EXPECT_STREQ(dynamic->getText(), "Select a dynamic nodegraph: 1 total");
    MenuItem& spark = *dynamic->getChildren()[0];
    // The hexadecimal number in the middle differs from run to run, so only the two ends of the
    // text are compared.
    EXPECT_THAT(spark.getText(), testing::StartsWith("1: Graph 0x"));
    EXPECT_THAT(spark.getText(), testing::EndsWith("[spark] 1 nodes"));
    spark.onSelect();
    EXPECT_THAT(texts(spark), ElementsAre("Dynamic cells: <unknown>", "fizz")) << "the world has no renderer";
    // Collapsing also puts back the resting text, in place of the count.
    dynamic->onSelect();
    EXPECT_STREQ(dynamic->getText(), "Dynamic NodeGraph debug...");
    EXPECT_TRUE(dynamic->getChildren().empty());

    sim.deleteAllEffects();
    dynamic->onSelect();
    EXPECT_THAT(texts(*dynamic), ElementsAre("No dynamic nodegraphs loaded"));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

/// A listing of code laid out by hand: the program's own code is overwritten in place.
TEST_F(NodeGraphMenuTest, AnExpressionsCodeIsListedWithItsJumpsAsNumberedLabels) {
    // A real source is compiled first because the listing takes its names from it: the variable
    // last and the connected attributes clock.currentTime and mid.translateX. The bytes written
    // over the code below refer to them by index 0.
    start(R"({"timer", "clock", stopTime = 9, rate = 0}, {"transform", "mid"},
             {"expression", "expr", source = "last = input[0] * 2 + 1;\nif (last > 3) output[0] = last; else output[0] = 0;"},
             connections = {{"clock.currentTime", "expr.input[0]"}, {"expr.output[0]", "mid.translateX"}})");
    auto& expression = node<ExpressionNode>("expr");
    const std::span<const std::uint8_t> program = expression.getProgram();
    auto* code = const_cast<std::uint8_t*>(kesh::expCodeStream(program.data()));
    // The code runs from the start of the stream to the end of the program, and this is the size
    // that the heading reports.
    const std::size_t size = program.data() + program.size() - code;
    const std::uint8_t handMade[] = {
        0x03, 0x00,  // 0: read input 0
        0x07, 0x00,  // 2: store variable 0
        0x0B,        // 4: add
        0x1A,        // 5: not, the target of the jump at 10
        0x05, 0x00,  // 6: load variable 0
        0x09, 0x03,  // 8: jump if zero to 9 + 3 = 12
        0x08, 0xFA,  // 10: jump to 11 - 6 = 5
        0x06, 0x00,  // 12: write output 0
    };
    ASSERT_GE(size, sizeof handMade);
    // The 14 bytes laid out above may be fewer than the compiled code, so the rest is zeroed to
    // leave no old instructions behind them.
    std::fill(code, code + size, 0);
    std::copy(std::begin(handMade), std::end(handMade), code);

    expandLevelGraph();
    NodeInfoMenu& page = openNode("expr");
    const std::vector<std::string> lines = texts(page);
    const auto heading = std::ranges::find(lines, "Code : " + std::to_string(size) + " bytes");
    ASSERT_NE(heading, lines.end());
    // Ten lines follow the heading: eight instructions and two labels. The number in brackets is
    // the opcode in decimal, so 0x1A shows as 26.
    const std::vector<std::string> listing(heading + 1, heading + 11);
    // A jump's operand is signed and counts from its own byte, so 0xFA at 11 is -6 and leads to 5.
    // Labels are numbered by their place in the code and not by the order of the jumps: the first
    // jump, at 8, goes to _label_1 at 12.
    EXPECT_THAT(listing,
                ElementsAre("[ 3] LOAD_INPUT 0 (clock.currentTime)", "[ 7] STORE_VAR 0 (last)", "[11] OP_ADD",
                            "_label_0:", "[26] OP_NOT", "[ 5] LOAD_VAR 0 (last)", "[ 9] CTRL_JZ 3 (_label_1)",
                            "[ 8] CTRL_JMP -6 (_label_0)", "_label_1:", "[ 6] STORE_OUTPUT 0 (mid.translateX)"));
    EXPECT_EQ(child(page, "_label_0:")->colorIndex, MenuRenderAttr::kAnnotation);
    EXPECT_NE(std::ranges::find(lines, "MEL Expression:"), lines.end());
    EXPECT_NE(std::ranges::find(lines, "last = input[0] * 2 + 1;"), lines.end());
    EXPECT_NE(std::ranges::find(lines, "Variables : 1"), lines.end());
}

}  // namespace
}  // namespace vorn
