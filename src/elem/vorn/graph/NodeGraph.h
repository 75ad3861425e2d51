// A running instance of a stored node graph.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/Flags.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/scene/ShaderResourceMap.h"

#include <cstdint>
#include <span>

namespace plim {
struct NodeGraphDebugResource;
struct NodeGraphResource;
}  // namespace plim

namespace vorn {

class EffectGraph;

/// Once a tick, the graph updates the nodes whose inputs changed, in index order, and pushes their values along their
/// connections. A change reaches later nodes in the same pass, and earlier ones in the next.
///
/// The graph's record must stay loaded for as long as the graph exists.
class NodeGraph : public kesh::Task, public kesh::Weakable {
public:
    enum class Flag : unsigned {
        Stopped = 1,         ///< an effect that has ended and waits for the world to delete it
        Suspended = 2,       ///< off the scheduler
        StopWithDriver = 4,  ///< an effect that stops gracefully once its driver is gone
        Initialised = 8,
    };

    /// `init` fails while more graphs than this exist.
    static constexpr int s_maxNodeGraphs = 500;
    static inline int s_totalNodeGraphs = 0;

    NodeGraph(kesh::Scheduler* scheduler, int priority);
    ~NodeGraph() override;

    /// Makes the nodes in `allocator`, restores `savedState` unless it is null, and queues the graph for the next tick.
    /// Fails, without a message, on too many graphs, lack of memory, an unknown node type or an unsound record.
    bool init(const plim::NodeGraphResource* graphResource, kesh::BitUnpacker* savedState, const plim::CellSet& cells,
              EffectDriver* driver, kesh::VAllocator* allocator);
    /// Destroys the nodes and clears the flags. The graph stays queued.
    void uninit();

    /// Runs one pass and queues the graph for the next tick.
    void updateTask() override;
    /// One evaluation pass.
    void updateNodegraph();

    /// The graph as an effect, or null.
    virtual EffectGraph* isEffectGraph() { return nullptr; }

    /// The state of the record's saved nodes. It only fits a graph made from the same record.
    void save(kesh::BitPacker& packer);
    /// False when the state is of another version or graph, or a node refuses its share.
    bool restore(kesh::BitUnpacker& unpacker);

    int getNodeCount() const { return static_cast<int>(nodes.size()); }
    std::span<Node* const> getNodes() const { return nodes; }
    Node* getNode(int index) { return nodes[index]; }
    const Node* getNode(int index) const { return nodes[index]; }
    /// For an index that comes from a record: null when it is out of range.
    Node* findNode(int index) const { return index >= 0 && index < getNodeCount() ? nodes[index] : nullptr; }
    /// For an index that comes from a record: null unless it names a `T`.
    template <typename T>
    T* findNodeAs(int index) const {
        return dynamic_cast<T*>(findNode(index));
    }

    /// The first node of that exact name, or null.
    Node* getNodeByName(const char* name) const;
    /// The shape of the first node of that name, or null.
    Node* getShapeNodeByName(const char* name) const;
    /// The first node whose name contains the text, or null.
    Node* getNodeWithName(const char* text) const;
    /// The node that the record publishes under that name, or null.
    Node* getGlobalNode(const char* name) const;
    /// The first transform node of that name that is an effect input, or null.
    TransformNode* getInputTransform(const char* name) const;

    const plim::NodeGraphResource* getResource() const { return resource; }
    /// Null when the record has no debug data.
    const plim::NodeGraphDebugResource* getDebugGraph() const;
    /// The source name in the debug data, or "<unknown>".
    const char* getGraphName() const;
    /// Holds the nodes and what they own.
    kesh::VAllocator* getAllocator() const { return nodeAllocator; }
    /// From shared shaders to the copies that this graph animates.
    const ShaderResourceMap& getShaderMap() const { return shaderMap; }

    /// Tells every node that the graph has moved.
    void setDynamicCells(const plim::CellSet& cells);

    /// `Suspended` also takes the graph off its scheduler.
    void addFlag(Flag flag);
    /// `Suspended` also queues the graph for the next tick, unless it is queued.
    void clearFlag(Flag flag);
    bool hasFlag(Flag flag) const { return flags.has(flag); }
    bool isStopped() const { return hasFlag(Flag::Stopped); }

private:
    friend class Node;

    struct GlobalNode {
        const char* name;
        Node* node;
    };

    static constexpr int kNodesPerWord = 32;

    bool allocateArrays();
    bool createNodes();
    bool listGlobalNodes();
    bool startNodes(const plim::CellSet& cells, EffectDriver* driver);
    void runNode(Node& node);

    void markDirty(int index) {
        dirtyBits[index / kNodesPerWord] |= 1u << (index % kNodesPerWord);
        settled = false;
    }

    std::span<Node*> nodes;  ///< those made so far
    kesh::Flags<Flag> flags;
    std::span<GlobalNode> globals;
    const plim::NodeGraphResource* resource = nullptr;
    bool settled = false;  ///< no node was marked since the last pass began
    std::span<std::uint32_t> dirtyBits;
    std::span<float> attrStorage;
    kesh::VAllocator* nodeAllocator = nullptr;
    ShaderResourceMap shaderMap;
};

}  // namespace vorn
