// The simple kinds of game platform: targets, the inhalable apple, the stealth zone, the waterfall slide, pickups and
// the platform that hurts the children.
#pragma once

#include "elem/vorn/script/GameStateVar.h"
#include "main/items/AmmoType.h"
#include "main/objects/WendlePlatform.h"

namespace game {

/// "startSiren": 1 while a searchlight has caught a child.
extern vorn::GameStateVar s_siren;

/// A scene object that the inhaler can suck in.
class Suckable : public WendlePlatform {
public:
    using WendlePlatform::WendlePlatform;

    bool isMovablePlatform() const override { return true; }
    /// What it becomes when it is shot.
    virtual AmmoType getAmmoType() const { return AmmoType::INVALID; }
    virtual const char* getSuckEffectName() const { return ""; }

protected:
    int inhaleCount = 0;
};

class RottenApple : public Suckable {
public:
    explicit RottenApple(const vorn::PlatformInit& init);

    AmmoType getAmmoType() const override { return AmmoType("rottenapple", 3, 1, 1); }
    /// Answers an inhale once it has been inhaled for longer than the inhaler's delay.
    void onMessage(const vorn::Message& message) override;

    static vorn::Platform* newRottenApple(const vorn::PlatformInit& init);
};

/// Takes a blow from the group health of the children, at most once every two seconds.
class HurtTheKidsPlatform : public WendlePlatform {
public:
    static constexpr float kCooldownSeconds = 2.0f;

    using WendlePlatform::WendlePlatform;

    void updateTask() override;
    void onMessage(const vorn::Message& message) override;

    static vorn::Platform* newHurtTheKidsPlatform(const vorn::PlatformInit& init);

private:
    float cooldown = 0.0f;  ///< seconds until the next blow counts
};

/// Sets a child that touches it spinning down the slide.
class PimWaterfallPlatform : public WendlePlatform {
public:
    using WendlePlatform::WendlePlatform;

    void onMessage(const vorn::Message& message) override;

    static vorn::Platform* newPimWaterfallPlatform(const vorn::PlatformInit& init);
};

/// Hides the characters that stand in it from the searchlights.
class StealthZone : public WendlePlatform {
public:
    using WendlePlatform::WendlePlatform;

    void onMessage(const vorn::Message& message) override;

    static vorn::Platform* newStealthZone(const vorn::PlatformInit& init);
};

/// Gives the component that its type names ("pickup NAME") to whoever presses the action button on it.
class PickupPlatform : public WendlePlatform {
public:
    explicit PickupPlatform(const vorn::PlatformInit& init);

    void onMessage(const vorn::Message& message) override;
    bool isTaken() const { return taken; }

    static vorn::Platform* newPickupPlatform(const vorn::PlatformInit& init);

private:
    bool taken = false;
};

}  // namespace game
