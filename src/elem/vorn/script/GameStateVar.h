// The handle through which code uses a shared value, and the Lua tables that give scripts the same access.
#pragma once

#include "elem/vorn/script/SharedValue.h"

struct lua_State;

namespace vorn {

/// Holds a name and, while bound, the shared value of that name. A reset of the game state unbinds it, and the next
/// `get` binds it again, to a value of 0. Safe as a static. Override `sharedValueChanged` to hear of changes.
class GameStateVar : public SharedValueListener {
public:
    GameStateVar() = default;
    /// Binds to the value, creating it at 0 when it is absent.
    explicit GameStateVar(const char* name);
    /// Binds to the value and always overwrites it. For a default that an earlier value wins over, use `init`.
    GameStateVar(const char* name, float value);
    GameStateVar(const GameStateVar&) = delete;
    GameStateVar& operator=(const GameStateVar&) = delete;
    virtual ~GameStateVar();

    /// Binds an unbound handle, storing `value` only when the shared value did not exist yet.
    void init(const char* name, float value);

    float get() {
        if (!shared)
            bind(SharedValue::findOrCreate(name));
        return shared->value;
    }

    /// Stores the value and tells its listeners. An unbound handle stays unbound.
    GameStateVar& operator=(float value);

    /// Stores into the named value, creating it when absent, and tells its listeners.
    static void set(const char* name, float value);

    void sharedValueChanged() override {}
    void sharedDisconnect() override { shared = nullptr; }

private:
    void bind(SharedValue* value);
    void keepName(const char* newName);

    SharedValue* shared = nullptr;
    char name[50] = {};
};

/// Makes the global `gamestate`, whose fields are the shared values. Empties the stack.
void luaopen_gamestate(lua_State* state);

/// Makes the global `options`, whose fields are the debug options. Empties the stack.
void luaopen_options(lua_State* state);

}  // namespace vorn
