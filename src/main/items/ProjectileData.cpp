/*
 * Loads the projectile kinds of a Lua table into a map keyed by name and looks them up there.
 * `init` has to run before `find` can return anything. The map owns the kinds, and callers get
 * plain pointers into it.
 */
#include "main/items/ProjectileData.h"

#include "main/items/TableKeys.h"

#include <map>
#include <memory>

namespace game {

namespace {

std::map<std::string, std::unique_ptr<ProjectileData>>& projectileData() {
    static std::map<std::string, std::unique_ptr<ProjectileData>> s_projectileData;
    return s_projectileData;
}

}  // namespace

void ProjectileData::init() {
    const vorn::ConfigTable projectiles("projectiles");
    for (const std::string& key : tableKeys("projectiles")) {
        auto kind = std::make_unique<ProjectileData>();
        kind->config = vorn::ConfigTable(projectiles);
        kind->config.findSubTable(key.c_str());
        kind->name = key;
        kind->critterHitEffect = kind->config.getString("critterhit", "");
        kind->wallHitEffect = kind->config.getString("wallhit", "");
        // The cast drops the fraction: a damage of 2.9 becomes 2.
        kind->damage = static_cast<int>(kind->config.getFloat("damage", 0.0f));
        kind->size = kind->config.getFloat("size", 0.0f);
        kind->mass = kind->config.getFloat("mass", 1.0f);
        // A massless kind would fly at an infinite speed.
        if (kind->mass == 0.0f)
            kind->mass = 1.0f;
        // Running `init` again replaces a kind of the same key and destroys the old one, so
        // pointers that `find` gave out earlier do not survive it.
        projectileData()[key] = std::move(kind);
    }
}

ProjectileData* ProjectileData::find(const char* name) {
    if (!name)
        return nullptr;
    const auto found = projectileData().find(name);
    return found == projectileData().end() ? nullptr : found->second.get();
}

}  // namespace game
