// The stored form of a node graph: a level's logic, a prop, a menu or an effect.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/NodeData.h"

#include <cstdint>

namespace plim {

/// What scripts and the developer menus know of a graph beyond its nodes.
struct NodeGraphDebugResource {
    RelPtr<const char> sourceName;  ///< also selects the environment of the graph's scripts
    Be<std::int32_t> displayCount;
    RelPtr<const Be<std::uint16_t>> displayOrder;  ///< the nodes of the transform hierarchy, depth first
};
static_assert(sizeof(NodeGraphDebugResource) == 12);

/// A node that the game finds by a name of its own.
struct GlobalNodeEntry {
    Be<std::int32_t> node;
    RelPtr<const char> name;
};
static_assert(sizeof(GlobalNodeEntry) == 8);

struct NodeGraphResource {
    Be<std::int32_t> nodeCount;
    RelPtr<const RelPtr<NodeData>> nodes;
    std::uint8_t unused[4];
    Be<std::int32_t> savedCount;
    RelPtr<const Be<std::int32_t>> savedNodes;  ///< the nodes whose state is saved, in the order of saving
    Be<std::int32_t> globalCount;
    RelPtr<const GlobalNodeEntry> globals;
    RelPtr<const NodeGraphDebugResource> debug;

    /// Whether every node has its defaults, and every node or attribute index in the tables names one that exists.
    bool isConsistent() const;
};
static_assert(sizeof(NodeGraphResource) == 32);

}  // namespace plim
