-- The leech pond: Aunt Quentha sits in her sailboat in the middle of a pond, seen from the popper on the bank. Leeches
-- leap out of the water at the jump spots, crawl up to the boat's stern and bite her; the reticule fires peppermints
-- at them, and pushing it against a side of the screen pans the view. Three rounds of leeches beaten win the pond;
-- once her health is gone it is lost. Either way the children go back to the yard.
local figures = require "figures"
local rig = require "figures.rig"
local room = require "room"
local homeward = require "homeward"
local goal = require "goal"

local file = disc.resources("levels/sample/boat_german.res")
local level = "levels/sample/boat"

local POND = 0
local EYE = { 0, -6, 2.2 }
local STERN = { 0, -0.7, 0 }

local leechAnims = { "idle_1 walk jump jump_bounce ouch defeat", { "attack_1", "attack" } }
figures.character("leech", figures.crawler{ length = 0.5, legs = 0, color = { 0.2, 0.28, 0.12 } }, unpack(leechAnims))
figures.character("leech_red", figures.crawler{ length = 0.55, legs = 0, color = { 0.65, 0.12, 0.1 } },
                  unpack(leechAnims))
figures.character("auntquentha", figures.biped{ height = 1.6, head = 0.17, build = 1.3, top = { 0.55, 0.25, 0.45 },
                                                skirt = { 0.35, 0.15, 0.3 }, hair = { 0.75, 0.75, 0.78 },
                                                hat = "bonnet", hatColor = { 0.9, 0.85, 0.6 } },
                  "idle", { "sailboat_idle", "idle" }, { "sailboat_caught", "ouch" })

-- The boat: a hull and a mast with its sail, a body of its own in the level.
local boat = rig.new(function() return {} end)
boat:bone("hull", nil, { 0, 0, 0 }, 0.5)
boat:ball("hull", { 0.32, 0.18, 0.08 }, { 0, 0, 0.1 }, { 0.75, 1.5, 0.3 })
boat:rod("hull", { 0.3, 0.2, 0.1 }, { 0, 0.5, 0.2 }, { 0, 0.5, 2.6 }, 0.05)
boat:ball("hull", { 0.95, 0.93, 0.86 }, { 0.45, 0.55, 1.5 }, { 0.45, 0.04, 0.9 })
boat:writeBody(file, "levels/sample/boat/sailboat")

--- A short-lived puff of `color` at the effect's origin: what a leech throws up as it leaves or meets the water.
local function puff(name, color, size, seconds)
    local shape = rig.new(function() return {} end)
    shape:bone("puff", nil, { 0, 0, 0 }, size)
    shape:ball("puff", color, { 0, 0, size / 2 }, { size, size, size / 2 })
    shape:writeBody(file, name .. "/shape")
    file:graph{ name = name,
        { "transform", "puff", { "body", "puff_body", body = name .. "/shape/body" } },
        { "timer", "life", startTime = 0, stopTime = seconds, rate = 1, enable = true },
        { "combiner", "over", combine = ">=", inputCount = 2, inputs = { 0, seconds } },
        { "effectControl", "control" },
        connections = { { "life.currentTime", "over.inputs[0]" }, { "over.output", "control.forceUnload" } } }
end
local SPRAY, MUD = { 0.75, 0.85, 0.95 }, { 0.35, 0.3, 0.2 }
puff("characters/leech/fx_leech_splash_up", SPRAY, 0.4, 0.4)
puff("characters/leech/fx_leech_land", MUD, 0.25, 0.3)
puff("characters/leech/fx_leech_explode", { 0.4, 0.6, 0.2 }, 0.45, 0.5)
puff("characters/leech_red/fx_leech_splash_up", SPRAY, 0.45, 0.4)
puff("characters/leech_red/fx_leech_land", { 0.6, 0.2, 0.15 }, 0.25, 0.3)
puff("characters/leech_red/fx_leech_explode", { 0.8, 0.2, 0.15 }, 0.5, 0.5)

-- The aunt's lines: her cries when bitten, and what she says while she waits.
for number, line in pairs{
    [14] = "Ow! Get it off me!", [16] = "Ooh, the nasty thing bit me!", [18] = "Shoo! Shoo, I say!",
    [20] = "Here come more of them, dear.", [22] = "Do keep an eye on the water.", [24] = "The big red ones!",
    [26] = "That's it, I'm rowing home!",
} do
    require("sounds").line(file, ("qen_aqingame_%d"):format(number), 330, line)
end

--- A jump spot on the water, facing the stern.
local function jumpSpot(index, x, y)
    local heading = math.atan2(-(STERN[1] - x), STERN[2] - y)
    return { "transform", "jumpspot_" .. index, translate = { x, y, 0.15 }, rotate = { 0, 0, heading } }
end

--- Leeches of `species`, `count` of them, two at a time, switched on by the level script.
local function leeches(name, species, script, count)
    return { "critterGenerator", name, subject = species, script = script, localPosition = { 0, 6, 0.3 },
             points = { { 0, 0, 0 } }, cells = { POND }, enable = false, maxGenerated = count, maxAlive = 2,
             emitDelay = 2.5 }
end

file:graph{ name = level .. "/graph", sourceName = level,
    homeward.nodes("boat", 43),
    goal.nodes("boat"),
    { "light", "sky_light", type = "ambient", index = 0, color = { 0.5, 0.55, 0.6 }, intensity = 0.55 },
    { "transform", "sun_place", rotate = { -0.9, 0.4, 0.3 },
      { "light", "sun", type = "directional", index = 1, color = { 1, 0.95, 0.8 }, intensity = 0.45 } },
    { "playerLocation", "startspot", localPosition = { 0, -6, 0 }, cells = { POND } },

    -- The popper's view from the bank; the level turns the group to pan it.
    { "transform", "cam_group", global = "animCamGroup", translate = EYE,
      { "transform", "view_place", rotate = { 1.2, 0, 0 },
        { "camera", "pond_camera", enable = true, freezePlayer = false, fov = 1.1, cells = { POND } } } },
    { "transform", "popperlocator", translate = { 0.25, -5.8, 1.95 } },

    { "transform", "boat_place", translate = { 0, 0.6, 0 },
      { "body", "sailboat", body = "levels/sample/boat/sailboat/body", cells = { POND } } },
    -- She faces the bank.
    { "transform", "aunt_place", translate = { 0, 0.9, 0.15 }, rotate = { 0, 0, math.pi },
      { "critterGenerator", "aunt", subject = "auntquentha", script = "aunt_leechgame", points = { { 0, 0, 0 } },
        cells = { POND } } },
    { "transform", "leech_target", translate = STERN },
    jumpSpot(0, -2.4, -2.2), jumpSpot(1, 2.4, -2.2), jumpSpot(2, -3, 0), jumpSpot(3, 3, 0),
    jumpSpot(4, -2.6, 2.4), jumpSpot(5, 2.6, 2.4),

    leeches("leeches_1", "leech", "leech_aunt", 3),
    leeches("leeches_2", "leech", "leech_aunt", 3), leeches("red_leeches_2", "leech_red", "redleech_aunt", 1),
    leeches("leeches_3", "leech", "leech_aunt", 3), leeches("red_leeches_3", "leech_red", "redleech_aunt", 2),

    -- Three rounds, each sent once the last is beaten; the pond is won once the third is, and lost once a bite takes
    -- the aunt's last point of health (the level reports that).
    { "luaScript", "rounds", run = true, script = [[
local rounds = { { "leeches_1" }, { "leeches_2", "red_leeches_2" }, { "leeches_3", "red_leeches_3" } }

local function beaten(generators)
    for _, generator in ipairs(generators) do
        if generator.numDead < generator.maxGenerated then return false end
    end
    return true
end

return function(node)
    gamestate.boat_starts = gamestate.boat_starts + 1
    -- The HUD's counter shows the rounds still to come.
    for round, names in ipairs(rounds) do
        gamestate.completed_round = round - 1
        show_count(4, round - 1)
        local generators = {}
        for i, name in ipairs(names) do
            generators[i] = find_node(name)
            generators[i].enable = 1
        end
        repeat
            yield_seconds(0.25)
            if gamestate.mini_mission_score == 5 then
                gamestate.icounter_mission_launcher = 0
                return
            end
        until beaten(generators)
    end
    show_count(4, #rounds)
    gamestate.mini_mission_score = 11
end
]] },
    require("count").nodes(),
}

room.level(file, { name = level, graph = level .. "/graph",
    rooms = { { name = "pond", min = { -9, -8 }, size = { 18, 18, 7 }, lights = { 0, 1 },
                floor = { 0.2, 0.35, 0.5 }, walls = { 0.35, 0.5, 0.3 } } } })

require "mission".write(file, "boat", "The Leech Pond",
    "Beat three rounds of leeches. They crawl to the near end of the boat to bite Aunt Quentha: aim there, sweep a " ..
    "little either way and fire with A as they come.")
