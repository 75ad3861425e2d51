/*
 * Keeps the node kinds in one list sorted by name and answers questions about their attributes. A
 * kind enters the list when constructed and leaves it when destroyed. It stores only the
 * attributes it adds and passes other lookups up the chain of parents, so a parent must outlive
 * its derived kinds.
 */
#include "elem/records/NodeInfo.h"

#include "elem/kesh/util/NeverDestroyed.h"

#include <algorithm>
#include <cstring>

namespace plim {
namespace {

/// Sorted by name. Never destroyed, so that kinds may come and go during start-up and exit.
std::vector<const NodeInfo*>& registry() {
    static kesh::NeverDestroyed<std::vector<const NodeInfo*>> s_kinds;
    return *s_kinds;
}

auto firstNotBefore(const char* name) {
    return std::ranges::partition_point(registry(),
                                        [name](const NodeInfo* kind) { return std::strcmp(kind->name(), name) < 0; });
}

}  // namespace

NodeInfo::NodeInfo(const NodeInfo* parent, const char* name, int count, int repeat, const NodeAttributeInfo* table,
                   bool copy)
    : parentKind(parent), typeName(name), firstIndex(parent ? parent->attributeCount() : 0), repeat(repeat),
      ownAttributes(table, count - firstIndex) {
    if (copy)
        takeCopies();
    // Inserted only now, when `typeName` has its final address. A kind whose name is already
    // present goes in front, so `findNodeInfo` returns the newer one.
    registry().insert(firstNotBefore(typeName), this);
}

NodeInfo::~NodeInfo() {
    std::erase(registry(), this);
}

void NodeInfo::takeCopies() {
    // Room for all names at once: growing would move the short ones.
    copiedNames.reserve(ownAttributes.size() + 1);
    typeName = copiedNames.emplace_back(typeName).c_str();
    copiedAttributes.assign(ownAttributes.begin(), ownAttributes.end());
    for (NodeAttributeInfo& attribute : copiedAttributes)
        attribute.name = copiedNames.emplace_back(attribute.name).c_str();
    ownAttributes = copiedAttributes;
}

bool NodeInfo::isKindOf(const char* name) const {
    return std::strcmp(typeName, name) == 0 || (parentKind && parentKind->isKindOf(name));
}

const NodeAttributeInfo* NodeInfo::getAttribute(int index) const {
    if (index < firstIndex)
        return parentKind ? parentKind->getAttribute(index) : nullptr;
    const int count = attributeCount();
    if (index < count)
        return &ownAttributes[index - firstIndex];
    // With 6 attributes of which the last 2 repeat, index 9 gives (9 - 6) % 2 = 1, the entry of
    // attribute 5.
    return repeat > 0 ? &ownAttributes.last(repeat)[(index - count) % repeat] : nullptr;
}

const NodeAttributeInfo* NodeInfo::findAttribute(const char* name) const {
    for (const NodeAttributeInfo& attribute : ownAttributes) {
        if (std::strcmp(attribute.name, name) == 0)
            return &attribute;
    }
    return parentKind ? parentKind->findAttribute(name) : nullptr;
}

const NodeInfo* findNodeInfo(const char* name) {
    // Must precede the search, as inserting kinds would invalidate the iterator.
    makeBuiltInNodeKinds();
    const auto found = firstNotBefore(name);
    return found != registry().end() && std::strcmp((*found)->name(), name) == 0 ? *found : nullptr;
}

}  // namespace plim
