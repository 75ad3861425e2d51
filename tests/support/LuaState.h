// The engine's Lua state, for the length of a test.
#pragma once

#include <string>

namespace support {

/// Opens `vorn::g_LuaState`. At the end it aborts the script tasks, closes the state and resets the game state.
class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// Runs a chunk; an error in it fails the test with Lua's message.
    void run(const std::string& chunk);
    /// The value of an expression as `tostring` gives it.
    std::string eval(const std::string& expression);
    /// The message of the error that the chunk raises; empty if it raises none.
    std::string errorOf(const std::string& chunk);
};

}  // namespace support
