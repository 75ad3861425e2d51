// The one element of the pause menu: its frame effect, the texts of the page shown at the effect's locators, the
// button prompts and, on the options page, the bars of the three options.
#pragma once

#include "main/hud/MenuItemHUD.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kesh {
struct Mat4f;
}

namespace game {

/// A bar that shows a value from 0 to 100 on its effect's input 6.
class MenuOptionBarItem : public MenuItemHUD {
public:
    MenuOptionBarItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored);

    void update() override {}
    /// Held to 0..100.
    void setIgs(int value);
    void setPosition(const kesh::Mat4f* origin);
    float getValue() const { return value; }

private:
    float value = 0;
};

class MenuPauseItem : public MenuItemHUD {
public:
    static constexpr float VOLUME_OFF = -100;
    static constexpr float VOLUME_LOW = -10;
    static constexpr float VOLUME_MED = -5;
    static constexpr float VOLUME_HIGH = 0;
    /// Seconds that the pad rumbles when rumble is switched on.
    static constexpr float RUMBLE_TIME = 0.5f;
    static constexpr const char* kFontName = "interface/hud/fonts/glinde_mt_regular24b";

    /// What the item draws.
    enum class TextState { Pause = 0, Options = 1, Mission = 2, Switching = 3, QuitConfirm = 4 };
    /// The rows, which also index the pause texts less one.
    enum Row {
        RowResume = 0,
        RowFile = 1,
        RowMission = 2,
        RowOption = 3,
        RowQuit = 4,
        RowMusic = 5,
        RowSound = 6,
        RowRumble = 7,
        RowYes = 12,
        RowNo = 13,
    };
    /// The pause texts, by index.
    enum Text { TextLabel = 0, TextAreYouSure1 = 9, TextYes = 13, TextNo = 14 };
    /// The prompts' mask bits.
    enum Prompt { PromptSelect = 1, PromptBack = 2, PromptCancel = 4, PromptConfirm = 8 };

    /// The pause texts, loaded once by `MenuPause::loadStrings`.
    static std::vector<std::string> sm_text;

    MenuPauseItem(const char* effectName, plim::CellID cell, bool singleEntry, bool selectable, bool ignored);
    ~MenuPauseItem() override;

    /// Inputs 3 (fly direction) and 6 (page trigger) are seen by one read.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void render() override;
    void renderButtonPrompts(int mask);
    /// A step of -1 (left) or +1 (right) of the option on the cursor's row; only on the options page.
    void handleOption(int delta);
    void fadeInOptions();
    /// The option indices nearest to the title options.
    void InitOptionBar();
    /// The matrix of the locator "sbarLocator<index>", or the identity.
    kesh::Mat4f GetScrollBarMarkerPos(int index) const;
    /// Removes the option bars.
    void turnOffControls();

    void switchToPause();
    void switchToOption();
    void switchToMission();
    void switchToQuitConfirm();
    void fadeInText();
    void turnOnText() { textOn = true; }
    void turnOffText() { textOn = false; }
    void saveCurrentOptionSettings();
    void resetOptionsToPreviousSettings();
    float getMusicVolume() const { return volumeLevels[musicIndex]; }
    /// True while the effect's sequencer "pause_menu_sequencer" is at segment 3 or before; also without one.
    bool isIdle() const;

    void setCursor(int row) { cursor = row; }
    int getCursor() const { return cursor; }
    TextState getTextState() const { return textState; }
    int getMusicIndex() const { return musicIndex; }
    int getSoundIndex() const { return soundIndex; }
    int getRumble() const { return rumble; }
    float getTextAlpha() const { return textAlpha; }
    float getRumbleStartFrame() const { return rumbleStartFrame; }
    const MenuOptionBarItem* getMusicBar() const { return musicBar.get(); }
    const MenuOptionBarItem* getRumbleBar() const { return rumbleBar.get(); }

private:
    using Bar = std::unique_ptr<MenuOptionBarItem>;

    void switchTo(TextState page);
    void advanceFade();
    void renderRow(int row);
    /// Shows the bar, or its "off" stand-in when `index` is 0, at the marker; the other waits off screen.
    void placeVolumeBars(Bar& bar, Bar& offBar, int index, int marker);
    void makeVolumeBars(Bar& bar, Bar& offBar, int index, int marker);
    void stepVolume(int& index, int delta, Bar& bar, Bar& offBar, int marker);

    int cursor = 0;
    const plim::FontResource* font;
    TextState textState = TextState::Switching;
    TextState targetPage = TextState::Pause;
    Bar musicBar, soundBar, rumbleBar, musicOffBar, soundOffBar;
    int musicIndex = 0;
    int soundIndex = 0;
    int rumble = 0;
    int savedMusicIndex = 0;
    int savedSoundIndex = 0;
    int savedRumble = 0;
    float textAlpha = 0;
    int fadeFrames = 5;
    bool textOn = true;
    float rumbleStartFrame = 0;
    bool singleEntry;
    std::array<float, 4> volumeLevels{VOLUME_OFF, VOLUME_LOW, VOLUME_MED, VOLUME_HIGH};
};

}  // namespace game
