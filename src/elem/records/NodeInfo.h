// The registry of node kinds: what attributes each type of graph node has.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace plim {

/// Describes one attribute of a node kind.
struct NodeAttributeInfo {
    /// One value kind in the low three bits, and any of the flags above them.
    enum Flag {
        Time = 0,
        Distance = 1,
        Angle = 2,
        Number = 3,
        Fraction = 4,
        Switch = 5,
        ValueKindMask = 0x7,
        GameInput = 0x8,    ///< the graph tells the game something about a platform or a body
        GameOutput = 0x10,  ///< the game tells the graph
        CombinerInput = 0x20,
        Persistent = 0x100,  ///< saved with the node's state
    };

    int index;  ///< in every node of the kind and of the kinds derived from it
    const char* name;
    int flags;
    float defaultValue;  ///< for tools; a node starts from the defaults of its own record

    bool isPersistent() const { return (flags & Persistent) != 0; }
    Flag valueKind() const { return static_cast<Flag>(flags & ValueKindMask); }
};

/// A kind of node: its type name, the kind it derives from and the attributes it adds. A kind is in
/// the registry for as long as it exists.
class NodeInfo {
public:
    /// `count` includes the inherited attributes; `table` lists only the kind's own. The last
    /// `repeat` of them recur without end past `count`. Unless `copy` is set, the name, the table and
    /// its names must outlive the kind.
    NodeInfo(const NodeInfo* parent, const char* name, int count, int repeat, const NodeAttributeInfo* table,
             bool copy);
    ~NodeInfo();
    NodeInfo(const NodeInfo&) = delete;
    NodeInfo& operator=(const NodeInfo&) = delete;

    const char* name() const { return typeName; }
    /// Null for the root kind "node".
    const NodeInfo* parent() const { return parentKind; }
    /// Inherited attributes included; a repeating group counts once.
    int attributeCount() const { return firstIndex + static_cast<int>(ownAttributes.size()); }
    int repeatCount() const { return repeat; }

    /// Whether this is the kind of that name or derives from it.
    bool isKindOf(const char* name) const;

    /// The attribute with that index, be it own, inherited or repeated; null when there is none.
    const NodeAttributeInfo* getAttribute(int index) const;
    /// The first attribute of that exact name in this kind or its ancestors; null when there is none.
    const NodeAttributeInfo* findAttribute(const char* name) const;

private:
    void takeCopies();

    const NodeInfo* parentKind;
    const char* typeName;
    int firstIndex;
    int repeat;
    std::span<const NodeAttributeInfo> ownAttributes;
    std::vector<std::string> copiedNames;
    std::vector<NodeAttributeInfo> copiedAttributes;
};

/// The kind of that exact name, or null. Safe to call during static initialisation.
const NodeInfo* findNodeInfo(const char* name);

/// Makes the built-in kinds if they do not exist yet. They last until the program ends.
void makeBuiltInNodeKinds();

}  // namespace plim
