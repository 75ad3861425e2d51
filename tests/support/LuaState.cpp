/*
 * Runs Lua chunks in the engine's global state and hands back their result or error as text. `run`
 * and `eval` fail the test on an error, while `errorOf` returns it.
 */
#include "support/LuaState.h"

#include "elem/vorn/script/Lua.h"
#include "elem/vorn/script/SharedValue.h"

#include <gtest/gtest.h>

namespace support {
namespace {

struct Outcome {
    bool succeeded;
    std::string text;  ///< the chunk's result, or its error
};

Outcome runChunk(const std::string& chunk) {
    lua_State* state = vorn::g_LuaState;
    const vorn::LuaStackGuard guard(state);
    // A chunk that does not compile is not called. Either way one value ends up on top: the result
    // or the message.
    const bool succeeded = luaL_loadstring(state, chunk.c_str()) == 0 && lua_pcall(state, 0, 1, 0) == 0;
    // Null for nil, a boolean or a table, hence the fallback. The text is copied while its value
    // is still on the stack.
    const char* text = lua_tostring(state, -1);
    return {succeeded, text ? text : ""};
}

}  // namespace

LuaState::LuaState() {
    vorn::initLua();
}

LuaState::~LuaState() {
    vorn::closeLua();
    vorn::SharedValue::resetTable();
}

void LuaState::run(const std::string& chunk) {
    const Outcome outcome = runChunk(chunk);
    EXPECT_TRUE(outcome.succeeded) << outcome.text;
}

std::string LuaState::eval(const std::string& expression) {
    // The inner parentheses cut a call's results to exactly one, so a function that returns
    // nothing gives "nil".
    const Outcome outcome = runChunk("return tostring((" + expression + "))");
    EXPECT_TRUE(outcome.succeeded) << outcome.text;
    return outcome.text;
}

std::string LuaState::errorOf(const std::string& chunk) {
    const Outcome outcome = runChunk(chunk);
    return outcome.succeeded ? "" : outcome.text;
}

}  // namespace support
