// One node of a running graph: a slice of float attributes and the code that reacts when they change.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/records/CellID.h"

namespace kesh {
class BitPacker;
class BitUnpacker;
class VAllocator;
}  // namespace kesh

namespace plim {
struct NodeData;
class NodeInfo;
}  // namespace plim

namespace vorn {

class BodyNode;
class CameraNode;
class DagNode;
class EffectControlNode;
class EffectDriver;
class EffectNode;
class GameSaveControlNode;
class GameStateNode;
class LatchNode;
class LightNode;
class LocatorNode;
class LODNode;
class NodeGraph;
class PlatformNode;
class PlayerLocationNode;
class ShaderResourceMap;
class TimerNode;
class TransformNode;

/// What a graph tells its nodes while it is being instanced.
struct NodeParams {
    EffectDriver* driver;          ///< null unless the graph is an effect that has one
    ShaderResourceMap* shaderMap;  ///< the graph's own during `init`, null during `link`
    plim::CellSet cells;           ///< the level cells that the graph is instanced in
    kesh::VAllocator* allocator;   ///< for whatever the node owns
};

/// Base of all nodes. A class names its attribute indices in an enumeration `Attr`, which carries on from the
/// `AttrCount` of its base class in the order of its kind's list (NodeKinds.cpp).
///
/// A node may be destroyed without its `init` ever having run.
class Node {
public:
    /// Makes a node that belongs to no graph yet; null when the allocator refuses.
    using Factory = Node* (*)(const plim::NodeData*, kesh::VAllocator&);

    /// Input mask: the world matrix of the transform parent changed.
    static constexpr unsigned kParentMoved = 1u << 30;
    /// Input mask: a trigger connection fired, the node asked to run again, or an attribute without a bit of its own
    /// changed.
    static constexpr unsigned kTriggered = 1u << 31;
    /// The input mask of a node's first update.
    static constexpr unsigned kEverythingChanged = ~0u;
    /// The index of an attribute that the node does not have.
    static constexpr int kNoAttr = -1;

    /// The input mask bit that a change of the attribute sets; 0 for `kNoAttr`.
    static constexpr unsigned attrBit(int index) {
        constexpr int kAttrsWithOwnBit = 30;
        return index < 0 ? 0 : index < kAttrsWithOwnBit ? 1u << index : kTriggered;
    }
    /// The bits of the attributes from `first` to `last`, both included.
    static constexpr unsigned attrBits(int first, int last) {
        return first > last ? 0 : attrBit(first) | attrBits(first + 1, last);
    }

    /// Registers the factory of a type name, or replaces the one it has. Best done before the first graph is made.
    static void registerNodeFactory(const char* name, Factory factory);
    /// Makes the node for a record in the graph's memory; null when its type is unknown, the record lacks
    /// attributes that the kind has, or the factory fails.
    static Node* createNode(plim::NodeData* record, NodeGraph* graph);

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    /// Sets the node up from its record. Other nodes exist but may not be set up yet. False fails the whole graph.
    virtual bool init(const NodeParams*) { return true; }
    /// Runs after every node's `init`, so it may use other nodes. False fails the whole graph.
    virtual bool link(const NodeParams*) { return true; }
    /// Writes the persistent attributes of the kind, then every custom numeric attribute.
    virtual void save(kesh::BitPacker& packer);
    /// Reads back what `save` wrote. Runs before `init`.
    virtual bool restore(kesh::BitUnpacker& unpacker);
    /// Reacts to the inputs in `mask` having changed. The graph then pushes the outgoing connections.
    virtual void updateNode(unsigned mask) = 0;
    /// The graph has moved into other cells; the node moves what it owns.
    virtual void setDynamicCells(const plim::CellSet&) {}
    /// The placed node that this one stands for, or null.
    virtual Node* getShapeNode() { return nullptr; }

    /// Safe down-casts: the node as that class, or null.
    virtual DagNode* isDagNode() { return nullptr; }
    virtual LocatorNode* isLocatorNode() { return nullptr; }
    virtual TransformNode* isTransformNode() { return nullptr; }
    virtual LODNode* isLODNode() { return nullptr; }
    virtual PlatformNode* isPlatformNode() { return nullptr; }
    virtual LightNode* isLightNode() { return nullptr; }
    virtual EffectControlNode* isEffectControlNode() { return nullptr; }
    virtual EffectNode* isEffectNode() { return nullptr; }
    virtual GameStateNode* isGameStateNode() { return nullptr; }
    virtual LatchNode* isLatchNode() { return nullptr; }
    virtual TimerNode* isTimerNode() { return nullptr; }
    virtual PlayerLocationNode* isPlayerLocationNode() { return nullptr; }
    virtual GameSaveControlNode* isGameSaveControlNode() { return nullptr; }
    virtual CameraNode* isCameraNode() { return nullptr; }
    virtual BodyNode* isBodyNode() { return nullptr; }

    const char* name() const;
    NodeGraph* getGraph() const { return graph; }
    /// The node's position in its graph.
    int getIndex() const { return indexInGraph; }
    const plim::NodeInfo* getKind() const { return kind; }
    /// The node's record, seen as the layout of its kind.
    template <typename Data = plim::NodeData>
    const Data& getRecord() const {
        return static_cast<const Data&>(*nodeData);
    }

    int numAttributes() const;
    float attr(int index) const { return attrs[index]; }
    bool isOn(int index) const { return attrs[index] != 0; }
    /// Three neighbouring attributes.
    kesh::Vec3f attrVec3(int first) const { return {attrs[first], attrs[first + 1], attrs[first + 2]}; }
    /// All attributes; their number goes to `count` unless that is null.
    const float* getAttrs(int* count = nullptr) const;
    /// Whether the index exists and the value is finite.
    bool validAttr(int index, float value) const;
    /// Whether an outgoing connection reads the attribute.
    bool isConnected(int index) const;
    /// Null for an index that the node does not have.
    const char* getAttrName(int index) const;

    /// The index of the custom numeric attribute of that exact name, or `kNoAttr`.
    int lookupCustomNumericAttr(const char* attrName) const;
    /// The index of the custom attribute, or else the kind's attribute, of that exact name; or `kNoAttr`.
    int lookupAttr(const char* attrName) const;
    /// The string attribute of that exact name, or null.
    const char* getCustomStringAttr(const char* attrName) const;

    /// Changes an attribute from outside. The node is updated in the next pass, unless the value is the same.
    void setInputAttr(int index, float value) {
        if (attrs[index] == value)
            return;
        attrs[index] = value;
        markChanged(attrBit(index));
    }
    void setInputVec3(int first, const kesh::Vec3f& value);
    /// Overwrites the first `count` attributes without waking the node.
    void setAttrs(const float* values, int count);
    /// Returns to the record's defaults without waking the node.
    void resetAttrs();

    /// Adds to the input mask and has the graph update the node.
    void markChanged(unsigned bits);

protected:
    /// Stores a result without waking the node; connections carry it on after the update.
    void setOutputAttr(int index, float value) { attrs[index] = value; }
    void setOutputVec3(int first, const kesh::Vec3f& value);
    /// Asks for another update in the next pass, for a node that changes with time.
    void keepUpdating() { markChanged(kTriggered); }
    /// Whether `mask` shows that the attribute has just changed to a value other than 0.
    bool wasSwitchedOn(unsigned mask, int index) const { return (mask & attrBit(index)) != 0 && isOn(index); }
    /// Seconds per tick of the scheduler that runs the graph.
    float tickSeconds() const;

private:
    friend class NodeGraph;

    NodeGraph* graph = nullptr;
    int indexInGraph = 0;
    float* attrs = nullptr;
    unsigned inputMask = kEverythingChanged;
    const plim::NodeInfo* kind = nullptr;
    plim::NodeData* nodeData = nullptr;
};

}  // namespace vorn
