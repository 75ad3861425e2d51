/*
 * Slides the portraits, and during a level the inventory icons too, in and out of view. One list
 * holds the portraits first and the icons from `kFirstIcon` on; `startLevel` appends the icons and
 * listens to the shared values that switch them, and `endLevel` undoes both. `activate` only
 * starts a slide, and repeated calls of `update` carry it out.
 */
#include "main/hud/PlayerSelectHUD.h"

#include "main/hud/UIQuad.h"

#include <array>
#include <cstdio>

namespace game {
namespace {

// Indexed by slot, then 0 for the inactive picture and 1 for the active one.
constexpr std::array<std::array<const char*, 2>, HUD::kPortraits> kTextureNames{{
    {"interface/hud/pim_off.tif", "interface/hud/pim_on.tif"},
    {"interface/hud/tobrek_off.tif", "interface/hud/tobrek_on.tif"},
    {"interface/hud/maren_off.tif", "interface/hud/maren_on.tif"},
}};
constexpr std::array<const char*, HUD::kIcons> kInventorySharedStateNames{"inventory1", "inventory2", "inventory3"};

constexpr float kQuadSize = 45.0f;
constexpr float kPortraitY = 90.0f;
constexpr std::array<float, HUD::kPortraits> kPortraitX{-45.0f, -95.0f, -145.0f};
constexpr int kPortraitOrigin = 34;
constexpr int kIconOrigin = 33;
// Leaves a gap of 5 between icons 45 wide, the same as between the portraits.
constexpr float kIconSpacing = 50.0f;

bool isPortrait(int slot) {
    return slot >= 0 && slot < HUD::kPortraits;
}

}  // namespace

HUD::HUD(int active) : activePlayer(active) {
    for (int slot = 0; slot < kPortraits; ++slot)
        quads.push_back(new UIQuad(kPortraitX[slot], kPortraitY, kQuadSize, kQuadSize, kTextureNames[slot][0],
                                   kPortraitOrigin, {1, 1}));
    // A place without a quad after the portraits; loops over `quads` must allow for null.
    quads.push_back(nullptr);
    if (isPortrait(activePlayer))
        quads[activePlayer]->setTexture(kTextureNames[activePlayer][1]);
    forEachQuad([](UIQuad& quad) { quad.hide(); });
}

HUD::~HUD() {
    // Listening begins when the icons are made, so their presence tells whether it must end.
    // Otherwise the shared values would be left with a listener that no longer exists.
    if (quads.size() > kFirstIcon)
        listen(false);
    for (UIQuad* quad : quads)
        delete quad;
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
void HUD::forEachQuad(void (*action)(UIQuad&)) {
    for (UIQuad* quad : quads)
        if (quad)
            action(*quad);
}

void HUD::listen(bool on) {
    for (const char* name : kInventorySharedStateNames) {
        vorn::SharedValue* value = vorn::SharedValue::findOrCreate(name);
        if (on)
            value->addListener(this);
        else
            value->removeListener(this);
    }
}

void HUD::startLevel(const char* level) {
    textures.clear();
    for (int icon = 1; icon <= kIcons; ++icon)
        for (const char* state : {"off", "on"}) {
            char path[300];
            std::snprintf(path, sizeof path, "interface/inventory/%s/inventory%d_%s.tif", level ? level : "", icon,
                          state);
            // Each icon gets two paths, off and then on, so the icon at index 2 has its paths at 4
            // and 5.
            textures.emplace_back(path);
        }
    // Made only when the list of paths is complete, because a growing vector can move its strings
    // and invalidate pointers taken from them.
    for (int icon = 0; icon < kIcons; ++icon)
        quads.push_back(new UIQuad(icon * kIconSpacing, kPortraitY, kQuadSize, kQuadSize, textures[2 * icon].c_str(),
                                   kIconOrigin, {1, 1}));
    listen(true);
    activate(true);
    for (const char* name : kInventorySharedStateNames) {
        vorn::SharedValue* value = vorn::SharedValue::findOrCreate(name);
        // The values are found by name and may still hold what an earlier level left, so each one
        // starts at 0, the off state.
        value->set(0.0f);
    }
}

void HUD::endLevel() {
    if (quads.size() <= kFirstIcon)
        return;
    listen(false);
    for (std::size_t i = kFirstIcon; i < quads.size(); ++i)
        delete quads[i];
    quads.resize(kFirstIcon);
    // Cleared after the quads are gone, since they were given pointers into these strings.
    textures.clear();
}

void HUD::sharedValueChanged() {
    // The call does not say which value changed, so each icon is read again; only exactly 1 counts
    // as on. The size test covers a call while there are no icons.
    for (int icon = 0; icon < kIcons && kFirstIcon + icon < static_cast<int>(quads.size()); ++icon) {
        const bool on = vorn::SharedValue::findOrCreate(kInventorySharedStateNames[icon])->value == 1.0f;
        quads[kFirstIcon + icon]->setTexture(textures[2 * icon + (on ? 1 : 0)].c_str());
    }
}

void HUD::setActivePlayer(int slot) {
    if (slot == activePlayer || !isPortrait(slot))
        return;
    // The constructor accepts any number, so the previous player may have no portrait.
    if (isPortrait(activePlayer))
        quads[activePlayer]->setTexture(kTextureNames[activePlayer][0]);
    quads[slot]->setTexture(kTextureNames[slot][1]);
    activePlayer = slot;
    activate(true);
}

void HUD::activate(bool in) {
    // A request made during a slide is dropped, not queued.
    if (sliding || in == shown)
        return;
    slideDirection = in ? -1.0f : 1.0f;
    frameCount = 0;
    sliding = true;
    if (in)
        forEachQuad([](UIQuad& quad) { quad.show(); });
}

void HUD::update() {
    if (!sliding)
        return;
    const float step = slideDirection * (kSlideHeight / sFrames);
    for (UIQuad* quad : quads)
        if (quad)
            quad->move(quad->getX(), quad->getY() + step);
    // After `sFrames` steps the quads have moved by `kSlideHeight` in all. Only then does `shown`
    // change, and quads on their way out stay visible until this point.
    if (++frameCount < sFrames)
        return;
    sliding = false;
    shown = slideDirection < 0.0f;
    if (!shown)
        forEachQuad([](UIQuad& quad) { quad.hide(); });
}

}  // namespace game
