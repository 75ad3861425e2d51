/*
 * Exposes a graph node to Lua as a userdata whose metamethods read and write the node's
 * attributes. The userdata holds a graph and an index instead of a node pointer, and each access
 * looks the node up again, so a node that is gone shows up as null.
 */
#include "elem/vorn/graph/NodeReference.h"

#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/script/Lua.h"

#include <new>

namespace vorn {
namespace {

constexpr const char* kMetatableName = "vorn::NodeReference";

}  // namespace

NodeReference::NodeReference(const Node& node) : graph(node.getGraph()), nodeIndex(node.getIndex()) {}

void NodeReference::make(lua_State* state, Node* node) {
    static constexpr luaL_Reg kMetatable[] = {
        {"__tostring", toString}, {"__index", getAttr},   {"__newindex", setAttr},
        {"__gc", destroy},        {"getGraph", getGraph}, {nullptr, nullptr},
    };
    void* memory = lua_newuserdata(state, sizeof(NodeReference));
    // The metatable is filled only on first use in a Lua state; later calls push the existing one.
    // Either way it ends up above the userdata, hence the -2 below.
    if (luaL_newmetatable(state, kMetatableName))
        luaL_register(state, nullptr, kMetatable);
    // The object is constructed before the metatable is attached, so __gc cannot meet raw memory.
    // The node must not be null.
    new (memory) NodeReference(*node);
    lua_setmetatable(state, -2);
}

NodeReference* NodeReference::fromFirstArgument(lua_State* state) {
    const LuaStackGuard guard(state);
    // Scripts can call the metamethods with any argument. Light userdata, such as the result of
    // getGraph, has another type and is turned away here.
    if (lua_type(state, 1) != LUA_TUSERDATA || !lua_getmetatable(state, 1))
        return nullptr;
    luaL_getmetatable(state, kMetatableName);
    // The userdata is cast only if its metatable is the very table registered under our name.
    return lua_rawequal(state, -1, -2) ? static_cast<NodeReference*>(lua_touserdata(state, 1)) : nullptr;
}

Node* NodeReference::nodeOfFirstArgument(lua_State* state) {
    const NodeReference* reference = fromFirstArgument(state);
    return reference && reference->graph ? reference->graph->findNode(reference->nodeIndex) : nullptr;
}

int NodeReference::getAttr(lua_State* state) {
    const Node* node = nodeOfFirstArgument(state);
    const char* key = lua_totext(state, 2);
    if (!node || !key)
        return 0;
    // A numeric attribute wins over a string attribute of the same name. If neither exists, no
    // result is returned, which the script sees as nil.
    if (const int index = node->lookupAttr(key); index != Node::kNoAttr)
        lua_pushnumber(state, node->attr(index));
    else if (const char* text = node->getCustomStringAttr(key))
        lua_pushstring(state, text);
    else
        return 0;
    return 1;
}

int NodeReference::setAttr(lua_State* state) {
    Node* node = nodeOfFirstArgument(state);
    const char* key = lua_totext(state, 2);
    // Goes through setInputAttr, so an equal value does not wake the node. Unknown names and
    // string attributes are silently ignored.
    if (const int index = node && key ? node->lookupAttr(key) : Node::kNoAttr; index != Node::kNoAttr)
        node->setInputAttr(index, lua_tofloat(state, 3));
    return 0;
}

int NodeReference::toString(lua_State* state) {
    const Node* node = nodeOfFirstArgument(state);
    lua_pushstring(state, node ? node->name() : "<deleted node>");
    return 1;
}

int NodeReference::getGraph(lua_State* state) {
    const NodeReference* reference = fromFirstArgument(state);
    if (!reference)
        return 0;
    lua_pushlightuserdata(state, reference->graph.get());
    return 1;
}

// Scripts can reach this through the metatable, so it leaves a reference that is still safe to use.
int NodeReference::destroy(lua_State* state) {
    if (NodeReference* reference = fromFirstArgument(state))
        reference->graph = nullptr;
    return 0;
}

}  // namespace vorn
