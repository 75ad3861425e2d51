/*
 * Tests two sets of screen quads: the player selection, which slides in and out and adds item
 * icons for a level, and the Lua-described quads found by name. Icons listen to shared values and
 * named quads stand in an index, so much of the testing is about removal: once a level ends or the
 * set is taken down, nothing may still lead to a freed quad.
 */
#include "main/hud/LUI.h"
#include "main/hud/PlayerSelectHUD.h"

#include "elem/vorn/script/SharedValue.h"
#include "main/hud/InGameHUD.h"
#include "main/player/Targeter.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

class QuadHUDTest : public support::WorldTest {};

TEST_F(QuadHUDTest, TheSetSlidesOnlyWhenAskedForAChange) {
    HUD hud(1);
    hud.activate(false);
    EXPECT_FALSE(hud.isSliding()) << "not shown: nothing to slide out";
    hud.activate(true);
    const float startY = hud.getQuads()[0]->getY();
    // Asked while the set is still sliding in, so it is dropped, not queued: after the full number
    // of frames the set is shown, 135 units above its start.
    hud.activate(false);
    for (int frame = 0; frame < HUD::sFrames; ++frame)
        hud.update();
    EXPECT_TRUE(hud.isShown()) << "the request during the slide was ignored";
    EXPECT_FLOAT_EQ(hud.getQuads()[0]->getY(), startY - 135.0f);
    // The list has a place for a fourth quad even when it is empty, so code walking it must expect
    // null.
    EXPECT_EQ(hud.getQuads()[3], nullptr);
}

TEST_F(QuadHUDTest, PortraitsFollowTheActiveSlotAndIconsComeAndGoWithTheLevel) {
    HUD hud(3);
    EXPECT_EQ(hud.getActivePlayer(), 3);
    hud.setActivePlayer(3);
    hud.setActivePlayer(7);
    EXPECT_EQ(hud.getActivePlayer(), 3) << "slots above 2 have no portrait";
    hud.setActivePlayer(2);
    EXPECT_EQ(hud.getActivePlayer(), 2);

    hud.startLevel("yard");
    // A level adds three icons to the four places, and ending it takes them away again.
    ASSERT_EQ(hud.getQuads().size(), 7u);
    EXPECT_EQ(hud.getQuads()[5]->getX(), 50.0f);
    vorn::SharedValue::findOrCreate("inventory2")->set(0.5f);
    vorn::SharedValue::findOrCreate("inventory3")->set(1.0f);
    hud.endLevel();
    EXPECT_EQ(hud.getQuads().size(), 4u);
    vorn::SharedValue::findOrCreate("inventory1")->set(1.0f);  // no listener left to reach freed icons
}

class LUITest : public support::WorldTest {
protected:
    // The quads are taken down and the HUD deleted before the action code is cleared, so neither
    // reacts to the change.
    ~LUITest() override {
        lui.uninit();
        delete_Hud();
        Targeter::getGlobalTargeter()->actionCode = 0;
    }
    LUI lui;
};

TEST_F(LUITest, EntriesBecomeHiddenQuadsAndTheLastOfANameIsFound) {
    lua.run(R"(ui = { badge = { position_x = 10, position_y = 20, size_x = 30, size_y = 40, origin = 7 } })");
    lui.init();
    // The second init adds to the first instead of replacing it. The name then leads to the newer
    // quad, while the older keeps its width of 30.
    lua.run(R"(ui = { badge = { size_x = 5 } })");
    lui.init();
    ASSERT_EQ(lui.getQuads().size(), 2u) << "both quads stay in the list";
    const IndexedUIQuad* found = IndexedUIQuad::find("badge");
    EXPECT_EQ(found, lui.getQuads()[1]);
    EXPECT_EQ(lui.getQuads()[0]->getWidth(), 30.0f);
    EXPECT_FALSE(found->visible());
    lui.uninit();
    EXPECT_TRUE(lui.getQuads().empty());
    EXPECT_EQ(IndexedUIQuad::find("badge"), nullptr);
}

TEST_F(LUITest, TheActionButtonShowsTheTextureOfItsCode) {
    // The entry mixes texture names with a numeric key holding a table, which must not upset the
    // reading of the names.
    lua.run(R"(ui = { actionButton = { defaultTexture = "ui/plain", actionDoorTexture = "ui/door", [3] = {} },
                      [7] = { size_x = 1 } })");
    lui.init();
    make_Hud();
    init_Hud();
    Targeter& targeter = *Targeter::getGlobalTargeter();
    const WendleQuadData* data = WendleQuadData::find("actionButton");
    ASSERT_NE(data, nullptr);
    // Textures are stored by action code, so code 1 finds the door.
    EXPECT_EQ(data->textures[1], "ui/door");
    EXPECT_EQ(data->defaultTexture, "ui/plain");
    ASSERT_NE(IndexedUIQuad::find("7"), nullptr) << "a numeric key is taken as its text";
    targeter.actionCode = 1;
    lui.update();
    EXPECT_EQ(InGame_HUD::getGlobalInGameHUD()->getShownActionCode(), 1);
    targeter.actionCode = 9;
    lui.update();
    EXPECT_EQ(InGame_HUD::getGlobalInGameHUD()->getShownActionCode(), 1) << "9 does not reach the HUD";
}

}  // namespace
}  // namespace game
