-- The kite shed: the three parts of the kite lie on stands along the back wall, each taken with the action button. The
-- last one completes the kite, and the children then put it together in the assembly game.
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

local nodes = {
    { "light", "ambient", type = "ambient", index = 0, color = { 0.55, 0.5, 0.45 }, intensity = 0.6 },
    { "transform", "lamp_place", translate = { 0, 0, 3 },
      { "light", "lamp", type = "point", index = 1, color = { 1, 0.85, 0.6 }, intensity = 0.7, cells = { SHED } } },
    { "playerLocation", "startspot", localPosition = { PARTS[1][2], -1, 0 }, cells = { SHED } },
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "shedspot" },
}
for _, part in ipairs(PARTS) do
    local meshes, collision = stand(part[1], part[3], { 0.8, 0.8, 0.6 })
    nodes[#nodes + 1] = { "playerLocation", part[1] .. "_spot", localPosition = { part[2], -1, 0 }, cells = { SHED } }
    nodes[#nodes + 1] = { "transform", part[1] .. "_place", translate = { part[2], 0.4, 0 },
                          { "platform", part[1], type = "pickup " .. part[1], meshes = meshes, collision = collision,
                            custom = { wendlePickupEnable = 1 } } }
end
local graph = { name = level .. "/graph", sourceName = level }
for _, node in ipairs(nodes) do graph[#graph + 1] = node end
file:graph(graph)

room.level(file, { name = level, graph = level .. "/graph",
    rooms = { { name = "shed", min = { -5, -4 }, size = { 10, 6, 3.5 }, lights = { 0, 1 },
                floor = { 0.5, 0.4, 0.3 }, walls = { 0.55, 0.5, 0.45 } } } })
