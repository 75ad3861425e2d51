#include "elem/records/NodeGraphResource.h"

#include <algorithm>

namespace plim {
namespace {

using NodeTable = std::span<const RelPtr<NodeData>>;

bool isPresent(const auto& table, int count) {
    return count == 0 || (count > 0 && table);
}

bool hasNode(NodeTable nodes, int index) {
    return index >= 0 && index < std::ssize(nodes);
}

bool isValidConnection(NodeTable nodes, const NodeData& source, const NodeConnection& connection) {
    if (!hasNode(nodes, connection.sourceNode) || !hasNode(nodes, connection.destinationNode))
        return false;
    return connection.isTrigger() || (connection.sourceAttr < source.attributeCount &&
                                      connection.destinationAttr < nodes[connection.destinationNode]->attributeCount);
}

bool isValidNode(NodeTable nodes, const NodeData& node) {
    return node.name && node.type && isPresent(node.defaults, node.attributeCount) && node.firstCustomAttr() >= 0 &&
           isPresent(node.connections, node.connectionCount) &&
           std::ranges::all_of(node.outputs(), [&](const auto& out) { return isValidConnection(nodes, node, out); });
}

}  // namespace

bool NodeGraphResource::isConsistent() const {
    using std::ranges::all_of;
    if (!isPresent(nodes, nodeCount) || !isPresent(savedNodes, savedCount) || !isPresent(globals, globalCount))
        return false;
    const NodeTable table = nodes.span(nodeCount);
    return all_of(table, [](const auto& node) { return static_cast<bool>(node); }) &&
           all_of(table, [table](const auto& node) { return isValidNode(table, *node); }) &&
           all_of(savedNodes.span(savedCount), [table](int index) { return hasNode(table, index); }) &&
           all_of(globals.span(globalCount),
                  [table](const auto& entry) { return entry.name && hasNode(table, entry.node); });
}

}  // namespace plim
