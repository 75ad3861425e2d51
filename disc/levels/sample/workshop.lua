-- The workshop: one lit room where the children try their inventions. Target boards stand along the far wall, the
-- left one low enough for an empty inhaler's puff; a dummy waits for the glove, a barrel of apples can be inhaled, and
-- a bench holds the parts of the machines. A heart and two puzzle pieces lie on the way up the room from where the
-- party comes in, tacks are spilt by the door, and each hit on a board or the dummy is counted for scripts.
local file = disc.resources("levels/sample/workshop_german.res")
local level = "levels/sample/workshop"

local ROOM = 0
local WIDTH, DEPTH, HEIGHT = 16, 14, 4.5
-- How high the camera's rail runs along the south wall, in metres, and the camera's field of view.
local RAIL_HEIGHT, FOV = 1.6, 1.2

local function texture(name, paint, size)
    file:texture{name = "workshop/tex/" .. name, width = size or 128, mipmaps = true, encoding = "rgb565",
                 paint = paint}
    file:material{name = "workshop/" .. name, lit = true, doubleSided = true, texture = "workshop/tex/" .. name}
end

texture("boards", {{"fill", color = {0.42, 0.28, 0.16}},
                   {"bricks", cells = {1, 8}, shift = 0, joint = 2, color = {0.55, 0.37, 0.2}, vary = 0.2},
                   {"noise", cells = {2, 24}, amount = 0.2}})
texture("brick", {{"fill", color = {0.35, 0.3, 0.28}}, {"bricks", cells = {4, 8}, color = {0.62, 0.4, 0.3}, vary = 0.15},
                  {"noise", cells = 8}})
texture("target", {{"fill", color = {0.95, 0.95, 0.9}},
                   {"circle", at = {64, 64}, radius = 56, color = {0.8, 0.1, 0.1}},
                   {"circle", at = {64, 64}, radius = 38, color = {0.95, 0.95, 0.9}},
                   {"circle", at = {64, 64}, radius = 18, color = {0.8, 0.1, 0.1}}})
texture("tacks", {{"fill", color = {0.3, 0.22, 0.14}}, {"noise", cells = 32, amount = 0.5}}, 64)
texture("sacking", {{"fill", color = {0.6, 0.5, 0.3}}, {"noise", cells = 32, amount = 0.3}}, 64)
texture("barrel", {{"fill", color = {0.45, 0.3, 0.15}}, {"bricks", cells = {1, 6}, joint = 3, color = {0.5, 0.34, 0.18}},
                   {"rect", box = {0, 20, 128, 28}, color = {0.3, 0.3, 0.32}},
                   {"rect", box = {0, 100, 128, 108}, color = {0.3, 0.3, 0.32}}}, 64)

local meshCount, placements, solid = 0, {}, {}

--- A quad with its corners counter-clockwise seen from the front. Placed in the room unless `loose`.
local function quad(material, corners, tiles, loose)
    local a, b, d = corners[1], corners[2], corners[4]
    local width = math.sqrt((b[1] - a[1]) ^ 2 + (b[2] - a[2]) ^ 2 + (b[3] - a[3]) ^ 2)
    local height = math.sqrt((d[1] - a[1]) ^ 2 + (d[2] - a[2]) ^ 2 + (d[3] - a[3]) ^ 2)
    local u, v = tiles and width * tiles or 1, tiles and height * tiles or 1
    local uv = {{0, v}, {u, v}, {u, 0}, {0, 0}}
    local vertices = {}
    for i, corner in ipairs(corners) do
        vertices[i] = {corner[1], corner[2], corner[3], uv = uv[i], color = {0.4, 0.4, 0.4, 1}}
    end
    meshCount = meshCount + 1
    local name = "workshop/mesh" .. meshCount
    file:mesh{name = name, material = "workshop/" .. material, vertices = vertices, faces = {{1, 2, 3, 4}}}
    if not loose then
        placements[#placements + 1] = {mesh = name, cells = {ROOM}}
        solid[#solid + 1] = corners
    end
    return name
end

local x, y = WIDTH / 2, DEPTH / 2
quad("boards", {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}}, 0.25)
quad("boards", {{-x, y, HEIGHT}, {x, y, HEIGHT}, {x, -y, HEIGHT}, {-x, -y, HEIGHT}}, 0.25)
for _, side in ipairs{{{x, -y}, {-x, -y}}, {{-x, -y}, {-x, y}}, {{-x, y}, {x, y}}, {{x, y}, {x, -y}}} do
    local from, to = side[1], side[2]
    quad("brick", {{from[1], from[2], 0}, {to[1], to[2], 0}, {to[1], to[2], HEIGHT}, {from[1], from[2], HEIGHT}}, 0.5)
end

file:collision{name = "workshop/solid/level", surfaces = {{vertices = (function()
    local all = {}
    for _, corners in ipairs(solid) do
        for _, corner in ipairs(corners) do all[#all + 1] = corner end
    end
    return all
end)(), faces = (function()
    local faces = {}
    for i = 1, #solid do faces[i] = {i * 4 - 3, i * 4 - 2, i * 4 - 1, i * 4} end
    return faces
end)()}}}

--- The six sides of a box in its own frame, centred on the origin above z = 0, and its collision.
local function box(name, material, size)
    local bx, by, bz = size[1] / 2, size[2] / 2, size[3]
    local meshes = {}
    for _, corners in ipairs{
        {{-bx, -by, bz}, {bx, -by, bz}, {bx, by, bz}, {-bx, by, bz}},
        {{-bx, -by, 0}, {bx, -by, 0}, {bx, -by, bz}, {-bx, -by, bz}},
        {{bx, -by, 0}, {bx, by, 0}, {bx, by, bz}, {bx, -by, bz}},
        {{bx, by, 0}, {-bx, by, 0}, {-bx, by, bz}, {bx, by, bz}},
        {{-bx, by, 0}, {-bx, -by, 0}, {-bx, -by, bz}, {-bx, by, bz}},
    } do
        meshes[#meshes + 1] = {mesh = quad(material, corners, nil, true), cells = {ROOM}}
    end
    file:collision{name = "workshop/solid/" .. name, surfaces = {{boxes = {{{-bx, -by, 0}, {bx, by, bz}}}}}}
    return meshes, "workshop/solid/" .. name
end

local boardMeshes, boardCollision = box("board", "target", {1.2, 0.15, 1.2})
local dummyMeshes, dummyCollision = box("dummy", "sacking", {0.7, 0.7, 1.7})
local barrelMeshes, barrelCollision = box("barrel", "barrel", {0.9, 0.9, 1.1})
local benchMeshes, benchCollision = box("bench", "boards", {3, 1, 0.9})
file:collision{name = "workshop/solid/tacks", surfaces = {{boxes = {{{-0.8, -0.8, 0}, {0.8, 0.8, 1}}},
                                                          flags = {"field", "any"}}}}
local tacksField = "workshop/solid/tacks"
local tacksMeshes = box("tacks_mat", "tacks", {1.6, 1.6, 0.02})

local function placed(name, at, meshes, collision, extra)
    local platform = {"platform", name, meshes = meshes, collision = collision}
    for key, value in pairs(extra or {}) do platform[key] = value end
    return {"transform", name .. "_place", translate = at, platform}
end

--- Adds one to the game-state value `workshop_<name>` each time it runs, or once when the level starts with `atStart`.
local function counter(name, atStart)
    return {"luaScript", name, run = atStart, script = string.format([[
return function(node)
    gamestate.workshop_%s = gamestate.workshop_%s + 1
end
]], name, name)}
end

--- An item of that kind, dropped again once it is taken.
local function drop(name, kind, at)
    return {"critterGenerator", name, subject = "item:" .. kind, localPosition = at, cells = {ROOM}}
end

file:graph(require("sounds").doors{name = level .. "/graph", sourceName = level,
    {"light", "ambient", type = "ambient", index = 0, color = {0.55, 0.5, 0.45}, intensity = 0.5},
    {"transform", "lamp_place", translate = {0, 0, HEIGHT - 0.5},
     {"light", "lamp", type = "point", index = 1, color = {1, 0.85, 0.6}, intensity = 0.8, cells = {ROOM}}},
    -- Far enough from the camera's wall that a stick held sideways walks the party across the room to a side wall
    -- without coming to the step.
    {"playerLocation", "startspot", localPosition = {0, -y + 5.5, 0}, cells = {ROOM}},
    -- Places to try the inventions from: before the dummy, before the left board, and back from the right one.
    {"playerLocation", "bydummy", localPosition = {-6.5, -0.2, 0}, cells = {ROOM}},
    {"playerLocation", "byboard", localPosition = {-4, 5.4, 0}, cells = {ROOM}},
    {"playerLocation", "backfromboard", localPosition = {4, 3.5, 0}, cells = {ROOM}},
    {"playerLocation", "bytacks", localPosition = {4, -2.2, 0}, cells = {ROOM}},
    -- The camera rides a rail along the south wall, a little above the children's heads, keeping level with the active
    -- child and looking at her: she stays in the middle of the picture, upright, and the stick keeps pointing the way
    -- it does from the middle of the wall, so that a stick held sideways walks her straight across the room. The rail
    -- runs nearly to the side walls, so that the camera comes level with a child who stands against one; short of
    -- her, it would turn the stick's sideways a little towards the door and slide her along the wall onto the step.
    -- It looks steeply down on her only on the mat close to the wall, and the step takes her out before she gets there.
    {"transform", "view_place", translate = {0, -y + 0.5, RAIL_HEIGHT}, rotate = {1.0, 0, 0},
     {"camera", "workshop_camera", enable = true, freezePlayer = false, fov = FOV, cells = {ROOM},
      custom = {wendleCamPath = "rail"}}},
    {"critterGenerator", "rail", subject = "path:camnavigation", cells = {ROOM},
     points = {{-x + 0.3, -y + 0.5, RAIL_HEIGHT}, {x - 0.3, -y + 0.5, RAIL_HEIGHT}}},

    placed("target_left", {-4, y - 0.6, 0.4}, boardMeshes, boardCollision, {type = "shootable"}),
    placed("target_middle", {0, y - 0.6, 1.4}, boardMeshes, boardCollision, {type = "shootable"}),
    placed("target_right", {4, y - 0.6, 1}, boardMeshes, boardCollision, {type = "shootable"}),
    -- By the west wall, out of the way of a child who walks back to the door from the west side of the room.
    placed("dummy", {-6.5, 1, 0}, dummyMeshes, dummyCollision, {type = "boppable"}),
    counter("target_hits"), counter("dummy_hits"), counter("starts", true),
    drop("heart", "health", {0, -0.2, 0.4}), drop("piece_1", "puzzle_01", {0, 1.3, 0.4}),
    drop("piece_2", "puzzle_02", {0, 2.8, 0.4}),
    -- By the east wall, out of the way of one who walks back from the east side.
    placed("apple_barrel", {7.2, -1, 0}, barrelMeshes, barrelCollision, {custom = {wendleInhalable = "apple"}}),
    -- In the north-east corner, out of the way of a child who walks back to the door.
    placed("bench", {6.3, 5.9, 0}, benchMeshes, benchCollision),
    -- Tacks spilt by the door: they prick whoever walks on them.
    placed("tacks", {4, -4, 0}, tacksMeshes, tacksField, {type = "damagegeometry 4"}),
    {"levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot"},
    -- The way back: a step over the door's mat along the south wall, which the party walks into. Its far edge lies
    -- where a child walking back is still whole in the picture, a little farther out than in other rooms.
    require("exitway").step(file, "workshop/door_yard_step", "door_yard_step",
                            {x = 0, wall = -y, width = WIDTH, to = 3}),
    connections = {
        {"door_yard_step.touch", "door_yard.activate"},
        {"target_left.whack", "target_hits.run"}, {"target_middle.whack", "target_hits.run"},
        {"target_right.whack", "target_hits.run"}, {"dummy.whack", "dummy_hits.run"},
    },
})

for _, mark in ipairs(require("exitway").marks(file, "workshop", {x = 0, wall = -y, width = WIDTH, cell = ROOM,
                                                                 text = "Yard"})) do
    placements[#placements + 1] = mark
end

file:level{
    name = level,
    cells = {{name = "workshop", color = {0, 0, 0}, lights = {0, 1}}},
    meshes = placements,
    graph = level .. "/graph",
    collision = "workshop/solid/level",
    navigation = {{{-x + 0.5, -y + 0.5, 0}, {x - 0.5, -y + 0.5, 0}, {x - 0.5, y - 0.5, 0}, {-x + 0.5, y - 0.5, 0}}},
}

require "mission".write(file, "workshop", "The Workshop",
    "Try the inventions: hit the target boards and the dummy, inhale the apples and take what lies on the" ..
    " way from the door.")
