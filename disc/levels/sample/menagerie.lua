-- The menagerie: a long corridor with a pen for each kind of enemy, every one awake and doing what it does. A pen is
-- one entry of `pens`; its kind's figure, effects and species entry are written beside it.
local exitway = require "exitway"
local figures = require "figures"
local rig = require "figures.rig"
local room = require "room"

local file = disc.resources("levels/sample/menagerie_german.res")
local level = "levels/sample/menagerie"

-- The rooms are high enough for the player camera to look down on a jumping child from above and behind her.
local PEN_WIDTH, PEN_DEPTH, CORRIDOR, HEIGHT = 8, 8, 14, 6

-- Effects ------------------------------------------------------------------------------------------------------------

--- A graph that shows one coloured ball, for shots and puffs. It goes into the file of the kind that uses it, which is
--- loaded wherever that kind is.
local function bead(fx, name, color, radius)
    local ball = rig.new(function() return {} end)
    ball:bone("ball", nil, { 0, 0, 0 }, radius)
    ball:ball("ball", color, { 0, 0, 0 }, { radius, radius, radius })
    ball:writeBody(fx, name .. "/ball")
    fx:graph{ name = name, { "transform", "ball", global = "ball", { "body", "ball_body", body = name .. "/ball/body" } } }
end

-- Figures ------------------------------------------------------------------------------------------------------------

local function leftHand(figure) return { -figure.hand[1], figure.hand[2], figure.hand[3] } end

local hook = figures.biped{ height = 1.85, build = 1.4, top = { 0.35, 0.2, 0.15 }, trousers = { 0.2, 0.2, 0.25 },
                            hat = "cap", hatColor = { 0.2, 0.2, 0.2 } }
hook:rod("R_forearm", { 0.6, 0.6, 0.62 }, hook.hand, { hook.hand[1], 0.15, hook.hand[3] - 0.1 }, 0.03)
hook:rod("L_forearm", { 0.6, 0.6, 0.62 }, leftHand(hook), { -hook.hand[1], 0.15, hook.hand[3] - 0.1 }, 0.03)
hook:marker("R_hook", hook.hand, "R_forearm", 0.1)
hook:marker("L_hook", leftHand(hook), "L_forearm", 0.1)
local hookFile = figures.character("hook_thrower", hook, figures.ENEMY, "idle_1 idle_2 crouch run_scared",
                                   { "throw_left", "attack" }, { "throw_right", "attack" }, { "attack_3", "attack" })
bead(hookFile, "characters/hook_thrower/fx_barrel", { 0.45, 0.28, 0.12 }, 0.35)

local egg = figures.biped{ height = 1.8, head = 0.16, build = 1.1, top = { 0.15, 0.15, 0.15 },
                           trousers = { 0.1, 0.1, 0.1 }, hat = "cap", hatColor = { 0.6, 0.15, 0.1 } }
egg:marker("m_gun", egg.hand, "R_forearm", 0.1)
egg:marker("m_eggcarton", leftHand(egg), "L_forearm", 0.1)
local eggFile = figures.character("egg_thrower", egg, figures.ENEMY)
bead(eggFile, "characters/egg_thrower/fx_egg", { 0.97, 0.95, 0.88 }, 0.1)

local cannon = figures.crawler{ length = 1.2, legs = 0, width = 0.6, height = 0.6, color = { 0.2, 0.2, 0.22 } }
cannon:marker("m_gun", { 0, 0.8, 0.5 }, nil, 0.2)
local cannonFile = figures.character("cannon", cannon, "idle attack")
bead(cannonFile, "characters/cannon/fx_cannonball", { 0.15, 0.15, 0.17 }, 0.2)
bead(cannonFile, "characters/cannon/fx/fx_muzzle", { 1, 0.8, 0.3 }, 0.25)

local stagehand = figures.biped{ height = 1.8, build = 1.15, top = { 0.1, 0.1, 0.12 }, trousers = { 0.1, 0.1, 0.12 },
                                 hat = "cap", hatColor = { 0.1, 0.1, 0.12 } }
local stagehandFile = figures.character("stagehand", stagehand, figures.ENEMY, "turn caught idle_4")
bead(stagehandFile, "characters/stagehand/fx_eggcarton", { 0.75, 0.65, 0.45 }, 0.15)

local seamstress = figures.biped{ height = 1.7, build = 1.2, top = { 0.55, 0.3, 0.45 }, skirt = { 0.4, 0.2, 0.35 },
                                  hair = { 0.5, 0.5, 0.52 }, hat = "bonnet", hatColor = { 0.9, 0.9, 0.85 } }
seamstress:marker("m_gun", seamstress.hand, "R_forearm", 0.1)
figures.character("seamstress", seamstress, figures.ENEMY)

local swordsman = figures.biped{ height = 1.9, build = 1.3, top = { 0.5, 0.1, 0.1 }, trousers = { 0.15, 0.12, 0.1 },
                                 hat = "top", hatColor = { 0.1, 0.1, 0.1 } }
local blade = function(reach) return { swordsman.hand[1], swordsman.hand[2] + reach, swordsman.hand[3] } end
swordsman:rod("R_forearm", { 0.8, 0.8, 0.85 }, swordsman.hand, blade(1), 0.025)
swordsman:marker("m_gun", swordsman.hand, "R_forearm", 0.15)
swordsman:marker("m_attach_r1", blade(0.3), "R_forearm", 0.15)
swordsman:marker("m_attach_r2", blade(0.65), "R_forearm", 0.15)
swordsman:marker("m_attach_rtip", blade(1), "R_forearm", 0.15)
figures.character("swordsman", swordsman, figures.ENEMY, { "sword_walk", "walk" }, { "sword_run", "run" },
                  { "sword_idle", "idle" }, { "sword_idle_1", "fidget" }, { "sword_idle_2", "idle_active" },
                  { "sword_attack_1", "attack" }, { "sword_attack_2", "punch" }, { "sword_attack_3", "attack" },
                  { "sword_hit_flight_idle", "hit_flight_idle" }, { "sword_hit_wall", "ouch" },
                  { "sword_slump", "hit_slump" }, { "sword_hit_slump", "hit_slump" },
                  { "sword_hit_slump_idle", "lie" }, { "sword_hit_getup", "hit_getup" }, "gloating")

local bee = figures.crawler{ length = 0.35, legs = 6, color = { 0.95, 0.75, 0.1 }, wings = { 0.9, 0.95, 1 } }
local beeFile = figures.character("bee", bee, "idle detect", { "charge", "run" }, { "fly_1", "fall" })
bead(beeFile, "characters/bee/fx_bee_crash", { 0.9, 0.75, 0.2 }, 0.15)
bead(beeFile, "characters/bee/fx_bee_explode", { 1, 0.9, 0.3 }, 0.3)

local lady = figures.biped{ height = 1.75, build = 1.5, top = { 0.3, 0.45, 0.35 }, skirt = { 0.25, 0.35, 0.3 },
                            hair = { 0.55, 0.3, 0.15 } }
lady:marker("m_fx", { 0, 0.6, 1.1 }, "spine1", 0.2)
local ladyFile = figures.character("bellows_lady", lady, figures.ENEMY, { "attack_1", "attack" })
bead(ladyFile, "characters/bellows_lady/fx_airblast", { 0.85, 0.92, 1 }, 0.4)

-- Pens ---------------------------------------------------------------------------------------------------------------

--- Each pen: its name, the kind's species, the mission string it is placed with, where in the pen it stands (from the
--- pen's middle), and the path or locator that its mission string names (points from the pen's middle). A pen's door is
--- 3 wide in the middle of its side of the corridor unless `door` says where (from the pen's west side) and how wide.
--- A walk back to the yard from the corridor's east part slides along the pens' side from the third pen's east half to
--- the second's, so those two pens have narrower doors at their west ends.
local pens = {
    { name = "hook_thrower", species = "hook_thrower", script = "hook_thrower_patrol", at = { 0, 2 } },
    { name = "scarper", species = "hook_thrower", script = "hook_thrower_scarper", at = { 0, 0 },
      door = { at = 1.5, width = 2 } },
    { name = "egg_thrower", species = "egg_thrower", script = "thrower_patrol egg_beat", at = { -2, 2 },
      path = { "egg_beat", { -2, 2 }, { 2, 2 } }, door = { at = 1, width = 1.6 } },
    { name = "cannon", species = "cannon", script = "cannon 3 cannon_target", at = { 0, 3 },
      locator = { "cannon_target", { 0, -4 } } },
    { name = "stagehand", species = "stagehand", script = "stagehand_patrol stage_beat", at = { -2, 1 },
      path = { "stage_beat", { -2, 1 }, { 2, 1 }, { 2, 3 }, { -2, 3 } } },
    { name = "flashlight", species = "stagehand", script = "flashlight_patrol flash_beat", at = { -3, 2 },
      path = { "flash_beat", { -3, 2 }, { 3, 2 } } },
    { name = "seamstress", species = "seamstress", script = "seamstress_patrol", at = { 0, 2 } },
    { name = "swordsman", species = "swordsman", script = "sword_idle sword", at = { 0, 2 } },
    { name = "bee", species = "bee", script = "bee_type3", at = { 0, 2 } },
    { name = "bellows_lady", species = "bellows_lady", script = "airblast_postup", at = { 0, 2 } },
    -- The animals. A point's third number is its height above the floor.
    { name = "rat", species = "rat", script = "rat_patrol rat_den", at = { -1, 0 },
      path = { "rat_den", { -3, -2 }, { 3, 2 } } },
    { name = "scaredy_rat", species = "rat", script = "scaredy_rat_patrol scaredy_den", at = { 1, 0 },
      path = { "scaredy_den", { -3, 2 }, { 3, -2 } } },
    { name = "pim_rat", species = "rat", script = "pim_rat_patrol pim_rat_beat", at = { -2, 1 },
      path = { "pim_rat_beat", { -2, 1 }, { 2, 1 } } },
    { name = "spider", species = "spider", script = "spider_type1 spider_loop", at = { -2, -1 },
      path = { "spider_loop", { -2, -1, 0.12 }, { 2, -1, 0.12 }, { 2, 2, 0.12 }, { -2, 2, 0.12 } } },
    { name = "hanging_spider", species = "spider", script = "spider_type2 spider_thread", at = { 0, 1 },
      path = { "spider_thread", { 0, 1, 3.5 }, { 0, 1, 0.5 } } },
    { name = "snake", species = "snake", script = "snake_follow snake_den", at = { 0, 0 },
      path = { "snake_den", { -3, 0 }, { 3, 0 } } },
    { name = "lizard", species = "lizard", script = "pim_lizard lizard_run", at = { -2, 1 },
      path = { "lizard_run", { -2, 1 }, { 2, 1 } } },
    { name = "toad", species = "toad", script = "toad_patrol", at = { 0, 1 } },
    { name = "assault_crab", species = "assault_crab", script = "assault_crab", at = { 0, 2 } },
}

local rooms = { { name = "corridor", min = { 0, 0 }, size = { PEN_WIDTH * #pens, CORRIDOR, HEIGHT }, lights = { 0, 1 },
                  floor = { 0.5, 0.45, 0.4 }, walls = { 0.6, 0.62, 0.55 } } }
local doors, navigation = {}, {}
-- The door to the yard, in the middle of the corridor's west wall.
local way = { west = true, x = CORRIDOR / 2, wall = 0, width = CORRIDOR, cell = 0, text = "Yard" }
local graph = { name = level .. "/graph", sourceName = level,
    { "light", "house_light", type = "ambient", index = 0, color = { 0.5, 0.5, 0.55 }, intensity = 0.55 },
    { "transform", "sun_place", rotate = { -0.9, 0.4, 0.3 },
      { "light", "sun", type = "directional", index = 1, color = { 1, 0.95, 0.85 }, intensity = 0.35 } },
    -- Facing east along the corridor, two pens and a half from its west end: the player camera has the room behind the
    -- party that a jump needs, and the corridor is wide enough for it to swing round a child who runs across it.
    { "transform", "start_place", translate = { PEN_WIDTH * 2.5, CORRIDOR / 2, 0 }, rotate = { 0, 0, -1.5708 },
      { "playerLocation", "startspot", cells = { 0 } } },
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot" },
    -- The way back: a step over the door's mat across the whole of the corridor's west end, which the party walks into
    -- wherever a walk back towards the camera, which turns as she comes, brings her to that wall.
    exitway.step(file, "menagerie/door_yard_step", "door_yard_step", way),
    { "luaScript", "on_start", run = true, script = [[
return function(node)
    gamestate.menagerie_starts = gamestate.menagerie_starts + 1
end
]] },
    connections = { { "door_yard_step.touch", "door_yard.activate" } },
}

for i, pen in ipairs(pens) do
    local x0 = (i - 1) * PEN_WIDTH
    local middle = { x0 + PEN_WIDTH / 2, CORRIDOR + PEN_DEPTH / 2 }
    local function place(offset) return { middle[1] + offset[1], middle[2] + offset[2], offset[3] or 0 } end
    rooms[#rooms + 1] = { name = "pen_" .. pen.name, min = { x0, CORRIDOR }, size = { PEN_WIDTH, PEN_DEPTH, HEIGHT },
                          lights = { 0, 1 }, floor = { 0.45, 0.38, 0.25 }, walls = { 0.55 + 0.03 * (i % 3), 0.5, 0.45 } }
    local door = pen.door or {}
    doors[#doors + 1] = { 1, i + 1, at = door.at, width = door.width or 3, height = 3.4 }
    navigation[#navigation + 1] = { { x0, 0.5, 0 }, { x0 + PEN_WIDTH, 0.5, 0 }, { x0 + PEN_WIDTH, CORRIDOR, 0 },
                                    { x0, CORRIDOR, 0 } }
    navigation[#navigation + 1] = { { x0, CORRIDOR, 0 }, { x0 + PEN_WIDTH, CORRIDOR, 0 },
                                    { x0 + PEN_WIDTH, CORRIDOR + PEN_DEPTH - 0.5, 0 },
                                    { x0, CORRIDOR + PEN_DEPTH - 0.5, 0 } }
    -- An underscore in a location's name would say whom it moves; "penN" moves the whole party.
    graph[#graph + 1] = { "playerLocation", "pen" .. i, localPosition = { middle[1], CORRIDOR - 4, 0 }, cells = { 0 } }
    -- A view through the door from high in the corridor, for scripts to switch on; it holds the pad while on. It looks
    -- at the pen's middle through the middle of the door, from wherever in the corridor that line leads.
    local aside = (door.at or PEN_WIDTH / 2) - PEN_WIDTH / 2
    local back = 5.5 / (PEN_DEPTH / 2)
    graph[#graph + 1] = { "transform", "pen" .. i .. "_view_place",
                          translate = { middle[1] + aside * (1 + back), CORRIDOR - 5.5, 3.3 },
                          rotate = { 1.3, 0, math.atan(aside / (PEN_DEPTH / 2)) },
                          { "camera", "pen" .. i .. "_camera", enable = false, fov = 1.1, cells = { 0 } } }
    graph[#graph + 1] = { "critterGenerator", pen.name, subject = pen.species, script = pen.script,
                          points = { place(pen.at) }, cells = { i } }
    if pen.path then
        local points = {}
        for p = 2, #pen.path do points[#points + 1] = place(pen.path[p]) end
        graph[#graph + 1] = { "critterGenerator", pen.path[1], subject = "path:" .. pen.path[1], cells = { i },
                              points = points }
    end
    if pen.locator then
        graph[#graph + 1] = { "locator", pen.locator[1], localPosition = place(pen.locator[2]) }
    end
end

file:graph(require("sounds").doors(graph))
room.level(file, { name = level, graph = level .. "/graph", rooms = rooms, doors = doors, navigation = navigation,
                   meshes = exitway.marks(file, "menagerie", way) })

require "mission".write(file, "menagerie", "The Menagerie",
    "Every kind of creature waits in a pen along this corridor. Watch what each one does, and keep out of" ..
    " reach.")
