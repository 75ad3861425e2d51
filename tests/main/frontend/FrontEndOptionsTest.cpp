/*
 * Follows the options between three places: the global title options, the levels of the page's
 * sliders and the values of a loaded save. Volumes become the nearest of four levels when the
 * front end is made, and a level set on the page is written back to the title options at once. The
 * Lua table `settings` can move the levels and the defaults, so a test has to fill it before its
 * first call of frontEnd().
 */
#include "main/frontend/FrontEnd.h"

#include "main/framework/GameController.h"
#include "main/frontend/PageControls.h"
#include "main/frontend/TitleOptions.h"
#include "main/save/SaveGame.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

class FrontEndOptionsTest : public support::WorldTest {
protected:
    FrontEndOptionsTest() { g_TitleOptions = TitleOptions(); }
    // The rumble test leaves its mark on the global pad, which later tests share.
    ~FrontEndOptionsTest() override { getGameController() = {}; }

    /// The front end, made once the test has set up the `settings` table and the options.
    FrontEnd& frontEnd() {
        if (!made)
            made = std::make_unique<FrontEnd>();
        return *made;
    }
    // Control 0 is the music slider and control 2 the rumble slider. The cast is unchecked, so the
    // index must be that of a slider.
    int sliderSetting(int control) {
        return static_cast<Slider&>(*frontEnd().getPage(kOptionsPage)->getControls()[control]).getSetting();
    }

    support::TestDisc disc;
    std::unique_ptr<FrontEnd> made;
};

TEST_F(FrontEndOptionsTest, TheSlidersStartAtTheLevelNearestToEachVolume) {
    // Level 0 is off and 3 is high. -40 still counts as low while -60 counts as off, and a volume
    // beyond the highest level, such as 5000, is held to 3.
    const struct {
        float volume;
        int level;
    } cases[] = {
        {-7.5f, 1},  // as far from medium as from low: the lower level
        {-5.0f, 2}, {0.0f, 3}, {-100.0f, 0}, {-60.0f, 0}, {-40.0f, 1}, {5000.0f, 3},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.volume);
        g_TitleOptions.musicVolume = expected.volume;
        // The sliders take their level when the front end is made, so each case needs a new one;
        // otherwise frontEnd() would hand back the old.
        made.reset();
        frontEnd();
        EXPECT_EQ(FrontEnd::optionsMusicSetting, expected.level);
        EXPECT_EQ(sliderSetting(0), expected.level);
    }
}

TEST_F(FrontEndOptionsTest, LevelsComeFromTheSettingsTable) {
    // Only level 1 is moved, to -20; level 2 is not in the table and keeps its built-in volume.
    lua.run("settings = { musicLow = -20 }");
    g_TitleOptions.musicVolume = -20;
    frontEnd();
    EXPECT_EQ(sliderSetting(0), 1);
    frontEnd().setMusicLevel(1);
    EXPECT_EQ(g_TitleOptions.musicVolume, -20);
    frontEnd().setMusicLevel(2);
    EXPECT_EQ(g_TitleOptions.musicVolume, FrontEnd::VOLUME_MED);
}

TEST_F(FrontEndOptionsTest, CancellingRestoresWhatThePageFoundOnEntry) {
    g_TitleOptions.setMusicVolume(FrontEnd::VOLUME_LOW);
    frontEnd().gotoOptionsPage();
    frontEnd().update();
    // The new level reaches the title options before anything is confirmed, so cancelling has to
    // put back the volume noted on entry.
    frontEnd().setMusicLevel(3);
    EXPECT_EQ(g_TitleOptions.musicVolume, FrontEnd::VOLUME_HIGH) << "heard at once";
    frontEnd().cancelOptions();
    EXPECT_EQ(g_TitleOptions.musicVolume, FrontEnd::VOLUME_LOW);
    EXPECT_EQ(sliderSetting(0), 1);
    EXPECT_EQ(frontEnd().getCurrentPage(), kFrontPage);
}

TEST_F(FrontEndOptionsTest, DefaultsWithoutSettingsAreHighHighAndRumbleOn) {
    g_TitleOptions.setMusicVolume(FrontEnd::VOLUME_OFF);
    g_TitleOptions.setSoundEffectsVolume(FrontEnd::VOLUME_LOW);
    g_TitleOptions.setRumbleEnable(false);
    frontEnd().gotoOptionsPage();
    frontEnd().resetDefaults();
    EXPECT_EQ(g_TitleOptions.musicVolume, FrontEnd::VOLUME_HIGH);
    EXPECT_EQ(g_TitleOptions.soundEffectsVolume, FrontEnd::VOLUME_HIGH);
    EXPECT_TRUE(g_TitleOptions.rumbleEnable);
    EXPECT_EQ(sliderSetting(0), 3);
    EXPECT_EQ(sliderSetting(2), 1);
    EXPECT_EQ(frontEnd().getCurrentPage(), kOptionsPage);
}

TEST_F(FrontEndOptionsTest, ConfiguredDefaultsOutsideTheLevelsAreHeldToThem) {
    // Levels run from 0 to 3: 7 is held to 3 and -2 to 0.
    lua.run("settings = { defaultMusic = 7, defaultSound = -2 }");
    frontEnd().resetDefaults();
    EXPECT_EQ(FrontEnd::optionsMusicSetting, 3);
    EXPECT_EQ(FrontEnd::optionsSoundSetting, 0);
    EXPECT_EQ(g_TitleOptions.soundEffectsVolume, FrontEnd::VOLUME_OFF);
}

TEST_F(FrontEndOptionsTest, TheRumbleTestRunsWhileItsSliderHasTheFocus) {
    Page& page = *frontEnd().getPage(kOptionsPage);
    frontEnd().gotoOptionsPage();
    // Control 2 must have the focus first, since updateOptions stops the rumble as soon as the
    // focus is elsewhere.
    page.setFocus(2);
    frontEnd().setRumbleLevel(1);
    EXPECT_EQ(getGameController().rumble, 1.0f);
    frontEnd().updateOptions(&page);
    EXPECT_EQ(getGameController().rumble, 1.0f) << "half a second has not passed";
    page.setFocus(1);
    frontEnd().updateOptions(&page);
    EXPECT_EQ(getGameController().rumble, 0.0f) << "the focus moved away";
}

TEST_F(FrontEndOptionsTest, ALoadedSlotBringsItsStoredOptions) {
    // The stored values are volumes, not levels: -5 gives medium, level 2, and -100 gives off.
    gameSaveFile.musicVolume = -5.0f;
    gameSaveFile.soundEffectsVolume = -100.0f;
    gameSaveFile.rumbleEnabled = 0;
    frontEnd().setOptionsFromLoad();
    EXPECT_EQ(g_TitleOptions.musicVolume, FrontEnd::VOLUME_MED);
    EXPECT_EQ(g_TitleOptions.soundEffectsVolume, FrontEnd::VOLUME_OFF);
    EXPECT_FALSE(g_TitleOptions.rumbleEnable);
    EXPECT_EQ(sliderSetting(0), 2);
}

}  // namespace
}  // namespace game
