// What a world object becomes when the inhaler takes it in: a supply of shots, or inventory components.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/script/ConfigTable.h"

#include <string>

namespace vorn {
class EffectGraph;
class Platform;
}  // namespace vorn

namespace game {

class AmmoInhalable;
class Critter;
class Inhaler;
struct ProjectileData;

/// Made by name from the Lua table `inhalables`, whose entry's "type" names a registered kind. While it waits for the
/// holder's inhale animation it owns itself, and it deletes itself, with no effect, once the inhaler or the holder
/// is gone. An ammunition inhalable then belongs to the inhaler.
class Inhalable {
public:
    using Factory = Inhalable* (*)(vorn::ConfigTable* config);

    virtual ~Inhalable() = default;

    /// Reads the entries of `inhalables`; an absent table gives none.
    static void init();
    static void uninit();
    /// Registering a kind again replaces its factory.
    static void registerType(const char* kind, Factory factory);
    /// Null when the name has no entry, the entry no "type", or no kind is registered under it.
    static Inhalable* newInhalable(const char* name);
    /// The effect graph that owns the platform's node; null for another kind of graph or none.
    static vorn::EffectGraph* getEffectGraphFromPlatform(vorn::Platform* platform);
    static void stopEffectFromPlatform(vorn::Platform* platform);

    virtual void onInhale(Inhaler* inhaler) = 0;
    virtual void onExhale() = 0;
    virtual bool isValid() = 0;
    virtual AmmoInhalable* isAmmoInhalable() { return nullptr; }

    vorn::ConfigTable* config = nullptr;  ///< the registry's

protected:
    /// The inhaler's holder; null when either is gone.
    Critter* holder() const;

    kesh::WeakPtr<Inhaler> inhaler;
};

struct AutoRegisterInhalableType {
    AutoRegisterInhalableType(const char* kind, Inhalable::Factory factory) { Inhalable::registerType(kind, factory); }
};

/// Gives the inhaler "ammoCount" shots of the projectile kind "projectile".
class AmmoInhalable : public Inhalable, public kesh::Task {
public:
    static Inhalable* newAmmoInhalable(vorn::ConfigTable* config);
    explicit AmmoInhalable(vorn::ConfigTable* config);

    void onInhale(Inhaler* inhaler) override;
    /// Fires one shot along the muzzle while any are left.
    void onExhale() override;
    bool isValid() override { return shotsLeft > 0; }
    AmmoInhalable* isAmmoInhalable() override { return this; }
    void setAmmoCount(int count);
    int getAmmoCount() const { return shotsLeft; }

    /// Waits for the holder's inhale animation, then becomes the inhaler's.
    void updateTask() override;
    /// A waiting inhalable goes with the scheduler's tasks.
    void abortTask() override;

    int shotsLeft = 0;
    ProjectileData* projectile = nullptr;
    std::string inhaleEffect;  ///< empty for none
};

/// Turns the object into "collectQuantity" of the inventory component "collectibleName", and then ends.
class CollectionInhalable : public Inhalable, public kesh::Task {
public:
    static Inhalable* newCollectionInhalable(vorn::ConfigTable* config);
    explicit CollectionInhalable(vorn::ConfigTable* config);

    void onInhale(Inhaler* inhaler) override;
    void onExhale() override {}
    bool isValid() override { return false; }

    void updateTask() override;
    void abortTask() override { delete this; }

    std::string collectibleName = "none";
    std::string destroyEffectName;  ///< empty for none
    int collectQuantity = 0;
    kesh::WeakPtr<vorn::EffectGraph> effectGraph;
};

}  // namespace game
