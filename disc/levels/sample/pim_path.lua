-- Pim's path: a long hall walked from its south end to its north end along one path, seen side-on by Pim's camera.
-- A camera rail runs beside the path for the rail camera, which a script can switch on in place of Pim's. A door at the
-- north end leads back to the yard; boards along the far wall point to it, and stripes cross the floor under them.
local room = require "room"

local file = disc.resources("levels/sample/pim_path_german.res")
local level = "levels/sample/pim_path"

local HALL = 0
local SOUTH, NORTH = -22, 22

--- Points along the hall's middle, `step` apart, at height `z` and `x` across.
local function line(x, z, step)
    local points = {}
    for y = SOUTH + 2, NORTH - 2, step do points[#points + 1] = {x, y, z} end
    return points
end

-- Marks along the run, so that the picture moves as she runs: a board on the far wall at every path point, with an
-- arrow to the door and the metres left to it, and a stripe across the floor under each, in turn light and dark. They
-- are unlit, to stand out in the hall's light.
local MARK_STEP = 4

--- A quad whose corners run counter-clockwise seen from the front, from the bottom left; its texture lies upright on it.
local function markQuad(name, material, corners)
    local uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}
    local vertices = {}
    for i, corner in ipairs(corners) do
        vertices[i] = {corner[1], corner[2], corner[3], uv = uv[i], color = {1, 1, 1, 1}}
    end
    return {mesh = file:mesh{name = name, material = material, vertices = vertices, faces = {{1, 2, 3, 4}}},
            cells = {HALL}}
end

local function markMaterial(name, width, height, paint)
    file:texture{name = name .. "/texture", width = width, height = height, mipmaps = true, encoding = "rgb565",
                 paint = paint}
    return file:material{name = name, lit = false, doubleSided = true, texture = name .. "/texture"}
end

local function runMarks()
    local placements, WALL = {}, -4 + 0.02
    local shades = {{0.95, 0.8, 0.3}, {0.2, 0.35, 0.6}}
    local index = 0
    for y = SOUTH + 2, NORTH - 2, MARK_STEP do
        index = index + 1
        local shade, ink = shades[index % 2 + 1], shades[(index + 1) % 2 + 1]
        local name = level .. "/mark" .. index
        -- Seen from the camera, north is to the right: the arrow points along the run to the door.
        local board = markMaterial(name .. "/board", 256, 128, {
            {"fill", color = shade},
            {"rect", box = {4, 4, 248, 120}, outline = 6, color = ink},
            {"polygon", points = {{176, 38}, {208, 38}, {208, 16}, {246, 64}, {208, 112}, {208, 90}, {176, 90}},
             color = ink},
            {"text", text = string.format("Yard %d m", NORTH - y), size = 26, at = {90, 64}, color = ink,
             face = "sans_bold"}})
        placements[#placements + 1] = markQuad(name .. "/board_mesh", board, {
            {WALL, y - 1.2, 1.2}, {WALL, y + 1.2, 1.2}, {WALL, y + 1.2, 2.4}, {WALL, y - 1.2, 2.4}})
        -- The last stripes would lie on the mat before the door.
        if y < NORTH - 4 then
            local stripe = markMaterial(name .. "/stripe", 16, 16, {{"fill", color = shade}})
            placements[#placements + 1] = markQuad(name .. "/stripe_mesh", stripe, {
                {-4, y - 0.3, 0.01}, {4, y - 0.3, 0.01}, {4, y + 0.3, 0.01}, {-4, y + 0.3, 0.01}})
        end
    end
    return placements
end

-- Patches that tell a script where Pim is: at either end of the hall, and in the air above its floor.
local function patch(name, min, max)
    file:collision{ name = level .. "/" .. name, surfaces = { { boxes = { { min, max } }, flags = { "field" } } } }
    return { "transform", name .. "_place",
             { "platform", name, type = "damagegeometry", collision = level .. "/" .. name } }
end

file:graph(require("sounds").doors{ name = level .. "/graph", sourceName = level,
    { "light", "sky_light", type = "ambient", index = 0, color = { 0.5, 0.5, 0.55 }, intensity = 0.6 },
    { "transform", "sun_place", rotate = { -0.9, 0.4, 0.3 },
      { "light", "sun", type = "directional", index = 1, color = { 1, 0.92, 0.75 }, intensity = 0.5 } },

    { "playerLocation", "startspot", localPosition = { 0, SOUTH + 3, 0 }, cells = { HALL } },
    { "playerLocation", "startspot_pim", localPosition = { 0, SOUTH + 3, 0 }, cells = { HALL } },

    { "critterGenerator", "pim", subject = "path:pim", cells = { HALL }, points = line(0, 0, 4) },
    { "critterGenerator", "rail", subject = "path:camnavigation", cells = { HALL }, points = line(6, 2, 8) },

    patch("south_end", { -4, SOUTH, 0 }, { 10, SOUTH + 2, 3 }),
    patch("north_end", { -4, NORTH - 2, 0 }, { 10, NORTH, 3 }),
    patch("aloft", { -4, SOUTH, 1.4 }, { 10, NORTH, 6 }),

    -- The path ends at the north wall, where a door leads back into the yard's hall.
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "pathspot" },
    patch("door_step", { -4, NORTH - 0.5, 0 }, { 10, NORTH, 3 }),

    { "camera", "pim_camera", enable = true, freezePlayer = false, fov = 1.1, cells = { HALL }, custom = { wendleCamPimCam = 1 } },
    { "camera", "rail_camera", enable = false, freezePlayer = false, followPlayer = true, fov = 1.1, cells = { HALL },
      custom = { wendleCamPath = "rail" } },

    { "luaScript", "on_start", run = true, script = [[
return function(node)
    gamestate.PimSideScroller = 1
    -- The camera stops sideways once its view would pass an end of the hall, and stays stopped up to the wall.
    gamestate.pimcamBlocker0PosX, gamestate.pimcamBlocker0PosY, gamestate.pimcamBlocker0PosZ = 7, -22, 2
    gamestate.pimcamBlocker1PosX, gamestate.pimcamBlocker1PosY, gamestate.pimcamBlocker1PosZ = 7, 22, 2
    for _, which in ipairs{0, 1} do
        gamestate["pimcamBlocker" .. which .. "SizeX"] = 2
        gamestate["pimcamBlocker" .. which .. "SizeY"] = 4
        gamestate["pimcamBlocker" .. which .. "SizeZ"] = 2
    end
    gamestate.pim_path_starts = gamestate.pim_path_starts + 1
end
]] },
    connections = { { "door_step.touch", "door_yard.activate" } },
})

room.level(file, { name = level, graph = level .. "/graph",
    -- The door, its sign and a mat the whole width of the hall over the step.
    meshes = (function()
        local meshes = require("exitway").marks(file, "pim_path", { x = 0, wall = NORTH, north = true, width = 14,
                                                                    middle = 3, cell = HALL, text = "Yard" })
        for _, mark in ipairs(runMarks()) do meshes[#meshes + 1] = mark end
        return meshes
    end)(),
    rooms = { { name = "hall", min = { -4, SOUTH }, size = { 14, NORTH - SOUTH, 6 }, lights = { 0, 1 },
                floor = { 0.35, 0.5, 0.25 }, walls = { 0.6, 0.55, 0.5 } } } })

require "mission".write(file, "pim_path", "Pim's Path",
    "Hold the stick right and Pim runs north along the path, the way the boards on the wall point, to the door to " ..
    "the yard at its end. Hold it left to run back.")
