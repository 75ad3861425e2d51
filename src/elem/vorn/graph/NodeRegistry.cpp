/*
 * Keeps the table from node type names to factories and makes nodes from records by it. Built-in
 * types first wait in a list of their own, `initNodesModule` enters them in the table, and later
 * registrations replace or extend them. `createNode` turns the record's type name into a table
 * index, lets the factory make the object, then ties it to its record, kind and graph.
 */
#include "elem/vorn/graph/NodeRegistry.h"

#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/records/NodeData.h"
#include "elem/records/NodeInfo.h"
#include "elem/vorn/graph/NodeGraph.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vorn {
namespace {

struct RegisteredNodeType {
    kesh::PathString name;
    const plim::NodeInfo* kind;  ///< null when no kind has the name
    Node::Factory factory;
};

struct Registry {
    std::vector<RegisteredNodeType> types;
    // The name is kept as a bare pointer, so it must stay valid until `initNodesModule` has run.
    std::vector<std::pair<const char*, Node::Factory>> builtIn;
};

// Made on first use, because static objects in other source files add their types before `main`,
// in no fixed order among files.
Registry& registry() {
    static kesh::NeverDestroyed<Registry> s_registry;
    return *s_registry;
}

/// Loaded records keep registry indices, so once this is set no type changes its place.
bool s_nodeFactoriesInUse = false;

auto findType(const kesh::PathString& name) {
    return std::ranges::find(registry().types, name, &RegisteredNodeType::name);
}

/// The name is searched for only once: the record keeps the answer.
const RegisteredNodeType* resolveType(plim::NodeData& record) {
    if (!record.isTypeResolved()) {
        const int index = findRegisteredNodeType(record.type.get());
        if (index < 0)
            return nullptr;
        record.setResolvedType(index);
    }
    const auto& types = registry().types;
    return record.resolvedType() < std::ssize(types) ? &types[record.resolvedType()] : nullptr;
}

}  // namespace

void addBuiltInNodeType(const char* name, Node::Factory factory) {
    registry().builtIn.emplace_back(name, factory);
}

void initNodesModule() {
    for (const auto& [name, factory] : registry().builtIn)
        Node::registerNodeFactory(name, factory);
}

int findRegisteredNodeType(const char* name) {
    auto& types = registry().types;
    // The exchange gives the old value, so only the first lookup sorts. Types added later go to
    // the end unsorted, which is why `findType` searches linearly.
    if (!std::exchange(s_nodeFactoriesInUse, true))
        std::ranges::sort(types, {}, [](const RegisteredNodeType& type) { return type.name.view(); });
    const auto found = findType(name);
    return found != types.end() ? static_cast<int>(found - types.begin()) : -1;
}

void Node::registerNodeFactory(const char* name, Factory factory) {
    const kesh::PathString typeName = name;
    const RegisteredNodeType type{typeName, plim::findNodeInfo(typeName), factory};
    // Replacing in place keeps the index, so records that are already resolved get the new
    // factory.
    if (const auto found = findType(typeName); found != registry().types.end())
        *found = type;
    else
        registry().types.push_back(type);
}

Node* Node::createNode(plim::NodeData* record, NodeGraph* graph) {
    const RegisteredNodeType* type = resolveType(*record);
    // Attributes of the kind come before custom ones. If a kind has 8 and the record's custom ones
    // start at 6, the record is refused.
    if (!type || !type->kind || record->firstCustomAttr() < type->kind->attributeCount())
        return nullptr;
    Node* node = type->factory(record, *graph->getAllocator());
    if (node) {
        // Set only after the factory returns, so a node's constructor can't use these yet; its
        // `init` can.
        node->nodeData = record;
        node->kind = type->kind;
        node->graph = graph;
    }
    return node;
}

}  // namespace vorn
