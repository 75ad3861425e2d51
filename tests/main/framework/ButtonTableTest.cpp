/*
 * Checks how button numbers in a Lua gameController table become the global BUTTON_ values,
 * including defaults and numbers out of range. Each read() replaces the whole table, so nothing
 * carries over from an earlier script.
 */
#include "main/framework/GameController.h"

#include "support/LuaState.h"

#include <gmock/gmock.h>

namespace game {
namespace {

class ButtonTableTest : public testing::Test {
protected:
    void read(const std::string& bindings) {
        // The buttons table must exist before the script runs, because an expression such as
        // buttons.B is evaluated there.
        defineLuaButtons();
        lua.run("gameController = {" + bindings + "}");
        readLuaControlConfig();
    }

    support::LuaState lua;
};

TEST_F(ButtonTableTest, ScriptsBindActionsByTheButtonsNumbers) {
    read("attack = buttons.B");
    EXPECT_EQ(lua.eval("buttons.UNMAPPED"), "12");
    EXPECT_EQ(BUTTON_ATTACK, kesh::Button::B);
    EXPECT_EQ(BUTTON_JUMP, kesh::Button::A) << "what the script leaves out is A";
    EXPECT_EQ(BUTTON_CAMERA_RESET2, kesh::Button::A);
}

TEST_F(ButtonTableTest, TheSecondCameraResetFollowsTheFirst) {
    read("cameraReset = 7");
    EXPECT_EQ(BUTTON_CAMERA_RESET2, kesh::Button::Start);
    read("cameraReset = 7, cameraReset2 = 5");
    EXPECT_EQ(BUTTON_CAMERA_RESET2, kesh::Button::L);
}

TEST_F(ButtonTableTest, NumbersThatNameNoButtonAreUnmapped) {
    // Fractions are dropped, so 12.9 gives 12, the unmapped number. Whole numbers wrap at 256: 256
    // becomes 0 (A) and 257 becomes 1 (B).
    const std::pair<const char*, kesh::Button> cases[] = {
        {"12.9", kesh::Button::Unmapped}, {"256", kesh::Button::A},       {"257", kesh::Button::B},
        {"13", kesh::Button::Unmapped},   {"-1", kesh::Button::Unmapped}, {"0/0", kesh::Button::A},
        {"1e30", kesh::Button::Unmapped},
    };
    for (const auto& [value, button] : cases) {
        read(std::string("pause = ") + value);
        EXPECT_EQ(BUTTON_PAUSE, button) << value;
    }
}

}  // namespace
}  // namespace game
