-- The bopper range: a long room where the thrower stands at one end and the target on his track at the other. The
-- bobble-head meter is on the HUD; after the ninth hit the target takes his last bow, the range says it is won and
-- sends the children back to the yard.
local room = require "room"
local homeward = require "homeward"
local goal = require "goal"

local file = disc.resources("levels/sample/bopper_range_german.res")
local level = "levels/sample/bopper_range"

local ROOM = 0

-- Tobrek's lines as the bopper hits the target or misses it.
local sounds = require "sounds"
for number, text in pairs{ [200] = "Bullseye!", [202] = "Got him!", [204] = "Right on the nose!",
                           [194] = "Too low.", [196] = "Missed!", [198] = "A bit more to the left." } do
    sounds.line(file, "tbk_tobrekingame_" .. number, 200, text)
end

file:graph(require("sounds").doors{ name = level .. "/graph", sourceName = level,
    { "light", "ambient", type = "ambient", index = 0, color = { 0.55, 0.5, 0.45 }, intensity = 0.55 },
    { "transform", "lamp_place", translate = { 0, 0, 3.5 },
      { "light", "lamp", type = "point", index = 1, color = { 1, 0.9, 0.7 }, intensity = 0.8, cells = { ROOM } } },
    { "transform", "view_place", translate = { 1.2, -5.8, 2.3 }, rotate = { 1.35, 0, 0.15 },
      { "camera", "range_camera", enable = true, fov = 1.1, cells = { ROOM } } },
    { "critterGenerator", "thrower", subject = "bopper_thrower", script = "bobblehead",
      points = { { 0, -3.5, 0 } }, cells = { ROOM } },
    { "critterGenerator", "target", subject = "bopper_target", script = "track_switch",
      points = { { 0, 4, 0 } }, cells = { ROOM } },
    homeward.nodes("bopper_range", 49, false),
    goal.nodes("bopper_range"),
    -- The HUD's counter shows the hits still to go: the game counts its hits in the score, and 11 once the target
    -- has taken his last bow.
    { "luaScript", "hits", run = true, script = [[
return function(node)
    local hits = 0
    show_count(3, hits)
    repeat
        yield_seconds(0.2)
        if math.min(gamestate.mini_mission_score, 9) ~= hits then
            hits = math.min(gamestate.mini_mission_score, 9)
            show_count(3, hits)
        end
    until hits == 9
end
]] },
    require("count").nodes(),
})

room.level(file, { name = level, graph = level .. "/graph",
    rooms = { { name = "range", min = { -4, -6 }, size = { 8, 12, 4 }, lights = { 0, 1 },
                floor = { 0.4, 0.45, 0.3 }, walls = { 0.6, 0.5, 0.45 } } } })

require "mission".write(file, "bopper_range", "The Bopper Range",
    "Press B while the head on the meter is in the red: Tobrek's bopper hits the target. Nine hits win the " ..
    "range, and it sends you back to the yard.")
