/*
 * Builds text levels from Lua records and checks that constructing one is enough to set
 * gSaveInNextLevel when its record asks for it.
 */
#include "main/levels/TextLevel.h"

#include "main/levels/GameLevel.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class TextLevelTest : public support::WorldTest {
protected:
    ~TextLevelTest() override { gSaveInNextLevel = false; }
};

TEST_F(TextLevelTest, APageMarkedForSavingAsksTheNextLevelToSave) {
    lua.run(R"(
        levels = {
            plain = { levelType = "TextLevel", helpText = "intro" },
            saving = { levelType = "TextLevel", helpText = "intro", saveAfterMovie = 1.5 },
            nearly = { levelType = "TextLevel", helpText = "intro", saveAfterMovie = 0.9 },
        }
    )");
    // A missing value and 0.9 leave the flag off while 1.5 sets it, so being above zero is not
    // enough.
    for (const auto& [name, saves] : {std::pair{"plain", false}, {"nearly", false}, {"saving", true}}) {
        SCOPED_TRACE(name);
        gSaveInNextLevel = false;
        TextLevel level(name);
        EXPECT_EQ(gSaveInNextLevel, saves);
    }
}

}  // namespace
}  // namespace game
