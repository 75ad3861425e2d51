// Inventions with little behaviour of their own: they show an effect on the holder and leave the rest to whoever
// holds them. The flashlight also casts its beam spot onto the first surface ahead.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/items/BonedInvention.h"

namespace game {

/// An invention without a body that can always be activated and never is active.
class CritterInvention : public Invention {
public:
    using Invention::Invention;

    bool isActive() override { return false; }
    bool canActivate() override { return true; }
};

class Flashlight : public CritterInvention, public kesh::Task {
public:
    static constexpr float kBeamReach = 20.0f;

    static Invention* newFlashlight(Critter* owner, const char* name);
    explicit Flashlight(Critter* owner);
    ~Flashlight() override;

    void show() override;
    void onInput(kesh::ControllerState&) override {}
    /// Moves the spot to where the beam meets a surface; without one it stops, and the spot stays.
    void updateTask() override;

    vorn::EffectHandle beamEffect;
};

class Yarn : public CritterInvention {
public:
    static Invention* newYarn(Critter* owner, const char* name);
    explicit Yarn(Critter* owner) : CritterInvention(owner, "yarn") {}

    void show() override;
    void onInput(kesh::ControllerState&) override {}
};

/// A sword drawn by the holder's species' own effect of the sword's name.
class SwordType : public CritterInvention {
public:
    static Invention* newSwordType(Critter* owner, const char* name);
    SwordType(Critter* owner, const char* name) : CritterInvention(owner, name), swordName(name) {}

    void show() override;
    void onInput(kesh::ControllerState&) override {}

    kesh::PathString swordName;
};

/// A boned invention that hangs on "m_gun", plays the effect `effectName` and binds the body node `nodeName`.
class HeldBonedInvention : public BonedInvention {
public:
    HeldBonedInvention(Critter* owner, const char* name, const char* effectName, const char* nodeName)
        : BonedInvention(owner, name), effectName(effectName), nodeName(nodeName) {}

    void show() override;
    void onInput(kesh::ControllerState&) override {}
    bool isActive() override { return false; }
    bool canActivate() override { return false; }

private:
    const char* effectName;
    const char* nodeName;
};

class Flute : public HeldBonedInvention {
public:
    static Invention* newFlute(Critter* owner, const char* name);
    explicit Flute(Critter* owner) : HeldBonedInvention(owner, "flute", "characters/skellan/fx_flute", "flute") {}
};

class Umbrella : public HeldBonedInvention {
public:
    static Invention* newUmbrella(Critter* owner, const char* name);
    explicit Umbrella(Critter* owner)
        : HeldBonedInvention(owner, "umbrella", "inventions/umbrella/fx_umbrella", "umbrella") {}
};

class Grapple : public HeldBonedInvention {
public:
    static Invention* newGrapple(Critter* owner, const char* name);
    explicit Grapple(Critter* owner)
        : HeldBonedInvention(owner, "grapple", "fx_instances/grapple/fx_grapple", "grapple") {}
};

}  // namespace game
