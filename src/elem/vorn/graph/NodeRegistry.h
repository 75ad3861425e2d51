// Which class is made for which node type name.
#pragma once

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/graph/Node.h"

namespace vorn {

/// The usual factory: a `T`, whatever the record says.
template <typename T>
struct RegisterNodeType {
    static Node* make(const plim::NodeData*, kesh::VAllocator& allocator) { return kesh::newObj<T>(allocator); }
};

/// Adds a type to those that `initNodesModule` registers.
void addBuiltInNodeType(const char* name, Node::Factory factory);

/// Declares one of the engine's node types, beside the code of its class:
///
///     const BuiltInNodeType<TimerNode> s_type("timer");
template <typename T>
struct BuiltInNodeType {
    explicit BuiltInNodeType(const char* name) { addBuiltInNodeType(name, RegisterNodeType<T>::make); }
};

/// Registers all built-in types. The game calls it first, then replaces some of them and adds its own.
void initNodesModule();

/// The registry index of a type name, or -1. A name keeps its index from the first lookup on.
int findRegisteredNodeType(const char* name);

}  // namespace vorn
