// The bobble-head game's HUD meter: a head that slides up and down a scale, and the red zone that a throw must catch
// it in. The scale runs from 0 at the top to -1.5 at the bottom, in meter units.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/hud/MenuItemHUD.h"

#include <memory>

namespace game {

/// The head marker: runs between `low` and `high` at `speed` units a second, turning at each end. Input 6 pulses 1
/// on a hit and -1 on a miss.
class BobbleHeadItem : public MenuItemHUD {
public:
    BobbleHeadItem();
    ~BobbleHeadItem() override;

    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    /// One tick of `dt` seconds.
    void step(float dt);
    float getPos() const { return pos; }
    void HitOrMiss(bool hit);
    void setup();

    float speed = 0.5f;
    kesh::Vec3f effectPos{0, 0, 0};
    float pos = 0.0f;
    float low = 0.0f;
    float high = -1.5f;
    bool towardsHigh = true;
};

/// The target zone: `center` ± `zoneSize`, sliding at `repositionRate` units a second to a new `targetCenter`.
/// Input 6 is the centre; input 7 pulses 1 on a hit.
class TargetZoneItem : public MenuItemHUD {
public:
    TargetZoneItem();
    ~TargetZoneItem() override;

    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void step(float dt);
    /// Sliding to a new centre, or its effect in a transition.
    bool isMoving() const;

    kesh::Vec3f effectPos{0, 0, 0};
    float center = 0.0f;
    float targetCenter = 0.0f;
    float fullScale = 1.0f;  ///< read, not applied
    float zoneSize = 0.4f;
    float repositionRate = 1.6f;
};

/// The scale behind both.
class BobbleHeadBG : public MenuItemHUD {
public:
    BobbleHeadBG();
    ~BobbleHeadBG() override;
};

/// Made by the HUD for the bobble-head level.
class BobbleHeadMeter {
public:
    /// Each element of the scale is this many meter units from top to bottom.
    static constexpr float kScale = -1.5f;

    BobbleHeadMeter();
    ~BobbleHeadMeter();

    void flyOff(MenuItemDirection direction);
    /// The zone's new centre as a share of the scale (0 top, 1 bottom), and the marker's speed; `unused` is not read.
    void setupMeter(float center, float unused, float speed);
    /// 0 inside the zone (its edges included), 1 above it, and below it the negative distance to its lower edge.
    float getScore() const;
    void hit(bool hit);
    bool isTransitioning() const { return zone->isMoving(); }
    /// The marker moves only while the zone is still and `held` is false; the zone always moves.
    void update(float dt, bool held);

    BobbleHeadItem& getHead() const { return *head; }
    TargetZoneItem& getZone() const { return *zone; }

private:
    std::unique_ptr<BobbleHeadItem> head;
    std::unique_ptr<TargetZoneItem> zone;
    std::unique_ptr<BobbleHeadBG> shelf;
};

}  // namespace game
