-- The crowd: one big hall with forty enemies of every kind on the disc, all awake, five fountains that keep the
-- particle pool full, glowing lamps and every figure's shadow on the floor. It is the heaviest scene of the sample
-- disc, the one its frame times are measured on.
local exitway = require "exitway"
local room = require "room"

local file = disc.resources("levels/sample/crowd_german.res")
local level = "levels/sample/crowd"

local HALL = 0
local SIZE, HEIGHT = 28, 5
local HALF = SIZE / 2
-- The hall reaches farther south than north of the crowd, so that the party comes in with room behind it for the
-- player camera, well away from the door.
local SOUTH = -HALF - 10

-- Each kind's species and mission string; `path` and `target` say that the mission names a path or a locator, which
-- are made beside each enemy. Four of each make the forty.
local kinds = {
    { species = "henchman", script = "butler_patrol", path = true },
    { species = "hook_thrower", script = "hook_thrower_patrol" },
    { species = "egg_thrower", script = "thrower_patrol", path = true },
    { species = "cannon", script = "cannon 3", target = true },
    { species = "stagehand", script = "stagehand_patrol", path = true },
    { species = "stagehand", script = "flashlight_patrol", path = true },
    { species = "seamstress", script = "seamstress_patrol" },
    { species = "swordsman", script = "sword_idle sword" },
    { species = "bee", script = "bee_type3" },
    { species = "bellows_lady", script = "airblast_postup" },
}
local PER_KIND = 4

-- Effects ------------------------------------------------------------------------------------------------------------

local spark = file:texture{ name = "crowd/tex/spark", width = 16, paint = {
    { "circle", at = { 8, 8 }, radius = 7, soft = 6, color = { 1, 1, 1, 1 } } } }
local lampMaterial = file:material{ name = "crowd/lamp", lit = false, glow = 1, texture = file:texture{
    name = "crowd/tex/lamp", width = 16, paint = { { "fill", color = { 1, 0.85, 0.45 } } } } }

--- A fountain of sparks that fills its share of the particle pool and keeps it full.
local function fountain(name, x, y, color)
    return {
        { "pSystem", name, limit = 400, components = { name .. "_spout", name .. "_fall", name .. "_sink" },
          renderer = name .. "_look", enable = true, emitRate = 240, updateRate = 30, cells = { HALL } },
        { "pEmitter", name .. "_spout", emitRate = 240, velocityBaseZ = 4, velocityVarianceX = 1.2,
          velocityVarianceY = 1.2, velocityVarianceZ = 0.8, localPositionX = x, localPositionY = y,
          localPositionZ = 0.2, enable = true },
        { "pGravity", name .. "_fall", magnitude = 3, enable = true },
        { "pSink", name .. "_sink", maxAge = 2.5, enable = true },
        { "pRendererB", name .. "_look", enable = true, blendMode = 5, color1R = color[1], color1G = color[2],
          color1B = color[3], color2R = color[1] * 0.6, color2G = color[2] * 0.3, color2B = color[3] * 0.2,
          colorAge2 = 2, alpha1 = 1, alpha2 = 0, alphaAge2 = 2.5, size1 = 0.1, size2 = 0.05, sizeAge2 = 2.5,
          texture = spark },
    }
end

--- A glowing cube on a post, in the hall's own frame.
local function lamp(x, y)
    local s, z = 0.25, 2.6
    local vertices = { { x - s, y - s, z - s }, { x + s, y - s, z - s }, { x + s, y + s, z - s }, { x - s, y + s, z - s },
                       { x - s, y - s, z + s }, { x + s, y - s, z + s }, { x + s, y + s, z + s }, { x - s, y + s, z + s } }
    local faces = { { 4, 3, 2, 1 }, { 5, 6, 7, 8 }, { 1, 2, 6, 5 }, { 2, 3, 7, 6 }, { 3, 4, 8, 7 }, { 4, 1, 5, 8 } }
    return { mesh = file:mesh{ name = string.format("crowd/lamp_%g_%g", x, y), material = lampMaterial,
                               vertices = vertices, faces = faces }, cells = { HALL }, distance = 1000 }
end

-- The graph ----------------------------------------------------------------------------------------------------------

local graph = { name = level .. "/graph", sourceName = level,
    { "light", "house_light", type = "ambient", index = 0, color = { 0.5, 0.5, 0.55 }, intensity = 0.5 },
    { "transform", "sun_place", rotate = { -0.9, 0.4, 0.3 },
      { "light", "sun", type = "directional", index = 1, color = { 1, 0.95, 0.85 }, intensity = 0.35 } },
    { "transform", "lamp_place", translate = { 0, 0, HEIGHT - 0.5 },
      { "light", "lamp", type = "point", index = 2, color = { 1, 0.85, 0.6 }, intensity = 0.7, cells = { HALL } } },
    { "playerLocation", "startspot", localPosition = { 0, SOUTH + 12, 0 }, cells = { HALL } },
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot" },
    -- The step lies over the door's mat along the whole south wall, reaching out from it, so that a walk back towards
    -- the camera, which turns as she comes, takes her onto it wherever it brings her to the wall, and before the
    -- camera is pressed to the wall.
    exitway.step(file, "crowd/door_yard_step", "door_yard_step", { x = 0, wall = SOUTH, width = SIZE }),
    { "luaScript", "on_start", run = true, script = [[
return function(node)
    gamestate.crowd_starts = gamestate.crowd_starts + 1
end
]] },
    connections = {},
}
-- A stick held sideways from the start, which the player camera turns towards the south wall, stays in the hall.
local backNodes, backConnections = exitway.walkedBack("door_yard_step", "door_yard")
for _, node in ipairs(backNodes) do graph[#graph + 1] = node end
for _, connection in ipairs(backConnections) do graph.connections[#graph.connections + 1] = connection end

-- The enemies stand on two rings about the middle of the hall, kinds taking turns, so that each meets all the others.
local count = #kinds * PER_KIND
for i = 1, count do
    local kind = kinds[(i - 1) % #kinds + 1]
    local angle = 2 * math.pi * (i - 1) / count
    local radius = (i % 2 == 0) and 5 or 8.5
    local x, y = radius * math.cos(angle), 1 + radius * math.sin(angle)
    local name = string.format("crowd_%02d", i)
    local script = kind.script
    if kind.path then
        local beat = name .. "_beat"
        local dx, dy = -math.sin(angle) * 1.5, math.cos(angle) * 1.5
        graph[#graph + 1] = { "critterGenerator", beat, subject = "path:" .. beat, cells = { HALL },
                              points = { { x - dx, y - dy, 0 }, { x + dx, y + dy, 0 } } }
        script = script .. " " .. beat
    end
    if kind.target then
        local target = name .. "_target"
        graph[#graph + 1] = { "locator", target, localPosition = { x * 0.3, y * 0.3, 0 } }
        script = script .. " " .. target
    end
    graph[#graph + 1] = { "critterGenerator", name, subject = kind.species, script = script,
                          points = { { x, y, 0 } }, cells = { HALL } }
end

local colors = { { 1, 0.8, 0.3 }, { 0.4, 0.8, 1 }, { 1, 0.4, 0.8 }, { 0.5, 1, 0.4 }, { 1, 1, 0.9 } }
local spots = { { -10, -10 }, { 10, -10 }, { -10, 10 }, { 10, 10 }, { 0, 1 } }
for i, spot in ipairs(spots) do
    for _, node in ipairs(fountain("fountain" .. i, spot[1], spot[2], colors[i])) do graph[#graph + 1] = node end
end

file:graph(require("sounds").doors(graph))

local meshes = {}
for _, spot in ipairs{ { -HALF + 1, SOUTH + 1 }, { HALF - 1, SOUTH + 1 }, { -HALF + 1, HALF - 1 },
                       { HALF - 1, HALF - 1 } } do
    meshes[#meshes + 1] = lamp(spot[1], spot[2])
end

for _, mark in ipairs(exitway.marks(file, "crowd", { x = 0, wall = SOUTH, width = SIZE, cell = HALL, text = "Yard" })) do
    meshes[#meshes + 1] = mark
end

room.level(file, { name = level, graph = level .. "/graph", meshes = meshes,
    rooms = { { name = "hall", min = { -HALF, SOUTH }, size = { SIZE, HALF - SOUTH, HEIGHT }, lights = { 0, 1, 2 },
                floor = { 0.45, 0.42, 0.38 }, walls = { 0.55, 0.5, 0.48 } } },
    navigation = { { { -HALF + 0.5, SOUTH + 0.5, 0 }, { HALF - 0.5, SOUTH + 0.5, 0 }, { HALF - 0.5, HALF - 0.5, 0 },
                     { -HALF + 0.5, HALF - 0.5, 0 } } } })

require "mission".write(file, "crowd", "The Crowd",
    "Forty of every kind of enemy fill this hall. Look around them all, and leave by the door to the " ..
    "yard.")
