/*
 * Resolves names to functions and holds the weapon catalogue. An AmmoType looks its shoot function
 * up once, in its constructor, and WeaponType::init copies a factory into each weapon, so
 * registration must come before either; a later one does not reach objects already made. The
 * containers are function-local statics, made on first use. Weapons read by init stay in a shared
 * list that find and get search.
 */
#include "main/items/AmmoType.h"

#include "elem/vorn/script/ConfigTable.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/items/TableKeys.h"

#include <map>
#include <memory>
#include <strings.h>
#include <vector>

namespace game {

namespace {

std::map<std::string, AmmoType::Shoot>& shootFactories() {
    static std::map<std::string, AmmoType::Shoot> s_shootFactories;
    return s_shootFactories;
}

std::map<std::string, WeaponType::Factory>& getWeaponFactoryMap() {
    static std::map<std::string, WeaponType::Factory> factories;
    return factories;
}

std::vector<std::unique_ptr<WeaponType>>& allWeapons() {
    static std::vector<std::unique_ptr<WeaponType>> s_allWeapons;
    return s_allWeapons;
}

// The transform's rotation plays no part; direction and speed come from impulse.
void launch(const char* kind, kesh::Vec3f impulse, const kesh::Mat4f& transform, plim::CellID cell) {
    Projectile* shot = Projectile::make(transform.translation(), cell, impulse, {}, nullptr);
    shot->initWithEffectHandle(nullptr, ProjectileData::find(kind), kProjectileEffectFlags, 0);
}

// Turns an absent key into an empty string, since a std::string must not be built from a null
// pointer.
std::string text(const vorn::ConfigTable& table, const char* key) {
    const char* value = table.getString(key, nullptr);
    return value ? value : "";
}

}  // namespace

// The registry is made on first use, so it exists before this is built.
const AmmoType AmmoType::INVALID("invalid", 0, 1, 1);

AmmoType::AmmoType(const char* name, int param1, int param2, int param3)
    : param1(param1), param2(param2), param3(param3) {
    const auto found = name ? shootFactories().find(name) : shootFactories().end();
    shoot = found == shootFactories().end() ? nullptr : found->second;
}

void AmmoType::registerTypes() {
    shootFactories()["invalid"] = nullptr;
    shootFactories()["bottle"] = bottleShoot;
    shootFactories()["cratedbottles"] = bottleShoot;
}

void bottleShoot(kesh::Vec3f impulse, kesh::Mat4f* transform, plim::CellID cell) {
    launch("fx/breakables/bottle/fx_bottleprojectile", impulse, *transform, cell);
}

void rottenAppleShoot(kesh::Vec3f impulse, kesh::Mat4f* transform, plim::CellID cell) {
    launch("fx/items/apple/fx_apple", impulse, *transform, cell);
}

WeaponType::WeaponType() = default;

void WeaponType::registerWeaponFactory(const char* behaviour, Factory factory) {
    getWeaponFactoryMap()[behaviour] = factory;
}

void WeaponType::init() {
    for (const std::string& key : tableKeys("weapon.type")) {
        // The table is opened anew for each key, so the search starts at weapon.type and not
        // inside the previous weapon.
        vorn::ConfigTable entry("weapon.type");
        entry.findSubTable(key.c_str());
        auto type = std::make_unique<WeaponType>();
        type->name = key;
        type->iconTexture = text(entry, "iconTexture");
        type->body = text(entry, "body");
        type->ammo = text(entry, "ammo");
        type->wallhit = text(entry, "wallhit");
        type->targethit = text(entry, "targethit");
        type->muzzle = text(entry, "muzzle");
        type->carouselIndex = entry.getInt("carouselIndex", 0);
        type->speed = entry.getFloat("speed", 20.0f);
        type->range = entry.getFloat("range", 25.0f);
        type->refireDelay = entry.getInt("refireDelay", 30);
        type->muzzleDelay = entry.getFloat("muzzleDelay", 0.0f);
        type->blastRadius = entry.getFloat("blastRadius", 0.0f);
        type->energyUse = entry.getInt("energyUse", 20);
        // With gravity and the defaults of 25 for range and 20 for speed, the scale below is 25 /
        // 20 * 10 = 12.5.
        type->gravity = entry.getBool("gravity", false);
        // A weapon that does not move has nothing to fall over.
        if (type->gravity && type->speed != 0.0f)
            type->gravityScale = type->range / type->speed * 10.0f;
        // A missing or empty "behavior" selects the "default" factory. The map's index operator
        // enters a null factory for an unregistered name, so factory can be null.
        type->factory = getWeaponFactoryMap()[text(entry, "behavior").empty() ? "default" : text(entry, "behavior")];
        allWeapons().push_back(std::move(type));
    }
}

// The returned pointer outlives later growth of the list, because the vector moves the unique_ptrs
// and not the weapons they own.
const WeaponType* WeaponType::find(const char* name) {
    if (!name)
        return nullptr;
    for (const auto& type : allWeapons())
        if (strcasecmp(type->name.c_str(), name) == 0)
            return type.get();
    return nullptr;
}

int WeaponType::numTypes() {
    return static_cast<int>(allWeapons().size());
}

const WeaponType* WeaponType::get(int index) {
    return index >= 0 && index < numTypes() ? allWeapons()[index].get() : nullptr;
}

}  // namespace game
