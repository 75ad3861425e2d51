// One node of a graph in the making, and how a node kind writes the record fields that are its own.
#pragma once

#include "elem/records/NodeData.h"
#include "elem/records/NodeInfo.h"
#include "mkdisc/RecordBuilder.h"
#include "mkdisc/ResourceWriter.h"
#include "mkdisc/Value.h"

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

class NodeDescription;

/// What the nodes of one graph share while they are written.
struct GraphInProgress {
    /// The only node of that name; null when there is none. `source` is blamed when there are several.
    const NodeDescription* find(std::string_view name, const Value& source) const;

    ResourceWriter& file;
    RecordBuilder record;
    std::deque<NodeDescription> nodes;
};

/// A table `{"type", "name", key = value, ...}`. The keys that no kind's writer asks for set attributes.
class NodeDescription {
public:
    /// `enclosing` is the node whose table this one is written in, or null.
    NodeDescription(GraphInProgress& graph, Value spec, const NodeDescription* enclosing);

    /// A key of the node's table, which then no longer counts as an attribute.
    Value operator[](const std::string& key);
    /// The whole table, for messages.
    const Value& spec() const { return table; }
    /// The graph's record, to which strings and arrays are added.
    RecordBuilder& record() const { return graph.record; }
    ResourceWriter& file() const { return graph.file; }

    /// The index of the node that `name` names, which must be of that kind or one derived from it.
    int nodeIndex(const Value& name, const char* kindName) const;
    /// Stores the text under `key`, or "" when it is absent.
    void writeName(plim::RelPtr<char>& field, const std::string& key);
    /// Stores the list of cell ids under "cells".
    void writeCells(plim::NodeCellList& field);

    /// Gives an attribute another default; a key of the description still wins.
    void setAttribute(std::string_view attributeName, float value);
    /// One more of a kind's repeating attributes, of which it starts with none; connections know it by that name.
    void addRepeatedAttribute(std::string attributeName, float value);
    /// A custom numeric attribute that follows those of the description.
    void addCustomAttribute(std::string attributeName, float value);

    /// Adds the node's record, all but its connections.
    void write();
    plim::NodeData& data() const { return *nodeData; }

    const std::string& name() const { return nodeName; }
    const plim::NodeInfo& kind() const { return *nodeKind; }
    int index() const { return position; }
    /// `plim::kNoNode` for a root.
    int parentIndex() const { return parent; }
    /// Custom attributes hide the kind's, as they do from scripts.
    std::optional<int> findAttribute(std::string_view attributeName) const;

private:
    struct Attribute {
        std::string name;
        float value;
    };

    void readParent(const NodeDescription* enclosing);
    void readCustomAttributes();
    void readAttributes();
    void readAttributeGroup(const std::string& stem, const Value& values);
    void writeAttributes();
    void writeCustomBlock();

    GraphInProgress& graph;
    Value table;
    const plim::NodeInfo* nodeKind;
    std::string nodeName;
    int position;
    int parent = plim::kNoNode;
    std::set<std::string> takenKeys;
    std::vector<Attribute> kindAttributes;
    std::vector<Attribute> customAttributes;
    std::vector<std::pair<std::string, std::string>> stringAttributes;
    plim::NodeData* nodeData = nullptr;
};

/// Declares the record of a node kind, beside the function that fills in what the kind adds to its parent's record.
/// The writers of its ancestors have run by then. A kind that adds nothing needs none.
///
///     void writeLatch(NodeDescription& node, plim::LatchNodeData& data) {
///         node.writeName(data.sharedName, "shared");
///     }
///     const NodeKindWriter s_latch("latch", writeLatch);
class NodeKindWriter {
public:
    template <class Data>
    NodeKindWriter(const char* kindName, void (*writeFields)(NodeDescription&, Data&))
        : recordSize(sizeof(Data)),
          write([writeFields](NodeDescription& node) { writeFields(node, static_cast<Data&>(node.data())); }) {
        enrol(kindName);
    }
    NodeKindWriter(const NodeKindWriter&) = delete;
    NodeKindWriter& operator=(const NodeKindWriter&) = delete;

    /// Those of the kind and its ancestors, the root's first.
    static std::vector<const NodeKindWriter*> chainOf(const plim::NodeInfo& kind);

    const std::size_t recordSize;
    const std::function<void(NodeDescription&)> write;

private:
    void enrol(const char* kindName) const;
};

}  // namespace mkdisc
