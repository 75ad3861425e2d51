-- The kite shed: the three parts of the kite lie on stands along the back wall, each taken with the action button. The
-- last one completes the kite, and the children then put it together in the assembly game. A stand only hears the
-- button when its "actionButton" is connected: here it puts out the part that stands on it.
local room = require "room"

local file = disc.resources("levels/sample/kite_shed_german.res")
local level = "levels/sample/kite_shed"

local SHED = 0
local PARTS = { { "kite_string", -2.5, { 0.9, 0.9, 0.85 } }, { "kite_paper", 0, { 0.95, 0.35, 0.3 } },
                { "kite_stick", 2.5, { 0.6, 0.4, 0.2 } } }

--- A stand of `size` with its top in `color`, and its collision.
local function stand(name, color, size)
    file:texture{ name = "kite_shed/tex/" .. name, width = 16, paint = { { "fill", color = color } } }
    file:material{ name = "kite_shed/" .. name, lit = true, texture = "kite_shed/tex/" .. name }
    local x, y, z = size[1] / 2, size[2] / 2, size[3]
    local meshes = {}
    for side, corners in ipairs{
        { { -x, -y, z }, { x, -y, z }, { x, y, z }, { -x, y, z } },
        { { -x, -y, 0 }, { x, -y, 0 }, { x, -y, z }, { -x, -y, z } },
        { { x, -y, 0 }, { x, y, 0 }, { x, y, z }, { x, -y, z } },
        { { -x, y, 0 }, { -x, -y, 0 }, { -x, -y, z }, { -x, y, z } },
    } do
        local mesh = "kite_shed/" .. name .. "/" .. side
        local vertices = {}
        for i, corner in ipairs(corners) do
            vertices[i] = { corner[1], corner[2], corner[3], uv = { (i - 1) % 2, i > 2 and 1 or 0 } }
        end
        file:mesh{ name = mesh, material = "kite_shed/" .. name, vertices = vertices, faces = { { 1, 2, 3, 4 } } }
        meshes[#meshes + 1] = { mesh = mesh, cells = { SHED } }
    end
    file:collision{ name = "kite_shed/solid/" .. name, surfaces = { { boxes = { { { -x, -y, 0 }, { x, y, z } } } } } }
    return meshes, "kite_shed/solid/" .. name
end

local DIAMOND = { { 16, 1 }, { 31, 16 }, { 16, 31 }, { 1, 16 } }

--- The part itself, upright on its stand: a diamond in the part's colour, seen from both sides.
local function part(name, color, height)
    file:texture{ name = "kite_shed/tex/" .. name .. "_part", width = 32, screen = true, paint = {
        { "polygon", points = DIAMOND, color = color },
        { "polygon", points = DIAMOND, outline = 2, color = { 0.25, 0.15, 0.08 } },
    } }
    file:material{ name = "kite_shed/" .. name .. "_part", lit = true, doubleSided = true, blend = "alpha",
                   texture = "kite_shed/tex/" .. name .. "_part" }
    local mesh = "kite_shed/" .. name .. "/part"
    local s = 0.25
    file:mesh{ name = mesh, material = "kite_shed/" .. name .. "_part", vertices = {
        { s, 0, height, uv = { 0, 0 } }, { -s, 0, height, uv = { 1, 0 } }, { -s, 0, height + 2 * s, uv = { 1, 1 } },
        { s, 0, height + 2 * s, uv = { 0, 1 } } }, faces = { { 1, 2, 3, 4 } } }
    return { { mesh = mesh, cells = { SHED } } }
end

local nodes = {
    { "light", "ambient", type = "ambient", index = 0, color = { 0.55, 0.5, 0.45 }, intensity = 0.6 },
    { "transform", "lamp_place", translate = { 0, 0, 3 },
      { "light", "lamp", type = "point", index = 1, color = { 1, 0.85, 0.6 }, intensity = 0.7, cells = { SHED } } },
    { "playerLocation", "startspot", localPosition = { PARTS[1][2], -1, 0 }, cells = { SHED } },
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "shedspot" },
    -- The way back: a step inside the door in the south wall, which the party walks into.
    { "transform", "door_yard_step_place", translate = { 0, -3.7, 0 },
      { "platform", "door_yard_step", gameSolid = false,
        collision = file:collision{ name = "kite_shed/door_yard_step", surfaces = {
            { boxes = { { { -0.8, -0.3, 0 }, { 0.8, 0.3, 2 } } }, flags = { "field", "any" }, inward = true } } } } },
    -- Until the kite is built, the HUD's checklist of its parts comes with the shed. Coming here to build it is the
    -- story's first step, so a game saved from here on is no longer one saved at the very start.
    { "luaScript", "on_start", run = true, script = [[
return function(node)
    if gamestate.kite_equipped ~= 1 then gamestate.invention_mission_launcher = 1 end
    if gamestate.mission_objective < 1 then gamestate.mission_objective = 1 end
end
]] },
    -- One view of the whole shed from the door, so that the stick always walks the same way along the stands.
    { "transform", "view_place", translate = { 0, -3.8, 3.3 }, rotate = { 0.85, 0, 0 },
      { "camera", "kite_shed_camera", enable = true, freezePlayer = false, fov = 1.5, cells = { SHED } } },
}
local connections = { { "door_yard_step.touch", "door_yard.activate" } }
for _, entry in ipairs(PARTS) do
    local name = entry[1]
    local meshes, collision = stand(name, entry[3], { 0.8, 0.8, 0.6 })
    nodes[#nodes + 1] = { "playerLocation", name .. "_spot", localPosition = { entry[2], -1, 0 }, cells = { SHED } }
    nodes[#nodes + 1] = { "toggle", name .. "_there", goal = 1, output = 1, state = 1 }
    nodes[#nodes + 1] = { "transform", name .. "_place", translate = { entry[2], 0.4, 0 },
                          { "platform", name, type = "pickup " .. name, meshes = meshes, collision = collision,
                            custom = { wendlePickupEnable = 1 } },
                          { "transform", name .. "_shown",
                            { "platform", name .. "_part", meshes = part(name, entry[3], 0.6) } } }
    connections[#connections + 1] = { name .. ".actionButton", name .. "_there.turnOff" }
    connections[#connections + 1] = { name .. "_there.output", name .. "_shown.scaleX" }
end
local graph = { name = level .. "/graph", sourceName = level, connections = connections }
for _, node in ipairs(nodes) do graph[#graph + 1] = node end
file:graph(graph)

room.level(file, { name = level, graph = level .. "/graph",
    rooms = { { name = "shed", min = { -5, -4 }, size = { 10, 6, 3.5 }, lights = { 0, 1 },
                floor = { 0.5, 0.4, 0.3 }, walls = { 0.55, 0.5, 0.45 } } } })
