#pragma once

#include "elem/kesh/util/WeakPtr.h"

struct lua_State;

namespace vorn {

class Node;
class NodeGraph;

/// A node as scripts see it: a userdata whose fields are the node's attributes. It does not keep the graph alive; once
/// that is gone, fields read as nil and writes are ignored.
///
/// The field "getGraph" of its metatable is a function that gives the reference's graph as a light userdata.
class NodeReference {
public:
    /// Pushes a new reference.
    static void make(lua_State* state, Node* node);

private:
    explicit NodeReference(const Node& node);

    /// Null when the first argument is something else.
    static NodeReference* fromFirstArgument(lua_State* state);
    /// Null too when the node is gone.
    static Node* nodeOfFirstArgument(lua_State* state);

    static int getAttr(lua_State* state);
    static int setAttr(lua_State* state);
    static int toString(lua_State* state);
    static int getGraph(lua_State* state);
    static int destroy(lua_State* state);

    kesh::WeakPtr<NodeGraph> graph;
    int nodeIndex;
};

}  // namespace vorn
