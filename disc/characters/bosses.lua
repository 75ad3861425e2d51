-- The bosses and mini-bosses of the sample arenas, the small creatures they bring, and their effects: flashes for
-- teleports and rings, barrels for the hooks to throw and for the ceiling to drop.
local figures = require "figures"
local rig = require "figures.rig"

local PURPLE, BONE, RUST = {0.35, 0.15, 0.45}, {0.85, 0.82, 0.7}, {0.55, 0.3, 0.12}
local WOOD, GREEN, BLACK = {0.45, 0.28, 0.12}, {0.3, 0.6, 0.25}, {0.12, 0.1, 0.12}

local bead = rig.bead

--- An effect that shows the body `path` and ends itself after `seconds`.
local function flash(file, effect, path, seconds, scale)
    file:graph{name = effect,
               {"transform", "puff", scale = scale, {"body", "puff_body", body = path .. "/body"}},
               {"timer", "life", startTime = 0, stopTime = seconds, rate = 1, enable = true},
               {"combiner", "over", combine = ">=", inputCount = 2, inputs = {0, seconds}},
               {"effectControl", "control"},
               connections = {{"life.currentTime", "over.inputs[0]"}, {"over.output", "control.forceUnload"}}}
end

--- A flying shot or a held thing: the body `path` under a global transform, for as long as it lasts.
local function carried(file, effect, path)
    file:graph{name = effect, {"transform", "shot", global = "shot", {"body", "shot_body", body = path .. "/body"}}}
end

--- A biped boss with markers for a blast ("m_attack") and a hook in each hand.
local function henchman(options)
    local figure = figures.biped(options)
    local hand = figure.hand
    figure:marker("m_attack", hand, "R_forearm", 0.3)
    figure:marker("R_hook", hand, "R_forearm", 0.2)
    figure:marker("L_hook", {-hand[1], hand[2], hand[3]}, "L_forearm", 0.2)
    return figure
end

-- Skellan, and in his two disguises before the battle.
local skellan = figures.character("skellan", henchman{height = 2, build = 1.2, top = PURPLE, hat = "cone",
                                                      hatColor = BLACK},
    figures.ENEMY, "idle_3 gloating teleport_out attack_1 attack_2", {"block_1", "crouch"}, {"block_2", "skid"})
bead(skellan, "characters/skellan/fx/flash", {0.7, 0.4, 1}, 0.5)
bead(skellan, "characters/skellan/fx/ring", {1, 0.6, 0.2}, 0.6)
flash(skellan, "characters/skellan/fx/fx_teleport_out", "characters/skellan/fx/flash", 0.5, {2, 2, 0.3})
flash(skellan, "characters/skellan/fx/fx_teleport_in", "characters/skellan/fx/flash", 0.5, {2, 2, 0.3})
flash(skellan, "characters/skellan/fx/fx_ring_horn", "characters/skellan/fx/ring", 0.3)
flash(skellan, "characters/skellan/fx/fx_ring_damage", "characters/skellan/fx/ring", 0.6, {5, 5, 0.1})

figures.character("skellan_min_act1", henchman{height = 2, build = 1.2, top = {0.5, 0.25, 0.55}, hat = "cap"},
    figures.ENEMY, "attack_1 gloat", {"hit_spin", "spin"})
local pirate = figures.character("skellan_pirate", henchman{height = 2, build = 1.3, top = {0.6, 0.1, 0.1},
                                                            hat = "bonnet", hatColor = BLACK},
    figures.ENEMY, "attack_2 attack_6 gloat", {"hit_slump_recover", "hit_getup"})
flash(pirate, "characters/skellan_pirate/fx/fx_ring_damage", bead(pirate, "characters/skellan_pirate/fx/ring",
                                                                  {1, 0.5, 0.2}, 0.6), 0.6, {5, 5, 0.1})

-- TKB, with a hook on each hand, and his barrels.
local tkb = figures.character("tkb_boss", henchman{height = 2.2, build = 1.6, top = RUST, trousers = WOOD,
                                                   hat = "cap", hatColor = BLACK},
    figures.ENEMY, "crouch gloating gloat jump_side_l jump_side_r attack_3 run_side_r attack_close_range",
    {"trapdoor_up", "jump"}, {"trapdoor_down", "crouch"})
bead(tkb, "characters/tkb_boss/barrel", WOOD, 0.35)
bead(tkb, "characters/tkb_boss/splinters", {0.7, 0.5, 0.3}, 0.4)
carried(tkb, "characters/tkb_boss/fx_barrel", "characters/tkb_boss/barrel")
carried(tkb, "characters/hook/fx_barrel", "characters/tkb_boss/barrel")
flash(tkb, "characters/hook/fx_barrel_break", "characters/tkb_boss/splinters", 0.4, {1.5, 1.5, 1.5})
flash(tkb, "characters/tkb_boss/fx_falling_barrel", "characters/tkb_boss/barrel", 0.8, {1.2, 1.2, 1.2})

-- The mommy spider, her brood, and the frogs of Skellan's battle.
local function spider(name, length, color, ...)
    local figure = figures.crawler{length = length, legs = 8, color = color, legColor = BLACK, eyes = {0.9, 0.1, 0.1}}
    figure:marker("m_fx", figure.headAt)
    return figures.character(name, figure, figures.ENEMY, ...)
end
spider("mommy_spider", 1.6, {0.25, 0.15, 0.3}, [[walk_to_floor walk_2 attack taunt_begin taunt taunt_end
    walk_2_backwards walk_backwards]], {"sleep", "lie"}, {"floor_to_wall", "climb"})
spider("spider", 0.45, {0.2, 0.2, 0.22}, "attack")
figures.character("frog", figures.crawler{length = 0.35, legs = 4, color = GREEN, legColor = GREEN,
                                          eyes = {0.95, 0.9, 0.2}}, figures.ENEMY)
