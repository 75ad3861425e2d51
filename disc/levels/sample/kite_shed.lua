-- The kite shed: the three parts of the kite lie on stands along the back wall, each taken with the action button. The
-- last one completes the kite, and the children then put it together in the assembly game.
local room = require "room"
local stand = require "stand"

local file = disc.resources("levels/sample/kite_shed_german.res")
local level = "levels/sample/kite_shed"

local SHED = 0
-- The stands stand before the north wall. The party comes in 5 m from the south wall, nearly as far from it as in the
-- arenas, so that the camera on that wall sees the children whole and the step lies well clear of where they come in.
local WIDTH, SOUTH, NORTH = 10, -6, 2
local exitway = require "exitway"
-- Where the door is along the south wall, a little west of the middle; its mat runs the whole width of the wall.
local DOOR = -1.2
-- The camera's rail, half a metre off the south wall at a grown-up's height. It runs to 0.2 m from either side wall, so
-- that a child pressed against a side wall is still straight ahead of the camera: a stick held sideways keeps pushing
-- her into that wall rather than round along it to the step.
local RAIL_Y, RAIL_HEIGHT, RAIL_END = SOUTH + 0.5, 1.8, WIDTH / 2 - 0.2
local PARTS = { { "kite_string", -2.5, { 0.9, 0.9, 0.85 } }, { "kite_paper", 0, { 0.95, 0.35, 0.3 } },
                { "kite_stick", 2.5, { 0.6, 0.4, 0.2 } } }

local nodes = {
    { "light", "ambient", type = "ambient", index = 0, color = { 0.55, 0.5, 0.45 }, intensity = 0.6 },
    { "transform", "lamp_place", translate = { 0, 0, 3 },
      { "light", "lamp", type = "point", index = 1, color = { 1, 0.85, 0.6 }, intensity = 0.7, cells = { SHED } } },
    { "playerLocation", "startspot", localPosition = { PARTS[1][2], -1, 0 }, cells = { SHED } },
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "shedspot" },
    -- The way back: a step on the door's mat from wall to wall, which the party walks into before it comes under the
    -- camera, wherever it walks back from.
    exitway.step(file, "kite_shed/door_yard_step", "door_yard_step", { x = 0, wall = SOUTH, width = WIDTH }),
    -- The checklist stays behind when the party leaves: a running invention mission would otherwise come back in
    -- every level that starts after this one.
    { "luaScript", "on_leave", script = [[
return function(node)
    gamestate.invention_mission_launcher = 0
end
]] },
    -- Until the kite is built, the HUD's checklist of its parts comes with the shed. A game saved here is named after
    -- the shed, as the slot's name follows "mission_objective".
    { "luaScript", "on_start", run = true, script = [[
return function(node)
    if gamestate.kite_equipped ~= 1 then gamestate.invention_mission_launcher = 1 end
    gamestate.mission_objective = 4
    gamestate.kite_shed_starts = gamestate.kite_shed_starts + 1
end
]] },
    -- The camera rides its rail along the south wall, keeping level with the active child and looking at her, so that
    -- the stick points the same way wherever she is: held sideways it takes her straight across the shed to a side
    -- wall, and only held towards the camera does it lead to the step. From the wall it looks down on the children
    -- only a little, so that they stand upright in the picture, and it sees the mat before she reaches the step.
    { "transform", "view_place", translate = { DOOR, RAIL_Y, RAIL_HEIGHT }, rotate = { 0.85, 0, 0 },
      { "camera", "kite_shed_camera", enable = true, freezePlayer = false, fov = 1.4, cells = { SHED },
        custom = { wendleCamPath = "rail" } } },
    { "critterGenerator", "rail", subject = "path:camnavigation", cells = { SHED },
      points = { { -RAIL_END, RAIL_Y, RAIL_HEIGHT }, { RAIL_END, RAIL_Y, RAIL_HEIGHT } } },
}
local connections = { { "door_yard_step.touch", "on_leave.run" }, { "door_yard_step.touch", "door_yard.activate" } }
for _, entry in ipairs(PARTS) do
    local name = entry[1]
    nodes[#nodes + 1] = { "playerLocation", name .. "_spot", localPosition = { entry[2], -1, 0 }, cells = { SHED } }
    local standNodes, standConnections = stand.place(file, "kite_shed", name, entry[3], { entry[2], 0.4 }, SHED)
    for _, node in ipairs(standNodes) do nodes[#nodes + 1] = node end
    for _, connection in ipairs(standConnections) do connections[#connections + 1] = connection end
end
local graph = { name = level .. "/graph", sourceName = level, connections = connections }
for _, node in ipairs(nodes) do graph[#graph + 1] = node end
file:graph(require("sounds").doors(graph))

room.level(file, { name = level, graph = level .. "/graph",
    meshes = exitway.marks(file, "kite_shed", { x = DOOR, wall = SOUTH, width = WIDTH, middle = 0, cell = SHED,
                                                     text = "Yard" }),
    rooms = { { name = "shed", min = { -WIDTH / 2, SOUTH }, size = { WIDTH, NORTH - SOUTH, 6 }, lights = { 0, 1 },
                floor = { 0.5, 0.4, 0.3 }, walls = { 0.55, 0.5, 0.45 } } } })

require "mission".write(file, "kite_shed", "The Kite Shed",
    "Take the string, the paper and the stick from their stands with Y. Turn the kite with the stick until the " ..
    "face on the next part's card is in front, and press A; wait until it has turned back. With all three on, " ..
    "press A again.")
