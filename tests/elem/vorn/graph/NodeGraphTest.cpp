/*
 * Builds small node graphs from Lua descriptions, ticks them and checks how changes travel, how
 * names resolve, and when NodeGraph::init must fail. The fixture registers ProbeNode as the type
 * "node"; the probes write into one static list, which nextPass empties before a tick and returns
 * after it, so a test sees the updates of exactly that tick, in order. Tests of refusal go through
 * instantiates instead of start, because they need to damage the loaded record or choose the
 * allocator before a graph is made from it.
 */
#include "elem/vorn/graph/NodeGraph.h"

#include "elem/kesh/util/BitPacker.h"
#include "elem/records/LogicNodeData.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "support/GraphTest.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <deque>

namespace vorn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Update = std::pair<std::string, unsigned>;

/// Stands behind the bare kind "node" and notes its updates.
struct ProbeNode : Node {
    // Shared by all probes, so the order of updates across different nodes can be compared and not
    // just the updates of one node.
    static inline std::vector<Update> s_updates;

    void updateNode(unsigned mask) override { s_updates.emplace_back(name(), mask); }
};

/// Refuses every request after the first few, and counts what is still out.
struct RationedAllocator : kesh::VAllocator {
    explicit RationedAllocator(int ration) : ration(ration) {}
    // A ration of 2 grants two blocks and answers null from the third request on. Refused requests
    // do not raise live, so it stays equal to the blocks handed out and not yet returned.
    void* allocate(std::size_t size) override { return ration-- > 0 ? (++live, std::malloc(size)) : nullptr; }
    void free(void* block) override {
        --live;
        std::free(block);
    }

    int ration;
    int live = 0;
};

class NodeGraphTest : public support::GraphTest {
protected:
    // Runs again for each test; registering a name a second time replaces its factory but keeps
    // its index.
    NodeGraphTest() { Node::registerNodeFactory("node", RegisterNodeType<ProbeNode>::make); }

    std::vector<Update> nextPass() {
        ProbeNode::s_updates.clear();
        tick();
        return ProbeNode::s_updates;
    }

    // The graph lives on the stack and is destroyed before the result reaches the caller, so a
    // check of allocator->live afterwards also covers what the destructor gives back.
    bool instantiates(const plim::NodeGraphResource& resource, kesh::VAllocator* allocator) {
        NodeGraph graph(&gameScheduler, 0);
        return graph.init(&resource, nullptr, {}, nullptr, allocator);
    }
};

// Nodes update in the order they are declared. A connection to a later node is served in the same
// pass, while one to an earlier node, which the pass has already gone by, waits for the next tick.
// In the masks bit 0 stands for f and bit 1 for r.
TEST_F(NodeGraphTest, AChangeRunsForwardInOnePassAndBackwardOneNodeATick) {
    start(R"({"node", "a", custom = {f = 0, r = 0}}, {"node", "b", custom = {f = 0, r = 0}},
             {"node", "c", custom = {f = 0, r = 0}},
             connections = {{"a.f", "b.f"}, {"b.f", "c.f", inputScale = 4, outputScale = 0.5},
                            {"c.r", "b.r"}, {"b.r", "a.r"}})");
    EXPECT_THAT(nextPass(), IsEmpty());

    set("a.f", 3);
    EXPECT_THAT(nextPass(), ElementsAre(Update{"a", 1}, Update{"b", 1}, Update{"c", 1}));
    // The value 3 reaches b unchanged and is scaled on its way to c: 3 * 4 * 0.5 = 6.
    EXPECT_EQ(get("c.f"), 6);

    set("c.r", 1);
    EXPECT_THAT(nextPass(), ElementsAre(Update{"c", 2}));
    EXPECT_THAT(nextPass(), ElementsAre(Update{"b", 2}));
    EXPECT_THAT(nextPass(), ElementsAre(Update{"a", 2}));

    set("c.r", 1);
    // c.r is already 1, so writing the same value marks nothing as changed.
    EXPECT_THAT(nextPass(), IsEmpty());
}

// Seventy nodes need more bits than one 32 or 64 bit word holds, so the pass has to carry on into
// the next word. The last node feeds the first one, which therefore updates again one tick later,
// with bit 0 for its attribute back.
TEST_F(NodeGraphTest, APassCrossesTheWordsOfTheDirtyBits) {
    start(R"((function()
        local chain = {connections = {{"n69.v", "n0.back"}}}
        for i = 0, 69 do
            chain[i + 1] = {"node", "n" .. i, custom = {v = 0, back = 0}}
            if i > 0 then table.insert(chain.connections, {"n" .. i - 1 .. ".v", "n" .. i .. ".v"}) end
        end
        return chain
    end)())");
    set("n0.v", 7);
    EXPECT_EQ(nextPass().size(), 70u);
    EXPECT_THAT(nextPass(), ElementsAre(Update{"n0", 1}));
    EXPECT_EQ(get("n0.back"), 7);
}

TEST_F(NodeGraphTest, TriggersAndHighAttributesShareTheTopBit) {
    // A list of pairs fixes the order of the attributes, so that a30 really has index 30; sorted
    // by name, a10 would come before a2.
    start(R"({"node", "wide", custom = (function()
                 local list = {}
                 for i = 0, 32 do list[i + 1] = {"a" .. i, 0} end
                 return list
             end)()},
             {"node", "woken"}, connections = {{"wide", "woken"}})");
    // Index 29 still has a bit of its own, but 30 and 32 both report bit 31. The connection
    // without attribute names sets that same bit on woken, so a node cannot tell these causes
    // apart by the mask alone.
    for (const auto& [attribute, bit] : {Update{"a29", 1u << 29}, {"a30", 1u << 31}, {"a32", 1u << 31}}) {
        set("wide." + attribute, 1);
        EXPECT_THAT(nextPass(), ElementsAre(Update{"wide", bit}, Update{"woken", 1u << 31}));
    }
}

TEST_F(NodeGraphTest, ASuspendedGraphKeepsItsChangesForLater) {
    NodeGraph& graph = start(R"({"node", "a", custom = {v = 0}})");
    graph.addFlag(NodeGraph::Flag::Suspended);
    set("a.v", 1);
    tick(3);
    graph.clearFlag(NodeGraph::Flag::Suspended);
    tick();
    // nextPass empties the list first, so the kept change must arrive in the second tick after the
    // flag is cleared, not in the one before this line.
    EXPECT_THAT(nextPass(), ElementsAre(Update{"a", 1}));
}

TEST_F(NodeGraphTest, FindsNodesAndAttributesByName) {
    // Nodes are numbered depth first: the two twins are 0 and 1, one is 2, inner 3, oneShape 4 and
    // two is 5. Where a name occurs twice, the lookup returns the lower index.
    NodeGraph& graph = start(R"(sourceName = "hall",
        {"timer", "twin", global = "clock", custom = {speed = 2, rate = 5, zeta = "z", alpha = "a", mid = "m"}},
        {"locator", "twin"},
        {"transform", "one", {"transform", "inner", effectInput = true, {"locator", "oneShape", cells = {7, 2}}}},
        {"transform", "two", {"locator", "left"}, {"locator", "right"}})");
    EXPECT_STREQ(graph.getGraphName(), "hall");
    EXPECT_EQ(graph.getNodeByName("twin"), graph.getNode(0));
    EXPECT_EQ(graph.getGlobalNode("clock"), graph.getNode(0));
    EXPECT_EQ(graph.getGlobalNode("twin"), nullptr);
    EXPECT_EQ(graph.getNodeWithName("Shape"), graph.getNode(4));
    // The shape is found although inner lies between it and one. With two locators below it, two
    // has no single shape to give, and the first twin is a timer.
    EXPECT_EQ(graph.getShapeNodeByName("one"), graph.getNode(4));
    EXPECT_EQ(graph.getShapeNodeByName("two"), nullptr);
    EXPECT_EQ(graph.getShapeNodeByName("twin"), nullptr);
    EXPECT_EQ(graph.getInputTransform("inner"), graph.getNode(3));
    EXPECT_EQ(graph.getInputTransform("one"), nullptr);
    EXPECT_EQ(node<LocatorNode>("oneShape").getCells(), (plim::CellSet{plim::CellID{7}, plim::CellID{2}}));

    const Node& timer = *graph.getNode(0);
    // The timer's own numeric attributes take 0 to 6, so the custom ones follow as rate 7 and
    // speed 8. The custom lookup ignores the timer's own names, hence -1 for enable.
    EXPECT_EQ(timer.lookupCustomNumericAttr("speed"), 8);
    EXPECT_EQ(timer.lookupCustomNumericAttr("enable"), -1);
    EXPECT_EQ(timer.lookupAttr("enable"), 3);
    EXPECT_EQ(timer.lookupAttr("rate"), 7) << "a custom attribute hides the kind's";
    EXPECT_STREQ(timer.getAttrName(6), "currentTime");
    EXPECT_STREQ(timer.getAttrName(8), "speed");
    EXPECT_STREQ(timer.getCustomStringAttr("alpha"), "a");
    EXPECT_STREQ(timer.getCustomStringAttr("zeta"), "z");
    // In sorted order beta falls between alpha and mid, so this miss lies inside the list and not
    // at one of its ends.
    EXPECT_EQ(timer.getCustomStringAttr("beta"), nullptr);
    EXPECT_EQ(graph.getNode(1)->getCustomStringAttr("alpha"), nullptr);
}

TEST_F(NodeGraphTest, StateThatDoesNotFitLeavesTheDefaults) {
    start(R"({"timer", "t", currentTime = 5, saved = true}, {"effect", "e", effect = "none", saved = true},
             {"timer", "u", currentTime = 6, saved = true})");
    const struct {
        mkdisc::Bytes state;
        float first;
    } cases[] = {
        {{0, 0, 0, 3, 0, 0, 0, 3, 0x3F, 0x80, 0, 0}, 5},           // another version
        {{0, 0, 0, 2, 0, 0, 0, 2, 0x3F, 0x80, 0, 0}, 5},           // another graph
        {{0, 0, 0, 2, 0, 0, 0, 3, 0x3F, 0x80, 0, 0, 0, 0, 0}, 1},  // ends inside the effect node
    };
    // State of another version or graph is dropped whole and t keeps the 5 of its record. State
    // that breaks off is applied as far as it goes: t, which comes before the effect node, gets 1,
    // while u behind it keeps 6.
    for (const auto& [state, first] : cases) {
        restart(state);
        EXPECT_EQ(get("t.currentTime"), first);
        EXPECT_EQ(get("u.currentTime"), 6);
    }
}

TEST_F(NodeGraphTest, UnsoundRecordsAreRefused) {
    // The record holds four nodes, root 0, child 1, sum 2 and blend 3, so index 4 used below is
    // the first one out of range.
    plim::NodeGraphResource& resource = load(R"(
        {"transform", "root", saved = true, global = "g", {"transform", "child"}},
        {"combiner", "sum", combine = "and", inputCount = 16}, {"blendWeighted", "blend", inputCount = 10},
        connections = {{"root.translateX", "sum.output"}})");
    // The cast is unchecked and right for nodes 0 and 1 only, the two transforms; sum and blend
    // are cast to their own record types below.
    const auto dag = [&](int index) -> auto& {
        return static_cast<plim::DagNodeData&>(*resource.nodes[index]);
    };
    plim::NodeConnection& connection = *dag(0).connections;
    // Puts one bad value in place, tries to start a graph and restores the old value before
    // returning, so that each refusal has a single cause.
    const auto refusedWith = [&](auto& field, auto value) {
        const auto sound = field;
        field = value;
        const bool started = instantiates(resource, sim.highPriAllocator);
        field = sound;
        return !started;
    };
    EXPECT_TRUE(refusedWith(dag(0).defaults.offset, 1));
    EXPECT_TRUE(refusedWith(dag(1).attributeCount, 9));
    EXPECT_TRUE(refusedWith(dag(1).parent, 4));
    // Node 2 exists but is a combiner, which cannot be a parent of a transform.
    EXPECT_TRUE(refusedWith(dag(1).parent, 2));
    EXPECT_TRUE(refusedWith(dag(0).parent, 1)) << "a loop";
    EXPECT_TRUE(refusedWith(connection.destinationNode, 4));
    EXPECT_TRUE(refusedWith(connection.destinationAttr, 18));
    EXPECT_TRUE(refusedWith(connection.sourceAttr, 10));
    EXPECT_TRUE(refusedWith(resource.savedNodes[0], -1));
    EXPECT_TRUE(refusedWith(resource.globals->node, 4));
    EXPECT_TRUE(refusedWith(resource.nodeCount, -1));
    EXPECT_TRUE(refusedWith(static_cast<plim::CombinerNodeData&>(*resource.nodes[2]).inputCount, 17));
    EXPECT_TRUE(refusedWith(static_cast<plim::BlendWeightedNodeData&>(*resource.nodes[3]).inputCount, 11));
    // Proves that the restored record is sound again; otherwise the refusals above could all stem
    // from some other fault in it.
    EXPECT_TRUE(instantiates(resource, sim.highPriAllocator));
    EXPECT_TRUE(dag(0).isTypeResolved());
}

TEST_F(NodeGraphTest, ATypeNeedsBothAFactoryAndAKind) {
    plim::NodeGraphResource& resource = load(R"({"helpnode", "never set up", help = "h"}, {"pComponent", "p"})");
    // pComponent is a kind the record can name, but it has no factory, so the whole graph fails
    // although the help node before it is fine.
    EXPECT_FALSE(instantiates(resource, sim.highPriAllocator));

    Node::registerNodeFactory("kindless", RegisterNodeType<ProbeNode>::make);
    // The opposite case: the index leads to a working factory, but no kind belongs to it. Setting
    // the index by hand avoids the lookup by name.
    resource.nodes[1]->setResolvedType(findRegisteredNodeType("kindless"));
    EXPECT_FALSE(instantiates(resource, sim.highPriAllocator));
}

TEST_F(NodeGraphTest, AReplacedFactoryKeepsItsPlace) {
    const int index = findRegisteredNodeType("timer");
    Node::registerNodeFactory("timer", RegisterNodeType<ProbeNode>::make);
    EXPECT_EQ(findRegisteredNodeType("timer"), index);
    // The graph starts with a ProbeNode in the timer's place, so the query for a timer finds
    // nothing.
    EXPECT_EQ(start(R"({"timer", "t"})").getNode(0)->isTimerNode(), nullptr);
    EXPECT_EQ(findRegisteredNodeType("critterGenerator"), -1);
}

TEST_F(NodeGraphTest, RunningOutOfMemoryAtAnyPointFailsAndLeaksNothing) {
    const auto& resource = load(R"({"timer", "t", global = "g"}, {"helpnode", "h", help = "text"})");
    constexpr int kNeeded = 7;  // three arrays, two nodes, the global table and the help name
    // Each ration below seven makes a different allocation the first to fail, so each stage of
    // init has to undo the ones before it. The full ration is checked for leaks too.
    for (int ration = 0; ration <= kNeeded; ++ration) {
        RationedAllocator allocator(ration);
        EXPECT_EQ(instantiates(resource, &allocator), ration == kNeeded);
        EXPECT_EQ(allocator.live, 0);
    }
}

TEST_F(NodeGraphTest, FiveHundredGraphsMayExistAndAnEmptyOneNeedsNoMemory) {
    const auto& resource = load("debug = false");
    RationedAllocator nothing(0);
    // A deque builds new elements at its end without moving the ones already there, so the graphs
    // keep their addresses.
    std::deque<NodeGraph> others;
    for (int i = 0; i < 499; ++i)
        others.emplace_back(&gameScheduler, 0);
    // With 499 graphs alive this is the 500th, and it gives its place back on return. The next
    // line fills that place for good, so the last call would make the 501st and is refused.
    EXPECT_TRUE(instantiates(resource, &nothing));
    EXPECT_FALSE(others.emplace_back(&gameScheduler, 0).getDebugGraph());
    EXPECT_FALSE(instantiates(resource, &nothing));
}

}  // namespace
}  // namespace vorn
