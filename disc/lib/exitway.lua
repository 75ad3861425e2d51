-- The marks of a way out through a room's south wall, over the step that the party walks into: a door drawn on the
-- wall, a sign over it and a long mat on the floor before it, whose far end a camera by the wall that looks across the
-- room shows before she reaches the step. Unlit, so that they stand out in any room's light.
--
--     room.level(file, {..., meshes = exitway.marks(file, "arena", {x = 0, wall = -7, text = "Yard", cell = 0})})

local exitway = {}

local DOOR_WIDTH, DOOR_HEIGHT = 1.6, 2.2
local MAT_DEPTH = 3.2

local function material(file, name, width, height, paint)
    file:texture{name = name .. "/texture", width = width, height = height, mipmaps = true, encoding = "rgb565",
                 paint = paint}
    return file:material{name = name, lit = false, doubleSided = true, texture = name .. "/texture"}
end

-- A quad whose corners run counter-clockwise seen from the front, starting at the bottom left; the texture lies upright
-- on it.
local function quad(file, name, materialName, corners)
    local uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}
    local vertices = {}
    for i, corner in ipairs(corners) do
        vertices[i] = {corner[1], corner[2], corner[3], uv = uv[i], color = {1, 1, 1, 1}}
    end
    return file:mesh{name = name, material = materialName, vertices = vertices, faces = {{1, 2, 3, 4}}}
end

--- Writes the marks of the way out at `spec.x` in the south wall at y = `spec.wall`, in cell `spec.cell`, its sign and
--- mat reading `spec.text`; returns their placements for a level's `meshes`. Names start with `prefix`.
function exitway.marks(file, prefix, spec)
    local name = prefix .. "/exitway"
    local x, wall, cell = spec.x, spec.wall, {spec.cell}
    local door = material(file, name .. "/door", 64, 128, {
        {"fill", color = {0.16, 0.09, 0.04}},
        {"bricks", cells = {1, 5}, shift = 0, joint = 2, color = {0.3, 0.18, 0.08}, vary = 0.2},
        {"rect", box = {2, 2, 60, 124}, outline = 5, color = {0.85, 0.7, 0.3}},
        {"circle", at = {48, 70}, radius = 4, color = {0.95, 0.85, 0.4}}})
    local sign = material(file, name .. "/sign", 256, 64, {
        {"fill", color = {0.3, 0.18, 0.08}},
        {"rect", box = {3, 3, 250, 58}, outline = 4, color = {0.85, 0.7, 0.3}},
        {"text", text = spec.text, size = 30, color = {1, 0.95, 0.8}, face = "serif_bold"}})
    -- The mat's arrow points at the wall, which is the bottom of the picture of a camera that looks across the room.
    local mat = material(file, name .. "/mat", 128, 256, {
        {"fill", color = {0.55, 0.12, 0.1}},
        {"rect", box = {4, 4, 120, 248}, outline = 6, color = {0.95, 0.8, 0.35}},
        {"polygon", points = {{40, 66}, {88, 66}, {88, 150}, {108, 150}, {64, 200}, {20, 150}, {40, 150}},
         color = {0.95, 0.8, 0.35}},
        {"text", text = spec.text, size = 30, at = {64, 36}, color = {1, 0.95, 0.8}, face = "sans_bold"}})

    local half = DOOR_WIDTH / 2
    local face = wall + 0.02
    return {
        {mesh = quad(file, name .. "/door_mesh", door, {{x + half, face, 0}, {x - half, face, 0},
                                                        {x - half, face, DOOR_HEIGHT}, {x + half, face, DOOR_HEIGHT}}),
         cells = cell},
        {mesh = quad(file, name .. "/sign_mesh", sign, {{x + 1, face, DOOR_HEIGHT + 0.1}, {x - 1, face, DOOR_HEIGHT + 0.1},
                                                        {x - 1, face, DOOR_HEIGHT + 0.6}, {x + 1, face, DOOR_HEIGHT + 0.6}}),
         cells = cell},
        {mesh = quad(file, name .. "/mat_mesh", mat, {{x - half, wall, 0.01}, {x + half, wall, 0.01},
                                                      {x + half, wall + MAT_DEPTH, 0.01},
                                                      {x - half, wall + MAT_DEPTH, 0.01}}),
         cells = cell},
    }
end

return exitway
