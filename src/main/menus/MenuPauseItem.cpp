/*
 * Draws the page of the pause menu at the frame effect's locators and keeps the option values. A
 * page change takes two steps: `switchTo` sets the target and triggers the effect, and `render`
 * adopts the page once the sequencer is at rest. Sound-effect and rumble changes go to
 * `g_TitleOptions` at once, while the music level stays an index here until the menu or the
 * destructor writes it out. The cursor is set from outside and decides both the highlighted row
 * and the option that a sideways step changes.
 */
#include "main/menus/MenuPauseItem.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/SurfaceResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/nodes/SequencerNode.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Text.h"
#include "main/framework/GameController.h"
#include "main/framework/PlaySound.h"
#include "main/frontend/TitleOptions.h"
#include "main/menus/MenuText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

constexpr const char* kSequencerNode = "pause_menu_sequencer";
/// The sequencer's segment at or below which the frame is at rest.
constexpr float kRestingSegment = 3;
constexpr const char* kVolumeBarEffect = "menus/pause/fx_hud_offlomedhi";
constexpr const char* kVolumeOffBarEffect = "menus/pause/fx_hud_offlomedhi_off";
constexpr const char* kRumbleBarEffect = "menus/pause/fx_hud_offon";
/// Where a bar that is not shown waits, off screen.
constexpr kesh::Vec3f kParkingPlace{400, 400, 400};
constexpr int kPageButtonTextOffsetX = 51;
constexpr int kPageButtonTextOffsetY = 26;
constexpr kesh::Vec2f kPromptSize{128, 64};

const kesh::Color4f kTextColor{0.15f, 0.15f, 0.15f, 1.0f};
const kesh::Color4f kHighlightColor{0.3f, 0.15f, 0.11f, 1.0f};
// The rows that are not chosen are paler than the other texts: in the text colour they would differ from the chosen row
// by a tint alone (1.15:1), where this stands 3:1 apart from it and from the paper.
const kesh::Color4f kUnchosenColor{0.58f, 0.5f, 0.42f, 1.0f};

const kesh::Color4f& rowColor(bool chosen) {
    return chosen ? kHighlightColor : kUnchosenColor;
}

struct ButtonPrompt {
    int mask;
    const char* textKey;
    const char* locator;
    const char* texture;
};

// Select and Back share a locator, so a mask must not hold both; Confirm and Cancel have one each
// and can stand side by side.
constexpr ButtonPrompt s_buttonPrompts[] = {
    {MenuPauseItem::PromptSelect, "mnu_select", "selectButtonOnlyLocator", "interface/frontend/textures/select.tif"},
    {MenuPauseItem::PromptBack, "mnu_back", "selectButtonOnlyLocator", "interface/frontend/textures/back.tif"},
    {MenuPauseItem::PromptConfirm, "mnu_confirm", "selectButtonLocator", "interface/frontend/textures/select.tif"},
    {MenuPauseItem::PromptCancel, "mnu_cancel", "backButtonLocator", "interface/frontend/textures/back.tif"},
};

kesh::Color4f withAlpha(kesh::Color4f color, float alpha) {
    color.a = alpha;
    return color;
}

// With a scale of 33 the levels 0 to 3 give 0, 33, 66 and 99.
float barValue(int index, int scale) {
    return static_cast<float>(std::clamp(index * scale, 0, 100));
}

/// The index of the level nearest to `volume`; on a tie the lower index.
int nearestLevel(float volume, const std::array<float, 4>& levels) {
    // The result stays 3 if no level is nearer than 1000. With levels -100, -10, -5 and 0, a
    // volume of -7 is 93, 3, 2 and 7 away and gives 2; -7.5 is as far from -10 as from -5 and
    // gives 1.
    int nearest = 3;
    float distance = 1000;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(levels[i] - volume) < distance) {
            distance = std::fabs(levels[i] - volume);
            nearest = i;
        }
    }
    return nearest;
}

void playStepSound(int before, int after) {
    if (after < before)
        playSound("menus/sounds/left");
    else if (after > before)
        playSound("menus/sounds/right");
}

}  // namespace

std::vector<std::string> MenuPauseItem::sm_text;

MenuOptionBarItem::MenuOptionBarItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored)
    : MenuItemHUD(effectName, cell, selectable, ignored) {}

void MenuOptionBarItem::setIgs(int newValue) {
    value = static_cast<float>(std::clamp(newValue, 0, 100));
    inputs[kInputFree6] = value;
}

// Does nothing before the effect is loaded, so a bar has to be loaded first and placed after.
void MenuOptionBarItem::setPosition(const kesh::Mat4f* origin) {
    if (origin && !effect.empty())
        effect.setEffectOrigin(*origin);
}

MenuPauseItem::MenuPauseItem(const char* effectName, plim::CellID cell, bool single, bool selectable, bool ignored)
    : MenuItemHUD(effectName, cell, selectable, ignored), font(findHudFont(kFontName)), singleEntry(single) {
    // The order counts. The levels must be read before `InitOptionBar`, which picks the nearest of
    // them, and the music may be muted only after it: muted earlier, `musicIndex` would come out
    // as 0 and the destructor would leave the music off.
    const vorn::ConfigTable settings("settings");
    volumeLevels[1] = settings.getFloat("musicLow", VOLUME_LOW);
    volumeLevels[2] = settings.getFloat("musicMed", VOLUME_MED);
    volumeLevels[3] = settings.getFloat("musicHi", VOLUME_HIGH);
    InitOptionBar();
    g_TitleOptions.setMusicVolume(VOLUME_OFF);
}

MenuPauseItem::~MenuPauseItem() {
    g_TitleOptions.setMusicVolume(getMusicVolume());
    turnOffControls();
}

// The scroll direction is not in the list, so it holds its value until it is set back to 0.
void MenuPauseItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {kInputFlyDirection, kInputFree6});
}

bool MenuPauseItem::isIdle() const {
    const vorn::EffectGraph* graph = effect.getNodeGraph();
    const vorn::Node* sequencer = graph ? graph->getNodeByName(kSequencerNode) : nullptr;
    // A missing graph, node or attribute counts as idle; otherwise the text would stay hidden
    // without it.
    if (!sequencer || sequencer->numAttributes() <= vorn::SequencerNode::CurrentSeg)
        return true;
    return sequencer->attr(vorn::SequencerNode::CurrentSeg) <= kRestingSegment;
}

void MenuPauseItem::InitOptionBar() {
    musicIndex = nearestLevel(g_TitleOptions.musicVolume, volumeLevels);
    soundIndex = nearestLevel(g_TitleOptions.soundEffectsVolume, volumeLevels);
    rumble = g_TitleOptions.rumbleEnable ? 1 : 0;
}

// Until `render` takes `targetPage` over, `Switching` draws nothing and `handleOption` does
// nothing. Input 6 is a trigger here, while on a bar's effect it carries the value.
void MenuPauseItem::switchTo(TextState page) {
    targetPage = page;
    textState = TextState::Switching;
    inputs[kInputFree6] = 1.0f;
}

void MenuPauseItem::switchToPause() {
    switchTo(TextState::Pause);
    inputs[kInputScrollDirection] = 0;
    turnOffControls();
}

void MenuPauseItem::switchToOption() {
    switchTo(TextState::Options);
}

void MenuPauseItem::switchToMission() {
    switchTo(TextState::Mission);
}

void MenuPauseItem::switchToQuitConfirm() {
    switchTo(TextState::QuitConfirm);
}

void MenuPauseItem::fadeInText() {
    fadeFrames = 5;
    textAlpha = 0;
}

void MenuPauseItem::saveCurrentOptionSettings() {
    savedMusicIndex = musicIndex;
    savedSoundIndex = soundIndex;
    savedRumble = rumble;
}

void MenuPauseItem::resetOptionsToPreviousSettings() {
    musicIndex = savedMusicIndex;
    soundIndex = savedSoundIndex;
    rumble = savedRumble;
    // Only these two are written out. The music level follows from `musicIndex`, which is read
    // through `getMusicVolume`.
    g_TitleOptions.setSoundEffectsVolume(volumeLevels[soundIndex]);
    g_TitleOptions.setRumbleEnable(rumble != 0);
}

kesh::Mat4f MenuPauseItem::GetScrollBarMarkerPos(int index) const {
    char name[32];
    std::snprintf(name, sizeof name, "sbarLocator%d", index);
    const vorn::TransformNode* marker = findLocator(name);
    return marker ? marker->getWorldTransform() : kesh::Mat4f::identity;
}

void MenuPauseItem::turnOffControls() {
    inputs[kInputScrollDirection] = 0;
    for (Bar* bar : {&musicBar, &soundBar, &rumbleBar, &musicOffBar, &soundOffBar})
        bar->reset();
}

// Both bars stay loaded and only trade places, so a step between levels 0 and 1 needs no loading.
void MenuPauseItem::placeVolumeBars(Bar& bar, Bar& offBar, int index, int marker) {
    const kesh::Mat4f shown = GetScrollBarMarkerPos(marker);
    kesh::Mat4f parked;
    parked.setTranslation(kParkingPlace);
    bar->setPosition(index == 0 ? &parked : &shown);
    offBar->setPosition(index == 0 ? &shown : &parked);
}

void MenuPauseItem::makeVolumeBars(Bar& bar, Bar& offBar, int index, int marker) {
    // The pair is made together, so the first bar stands for both, and a repeated call does not
    // build a second set.
    if (bar)
        return;
    bar = std::make_unique<MenuOptionBarItem>(kVolumeBarEffect, cell, true, false);
    offBar = std::make_unique<MenuOptionBarItem>(kVolumeOffBarEffect, cell, true, false);
    bar->load(MenuItemDirection::FlyOn, {0, 0, 0});
    offBar->load(MenuItemDirection::FlyOn, {0, 0, 0});
    bar->setIgs(static_cast<int>(barValue(index, 33)));
    placeVolumeBars(bar, offBar, index, marker);
}

// The markers are 0 for music, 1 for sound and 2 for rumble.
void MenuPauseItem::fadeInOptions() {
    textState = TextState::Options;
    makeVolumeBars(musicBar, musicOffBar, musicIndex, 0);
    makeVolumeBars(soundBar, soundOffBar, soundIndex, 1);
    if (!rumbleBar) {
        rumbleBar = std::make_unique<MenuOptionBarItem>(kRumbleBarEffect, cell, true, false);
        rumbleBar->load(MenuItemDirection::FlyOn, {0, 0, 0});
        const kesh::Mat4f marker = GetScrollBarMarkerPos(2);
        rumbleBar->setPosition(&marker);
        rumbleBar->setIgs(rumble * 100);
    }
    fadeInText();
}

// From 0 a step of +1 gives index 1: the off bar is parked, the real one takes the marker and
// shows 33. From 3 it stays at 3, without a sound.
void MenuPauseItem::stepVolume(int& index, int delta, Bar& bar, Bar& offBar, int marker) {
    const int before = index;
    index = std::clamp(index + delta, 0, 3);
    if (bar && offBar)
        placeVolumeBars(bar, offBar, index, marker);
    playStepSound(before, index);
    if (bar)
        bar->setIgs(static_cast<int>(barValue(index, 33)));
}

void MenuPauseItem::handleOption(int delta) {
    if (textState != TextState::Options)
        return;
    switch (cursor) {
    case RowMusic: stepVolume(musicIndex, delta, musicBar, musicOffBar, 0); break;
    case RowSound:
        stepVolume(soundIndex, delta, soundBar, soundOffBar, 1);
        // Sound effects take the new level at once; the music needs no such line, as
        // `MenuPause::updateTask` sets it while its row is chosen.
        g_TitleOptions.setSoundEffectsVolume(volumeLevels[soundIndex]);
        break;
    case RowRumble: {
        const int before = rumble;
        rumble = std::clamp(rumble + delta, 0, 1);
        g_TitleOptions.setRumbleEnable(rumble != 0);
        playStepSound(before, rumble);
        // Only the step from off to on gives a trial rumble. The frame is kept so that
        // `MenuPause::updateTask` can stop it after `RUMBLE_TIME`.
        if (rumble > before) {
            getGameController().rumble = vorn::ConfigTable("settings").getFloat("rumbleHi", 1.0f);
            rumbleStartFrame = static_cast<float>(kesh::getSystemScheduler().getCurrentFrame());
        }
        if (rumbleBar)
            rumbleBar->setIgs(rumble * 100);
        break;
    }
    default: break;
    }
}

// With 5 fade frames the alpha goes 0.2, 0.4, 0.6, 0.8, 1. The snap from 0.95 keeps later calls
// from passing 1.
void MenuPauseItem::advanceFade() {
    if (textAlpha >= 0.95f)
        textAlpha = 1.0f;
    else
        textAlpha += 1.0f / static_cast<float>(fadeFrames);
}

// The locator and the text are both one past the row: row 0 uses "pauseLocator1" and text 1, the
// resume entry. A text that is not loaded is left out.
void MenuPauseItem::renderRow(int row) {
    char locator[32];
    std::snprintf(locator, sizeof locator, "pauseLocator%d", row + 1);
    const kesh::Color4f& color = rowColor(row == cursor);
    if (static_cast<std::size_t>(row + 1) < sm_text.size())
        renderTextAtLocator(sm_text[row + 1].c_str(), locator, font, withAlpha(color, textAlpha));
}

void MenuPauseItem::render() {
    // This also holds back a page change: with the text off or the frame moving, the `Switching`
    // step below is not reached and the page stays pending.
    if (!textOn || !isIdle())
        return;
    // One call takes the new page over and the next draws it. The quit question needs no setup, as
    // it is drawn without the fade.
    if (textState == TextState::Switching) {
        textState = targetPage;
        if (textState == TextState::Options)
            fadeInOptions();
        else if (textState == TextState::Mission)
            inputs[kInputScrollDirection] = 1.0f;
        else if (textState == TextState::Pause)
            fadeInText();
        return;
    }
    const auto text = [](int index) { return static_cast<std::size_t>(index) < sm_text.size() ? sm_text[index].c_str() : ""; };
    switch (textState) {
    case TextState::Pause:
    case TextState::Options: {
        advanceFade();
        renderTextAtLocator(text(TextLabel), "label", font, withAlpha(kTextColor, textAlpha));
        const bool pause = textState == TextState::Pause;
        // Rows 0 to 4 on the pause page, or row 0 alone with a single entry, and rows 5 to 7 on
        // the options page.
        const int first = pause ? RowResume : RowMusic;
        const int last = pause ? (singleEntry ? RowResume : RowQuit) : RowRumble;
        for (int row = first; row <= last; ++row)
            renderRow(row);
        renderButtonPrompts(pause ? PromptSelect : PromptConfirm | PromptCancel);
        break;
    }
    case TextState::Mission: renderButtonPrompts(PromptBack); break;
    case TextState::QuitConfirm: {
        for (int line = 0; line < 4; ++line) {
            char locator[32];
            std::snprintf(locator, sizeof locator, "locatorAreYouSure%d", line + 1);
            renderTextAtLocator(text(TextAreYouSure1 + line), locator, font, kTextColor);
        }
        renderTextAtLocator(text(TextYes), "locatorYes", font, rowColor(cursor == RowYes));
        renderTextAtLocator(text(TextNo), "locatorNo", font, rowColor(cursor == RowNo));
        renderButtonPrompts(PromptSelect);
        break;
    }
    case TextState::Switching: break;
    }
}

void MenuPauseItem::renderButtonPrompts(int mask) {
    const plim::FontResource* promptFont = findHudFont(kFontName);
    for (const ButtonPrompt& prompt : s_buttonPrompts) {
        if (!(mask & prompt.mask))
            continue;
        const std::string label = helpTextAt(("helptext.generic." + std::string(prompt.textKey)).c_str(), "XXXX");
        kesh::Vec2f at = getLocatorScreenPos(prompt.locator);
        // Without a font the width counts as 0 and only the image is drawn.
        const float width = promptFont ? vorn::ui::stringExtent(promptFont, label) : 0;
        // Centres the 64-high image on the locator's height, then image offset and label together
        // on its x: a label 100 wide moves the start left by 50 + 25.5 = 75.5, and the label
        // begins 51 right of that.
        at.y -= 32;
        at.x -= 0.5f * width + 0.5f * kPageButtonTextOffsetX;
        gorel::drawing::setupShader(kesh::Color4f::WHITE, vorn::findResource<plim::SurfaceResource>(prompt.texture),
                                    0, gorel::drawing::ShaderFlag::Clamp);
        gorel::drawing::drawQuad(at.x, at.y, kPromptSize.x, kPromptSize.y);
        if (promptFont) {
            vorn::ui::setupFontShader(promptFont, kTextColor);
            vorn::ui::drawText(promptFont, {at.x + kPageButtonTextOffsetX, at.y + kPageButtonTextOffsetY}, label, 1.0f);
        }
        gorel::drawing::flush();
    }
}

}  // namespace game
