/*
 * Runs the meter as three HUD effects: a head that slides to and fro, a zone that slides to each
 * new centre, and the shelf behind them. Each tick update() steps the head if it may move, then
 * the zone, and both place their effects from the positions they keep. getScore() judges a throw
 * from those same positions, and hit() shows the result through effect inputs.
 */
#include "main/minigames/BobbleHeadMeter.h"

#include "elem/kesh/math/Damper.h"
#include "elem/kesh/math/Mat4f.h"

#include <algorithm>

namespace game {
namespace {

// The two effects use one input differently: the head takes its hit or miss on it, the zone its
// centre.
enum MeterInput { kCenterOrHit = kInputFree6, kZoneHit = kInputScrollDirection };

constexpr const char* kHeadEffect = "menus/train_game/fx_hud_bobblehead";
constexpr const char* kZoneEffect = "menus/train_game/fx_hud_target";
constexpr const char* kShelfEffect = "menus/train_game/fx_hud_shelf";

void loadFlyingOn(MenuItemHUD& item) {
    item.load(MenuItemDirection::FlyOn, {0, 0, 0});
}

void placeEffect(MenuItemHUD& item, const kesh::Vec3f& at) {
    kesh::Mat4f origin;
    origin.setTranslation(at);
    item.getEffect().setEffectOrigin(origin);
}

}  // namespace

BobbleHeadItem::BobbleHeadItem() : MenuItemHUD(kHeadEffect, hudCellID(), true, true) {
    loadFlyingOn(*this);
}

BobbleHeadItem::~BobbleHeadItem() = default;

void BobbleHeadItem::getEffectIOArrayInput(vorn::EffectIOArray* effectInputs) const {
    copyAndClear(effectInputs, {kCenterOrHit});
}

void BobbleHeadItem::step(float dt) {
    const float end = towardsHigh ? high : low;
    kesh::integrate_damper(&pos, end, dt, speed);
    // The turn needs exact equality, so it relies on the damper landing on the end, not just
    // nearing it.
    if (pos == end)
        towardsHigh = !towardsHigh;
    placeEffect(*this, {pos - low, effectPos.y, effectPos.z});
}

void BobbleHeadItem::HitOrMiss(bool hit) {
    setInput(kCenterOrHit, hit ? 1.0f : -1.0f);
}

void BobbleHeadItem::setup() {
    pos = 0.0f;
    low = 0.0f;
    high = BobbleHeadMeter::kScale;
}

TargetZoneItem::TargetZoneItem() : MenuItemHUD(kZoneEffect, hudCellID(), true, true) {
    loadFlyingOn(*this);
}

TargetZoneItem::~TargetZoneItem() = default;

void TargetZoneItem::getEffectIOArrayInput(vorn::EffectIOArray* effectInputs) const {
    copyAndClear(effectInputs, {kZoneHit});
}

bool TargetZoneItem::isMoving() const {
    return targetCenter != center || getOutput(0) == 1.0f;
}

void TargetZoneItem::step(float dt) {
    if (isMoving()) {
        kesh::integrate_damper(&center, targetCenter, dt, repositionRate);
        placeEffect(*this, {center, effectPos.y, effectPos.z});
    }
    setInput(kCenterOrHit, center);
}

BobbleHeadBG::BobbleHeadBG() : MenuItemHUD(kShelfEffect, hudCellID(), true, true) {
    loadFlyingOn(*this);
}

BobbleHeadBG::~BobbleHeadBG() = default;

BobbleHeadMeter::BobbleHeadMeter()
    : head(std::make_unique<BobbleHeadItem>()), zone(std::make_unique<TargetZoneItem>()),
      shelf(std::make_unique<BobbleHeadBG>()) {}

BobbleHeadMeter::~BobbleHeadMeter() = default;

void BobbleHeadMeter::flyOff(MenuItemDirection direction) {
    head->flyOff(direction);
    zone->flyOff(direction);
    shelf->flyOff(direction);
}

void BobbleHeadMeter::setupMeter(float center, float, float speed) {
    head->speed = speed;
    // Only the target changes here, so the zone slides there over later ticks: a share of 0.5
    // gives -0.75.
    zone->targetCenter = center * kScale;
}

float BobbleHeadMeter::getScore() const {
    const float pos = head->getPos();
    // The scale is negative, so the top is the larger number. With a centre of -0.75 and a size of
    // 0.4 the zone runs from -0.35 to -1.15; a head at -1.3 scores -0.15.
    const float top = zone->center + zone->zoneSize;
    const float bottom = zone->center - zone->zoneSize;
    if (pos >= bottom && pos <= top)
        return 0.0f;
    if (pos > top)
        return 1.0f;
    return pos - bottom;
}

void BobbleHeadMeter::hit(bool hit) {
    if (hit)
        zone->setInput(kZoneHit, 1.0f);
    head->HitOrMiss(hit);
}

void BobbleHeadMeter::update(float dt, bool held) {
    // Tested before the zone steps, so the head still waits during the tick in which the zone
    // arrives.
    if (!held && !zone->isMoving())
        head->step(dt);
    zone->step(dt);
}

}  // namespace game
