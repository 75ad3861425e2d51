/*
 * Validates a stored node graph in two stages. `liesIn` establishes that whatever the graph points
 * to is within the file, working from the tables down to nodes, their connections and the data of
 * their kinds. `isConsistent` then looks at meaning: whether indices name existing nodes and
 * attributes. It follows pointers without consulting the file, so it relies on `liesIn` having
 * passed.
 */
#include "elem/records/NodeGraphResource.h"

#include "elem/records/CurveData.h"
#include "elem/records/RecordCheck.h"

#include <algorithm>
#include <set>

namespace plim {
namespace {

using NodeTable = std::span<const RelPtr<NodeData>>;

// An empty table may have a null pointer, but a counted one may not. A negative count fails
// whatever the pointer is.
bool isPresent(const auto& table, int count) {
    return count == 0 || (count > 0 && table);
}

bool hasNode(NodeTable nodes, int index) {
    return index >= 0 && index < std::ssize(nodes);
}

bool isValidConnection(NodeTable nodes, const NodeData& source, const NodeConnection& connection) {
    if (!hasNode(nodes, connection.sourceNode) || !hasNode(nodes, connection.destinationNode))
        return false;
    // A trigger carries no value, so its attribute numbers are not compared with anything; its
    // node indices still have to exist. Otherwise both attributes must be below their node's
    // count: with 6 attributes, 5 passes and 6 fails.
    return connection.isTrigger() || (connection.sourceAttr < source.attributeCount &&
                                      connection.destinationAttr < nodes[connection.destinationNode]->attributeCount);
}

bool isValidNode(NodeTable nodes, const NodeData& node) {
    // `firstCustomAttr` turns negative when a node claims more custom numeric names than it has
    // attributes: 2 attributes with 3 names give -1.
    return node.name && node.type && isPresent(node.defaults, node.attributeCount) && node.firstCustomAttr() >= 0 &&
           isPresent(node.connections, node.connectionCount) &&
           std::ranges::all_of(node.outputs(), [&](const auto& out) { return isValidConnection(nodes, node, out); });
}

bool hasStrings(const FileExtent& file, std::span<const RelPtr<char>> names) {
    return std::ranges::all_of(names, [&file](const RelPtr<char>& name) { return file.holdsString(name); });
}

bool hasCustomAttributes(const FileExtent& file, const NodeCustomAttributes& custom) {
    // The block itself comes first, because the counts and list pointers tested after it are read
    // from it.
    return file.holds(&custom) && file.holdsList(custom.numericNames, custom.numericCount) &&
           hasStrings(file, custom.numericNames.span(custom.numericCount)) &&
           file.holdsList(custom.strings, custom.stringCount) &&
           std::ranges::all_of(custom.strings.span(custom.stringCount), [&file](const NodeStringAttribute& entry) {
               return file.holdsString(entry.name) && file.holdsOptionalString(entry.value);
           });
}

bool hasConnections(const FileExtent& file, const NodeData& node) {
    return file.holdsList(node.connections, node.connectionCount) &&
           std::ranges::all_of(node.outputs(), [&file](const NodeConnection& connection) {
               return !connection.curve || connection.curve->liesIn(file);
           });
}

bool hasNodeHeader(const FileExtent& file, const RelPtr<NodeData>& reference) {
    if (!file.holdsTarget(reference))
        return false;
    const NodeData& node = *reference;
    // `kindDataLiesIn` runs last because it reads the type name as a string and expects the common
    // part to be checked already.
    return file.holdsString(node.type) && file.holdsString(node.name) &&
           file.holdsList(node.defaults, node.attributeCount) && (!node.custom || hasCustomAttributes(file, *node.custom)) &&
           hasConnections(file, node) && kindDataLiesIn(file, node);
}

/// Every chain of inputs runs through connections of the graph and ends.
bool hasInputChains(NodeTable nodes) {
    // The addresses of all outgoing connections in the graph, which are the only links a chain may
    // use.
    std::set<const NodeConnection*> connections;
    for (const auto& node : nodes) {
        for (const NodeConnection& connection : node->outputs())
            connections.insert(&connection);
    }
    const auto isConnection = [&connections](const NodeConnection* link) { return connections.contains(link); };
    for (const auto& node : nodes) {
        std::size_t steps = 0;
        for (const NodeConnection* link = node->firstInput.get(); link; link = link->nextInput.get()) {
            // Membership is tested before the loop reads `nextInput` from the link. The step count
            // catches loops: with 3 connections in the graph, a fourth step must have revisited
            // one of them.
            if (!isConnection(link) || ++steps > connections.size())
                return false;
        }
    }
    return true;
}

bool hasDebugData(const FileExtent& file, const NodeGraphDebugResource& debug) {
    // A negative `displayCount` is treated as an empty list.
    return file.holds(&debug) && file.holdsOptionalString(debug.sourceName) &&
           file.holdsList(debug.displayOrder, std::max(debug.displayCount.get(), 0));
}

bool checkDebug(const FileExtent& file, const void* record, std::uint32_t) {
    return hasDebugData(file, *static_cast<const NodeGraphDebugResource*>(record));
}

const LayoutCheckRegistration<NodeGraphResource> kCheck;
const RecordCheckRegistration kDebugCheck{NodeGraphDebugResource::kTypeCode, checkDebug};

}  // namespace

bool NodeGraphResource::liesIn(const FileExtent& file) const {
    if (!file.holdsList(nodes, nodeCount) || !file.holdsList(savedNodes, savedCount) ||
        !file.holdsList(globals, globalCount) || !holdsOptionalRecord(file, debug))
        return false;
    const NodeTable table = nodes.span(nodeCount);
    // The order matters: `hasInputChains` dereferences every node and walks its connections, so
    // each node has to pass `hasNodeHeader` before.
    return std::ranges::all_of(table, [&file](const auto& node) { return hasNodeHeader(file, node); }) &&
           hasInputChains(table) &&
           std::ranges::all_of(globals.span(globalCount),
                               [&file](const GlobalNodeEntry& entry) { return file.holdsString(entry.name); });
}

bool NodeGraphResource::isConsistent() const {
    using std::ranges::all_of;
    if (!isPresent(nodes, nodeCount) || !isPresent(savedNodes, savedCount) || !isPresent(globals, globalCount))
        return false;
    const NodeTable table = nodes.span(nodeCount);
    // All references are tested for null before any node is examined, since `isValidNode` also
    // reads the destination nodes of connections, which may come later in the table.
    return all_of(table, [](const auto& node) { return static_cast<bool>(node); }) &&
           all_of(table, [table](const auto& node) { return isValidNode(table, *node); }) &&
           all_of(savedNodes.span(savedCount), [table](int index) { return hasNode(table, index); }) &&
           all_of(globals.span(globalCount),
                  [table](const auto& entry) { return entry.name && hasNode(table, entry.node); });
}

}  // namespace plim
