/*
 * Connects HUD values to effects through numbered inputs. Setters such as `updateHealth`,
 * `swapItem` and `setTime` write `inputs`; the effect gets them through `getEffectIOArrayInput`,
 * which in most elements also clears the inputs that should fire once. Counts take another path:
 * the element finds a locator node in its effect, maps the node's world position to the screen and
 * draws the number there as text.
 */
#include "main/hud/MenuItemHUD.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/math/Damper.h"
#include "elem/records/FontResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Font.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/ui/Text.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Globals.h"

#include <cstdio>

namespace game {
namespace {

// Half the HUD plane's width and height, in the effects' units.
constexpr float kPlaneHalfWidth = -3.2f;
constexpr float kPlaneHalfHeight = 2.4f;

vorn::GameStateVar& healthSlideRate() {
    static vorn::GameStateVar rate("* health slide rate", 0.2f);
    return rate;
}

}  // namespace

plim::CellID hudCellID() {
    if (!vorn::g_sim || !globals.hudCell)
        return plim::CellID::INVALID;
    return vorn::g_sim->getCellID(globals.hudCell);
}

const plim::FontResource* findHudFont(const char* name) {
    if (const auto* font = vorn::findResource<plim::FontResource>(name))
        return font;
    return vorn::ui::getDefaultFont();
}

MenuItemHUD::MenuItemHUD(const char* name, plim::CellID effectCell, bool isSelectable, bool ignored)
    : MenuItem(name, effectCell, isSelectable, ignored) {}

void MenuItemHUD::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    *array = inputs;
}

// The copy comes before the clearing, so a one-shot is delivered by one read and the next read
// finds 0. Reading therefore consumes it: a second reader would miss the event.
void MenuItemHUD::copyAndClear(vorn::EffectIOArray* array, std::initializer_list<int> oneShots) const {
    *array = inputs;
    for (int index : oneShots)
        inputs[index] = 0.0f;
}

// Null for an effect without a graph, a null or unknown name, or a node that is not a transform.
vorn::TransformNode* MenuItemHUD::findLocator(const char* locator) const {
    vorn::EffectGraph* graph = effect.getNodeGraph();
    vorn::Node* node = graph && locator ? graph->getNodeByName(locator) : nullptr;
    return node ? node->isTransformNode() : nullptr;
}

kesh::Vec2f MenuItemHUD::getLocatorScreenPos(const char* locator) const {
    const vorn::TransformNode* node = findLocator(locator);
    if (!node)
        return {0, 0};
    const kesh::Vec3f at = node->getWorldTransform().translation();
    const kesh::Vec2f screen = vorn::ui::getScreenDim();
    // The half width is negative because x falls from left to right. On a 640 by 480 screen, x =
    // 1.6 and z = 1.2 give (-160, 120), which is left of the centre and above it.
    return {(at.x / kPlaneHalfWidth) * (screen.x * 0.5f), (at.z / kPlaneHalfHeight) * (screen.y * 0.5f)};
}

void MenuItemHUD::renderTextAtLocator(const char* text, const char* locator, const plim::FontResource* font,
                                      kesh::Color4f color) {
    if (!text || !font)
        return;
    kesh::Vec2f at = getLocatorScreenPos(locator);
    // Drawing starts at the text's left end, so half its width is taken off to centre it.
    at.x -= vorn::ui::stringExtent(font, text) * 0.5f;
    vorn::ui::setupFontShader(font, color);
    vorn::ui::drawText(font, at, text, 1.0f);
    gorel::drawing::flush();
}

HUD_HealthItem::HUD_HealthItem(const char* name, plim::CellID effectCell, float full, bool isSelectable, bool ignored)
    : MenuItemHUD(name, effectCell, isSelectable, ignored), maximum(full), target(full), shown(full) {}

float HUD_HealthItem::share(float value) const {
    return maximum > 0.0f ? value / maximum : 0.0f;
}

void HUD_HealthItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {kInputFlyDirection});
}

void HUD_HealthItem::updateHealth(float value, bool slide) {
    // The target changes at once in both cases; with `slide`, `update` brings the shown value
    // after it.
    target = value;
    if (slide)
        return;
    shown = value;
    inputs[kInputFree6] = share(value);
}

void HUD_HealthItem::update() {
    if (shown == target)
        return;
    // The damper works on shares of the bar, not on health points, so the pace on screen does not
    // depend on the maximum.
    float bar = share(shown);
    const float goal = share(target);
    kesh::integrate_damper(&bar, goal, vorn::g_secondsPerUpdateTick, healthSlideRate().get());
    // At the goal `shown` takes `target` itself. Multiplying the share back could miss it by a
    // rounding error, and the equality test at the top would then never end the slide.
    shown = bar == goal ? target : maximum * bar;
    inputs[kInputFree6] = bar;
}

void HUD_CharacterIconItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {7});
}

void HUD_ActionItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    // Input 6 holds the action code, which is a lasting state, so it is not cleared with the two
    // events.
    copyAndClear(array, {7, 8});
}

void HUD_BGItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    // The roles are swapped here compared with the portrait: input 6 is the pulse, and input 7
    // keeps its value.
    copyAndClear(array, {kInputFree6});
}

void HUD_BGItem::activate(int who) {
    inputs[7] = static_cast<float>(who);
    inputs[kInputFree6] = 1.0f;
}

// The font is looked up once, here, so one that is loaded later is not picked up.
Hud_CounterItem::Hud_CounterItem(const char* name, plim::CellID effectCell, bool isSelectable, bool ignored)
    : MenuItemHUD(name, effectCell, isSelectable, ignored), font(findHudFont(kFontName)) {}

void Hud_CounterItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {7, kInputFlyDirection});
}

void Hud_CounterItem::onEffectOutputChanged(const vorn::EffectIOArray& array) {
    outputs = array;
}

void Hud_CounterItem::swapItem(int) {
    inputs[kInputFree6] = 1.0f;
    inputs[7] = 1.0f;
}

void Hud_CounterItem::renderCount(kesh::Color4f color) {
    // Enough for any 32-bit count: -2147483648 takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    renderTextAtLocator(text, kCountLocator, font, color);
}

void Hud_CounterItem::render() {
    renderCount({1.0f, 1.0f, 0.2f, 0.7f});
}

void HUD_TokenItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    // Clears input 6 as well, unlike the base class, so that the sequence for an arriving token
    // plays once.
    copyAndClear(array, {kInputFree6, 7, kInputFlyDirection});
}

void HUD_TokenItem::render() {
    renderCount({1.0f, 1.0f, 1.0f, 0.7f});
}

void Hud_TimerItem::setTime(int seconds) {
    // 125 seconds become 2, 0 and 5. Minutes are not split into digits, so 754 seconds give 12, 3
    // and 4.
    inputs[kInputFree6] = static_cast<float>(seconds / 60);
    inputs[7] = static_cast<float>((seconds % 60) / 10);
    inputs[8] = static_cast<float>((seconds % 60) % 10);
}

}  // namespace game
