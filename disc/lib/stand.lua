-- A stand with an invention's part upright on it, which a child takes with the action button. The stand only hears the
-- button because its "actionButton" is connected: the press turns off the part's toggle, which hides the part.
local stand = {}

local DIAMOND = { { 16, 1 }, { 31, 16 }, { 16, 31 }, { 1, 16 } }
local SIZE = { 0.8, 0.8, 0.6 }

--- The stand's box with its top in `color`, drawn in `cell`, and its collision.
local function box(file, prefix, name, color, cell)
    file:texture{ name = prefix .. "/tex/" .. name, width = 16, paint = { { "fill", color = color } } }
    file:material{ name = prefix .. "/" .. name, lit = true, texture = prefix .. "/tex/" .. name }
    local x, y, z = SIZE[1] / 2, SIZE[2] / 2, SIZE[3]
    local meshes = {}
    for side, corners in ipairs{
        { { -x, -y, z }, { x, -y, z }, { x, y, z }, { -x, y, z } },
        { { -x, -y, 0 }, { x, -y, 0 }, { x, -y, z }, { -x, -y, z } },
        { { x, -y, 0 }, { x, y, 0 }, { x, y, z }, { x, -y, z } },
        { { -x, y, 0 }, { -x, -y, 0 }, { -x, -y, z }, { -x, y, z } },
    } do
        local mesh = prefix .. "/" .. name .. "/" .. side
        local vertices = {}
        for i, corner in ipairs(corners) do
            vertices[i] = { corner[1], corner[2], corner[3], uv = { (i - 1) % 2, i > 2 and 1 or 0 } }
        end
        file:mesh{ name = mesh, material = prefix .. "/" .. name, vertices = vertices, faces = { { 1, 2, 3, 4 } } }
        meshes[#meshes + 1] = { mesh = mesh, cells = { cell } }
    end
    file:collision{ name = prefix .. "/solid/" .. name, surfaces = { { boxes = { { { -x, -y, 0 }, { x, y, z } } } } } }
    return meshes, prefix .. "/solid/" .. name
end

--- The part itself on top of the stand: a diamond in the part's colour, seen from both sides.
local function part(file, prefix, name, color, cell)
    file:texture{ name = prefix .. "/tex/" .. name .. "_part", width = 32, screen = true, paint = {
        { "polygon", points = DIAMOND, color = color },
        { "polygon", points = DIAMOND, outline = 2, color = { 0.25, 0.15, 0.08 } },
    } }
    file:material{ name = prefix .. "/" .. name .. "_part", lit = true, doubleSided = true, blend = "alpha",
                   texture = prefix .. "/tex/" .. name .. "_part" }
    local mesh = prefix .. "/" .. name .. "/part"
    local s, height = 0.25, SIZE[3]
    file:mesh{ name = mesh, material = prefix .. "/" .. name .. "_part", vertices = {
        { s, 0, height, uv = { 0, 0 } }, { -s, 0, height, uv = { 1, 0 } }, { -s, 0, height + 2 * s, uv = { 1, 1 } },
        { s, 0, height + 2 * s, uv = { 0, 1 } } }, faces = { { 1, 2, 3, 4 } } }
    return { { mesh = mesh, cells = { cell } } }
end

--- The nodes and connections of a stand for the component `name` at `at` (x, y on the floor) in `cell`, with its
--- records named under `prefix`: the stand "<name>", whose ground type picks the component up, and the toggle
--- "<name>_there", which is 1 while the part is still on it. The toggle is kept with the level's saved state, and the
--- stand offers the part only while it is there, so a part once taken stays taken.
function stand.place(file, prefix, name, color, at, cell)
    local meshes, collision = box(file, prefix, name, color, cell)
    local nodes = {
        { "toggle", name .. "_there", goal = 1, output = 1, state = 1, saved = true },
        { "transform", name .. "_place", translate = { at[1], at[2], 0 },
          { "platform", name, type = "pickup " .. name, meshes = meshes, collision = collision,
            custom = { wendlePickupEnable = 1 } },
          { "transform", name .. "_shown",
            { "platform", name .. "_part", meshes = part(file, prefix, name, color, cell) } } },
    }
    local connections = { { name .. ".actionButton", name .. "_there.turnOff" },
                          { name .. "_there.output", name .. "_shown.scaleX" },
                          { name .. "_there.output", name .. ".wendlePickupEnable" } }
    return nodes, connections
end

return stand
