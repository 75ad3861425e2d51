// The node-graph inspector of the debug menus: browse a live graph's nodes in their hierarchy, and walk from node to
// node along their links. Every page shows the graph as it was when the page was made.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/debug/Menu.h"

namespace plim {
class NodeInfo;
}

namespace vorn {

class Node;
class NodeGraph;
class NodeInfoMenu;

/// A graph as an expandable line: "label [source] 12 nodes".
class NodeGraphMenu : public MenuItem {
public:
    NodeGraphMenu(NodeGraph* graph, const kesh::FString<100>& label);

    void updateText();
    /// False, building nothing, once the graph is gone.
    bool buildNodeMenu();
    bool onExpandCollapse(bool expand) override;

private:
    void addDynamicCells(NodeGraph& graph);
    void addHierarchy(NodeGraph& graph);

    kesh::WeakPtr<NodeGraph> graph;
    kesh::FString<100> label;
};

/// "Dynamic NodeGraph debug...": the effects that the world runs.
class DynGraphMenu : public MenuItem {
public:
    DynGraphMenu();
    bool onExpandCollapse(bool expand) override;
};

/// A node of an expanded graph; selecting it opens the node's page.
class NodeItem : public MenuItem {
public:
    NodeItem(const kesh::FString<100>& text, Node* node, NodeGraph* graph);

    static void showNode(MenuItem* item, void*);

private:
    Node* node;
    kesh::WeakPtr<NodeGraph> graph;
};

/// The page of one node: its type, attributes, links and what its type adds.
class NodeInfoMenu : public Menu {
public:
    NodeInfoMenu(NodeGraph* graph, Node* node);

    /// Null once the graph is gone.
    NodeGraph* getNodeGraph() const { return graph.get(); }
    Node* getNode() const { return node; }

    /// A heading line, in the colour of a parent.
    [[gnu::format(printf, 2, 3)]] MenuItem* heading(const char* format, ...);
    /// A line that opens the page of `target` (a node of this page's graph), or a plain one when it is null.
    [[gnu::format(printf, 3, 4)]] MenuItem* linkLine(Node* target, const char* format, ...);

    void addAttributes();
    void addInputs();
    void addOutputs();

    static void cancelCallback(MenuItem* item, void*);
    /// Does nothing once the graph of the page is gone.
    static void showNode(MenuItem* item, void* node);

private:
    kesh::WeakPtr<NodeGraph> graph;
    Node* node;
};

/// What each node type adds to its page, by type name.
namespace NodeMenuExtra {
using Function = void (*)(NodeInfoMenu* page);

/// Registers or replaces the function of a type name.
void reg(const char* typeName, Function function);
/// The extras of the kind and of every kind it derives from, the most basic first.
void addExtras(NodeInfoMenu* page, const plim::NodeInfo* kind);
}  // namespace NodeMenuExtra

/// Registers the built-in types' extras; the first node page calls it.
void initNodeExtras();

}  // namespace vorn
