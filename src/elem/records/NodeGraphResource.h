// The stored form of a node graph: a level's logic, a prop, a menu or an effect.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/NodeData.h"
#include "elem/records/TypeCode.h"

#include <cstdint>

namespace plim {

class FileExtent;

/// What scripts and the developer menus know of a graph beyond its nodes.
struct NodeGraphDebugResource {
    static constexpr TypeCode kTypeCode = typeCode("ndbg");

    RelPtr<char> sourceName;  ///< also selects the environment of the graph's scripts
    Be<std::int32_t> displayCount;
    RelPtr<Be<std::uint16_t>> displayOrder;  ///< the nodes of the transform hierarchy, depth first
};
static_assert(sizeof(NodeGraphDebugResource) == 12);

/// A node that the game finds by a name of its own.
struct GlobalNodeEntry {
    Be<std::int32_t> node;
    RelPtr<char> name;
};
static_assert(sizeof(GlobalNodeEntry) == 8);

struct NodeGraphResource {
    static constexpr TypeCode kTypeCode = typeCode("node");

    Be<std::int32_t> nodeCount;
    RelPtr<RelPtr<NodeData>> nodes;
    std::uint8_t unused[4];
    Be<std::int32_t> savedCount;
    RelPtr<Be<std::int32_t>> savedNodes;  ///< the nodes whose state is saved, in the order of saving
    Be<std::int32_t> globalCount;
    RelPtr<GlobalNodeEntry> globals;
    RelPtr<NodeGraphDebugResource> debug;

    /// Whether every table, node, name and curve of the graph lies inside `file`; checked when the file is loaded.
    bool liesIn(const FileExtent& file) const;
    /// Whether every node has its defaults, and every node or attribute index in the tables names one that exists.
    bool isConsistent() const;
};
static_assert(sizeof(NodeGraphResource) == 32);

}  // namespace plim
