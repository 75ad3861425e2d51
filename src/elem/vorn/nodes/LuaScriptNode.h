#pragma once

#include "elem/vorn/graph/Node.h"
#include "elem/vorn/script/LuaHost.h"

namespace vorn {

/// Starts a script task each time `run` rises. The node's chunk returns the task's function, which gets a
/// `NodeReference` to the node and sees the names that `import_parent` gives for the graph.
class LuaScriptNode : public Node {
public:
    enum Attr { Run, AttrCount };

    /// Tasks that it started go on.
    ~LuaScriptNode() override;

    /// An error in the chunk or in `import_parent` is fatal.
    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    static int startTask(lua_State* state);

    int function = kNoLuaRef;
    bool triggered = false;
};

}  // namespace vorn
