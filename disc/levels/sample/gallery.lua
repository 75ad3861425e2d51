-- The shooting gallery: a stage seen from the first row through a fixed camera. Stage hands run a path across it and
-- throw eggs at the viewer, and crabs scuttle up from the wings and leap; the reticule fires peppermints back. With the
-- whole cast down the gallery is won, and once the viewer's health is gone it is lost; either way the children go back
-- to the yard.
local figures = require "figures"
local rig = require "figures.rig"
local room = require "room"
local homeward = require "homeward"
local goal = require "goal"

local file = disc.resources("levels/sample/gallery_german.res")
local level = "levels/sample/gallery"

local STAGE = 0
local EYE = { 0, -7, 1.6 }

figures.character("stagehand_shooter", figures.biped{ height = 1.8, head = 0.16, build = 1.1, top = { 0.15, 0.15, 0.15 },
                                                      trousers = { 0.1, 0.1, 0.1 }, hat = "cap",
                                                      hatColor = { 0.15, 0.15, 0.15 } },
                  "run idle_1 idle_2", { "attack_2", "shoot" }, { "ouch_pop", "ouch" }, { "defeat_1", "defeat" })
figures.character("assault_crab", figures.crawler{ length = 0.5, legs = 6, color = { 0.85, 0.3, 0.15 } },
                  "run idle attack defeat", { "attack_1", "attack" })
figures.character("gallery_target", figures.crawler{ length = 0.2, legs = 0, color = { 1, 1, 1 } }, "idle")

-- The hiders and the jumper, who keep behind the scenery.
local hider = figures.biped{ height = 1.8, head = 0.16, build = 1.1, top = { 0.55, 0.12, 0.12 },
                             trousers = { 0.12, 0.1, 0.1 }, hat = "cap", hatColor = { 0.55, 0.12, 0.12 } }
figures.character("stagehand_shooter_2", hider, "run idle_1 idle_2 hide_idle crouch_idle",
                  { "crouch_peekup", "emerge" }, { "hide_peek_l", "sidle_corner_left" },
                  { "hide_peek_r", "sidle_corner_right" }, { "crouch_attack", "shoot" },
                  { "hide_jump_l_attack", "shoot" }, { "hide_jump_r_attack", "shoot" }, { "attack_2", "shoot" },
                  { "hide_surprise_l_attack", "hop", travel = { -1.3, 0, 0 } },
                  { "hide_surprise_r_attack", "hop", travel = { 1.3, 0, 0 } },
                  { "ouch_pop", "ouch" }, { "ouch_pop_2", "ouch" }, { "defeat_1", "defeat" }, { "defeat_2", "defeat" })

-- The hook thrower, who stays where he stands and hurls fish from alternate hooks.
local hooked = figures.biped{ height = 1.85, head = 0.16, build = 1.35, top = { 0.2, 0.25, 0.45 },
                              trousers = { 0.12, 0.12, 0.15 }, hat = "cap", hatColor = { 0.2, 0.25, 0.45 } }
local leftHand = { -hooked.hand[1], hooked.hand[2], hooked.hand[3] }
hooked:rod("R_forearm", { 0.6, 0.6, 0.62 }, hooked.hand, { hooked.hand[1], 0.15, hooked.hand[3] - 0.1 }, 0.03)
hooked:rod("L_forearm", { 0.6, 0.6, 0.62 }, leftHand, { -hooked.hand[1], 0.15, hooked.hand[3] - 0.1 }, 0.03)
hooked:marker("R_hook", hooked.hand, "R_forearm", 0.1)
hooked:marker("L_hook", leftHand, "L_forearm", 0.1)
local hookFile = figures.character("stagehand_hook", hooked, "idle idle_1 idle_2 run crouch hit_wall",
                                   { "throw_left", "attack" }, { "throw_right", "attack" }, { "chase_ouch", "ouch" })
local fish = rig.new(function() return {} end)
fish:bone("fish", nil, { 0, 0, 0 }, 0.15)
fish:ball("fish", { 0.55, 0.65, 0.75 }, { 0, 0, 0 }, { 0.07, 0.22, 0.09 })
fish:writeBody(file, "characters/stagehand_hook/fish")
file:graph{ name = "characters/stagehand_hook/fx_fish",
            { "transform", "fish", global = "fish", { "body", "fish_body", body = "characters/stagehand_hook/fish/body" } } }

-- The egg that the stage hands throw: it flies while its effect runs.
local egg = rig.new(function() return {} end)
egg:bone("egg", nil, { 0, 0, 0 }, 0.1)
egg:ball("egg", { 0.97, 0.95, 0.88 }, { 0, 0, 0 }, { 0.09, 0.09, 0.12 })
egg:writeBody(file, "characters/stagehand_shooter/egg")
file:graph{ name = "characters/stagehand_shooter/fx_egg",
            { "transform", "egg", global = "egg", { "body", "egg_body", body = "characters/stagehand_shooter/egg/body" } } }

--- A character of `species` placed at `at`, running `script`.
local function cast(name, species, script, at)
    return { "critterGenerator", name, subject = species, script = script, localPosition = at,
             points = { { 0, 0, 0 } }, cells = { STAGE } }
end

-- The scenery: a low crate to duck behind and two painted flats to stand behind, with their collision.
file:texture{ name = "gallery/tex/flat", width = 64, mipmaps = true, encoding = "rgb565",
              paint = { { "fill", color = { 0.3, 0.45, 0.25 } }, { "noise", cells = 8, amount = 0.25 } } }
file:material{ name = "gallery/flat", lit = true, doubleSided = true, texture = "gallery/tex/flat" }
local sceneryCount = 0
--- A box centred on the origin above z = 0: its meshes in the stage and the name of its collision.
local function box(size)
    local x, y, z = size[1] / 2, size[2] / 2, size[3]
    local meshes = {}
    for _, corners in ipairs{ { { -x, -y, z }, { x, -y, z }, { x, y, z }, { -x, y, z } },
                              { { -x, -y, 0 }, { x, -y, 0 }, { x, -y, z }, { -x, -y, z } },
                              { { x, -y, 0 }, { x, y, 0 }, { x, y, z }, { x, -y, z } },
                              { { x, y, 0 }, { -x, y, 0 }, { -x, y, z }, { x, y, z } },
                              { { -x, y, 0 }, { -x, -y, 0 }, { -x, -y, z }, { -x, y, z } } } do
        sceneryCount = sceneryCount + 1
        local name = "gallery/scenery/" .. sceneryCount
        local vertices = {}
        for i, corner in ipairs(corners) do
            vertices[i] = { corner[1], corner[2], corner[3], uv = ({ { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } })[i] }
        end
        file:mesh{ name = name, material = "gallery/flat", vertices = vertices, faces = { { 1, 2, 3, 4 } } }
        meshes[#meshes + 1] = { mesh = name, cells = { STAGE } }
    end
    sceneryCount = sceneryCount + 1
    local collision = "gallery/scenery/solid" .. sceneryCount
    file:collision{ name = collision, surfaces = { { boxes = { { { -x, -y, 0 }, { x, y, z } } } } } }
    return meshes, collision
end

local function scenery(name, at, size)
    local meshes, collision = box(size)
    return { "transform", name .. "_place", translate = at,
             { "platform", name, meshes = meshes, collision = collision } }
end

--- A stage hand behind the scenery, facing the audience.
local function hidden(name, script, at)
    return { "transform", name .. "_place", translate = at, rotate = { 0, 0, math.pi },
             { "critterGenerator", name, subject = "stagehand_shooter_2", script = script, points = { { 0, 0, 0 } },
               cells = { STAGE } } }
end

file:graph{ name = level .. "/graph", sourceName = level,
    homeward.nodes("gallery", 47),
    goal.nodes("gallery"),
    { "light", "house_light", type = "ambient", index = 0, color = { 0.45, 0.4, 0.45 }, intensity = 0.6 },
    { "transform", "spot_place", translate = { 0, 2, 5 },
      { "light", "spot", type = "point", index = 1, color = { 1, 0.9, 0.7 }, intensity = 0.9, cells = { STAGE } } },
    { "playerLocation", "startspot", localPosition = EYE, cells = { STAGE } },
    { "transform", "view_place", translate = EYE, rotate = { 1.5, 0, 0 },
      { "camera", "gallery_camera", enable = true, freezePlayer = false, fov = 1.1, cells = { STAGE } } },

    cast("target", "gallery_target", "stagehand_target", { 0, -6.5, 1.6 }),
    cast("hand_1", "stagehand_shooter", "shooting_gallery_1 stage_run", { -4, 4, 0.9 }),
    cast("hand_2", "stagehand_shooter", "shooting_gallery_1 stage_run_back", { 4, 6, 0.9 }),
    cast("crab_1", "assault_crab", "assault_crab", { -5, 0, 0.2 }),
    cast("crab_2", "assault_crab", "assault_crab", { 5, 1, 0.2 }),
    cast("crab_3", "assault_crab", "assault_crab", { -5, 2, 0.2 }),
    scenery("crate", { -2.5, 1.2, 0 }, { 1.6, 0.7, 0.95 }),
    scenery("flat_left", { 2.2, 2.2, 0 }, { 1.3, 0.2, 2.3 }),
    scenery("flat_right", { 5.2, 0.6, 0 }, { 1.3, 0.2, 2.3 }),
    hidden("ducker", "shooting_gallery_hide duck", { -2.5, 1.9, 0.05 }),
    hidden("peeker", "shooting_gallery_hide left", { 2.2, 2.7, 0.05 }),
    hidden("jumper", "shooting_gallery_jump right", { 5.2, 1.1, 0.05 }),
    { "transform", "hook_place", translate = { -5, 5.5, 0.05 }, rotate = { 0, 0, math.pi },
      { "critterGenerator", "hook_thrower", subject = "stagehand_hook", script = "hook_thrower_sg",
        points = { { 0, 0, 0 } }, cells = { STAGE } } },
    { "critterGenerator", "stage_run", subject = "path:stage_run", cells = { STAGE },
      points = { { -4, 4, 0 }, { 0, 3, 0 }, { 4, 4, 0 }, { 0, 5, 0 } } },
    { "critterGenerator", "stage_run_back", subject = "path:stage_run_back", cells = { STAGE },
      points = { { 4, 6, 0 }, { -4, 6, 0 } } },

    -- The gallery is won once the whole cast is down, unless the viewer's health went first (the level reports that).
    { "luaScript", "on_start", run = true, script = [[
local cast = { "hand_1", "hand_2", "crab_1", "crab_2", "crab_3", "ducker", "peeker", "jumper", "hook_thrower" }

local function down()
    local count = 0
    for _, name in ipairs(cast) do
        local generator = find_node(name)
        if generator.numDead >= generator.maxGenerated then count = count + 1 end
    end
    return count
end

return function(node)
    gamestate.gallery_starts = gamestate.gallery_starts + 1
    -- The HUD's counter shows how many of the cast are still up.
    local counted = 0
    show_count(2, counted)
    repeat
        yield_seconds(0.25)
        if gamestate.mini_mission_score == 5 then
            gamestate.icounter_mission_launcher = 0
            return
        end
        if down() ~= counted then
            counted = down()
            show_count(2, counted)
        end
    until counted == #cast
    gamestate.mini_mission_score = 11
end
]] },
    require("count").nodes(),
}

room.level(file, { name = level, graph = level .. "/graph",
    rooms = { { name = "stage", min = { -7, -8 }, size = { 14, 16, 5 }, lights = { 0, 1 },
                floor = { 0.45, 0.3, 0.2 }, walls = { 0.5, 0.12, 0.15 } } } })

require "mission".write(file, "gallery", "The Shooting Gallery",
    "Knock down every stage hand and every crab from the wings before their eggs and claws wear you down. " ..
    "Aim with the stick, fire with A. One hit by the others' eggs or fish is down too.")
