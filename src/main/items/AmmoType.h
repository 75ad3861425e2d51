// What a suckable prop becomes when it is shot, and the catalogue of aimed weapons. Both registries stay empty in
// play: nothing in the game fills them.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/records/CellID.h"

#include <string>

namespace game {

class Critter;
class Weapon;

/// A shoot function, found by name, with three numbers that nothing reads.
struct AmmoType {
    using Shoot = void (*)(kesh::Vec3f impulse, kesh::Mat4f* transform, plim::CellID cell);

    /// `shoot` is none for a name that is not registered.
    AmmoType(const char* name, int param1, int param2, int param3);
    /// Enters "invalid" (none), "bottle" and "cratedbottles".
    static void registerTypes();

    static const AmmoType INVALID;

    Shoot shoot = nullptr;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
};

/// Both launch a plain projectile that flies straight from the transform's translation, owned by nobody.
void bottleShoot(kesh::Vec3f impulse, kesh::Mat4f* transform, plim::CellID cell);
void rottenAppleShoot(kesh::Vec3f impulse, kesh::Mat4f* transform, plim::CellID cell);

/// An aimed weapon's look and ballistics, from the Lua table `weapon.type`. Texts are copied.
struct WeaponType {
    using Factory = Weapon* (*)(const WeaponType* type, Critter* holder);

    WeaponType();
    static void registerWeaponFactory(const char* behaviour, Factory factory);
    /// Reads every entry of `weapon.type`; an absent table gives none.
    static void init();
    /// The first of that name without regard to case; null for none.
    static const WeaponType* find(const char* name);
    static int numTypes();
    /// Null outside 0 to `numTypes()` - 1.
    static const WeaponType* get(int index);

    std::string name;
    std::string iconTexture;  ///< empty for none, as the five below
    std::string body;
    std::string ammo;
    std::string wallhit;
    std::string targethit;
    std::string muzzle;
    int carouselIndex = 0;
    float speed = 0.0f;
    float gravityScale = 0.0f;  ///< 0 without gravity, or with a speed of 0
    float range = 0.0f;
    int refireDelay = 0;
    float muzzleDelay = 0.0f;
    float blastRadius = 0.0f;
    int energyUse = 0;
    bool gravity = false;
    Factory factory = nullptr;
};

}  // namespace game
