// The front end's options page: music and sound levels and rumble as sliders over the title options, whose level
// values come from the Lua table `settings`.
#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/frontend/FrontEnd.h"
#include "main/frontend/FrontEndPages.h"
#include "main/frontend/PageControls.h"
#include "main/frontend/TitleOptions.h"
#include "main/save/SaveGame.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

// Levels run from 0 (off) to 3 (high). An index that comes from a setting is held to that range
// before it reads a LevelTable.
constexpr int kLevels = 4;
constexpr int kHighLevel = 3;
// Position of the rumble slider in the order buildOptionsPage adds its controls. It is compared
// with the page's focus, so it has to move together with the controls[2] uses if the order
// changes.
constexpr int kRumbleControl = 2;
using LevelTable = std::array<float, kLevels>;

constexpr const char* kStrip = "interface/frontend/textures/offlomedhi.tif";
constexpr const char* kArrow = "interface/frontend/textures/arrow.tif";

/// The configured settings: the two level tables and the defaults. Read afresh each time.
struct OptionSettings {
    // Entry 0 has no configuration key, so off stays at VOLUME_OFF whatever the table says.
    LevelTable music{FrontEnd::VOLUME_OFF, FrontEnd::VOLUME_LOW, FrontEnd::VOLUME_MED, FrontEnd::VOLUME_HIGH};
    // Copied before the constructor's body runs, so the sound fallbacks are the built-in volumes
    // and not the configured music ones.
    LevelTable sound = music;
    float rumbleHi = 1.0f;
    int defaultMusic = kHighLevel;
    int defaultSound = kHighLevel;
    bool defaultRumble = true;

    OptionSettings() {
        const vorn::ConfigTable settings("settings");
        music[1] = settings.getFloat("musicLow", music[1]);
        music[2] = settings.getFloat("musicMed", music[2]);
        music[3] = settings.getFloat("musicHi", music[3]);
        sound[1] = settings.getFloat("soundLow", sound[1]);
        sound[2] = settings.getFloat("soundMed", sound[2]);
        sound[3] = settings.getFloat("soundHi", sound[3]);
        rumbleHi = settings.getFloat("rumbleHi", rumbleHi);
        // The level tables have four entries: a configured default outside them is held to their ends.
        defaultMusic = std::clamp(level(settings, "defaultMusic"), 0, kHighLevel);
        defaultSound = std::clamp(level(settings, "defaultSound"), 0, kHighLevel);
        // Rumble is on by default only when the value truncates to exactly 1: 1.9 counts as on,
        // while 0.5 and 2 count as off.
        defaultRumble = level(settings, "defaultRumble", 1) == 1;
    }

    // Reads a whole number through a float. The clamp to 1000 either way keeps the conversion
    // within int, and NaN or infinity gives the fallback. A value of 2.9 becomes 2; 5000 becomes
    // 1000, which the constructor then holds to 3.
    static int level(const vorn::ConfigTable& settings, const char* key, int fallback = kHighLevel) {
        const float value = settings.getFloat(key, static_cast<float>(fallback));
        return std::isfinite(value) ? kesh::truncateTo<int>(std::clamp(value, -1000.0f, 1000.0f)) : fallback;
    }
};

/// The level nearest to `volume`; ties go to the lower level, and a volume far from all of them is high.
int nearestLevel(float volume, const LevelTable& levels) {
    int index = kHighLevel;
    // A distance of 1000 or more, or NaN, never beats this start value, so the index stays at
    // high.
    float best = 1000.0f;
    for (int i = 0; i < kLevels; ++i) {
        const float distance = std::fabs(volume - levels[i]);
        // The strict comparison gives ties to the lower level: for 0.5 against 0, 0.25, 0.75 and
        // 1, index 1 wins at distance 0.25 and index 2 only equals it.
        if (distance < best) {
            index = i;
            best = distance;
        }
    }
    return index;
}

int heldLevel(int level) {
    return std::clamp(level, 0, kHighLevel);
}

std::uint32_t systemFrame() {
    return kesh::getSystemScheduler().getCurrentFrame();
}

}  // namespace

// Controls are reached by position elsewhere: music 0, sound 1, rumble 2, then the default button.
// The sliders are created with the configured defaults, which they keep for reset, and only
// afterwards moved to the current levels.
void FrontEnd::buildOptionsPage() {
    const OptionSettings settings;
    const float width = frontEndButtonWidth(ButtonWidth::Main);
    Page* page = addDialogPage(*this, kOptionsPage, nullptr, 0);
    // The cast turns a FrontEnd member pointer into one of its base menu, which is valid because
    // the page belongs to this FrontEnd.
    const auto slider = [&](const char* key, int initial, void (FrontEnd::*callback)(int)) {
        page->addControl(new FourPosSlider(
            key, {width, kDialogButtonHeight}, initial, static_cast<PageSetting>(callback), page, kDialogButtonTexture,
            kDialogButtonBrightTexture, {width, 80}, kStrip, {24, 24}, kArrow, {width, kDialogButtonHeight}, nullptr));
    };
    slider("musicvolume", settings.defaultMusic, &FrontEnd::setMusicLevel);
    slider("soundvolume", settings.defaultSound, &FrontEnd::setSoundLevel);
    page->addControl(new TwoPosSlider("rumble", {width, kDialogButtonHeight}, settings.defaultRumble ? 1 : 0,
                                      static_cast<PageSetting>(&FrontEnd::setRumbleLevel), page, nullptr));
    addDialogButton(*page, "default", width, static_cast<PageAction>(&FrontEnd::resetDefaults));
    page->layoutVert(-250, 125, -215);
    page->setDefaultFocus(0);
    page->backPage = kFrontPage;
    page->confirmCallback = static_cast<PageAction>(&FrontEnd::confirmOptions);
    page->cancelCallback = static_cast<PageAction>(&FrontEnd::cancelOptions);
    page->updateCallback = static_cast<PageUpdate>(&FrontEnd::updateOptions);

    // Has to come before the setSetting calls, since it fills the three fields they read.
    setOptionsFromCurrentSettings();
    const auto& controls = page->getControls();
    controls[0]->setSetting(optionsMusicSetting);
    controls[1]->setSetting(optionsSoundSetting);
    controls[2]->setSetting(optionsRumbleSetting);
}

void FrontEnd::setOptionsInTitle() {
    const OptionSettings settings;
    g_TitleOptions.setMusicVolume(settings.music[heldLevel(optionsMusicSetting)]);
    g_TitleOptions.setSoundEffectsVolume(settings.sound[heldLevel(optionsSoundSetting)]);
    g_TitleOptions.setRumbleEnable(optionsRumbleSetting != 0);
}

// Snaps the title's volumes to the nearest configured levels and writes them back, so a volume
// between two levels changes to the one the slider shows.
void FrontEnd::setOptionsFromCurrentSettings() {
    const OptionSettings settings;
    optionsMusicSetting = nearestLevel(g_TitleOptions.musicVolume, settings.music);
    optionsSoundSetting = nearestLevel(g_TitleOptions.soundEffectsVolume, settings.sound);
    optionsRumbleSetting = g_TitleOptions.rumbleEnable ? 1 : 0;
    setOptionsInTitle();
}

// Does the same snapping for the saved values. The fields and title options are updated even when
// the options page does not exist; the sliders follow only if it does.
void FrontEnd::setOptionsFromLoad() {
    const OptionSettings settings;
    optionsMusicSetting = nearestLevel(getSavedMusicVolume(), settings.music);
    optionsSoundSetting = nearestLevel(getSavedSoundVolume(), settings.sound);
    optionsRumbleSetting = getSavedRumbleEnable() ? 1 : 0;
    setOptionsInTitle();
    if (Page* page = getPage(kOptionsPage)) {
        const auto& controls = page->getControls();
        controls[0]->setSetting(optionsMusicSetting);
        controls[1]->setSetting(optionsSoundSetting);
        controls[2]->setSetting(optionsRumbleSetting);
    }
}

// Takes effect at once, before the page is confirmed, which is why cancelOptions has to write the
// old level back.
void FrontEnd::setMusicLevel(int level) {
    level = heldLevel(level);
    g_TitleOptions.setMusicVolume(OptionSettings().music[level]);
    optionsMusicSetting = level;
}

void FrontEnd::setSoundLevel(int level) {
    level = heldLevel(level);
    g_TitleOptions.setSoundEffectsVolume(OptionSettings().sound[level]);
    optionsSoundSetting = level;
}

// Records the choice but leaves g_TitleOptions alone; setOptionsInTitle passes it on later.
// Switching on starts a test rumble only while the rumble slider of the current page has focus, so
// a call made with focus elsewhere just stops the motor.
void FrontEnd::setRumbleLevel(int setting) {
    optionsRumbleSetting = setting == 1 ? 1 : 0;
    kesh::ControllerState& pad = getGameController();
    const Page* page = getPage(getCurrentPage());
    if (optionsRumbleSetting && page && page->getFocus() == kRumbleControl) {
        pad.rumble = OptionSettings().rumbleHi;
        rumbleTestStart = systemFrame();
        return;
    }
    pad.rumble = 0.0f;
}

int FrontEnd::updateOptions(Page* page) {
    kesh::ControllerState& pad = getGameController();
    const bool onRumble = page && page->getFocus() == kRumbleControl;
    const float testTicks = vorn::g_updateTicksPerSecond * RUMBLE_TIME;
    // The unsigned difference stays right when the frame counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 frames. A start of 0 means no test is running. At 60 ticks per second and a RUMBLE_TIME
    // of 0.5, the test would end after 30 frames.
    if (!onRumble || (rumbleTestStart != 0 && static_cast<float>(systemFrame() - rumbleTestStart) >= testTicks)) {
        pad.rumble = 0.0f;
        rumbleTestStart = 0;
    }
    // The first update after entry copies the levels that cancelOptions returns to. Later updates
    // must not repeat this, or the copies would follow the player's changes.
    if (optionsEntered) {
        originalOptionsMusicSetting = optionsMusicSetting;
        originalOptionsSoundSetting = optionsSoundSetting;
        originalOptionsRumbleSetting = optionsRumbleSetting;
        optionsEntered = false;
    }
    return 0;
}

void FrontEnd::confirmOptions() {
    setOptionsInTitle();
    setCurrentPage(kFrontPage);
    // Arms the copy in updateOptions for the next visit. Cancelling arms it too, because it ends
    // here.
    optionsEntered = true;
    kesh::RumbleHandle::setRumbleState(false, false);
    getGameController().rumble = 0.0f;
    rumbleTestStart = 0;
}

// Restores the sliders and then the fields, so the fields hold the original levels whatever the
// sliders did. confirmOptions then writes them to the title options and leaves the page.
void FrontEnd::cancelOptions() {
    if (Page* page = getPage(kOptionsPage)) {
        const auto& controls = page->getControls();
        controls[0]->setSetting(originalOptionsMusicSetting);
        controls[1]->setSetting(originalOptionsSoundSetting);
        controls[2]->setSetting(originalOptionsRumbleSetting);
    }
    optionsMusicSetting = originalOptionsMusicSetting;
    optionsSoundSetting = originalOptionsSoundSetting;
    optionsRumbleSetting = originalOptionsRumbleSetting;
    confirmOptions();
}

// Leaves the original levels untouched, so cancelling after a reset still returns to the levels
// held on entry.
void FrontEnd::resetDefaults() {
    const OptionSettings settings;
    optionsMusicSetting = settings.defaultMusic;
    optionsSoundSetting = settings.defaultSound;
    optionsRumbleSetting = settings.defaultRumble ? 1 : 0;
    setOptionsInTitle();
    if (Page* page = getPage(kOptionsPage))
        page->reset();
}

}  // namespace game
