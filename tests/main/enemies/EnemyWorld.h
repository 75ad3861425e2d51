// A guard world with a body that carries every marker and animation that the enemy kinds use.
#pragma once

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "support/game/GuardWorld.h"

namespace game {

/// The body "foe": the guard's bones; markers m_anchor (1 below the origin), m_gun (0.8 ahead), L_hook and R_hook
/// (0.5 left and right, 1 up), m_eggcarton, m_fx (1 ahead, 1 up) and the sword's m_attach_r1, m_attach_r2 and
/// m_attach_rtip (0.4 in size, ahead and right, the tip swept across by each sword swing); and 1 s animations of every
/// name below ("ouch" and "attack" 0.5 s). Graphs "fx/ball" (a projectile kind of damage 1 with "duration" 40) and
/// "fx/puff" exist.
class EnemyWorldTest : public GuardWorldTest {
protected:
    EnemyWorldTest() {
        disc.describe(R"(
local body = disc.resources("characters/foe.res")
body:body{name = "characters/foe", lods = {},
    bones = {{"root", size = 0.5}, {"spine0", parent = "root", translate = {0, 0, 0.5}},
             {"head", parent = "spine0", translate = {0, 0, 1}, size = 0.3}},
    markers = {{"m_anchor", translate = {0, 0, -1}}, {"m_gun", translate = {0, 0.8, 0}},
               {"L_hook", translate = {-0.5, 0, 1}}, {"R_hook", translate = {0.5, 0, 1}},
               {"m_eggcarton", translate = {0.3, 0.2, 0}}, {"m_fx", translate = {0, 1, 1}},
               {"m_attach_r1", translate = {0.4, 0.6, 0.5}, size = 0.4},
               {"m_attach_r2", translate = {0.4, 1.0, 0.5}, size = 0.4},
               {"m_attach_rtip", translate = {0.4, 1.4, 0.5}, size = 0.4}}}
local anims = disc.resources("characters/foe_anims.res")
for _, name in ipairs{"idle", "idle_1", "idle_2", "idle_4", "walk", "run", "detect", "turn", "caught", "throw_left",
                      "throw_right", "attack_3", "crouch", "run_scared", "attack_1", "charge", "fly_1", "gloating",
                      "sword_walk", "sword_idle", "sword_idle_1", "sword_idle_2", "sword_run",
                      "sword_hit_flight_idle", "sword_hit_wall", "sword_slump",
                      "sword_hit_slump", "sword_hit_slump_idle", "sword_hit_getup"} do
    anims:anim{name = "characters/foe/" .. name, duration = 1}
end
-- Each swing sweeps the blade's tip from right to left in front of the body.
for _, name in ipairs{"sword_attack_1", "sword_attack_2", "sword_attack_3"} do
    anims:anim{name = "characters/foe/" .. name, duration = 1,
               markers = {m_attach_rtip = {translate = function(phase) return 0.6 - 1.2 * phase, 1.4, 0.5 end}}}
end
for _, name in ipairs{"ouch", "attack"} do
    anims:anim{name = "characters/foe/" .. name, duration = 0.5}
end
)");
        disc.load(R"(file:graph{name = "fx/ball", {"transform", "root"}}
                     file:graph{name = "fx/puff", {"transform", "root"}})");
        // The program keeps every kind of projectile that a test defines, tied to that test's Lua state, so each world
        // defines again those that the tests here use, and no test meets one left from a state that has gone.
        lua.run(R"(projectiles = {["fx/ball"] = {damage = 1, duration = 40}, ["fx/spit"] = {}, ["fx/pea"] = {},
                                  ["inventions/yarn/fx_yarn"] = {}})");
        ProjectileData::init();
    }
    ~EnemyWorldTest() override { Projectile::cleanup(); }

    /// `defineSpecies` with "kid" added.
    void defineFoes(const std::string& entries) {
        defineSpecies("species = {kid = {resourceName = 'hench', baseCollisionRadius = 0.5, hitPoints = 6}, " +
                      entries + "}");
    }
};

}  // namespace game
