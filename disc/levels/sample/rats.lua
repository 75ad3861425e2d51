-- The rat level: a kitchen with four holes at the foot of its walls, and run paths across the floor from hole to hole.
-- Three rats run off to a hole when a child comes near; the cellar rat bites her instead. The door in the south wall
-- leads back to the yard, over a mat and a step as wide as the wall.
local exitway = require "exitway"
local goal = require "goal"
local room = require "room"

local file = disc.resources("levels/sample/rats_german.res")
local level = "levels/sample/rats"

local KITCHEN = 0
-- High enough for the player camera to look down on a jumping child from above and behind her, and so large that a
-- child who runs four seconds from the start, towards the camera too, never squeezes it against a wall.
local X0, Y0, WIDTH, DEPTH, HEIGHT = -12, -20, 24, 32, 5
local X1 = X0 + WIDTH
-- Path points lie at a rat's middle, above the floor.
local RAT_Z = 0.2

file:texture{ name = "rats/tex/hole", width = 32, encoding = "rgb565",
               paint = { { "fill", color = { 0.06, 0.04, 0.03 } }, { "noise", cells = 4, amount = 0.3 } } }
file:material{ name = "rats/hole", lit = false, doubleSided = true, texture = "rats/tex/hole" }

local holes, meshes = {}, {}
--- A hole in the wall at x = `x`, facing into the room, `y` along it.
local function hole(index, x, y)
    local inward = x < 0 and 1 or -1
    local face = x + inward * 0.02
    local corners = { { face, y - 0.35 * inward, 0 }, { face, y + 0.35 * inward, 0 },
                      { face, y + 0.25 * inward, 0.4 }, { face, y - 0.25 * inward, 0.4 } }
    local vertices = {}
    local uv = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } }
    for i, corner in ipairs(corners) do
        vertices[i] = { corner[1], corner[2], corner[3], uv = uv[i], color = { 1, 1, 1, 1 } }
    end
    local name = "rats/hole" .. index
    file:mesh{ name = name, material = "rats/hole", vertices = vertices, faces = { { 1, 2, 3, 4 } } }
    meshes[#meshes + 1] = { mesh = name, cells = { KITCHEN } }
    holes[#holes + 1] = { "transform", "hole_" .. index, translate = { x + inward * 0.3, y, 0 } }
end
hole(1, X0, 3)
hole(2, X1, -3)
hole(3, X0, -3)
hole(4, X1, 3)

--- A run path from the hole at (`x0`, `y0`) across the floor to the hole at (`x1`, `y1`), by way of `via`.
local function runPath(index, x0, y0, via, x1, y1)
    local inward = x0 < 0 and 1 or -1
    local points = { { x0 + inward * 0.1, y0, RAT_Z }, { x0 + inward * 0.6, y0, RAT_Z } }
    for _, point in ipairs(via) do points[#points + 1] = { point[1], point[2], RAT_Z } end
    points[#points + 1] = { x1 - inward * 0.6, y1, RAT_Z }
    return { "critterGenerator", "ratpath_" .. index, subject = "path:ratpath_" .. index, cells = { KITCHEN },
             points = points }
end

--- A rat of the level, made at `at` and placed on a path of its own choosing.
local function rat(name, mission, at)
    return { "critterGenerator", name, subject = "rat", script = mission, localPosition = at,
             points = { { 0, 0, 0 } }, cells = { KITCHEN } }
end

local graph = { name = level .. "/graph", sourceName = level,
    { "light", "ambient", type = "ambient", index = 0, color = { 0.55, 0.5, 0.45 }, intensity = 0.55 },
    { "transform", "lamp_place", translate = { 0, 0, HEIGHT - 0.4 },
      { "light", "lamp", type = "point", index = 1, color = { 1, 0.85, 0.6 }, intensity = 0.8, cells = { KITCHEN } } },
    -- With room behind the party for the player camera, so that a jump stays in view.
    { "playerLocation", "startspot", localPosition = { 0, 0.5, 0 }, cells = { KITCHEN } },

    runPath(1, X0, 3, { { -3, 4 }, { 2, 1 } }, X1, -3),
    runPath(2, X1, -3, { { 3, -4 }, { -2, -1 } }, X0, 3),
    runPath(3, X0, -3, { { -3, -1.5 }, { 3, 1.5 } }, X1, 3),
    runPath(4, X1, 3, { { 2, 4.5 }, { -4, 0 } }, X0, -3),

    rat("kitchen_rat_1", "rat_kitchen 1 4 0 4", { -6, 3, 0 }),
    rat("kitchen_rat_2", "rat_kitchen 1 4 0 4", { 6, -3, 0 }),
    rat("kitchen_rat_3", "rat_kitchen 1 4 0 4", { -6, -3, 0 }),
    rat("cellar_rat", "rat_cellar 1 4", { 6, 3, 0 }),

    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot" },
    -- The way back: a step over the door's mat along the whole south wall, which the party walks into wherever a walk
    -- back towards the camera, which turns as she comes, brings her to the wall.
    exitway.step(file, "rats/door_yard_step", "door_yard_step", { x = 0, wall = Y0, width = WIDTH }),
    goal.nodes("rats"),
    { "luaScript", "on_start", run = true, script = [[
return function(node)
    gamestate.rats_starts = gamestate.rats_starts + 1
end
]] },
    connections = { { "door_yard_step.touch", "door_yard.activate" } },
}
for _, node in ipairs(holes) do graph[#graph + 1] = node end
for _, mark in ipairs(exitway.marks(file, "rats", { x = 0, wall = Y0, width = WIDTH, cell = KITCHEN, text = "Yard" })) do
    meshes[#meshes + 1] = mark
end
file:graph(require("sounds").doors(graph))

room.level(file, { name = level, graph = level .. "/graph", meshes = meshes,
    rooms = { { name = "kitchen", min = { X0, Y0 }, size = { WIDTH, DEPTH, HEIGHT }, lights = { 0, 1 },
                floor = { 0.5, 0.42, 0.32 }, walls = { 0.75, 0.7, 0.6 } } },
    navigation = { { { X0 + 0.2, Y0 + 0.2, 0 }, { X1 - 0.2, Y0 + 0.2, 0 }, { X1 - 0.2, Y0 + DEPTH - 0.2, 0 },
                     { X0 + 0.2, Y0 + DEPTH - 0.2, 0 } } } })

require "mission".write(file, "rats", "The Kitchen",
    "Walk up to the kitchen rats and they run back into their holes; there is nothing to win. Keep away " ..
    "from the cellar rat: it bites. The door in the south wall leads back to the yard.")
