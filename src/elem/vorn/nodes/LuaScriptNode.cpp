#include "elem/vorn/nodes/LuaScriptNode.h"

#include "elem/records/LogicNodeData.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeReference.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/script/Lua.h"
#include "elem/vorn/script/LuaTask.h"

namespace vorn {
namespace {

const BuiltInNodeType<LuaScriptNode> s_type("luaScript");

constexpr int kScriptPriority = 2;

/// Gives the function on top of the stack the environment that the level's scripts keep for the graph.
void importEnvironment(lua_State* state, const char* graphName) {
    lua_getglobal(state, "import_parent");
    lua_pushstring(state, graphName);
    if (lua_pcall(state, 1, 1, 0) != 0)
        lua_report_error(state);
    if (lua_istable(state, -1))
        lua_setfenv(state, -2);
    else
        lua_pop(state, 1);
}

}  // namespace

LuaScriptNode::~LuaScriptNode() {
    if (g_LuaState)
        luaL_unref(g_LuaState, LUA_REGISTRYINDEX, function);
}

bool LuaScriptNode::init(const NodeParams*) {
    const plim::LuaScriptResource* script = getRecord<plim::LuaScriptNodeData>().script.get();
    if (!script)
        return true;
    lua_State* state = g_LuaState;
    if (luaL_loadbuffer(state, script->data.get(), script->size, name()) != 0 || lua_checked_call(state, 0, 1) != 0)
        lua_report_error(state);
    importEnvironment(state, getGraph()->getGraphName());
    function = luaL_ref(state, LUA_REGISTRYINDEX);
    return true;
}

void LuaScriptNode::updateNode(unsigned) {
    const bool rose = isOn(Run) && !triggered;
    triggered = isOn(Run);
    if (!rose || function == kNoLuaRef)
        return;
    // A task takes the whole stack as its arguments, and a script call may be what started this graph. A call of its
    // own gives it a clean stack, and drops the arguments again if the task does not start.
    lua_pushcfunction(g_LuaState, startTask);
    lua_pushlightuserdata(g_LuaState, this);
    lua_call(g_LuaState, 1, 0);
}

int LuaScriptNode::startTask(lua_State* state) {
    auto* node = static_cast<LuaScriptNode*>(lua_touserdata(state, 1));
    lua_pop(state, 1);
    NodeReference::make(state, node);
    lua_pushstring(state, "bob_the_nodegraph");
    LuaTask::startRef(node->getGraph()->getScheduler(), kScriptPriority, node->function);
    return 0;
}

}  // namespace vorn
