/*
 * Builds a graph resource from a description in several passes over one shared record. The first
 * pass collects all nodes and sets the connections aside; the next ones list the saved and global
 * nodes, write the node records, and then connect them. Listing saved and global nodes also takes
 * those keys, so it must come before the nodes turn their leftover keys into attributes.
 * Connections come after the nodes because they need the finished records and the final attribute
 * indices. A debug record with the display order is added unless the description turns it off.
 */
#include "mkdisc/NodeGraphWriter.h"

#include "elem/records/NodeGraphResource.h"
#include "mkdisc/Binding.h"
#include "mkdisc/CurveWriter.h"
#include "mkdisc/NodeDescription.h"

#include <algorithm>
#include <limits>

namespace mkdisc {
namespace {

using plim::NodeConnection;
using plim::NodeGraphResource;

/// Connections name their nodes in 16 bits.
constexpr std::size_t kMaxNodes = std::numeric_limits<std::uint16_t>::max();

/// One end of a connection: "node.attribute", or just "node" for a trigger.
struct Endpoint {
    int node;
    // An index from findAttribute, or kTrigger, which is why real attributes must stay below that
    // value.
    std::uint8_t attribute;

    bool isTrigger() const { return attribute == NodeConnection::kTrigger; }
};

struct Connection {
    Endpoint from;
    Endpoint to;
    // Kept for the scales and the curve, which are read only when the connection is written.
    Value spec;
};

// Serves for a single graph: the nodes, the record and the pending connections pile up in its
// members.
class GraphWriter {
public:
    explicit GraphWriter(ResourceWriter& file) : graph{file, {}, {}}, header(graph.record.add<NodeGraphResource>()) {}

    std::string write(const Value& spec);

private:
    void collectGroup(const Value& group, const NodeDescription* enclosing);
    void collect(const Value& item, const NodeDescription* enclosing);
    void writeSavedNodes();
    void writeGlobalNodes();
    void writeNodes();
    Endpoint readEndpoint(const Value& value) const;
    Connection readConnection(const Value& spec) const;
    void writeConnections();
    void writeConnection(NodeConnection& out, const Connection& connection);
    void listHierarchy(int parent, std::vector<std::uint16_t>& order) const;
    std::string addDebugRecord(std::string_view sourceName) const;

    // Must be declared before the header, which is a reference into this graph's record.
    GraphInProgress graph;
    NodeGraphResource& header;
    std::vector<Value> connectionSpecs;
};

std::string GraphWriter::write(const Value& spec) {
    spec.expectKeys({"name", "sourceName", "debug", "connections"});
    const std::string name = spec["name"].text();
    collectGroup(spec, nullptr);
    writeSavedNodes();
    writeGlobalNodes();
    writeNodes();
    writeConnections();
    // The debug record goes into the file first, because the graph's record links to the name
    // returned for it.
    const std::string debug = spec["debug"].orElse(true) ? addDebugRecord(spec["sourceName"].orElse(name)) : "";
    graph.record.linkRecord(header.debug, debug);
    return graph.file.add(NodeGraphResource::kTypeCode, name, graph.record);
}

/// A group is a list of nodes and further groups, with connections; it lets a Lua function return a piece of a graph.
void GraphWriter::collectGroup(const Value& group, const NodeDescription* enclosing) {
    for (const Value& item : group.items())
        collect(item, enclosing);
    // Only stored for now, since a connection may name a node that is collected later. Those of
    // nested groups come before those of the group around them.
    std::ranges::move(group["connections"].items(), std::back_inserter(connectionSpecs));
}

void GraphWriter::collect(const Value& item, const NodeDescription* enclosing) {
    // A node starts with its type as a string; anything else is taken for a group, whose nodes get
    // the same enclosing node.
    if (!item.at(1).isString()) {
        item.expectKeys({"connections"});
        collectGroup(item, enclosing);
        return;
    }
    if (graph.nodes.size() == kMaxNodes)
        item.fail("a graph has room for ", kMaxNodes, " nodes");
    graph.nodes.push_back(NodeDescription(graph, item, enclosing));
    // The recursion below appends to the same container while this reference is in use. A deque
    // keeps it valid on push_back; a vector would not.
    const NodeDescription& node = graph.nodes.back();
    constexpr std::size_t kFirstChild = 3;  // after the type and the name
    // Children follow their parent directly: a node with children b and c, where b holds d, is
    // numbered 0, then b 1, d 2 and c 3.
    for (std::size_t i = kFirstChild; i <= item.size(); ++i)
        collect(item.at(i), &node);
}

void GraphWriter::writeSavedNodes() {
    std::vector<std::int32_t> saved;
    for (NodeDescription& node : graph.nodes) {
        if (node["saved"].orElse(false))
            saved.push_back(node.index());
    }
    header.savedCount = static_cast<std::int32_t>(saved.size());
    graph.record.addCopy(header.savedNodes, saved);
}

void GraphWriter::writeGlobalNodes() {
    std::vector<std::pair<int, std::string>> globals;
    for (NodeDescription& node : graph.nodes) {
        if (const Value global = node["global"]; global.exists())
            globals.emplace_back(node.index(), global.text());
    }
    header.globalCount = static_cast<std::int32_t>(globals.size());
    auto entry = graph.record.addArray(header.globals, globals.size()).begin();
    for (const auto& [index, name] : globals) {
        entry->node = index;
        graph.record.addString(entry->name, name);
        ++entry;
    }
}

void GraphWriter::writeNodes() {
    header.nodeCount = static_cast<std::int32_t>(graph.nodes.size());
    const auto table = graph.record.addArray(header.nodes, graph.nodes.size());
    for (NodeDescription& node : graph.nodes) {
        node.write();
        graph.record.link(table[node.index()], &node.data());
    }
}

Endpoint GraphWriter::readEndpoint(const Value& value) const {
    const std::string_view text = value.text();
    // The whole text is tried as a node name first, so a node whose own name has a dot can still
    // be a trigger end.
    if (const NodeDescription* node = graph.find(text, value))
        return {node->index(), NodeConnection::kTrigger};

    // Splitting at the last dot reads "a.b.translateX" as attribute translateX of node "a.b".
    // Without a dot, substr returns the whole text, and the message below names it in full.
    const std::size_t dot = text.rfind('.');
    const NodeDescription* node = graph.find(text.substr(0, dot), value);
    if (!node)
        value.fail("no node is called \"", text.substr(0, dot), "\"");
    const std::optional<int> attribute = node->findAttribute(text.substr(dot + 1));
    if (!attribute)
        value.fail("\"", node->name(), "\" has no attribute \"", text.substr(dot + 1), "\"");
    if (*attribute >= NodeConnection::kTrigger)
        value.fail("only the first ", +NodeConnection::kTrigger, " attributes of a node can be connected");
    return {node->index(), static_cast<std::uint8_t>(*attribute)};
}

Connection GraphWriter::readConnection(const Value& spec) const {
    spec.expectKeys({"inputScale", "curve", "outputScale"});
    const Connection connection{readEndpoint(spec.at(1)), readEndpoint(spec.at(2)), spec};
    if (connection.from.isTrigger() != connection.to.isTrigger())
        spec.fail("name an attribute at both ends, or at neither for a trigger");
    return connection;
}

void GraphWriter::writeConnections() {
    // Each node's outputs lie together in one array, so the connections are grouped by source
    // first. Within a source they keep the order in which they were collected.
    std::vector<std::vector<Connection>> bySource(graph.nodes.size());
    for (const Value& spec : connectionSpecs) {
        Connection connection = readConnection(spec);
        bySource[connection.from.node].push_back(std::move(connection));
    }

    // For each node, the reference at the end of its chain of inputs.
    std::vector<plim::RelPtr<NodeConnection>*> chainEnds;
    // These point into the node records, which must stay where they are while the connection
    // arrays are added.
    for (const NodeDescription& node : graph.nodes)
        chainEnds.push_back(&node.data().firstInput);

    for (const NodeDescription& node : graph.nodes) {
        const std::vector<Connection>& outputs = bySource[node.index()];
        node.data().connectionCount = static_cast<std::uint16_t>(outputs.size());
        auto out = graph.record.addArray(node.data().connections, outputs.size()).begin();
        for (const Connection& connection : outputs) {
            writeConnection(*out, connection);
            // Links the current end to this connection and makes its nextInput the new end. Inputs
            // A and B of one node give firstInput to A, then A to B.
            graph.record.link(*std::exchange(chainEnds[connection.to.node], &out->nextInput), &*out);
            ++out;
        }
    }
    // Ends each chain with null, including the firstInput of a node without inputs.
    for (auto* end : chainEnds)
        graph.record.link(*end, nullptr);
}

void GraphWriter::writeConnection(NodeConnection& out, const Connection& connection) {
    out.inputScale = connection.spec["inputScale"].orElse(1.0f);
    out.outputScale = connection.spec["outputScale"].orElse(1.0f);
    const Value curve = connection.spec["curve"];
    graph.record.link(out.curve, curve.exists() ? &addCurve(graph.record, curve.as<Curve>()) : nullptr);
    out.sourceNode = static_cast<std::uint16_t>(connection.from.node);
    out.sourceAttr = connection.from.attribute;
    out.destinationNode = static_cast<std::uint16_t>(connection.to.node);
    out.destinationAttr = connection.to.attribute;
}

// Lists depth first, siblings in index order. If nodes 1 and 3 are children of 0, and 2 is another
// root, the order is 0, 1, 3, 2. Nodes that are no "dag" kind are left out.
void GraphWriter::listHierarchy(int parent, std::vector<std::uint16_t>& order) const {
    for (const NodeDescription& node : graph.nodes) {
        if (node.parentIndex() != parent || !node.kind().isKindOf("dag"))
            continue;
        order.push_back(static_cast<std::uint16_t>(node.index()));
        listHierarchy(node.index(), order);
    }
}

std::string GraphWriter::addDebugRecord(std::string_view sourceName) const {
    std::vector<std::uint16_t> order;
    listHierarchy(plim::kNoNode, order);

    RecordBuilder record;
    auto& debug = record.add<plim::NodeGraphDebugResource>();
    debug.displayCount = static_cast<std::int32_t>(order.size());
    record.addCopy(debug.displayOrder, order);
    record.addString(debug.sourceName, sourceName);
    return graph.file.add(plim::NodeGraphDebugResource::kTypeCode, "", record);
}

const Binding s_graph("graph", addNodeGraph);

}  // namespace

std::string addNodeGraph(const Value& spec, ResourceWriter& file) {
    return GraphWriter(file).write(spec);
}

}  // namespace mkdisc
