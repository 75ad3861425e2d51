/*
 * Draws and runs the controls of a menu page: buttons, sliders and an animated picture. A control
 * takes its menu from the page that owns it and calls back into that menu through member pointers,
 * so a press or a slider step ends in a menu method. Sliders keep their setting and report it on
 * each step or reset, while rendering only reads it. Texts are looked up by key and can be fetched
 * again through refresh.
 */
#include "main/frontend/PageControls.h"

#include "elem/records/SurfaceResource.h"
#include "elem/vorn/ui/Font.h"
#include "main/frontend/PageDrawing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace game {
namespace {

using pagedraw::fontNamed;
using pagedraw::quad;
using pagedraw::text;
using pagedraw::texture;
using pagedraw::width;

// Sliders draw their frame at this height whatever their size says; size.y is used for the strip
// above it.
constexpr float kSliderHeight = 80;
constexpr float kArrowSize = 26;

}  // namespace

// The owner is used at once to find the menu, so it must not be null.
Control::Control(Page* owner, const char* fontName) : page(owner), menu(owner->getMenu()), font(fontNamed(fontName)) {}

const plim::FontResource* Control::getFont() const {
    return font ? font : page->getFont();
}

void Control::call(PageAction action) const {
    if (action)
        (menu->*action)();
}

// The negative offset asks render to centre the text across and use its standard height.
Button::Button(const char* textKey, kesh::Vec2f buttonSize, PageAction buttonAction, Page* owner,
               const char* textureName, const char* brightName, const char* fontName)
    : Button(textKey, buttonSize, {-1, -1}, buttonAction, owner, textureName, brightName, fontName) {}

Button::Button(const char* textKey, kesh::Vec2f buttonSize, kesh::Vec2f offset, PageAction buttonAction, Page* owner,
               const char* textureName, const char* brightName, const char* fontName)
    : Control(owner, fontName), action(buttonAction), key(textKey ? textKey : ""), size(buttonSize), textOffset(offset),
      texture(pagedraw::texture(textureName)), brightTexture(pagedraw::texture(brightName)) {
    refresh();
}

void Button::refresh() {
    label = PageMenu::getString(key.c_str()).c_str();
}

void Button::drawBackground() const {
    quad(texture, DIM_BACK_COLOR, pos.x, pos.y, size.x, size.y);
    if (focused)
        quad(brightTexture, BRIGHT_BACK_COLOR, pos.x, pos.y, size.x, size.y);
}

void Button::render() {
    drawBackground();
    // An offset of zero or less centres the label: text 100 wide on a button 300 wide starts at
    // 100.
    const float dx = textOffset.x > 0 ? textOffset.x : (size.x - width(getFont(), label.view())) / 2;
    const float dy = textOffset.y > 0 ? textOffset.y : 41;
    text(getFont(), focused ? BRIGHT_TEXT_COLOR : DIM_TEXT_COLOR, pos.x + dx, pos.y + dy, label.view());
}

LabelledButton::LabelledButton(const char* textKey, kesh::Vec2f buttonSize, PageAction buttonAction,
                               PageLabelUpdate update, void* userValue, Page* owner, const char* textureName,
                               const char* brightName, const char* fontName)
    : Button(textKey, buttonSize, buttonAction, owner, textureName, brightName, fontName), labelUpdate(update),
      user(userValue) {}

void LabelledButton::update() {
    if (labelUpdate)
        std::invoke(labelUpdate, menu, this, user);
}

void LabelledButton::render() {
    drawBackground();
    const kesh::Color4f& color = focused ? BRIGHT_TEXT_COLOR : DIM_TEXT_COLOR;
    text(getFont(), color, pos.x + (size.x - width(getFont(), label.view())) / 2, pos.y + 34, label.view());
    // The panel runs from the button's right edge to the mirror image of its left edge, so it
    // assumes a negative x. At x -255 and width 168 it is 342 wide and ends at 255.
    quad(nullptr, {0, 0, 0, 0.6f}, pos.x + size.x, pos.y + size.y * s_labelPosY / 100, 2 * std::abs(pos.x) - size.x,
         size.y * s_labelHeight / 100);
    text(getFont(), color, pos.x + size.x, pos.y + 34, valueText.view());
}

// The initial setting is also kept as the default that reset returns to, so moving the slider
// later does not change it.
Slider::Slider(const char* textKey, kesh::Vec2f sliderSize, int initial, PageSetting settingCallback, Page* owner,
               const char* fontName, int top)
    : Control(owner, fontName), callback(settingCallback), key(textKey ? textKey : ""),
      label(PageMenu::getString(key.c_str())), size(sliderSize), setting(initial), defaultSetting(initial),
      topSetting(top) {}

// Returns false when the step ran into an end. From 3 with a top of 3, a step of +1 stays at 3,
// still calls back with 3, and returns false.
bool Slider::step(int by) {
    const int wanted = setting + by;
    setting = std::clamp(wanted, 0, topSetting);
    if (callback)
        std::invoke(callback, menu, setting);
    return setting == wanted;
}

// Calls back even if the setting does not change, so the menu's own copy is brought into line.
void Slider::reset() {
    setting = defaultSetting;
    if (callback)
        std::invoke(callback, menu, setting);
}

void Slider::drawFrame(plim::SurfaceResource* back, plim::SurfaceResource* bright) const {
    quad(back, DIM_BACK_COLOR, pos.x, pos.y, size.x, kSliderHeight);
    if (focused)
        quad(bright, BRIGHT_BACK_COLOR, pos.x, pos.y, size.x, kSliderHeight);
    text(getFont(), focused ? BRIGHT_TEXT_COLOR : DIM_TEXT_COLOR, pos.x + (size.x - width(getFont(), label.view())) / 2,
         pos.y + 36, label.view());
}

// Despite its name, `percentage` is a fraction of the width: 0.25 on a slider 400 wide puts the
// arrow 100 from the left.
void Slider::drawArrow(plim::SurfaceResource* arrow, float percentage) const {
    quad(arrow, kesh::Color4f::WHITE, pos.x + size.x * percentage, pos.y - 0.6f, kArrowSize, kArrowSize);
}

TwoPosSlider::TwoPosSlider(const char* textKey, kesh::Vec2f sliderSize, int initial, PageSetting settingCallback,
                           Page* owner, const char* fontName)
    : Slider(textKey, sliderSize, initial, settingCallback, owner, fontName, 1) {
    for (int pair = 0; pair < 3; ++pair) {
        s_backDim[pair] =
            texture(kesh::FString<64>::formatted("interface/frontend/textures/button_%02d.tif", pair + 1).c_str());
        s_backBright[pair] = texture(
            kesh::FString<64>::formatted("interface/frontend/textures/button_%02d_bright.tif", pair + 1).c_str());
    }
    s_sliderTexture = texture("interface/frontend/textures/offon.tif");
    s_arrowTexture = texture("interface/frontend/textures/arrow.tif");
    // The textures above are fetched for every new slider, but the shared texts and font only for
    // the first: exchange returns the old flag and sets it in one step.
    if (std::exchange(s_init, true))
        return;
    s_off = PageMenu::getString("off").c_str();
    s_on = PageMenu::getString("on").c_str();
    s_settingsFont = vorn::ui::getDefaultFont();
}

void TwoPosSlider::refresh() {
    label = PageMenu::getString(key.c_str());
}

void TwoPosSlider::render() {
    drawFrame(s_backDim[0], s_backBright[0]);
    const plim::FontResource* settingsFont = s_settingsFont;
    const kesh::Color4f& color = focused ? BRIGHT_TEXT_COLOR : DIM_TEXT_COLOR;
    text(settingsFont, color, pos.x + size.x * s_arrowPercentage[0], pos.y - 10, s_off.view());
    text(settingsFont, color, pos.x + size.x * s_arrowPercentage[1], pos.y - 10, s_on.view());
    quad(s_sliderTexture, kesh::Color4f::WHITE, pos.x, pos.y - 62, size.x, size.y);
    drawArrow(s_arrowTexture, s_arrowPercentage[std::clamp(setting, 0, 1)]);
}

namespace {

// Puts the suffix before the extension, so "strip.tif" becomes "strip_off.tif"; a name without
// ".tif" just gets "_off" at its end.
std::string stripOffName(const char* strip) {
    std::string name = strip ? strip : "";
    if (name.ends_with(".tif"))
        return name.substr(0, name.size() - 4) + "_off.tif";
    return name + "_off";
}

}  // namespace

FourPosSlider::FourPosSlider(const char* textKey, kesh::Vec2f sliderSize, int initial, PageSetting settingCallback,
                             Page* owner, const char* background, const char* brightBackground,
                             kesh::Vec2f stripSizeValue, const char* strip, kesh::Vec2f arrowSizeValue,
                             const char* arrow, kesh::Vec2f backgroundSizeValue, const char* fontName)
    : Slider(textKey, sliderSize, initial, settingCallback, owner, fontName, 3), arrowTexture(texture(arrow)),
      stripTexture(texture(strip)), stripOffTexture(texture(stripOffName(strip).c_str())),
      backTexture(texture(background)), brightBackTexture(texture(brightBackground)), stripSize(stripSizeValue),
      arrowSize(arrowSizeValue), backgroundSize(backgroundSizeValue) {}

void FourPosSlider::refresh() {
    label = PageMenu::getString(key.c_str());
}

void FourPosSlider::render() {
    drawFrame(backTexture, brightBackTexture);
    // The separate picture for off is optional: without it, setting 0 shows the ordinary strip.
    plim::SurfaceResource* shown = setting == 0 && stripOffTexture ? stripOffTexture : stripTexture;
    quad(shown, kesh::Color4f::WHITE, pos.x, pos.y - 62, size.x, size.y);
    drawArrow(arrowTexture, s_arrowPercentage[std::clamp(setting, 0, 3)]);
}

// At least one tick per frame keeps update from dividing by zero. Calling update here loads a
// picture before the first render.
ProgressDisplay::ProgressDisplay(const char* framePrefix, int frames, int ticks, Page* owner, const char* fontName)
    : Control(owner, fontName), frameCount(frames), ticksPerFrame(std::max(ticks, 1)),
      prefix(framePrefix ? framePrefix : "") {
    update();
}

void ProgressDisplay::update() {
    frameName.printf("%s%02d.tif", prefix.c_str(), counter / ticksPerFrame);
    frame = texture(frameName.c_str());
    // With 15 frames of 5 ticks, counts 0 to 4 show picture 00 and 70 to 74 show 14; reaching 75
    // starts over. A frame count of zero or less stays on picture 00.
    if (++counter / ticksPerFrame >= frameCount)
        counter = 0;
}

void ProgressDisplay::render() {
    if (frame)
        quad(frame, kesh::Color4f::WHITE, pos.x, pos.y, 64, 64);
}

AcceptControl::AcceptControl(Page* owner, PageAction acceptAction) : Control(owner, nullptr), action(acceptAction) {}

}  // namespace game
