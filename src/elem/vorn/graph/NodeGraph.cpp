/*
 * Builds a graph from its record, runs its update passes and tears it down again. init allocates
 * the arrays, creates the nodes with their default attributes, overlays any saved state, and only
 * then lets the nodes initialise and link. Each pass walks a bit set of dirty nodes, and runNode
 * pushes results onward, which may mark more nodes. When init fails, what has been built stays in
 * place until uninit, which the destructor also calls.
 */
#include "elem/vorn/graph/NodeGraph.h"

#include "elem/kesh/memory/VAllocator.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/records/CurveData.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/nodes/TransformNode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace vorn {
namespace {

constexpr std::int32_t kStateVersion = 2;

/// An empty array asks nothing of the allocator. False when the allocator refuses.
template <typename T>
bool allocate(kesh::VAllocator& allocator, std::size_t count, std::span<T>& array) {
    T* const elements = count > 0 ? kesh::allocArray<T>(allocator, count) : nullptr;
    // A refused request for 3 elements leaves an empty span, and 0 against 3 reports the failure.
    // The null pointer also tells release that there is nothing to free.
    array = {elements, elements ? count : 0};
    return array.size() == count;
}

template <typename T>
void release(kesh::VAllocator& allocator, std::span<T>& array) {
    if (array.data())
        allocator.free(array.data());
    array = {};
}

Node* firstNode(std::span<Node* const> nodes, auto matches) {
    const auto found = std::ranges::find_if(nodes, matches);
    return found != nodes.end() ? *found : nullptr;
}

// The input scale applies before the curve and the output scale after it. With scales 2 and 10, a
// source of 0.25 gives 5 without a curve, or ten times the curve's value at 0.5.
float carriedValue(float source, const plim::NodeConnection& connection) {
    const float scaled = source * connection.inputScale;
    return (connection.curve ? connection.curve->eval(scaled) : scaled) * connection.outputScale;
}

}  // namespace

NodeGraph::NodeGraph(kesh::Scheduler* scheduler, int priority) : Task(scheduler, priority) {
    ++s_totalNodeGraphs;
}

NodeGraph::~NodeGraph() {
    --s_totalNodeGraphs;
    clearWeakPtrList();
    uninit();
}

bool NodeGraph::init(const plim::NodeGraphResource* graphResource, kesh::BitUnpacker* savedState,
                     const plim::CellSet& cells, EffectDriver* driver, kesh::VAllocator* allocator) {
    // The constructor has already counted this graph, so the 500th still passes and the 501st
    // fails. A graph that fails here keeps counting until it is destroyed.
    if (s_totalNodeGraphs > s_maxNodeGraphs)
        return false;
    resource = graphResource;
    nodeAllocator = allocator;
    if (!resource->isConsistent() || !allocateArrays() || !createNodes())
        return false;
    // A state that does not fit is no reason to do without the level.
    if (savedState)
        restore(*savedState);
    if (!listGlobalNodes() || !startNodes(cells, driver))
        return false;

    settled = false;
    scheduleIn(1);
    flags.set(Flag::Initialised);
    return true;
}

bool NodeGraph::allocateArrays() {
    const auto records = resource->nodes.span(resource->nodeCount);
    std::size_t attrCount = 0;
    for (const auto& record : records)
        attrCount += record->attributeCount;

    if (!allocate(*nodeAllocator, records.size(), nodes))
        return false;
    // The memory stays reserved but the span shrinks to length 0, and createNodes grows it by one
    // for each finished node. If creation stops halfway, uninit therefore deletes only nodes that
    // exist.
    nodes = nodes.first(0);
    // Rounds up to whole words: 32 nodes need one word, 33 need two.
    if (!allocate(*nodeAllocator, (records.size() + kNodesPerWord - 1) / kNodesPerWord, dirtyBits))
        return false;
    std::ranges::fill(dirtyBits, 0);
    return allocate(*nodeAllocator, attrCount, attrStorage);
}

bool NodeGraph::createNodes() {
    float* nextAttr = attrStorage.data();
    for (const auto& record : resource->nodes.span(resource->nodeCount)) {
        Node* node = Node::createNode(record.get(), this);
        if (!node)
            return false;
        // The count does not include this node yet, so it equals the slot that the node is about
        // to take.
        node->indexInGraph = getNodeCount();
        node->attrs = nextAttr;
        nextAttr += record->attributeCount;
        node->resetAttrs();
        // Needs dirtyBits to be allocated and zeroed already. Together with the node's initial
        // mask, it makes the first pass update every node.
        markDirty(node->indexInGraph);
        nodes = {nodes.data(), nodes.size() + 1};
        nodes.back() = node;
    }
    return true;
}

bool NodeGraph::listGlobalNodes() {
    const auto entries = resource->globals.span(resource->globalCount);
    if (!allocate(*nodeAllocator, entries.size(), globals))
        return false;
    std::ranges::transform(entries, globals.begin(), [this](const plim::GlobalNodeEntry& entry) {
        // The name is not copied but points at the record's text, one reason why the record has to
        // outlive the graph.
        return GlobalNode{entry.name.get(), nodes[entry.node]};
    });
    return true;
}

// Runs two complete passes, so no link starts before the last init has returned. The first false
// ends the work, and the nodes after it never get that call.
bool NodeGraph::startNodes(const plim::CellSet& cells, EffectDriver* driver) {
    NodeParams params{driver, &shaderMap, cells, nodeAllocator};
    if (!std::ranges::all_of(nodes, [&params](Node* node) { return node->init(&params); }))
        return false;
    params.shaderMap = nullptr;
    return std::ranges::all_of(nodes, [&params](Node* node) { return node->link(&params); });
}

void NodeGraph::uninit() {
    flags = {};
    // Without an allocator, init never got as far as allocating anything.
    if (!nodeAllocator)
        return;
    // Whatever a node's destructor looks up must not find the nodes that have gone before it.
    release(*nodeAllocator, globals);
    std::span<Node*> doomed = std::exchange(nodes, {});
    for (Node* node : doomed)
        kesh::deleteObj(*nodeAllocator, node);
    release(*nodeAllocator, doomed);
    // Attributes and dirty bits go after the nodes, since a destructor may still read an attribute
    // or mark a node.
    release(*nodeAllocator, attrStorage);
    release(*nodeAllocator, dirtyBits);
}

void NodeGraph::updateTask() {
    updateNodegraph();
    scheduleIn(1);
}

void NodeGraph::updateNodegraph() {
    if (settled || !flags.has(Flag::Initialised))
        return;
    // Set before the walk, not after it, so that any markDirty during the pass turns it back to
    // false and the next tick runs another pass. A pass that marks nothing lets later ticks return
    // at once.
    settled = true;
    for (std::size_t word = 0; word < dirtyBits.size(); ++word) {
        // Nodes that are marked on the way join this pass if they lie ahead, and wait for the next one otherwise.
        std::uint32_t ahead = ~0u;
        while (const std::uint32_t due = dirtyBits[word] & ahead) {
            const int bit = std::countr_zero(due);
            dirtyBits[word] &= ~(1u << bit);
            // Keeps only the bits above the current one: after bit 5, bits 6 to 31 remain, and
            // after bit 31 none do. A node that marks itself or an earlier one thus cannot hold
            // the loop here forever.
            ahead = ~1u << bit;
            runNode(*nodes[word * kNodesPerWord + bit]);
        }
    }
}

void NodeGraph::runNode(Node& node) {
    const unsigned mask = std::exchange(node.inputMask, 0);
    if (mask == 0)
        return;
    node.updateNode(mask);
    // Values are pushed whichever input caused the update, but setInputAttr ignores equal ones, so
    // a loop of connections comes to rest once its values stop changing. A trigger has no such
    // check and wakes its destination each time the source runs.
    for (const plim::NodeConnection& connection : node.nodeData->outputs()) {
        Node& destination = *nodes[connection.destinationNode];
        if (connection.isTrigger())
            destination.markChanged(Node::kTriggered);
        else
            destination.setInputAttr(connection.destinationAttr,
                                     carriedValue(node.attr(connection.sourceAttr), connection));
    }
}

void NodeGraph::save(kesh::BitPacker& packer) {
    packer.write(kStateVersion);
    packer.write(resource->savedCount.get());
    for (const int index : resource->savedNodes.span(resource->savedCount))
        nodes[index]->save(packer);
}

bool NodeGraph::restore(kesh::BitUnpacker& unpacker) {
    // Reads the two header values in the order in which save wrote them. The count must match
    // because the node data that follows has no separators.
    if (unpacker.read<std::int32_t>() != kStateVersion || unpacker.read<std::int32_t>() != resource->savedCount)
        return false;
    return std::ranges::all_of(resource->savedNodes.span(resource->savedCount),
                               [&](int index) { return nodes[index]->restore(unpacker); });
}

Node* NodeGraph::getNodeByName(const char* name) const {
    return firstNode(nodes, [name](const Node* node) { return std::strcmp(node->name(), name) == 0; });
}

Node* NodeGraph::getShapeNodeByName(const char* name) const {
    Node* node = getNodeByName(name);
    return node ? node->getShapeNode() : nullptr;
}

Node* NodeGraph::getNodeWithName(const char* text) const {
    return firstNode(nodes, [text](const Node* node) { return std::strstr(node->name(), text) != nullptr; });
}

Node* NodeGraph::getGlobalNode(const char* name) const {
    const auto found = std::ranges::find(globals, std::string_view(name), &GlobalNode::name);
    return found != globals.end() ? found->node : nullptr;
}

TransformNode* NodeGraph::getInputTransform(const char* name) const {
    for (Node* node : nodes) {
        TransformNode* transform = node->isTransformNode();
        // Goes on past nodes of the same name that are of another kind or are not inputs, where
        // getNodeByName would stop at the first match.
        if (transform && transform->isInputNode() && std::strcmp(transform->name(), name) == 0)
            return transform;
    }
    return nullptr;
}

const plim::NodeGraphDebugResource* NodeGraph::getDebugGraph() const {
    return resource ? resource->debug.get() : nullptr;
}

const char* NodeGraph::getGraphName() const {
    const plim::NodeGraphDebugResource* debug = getDebugGraph();
    return debug && debug->sourceName ? debug->sourceName.get() : "<unknown>";
}

void NodeGraph::setDynamicCells(const plim::CellSet& cells) {
    for (Node* node : nodes)
        node->setDynamicCells(cells);
}

// Suspending drops no changes: marks and input masks keep collecting, and the first pass after
// clearFlag handles them.
void NodeGraph::addFlag(Flag flag) {
    flags.set(flag);
    if (flag == Flag::Suspended)
        unschedule();
}

void NodeGraph::clearFlag(Flag flag) {
    flags.clear(flag);
    if (flag == Flag::Suspended && !isScheduled())
        scheduleIn(1);
}

}  // namespace vorn
