// The stored form of one node of a graph, as far as all kinds share it, and of the nodes that have a place in space.
#pragma once

#include "elem/records/CellID.h"
#include "elem/records/Fields.h"

#include <cstdint>
#include <span>

namespace plim {

struct CurveData;

/// Carries an attribute of one node to an attribute of another: scaled, through a curve, scaled again.
/// It lies in the table of its source node.
struct NodeConnection {
    /// In place of an attribute index: the connection only wakes its destination and carries no value.
    static constexpr std::uint8_t kTrigger = 255;

    Be<float> inputScale;
    RelPtr<CurveData> curve;  ///< none when the connection is direct
    Be<float> outputScale;
    std::uint8_t sourceAttr;
    std::uint8_t destinationAttr;
    std::uint8_t padding[2];
    Be<std::uint16_t> sourceNode;
    Be<std::uint16_t> destinationNode;
    RelPtr<NodeConnection> nextInput;  ///< the next connection with the same destination node

    bool isTrigger() const { return sourceAttr == kTrigger; }
};
static_assert(sizeof(NodeConnection) == 24);

struct NodeStringAttribute {
    RelPtr<char> name;
    RelPtr<char> value;
};
static_assert(sizeof(NodeStringAttribute) == 8);

/// The attributes that a designer added to one node.
struct NodeCustomAttributes {
    RelPtr<RelPtr<char>> numericNames;    ///< of the node's last `numericCount` attributes
    RelPtr<NodeStringAttribute> strings;  ///< sorted by name
    Be<std::uint16_t> numericCount;
    Be<std::uint16_t> stringCount;
};
static_assert(sizeof(NodeCustomAttributes) == 12);

/// The start of every node record; the node's kind decides what follows.
struct NodeData {
    /// The name of the node's kind. The first instance overwrites it with the index of the kind's factory.
    RelPtr<char> type;
    RelPtr<char> name;
    RelPtr<Be<float>> defaults;  ///< one for each attribute
    RelPtr<NodeCustomAttributes> custom;
    RelPtr<NodeConnection> connections;
    Be<std::uint16_t> attributeCount;  ///< the kind's attributes, then the custom numeric ones
    Be<std::uint16_t> connectionCount;
    RelPtr<NodeConnection> firstInput;  ///< heads the chain of connections that lead to this node

    bool isTypeResolved() const { return (typeBits() & ~kTypeIndexMask) == kResolvedTag; }
    int resolvedType() const { return static_cast<int>(typeBits() & kTypeIndexMask); }
    void setResolvedType(int index) { type.offset = static_cast<std::int32_t>(kResolvedTag | index); }

    std::span<const NodeConnection> outputs() const { return connections.span(connectionCount); }
    std::span<const RelPtr<char>> customNumericNames() const;
    std::span<const NodeStringAttribute> stringAttributes() const;

    /// The index of the first custom numeric attribute, which is the number of those that come from the kind.
    int firstCustomAttr() const { return attributeCount - static_cast<int>(customNumericNames().size()); }
    /// The attribute index of the custom numeric attribute of that exact name, or -1.
    int findCustomNumericAttr(const char* attrName) const;
    /// The value of the string attribute of that exact name, or null.
    const char* findStringAttr(const char* attrName) const;

private:
    static constexpr std::uint32_t kResolvedTag = 0x80000000;
    static constexpr std::uint32_t kTypeIndexMask = 0x3FFFFFFF;

    std::uint32_t typeBits() const { return static_cast<std::uint32_t>(type.offset.get()); }
};
static_assert(sizeof(NodeData) == 28);

class FileExtent;

/// Whether what the node's kind stores beyond the common part lies inside `file`. The common part and the type name
/// have been checked, and the type is not yet resolved.
bool kindDataLiesIn(const FileExtent& file, const NodeData& node);

/// In place of a node index in a record: no node.
inline constexpr std::int32_t kNoNode = -1;

/// A name in a node record; null when it is empty or absent.
inline const char* givenName(const RelPtr<char>& name) {
    return name && *name != '\0' ? name.get() : nullptr;
}

/// The level cells that a node lies in.
struct NodeCellList {
    Be<std::int32_t> count;
    RelPtr<Be<CellID>> ids;

    /// Every id, however many there are.
    std::span<const Be<CellID>> all() const { return ids.span(count > 0 ? count.get() : 0); }
    /// As many of the ids as a set holds.
    CellSet toCellSet() const { return CellSet(all().begin(), all().end()); }
};
static_assert(sizeof(NodeCellList) == 8);

/// Kind "dag" and the kinds derived from it.
struct DagNodeData : NodeData {
    Be<std::int32_t> parent;  ///< index of a transform node, or `kNoNode`
};
static_assert(sizeof(DagNodeData) == 32);

/// Kind "locator" and the kinds derived from it.
struct LocatorNodeData : DagNodeData {
    NodeCellList cells;
};
static_assert(sizeof(LocatorNodeData) == 40);

}  // namespace plim
