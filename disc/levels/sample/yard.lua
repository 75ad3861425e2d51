-- The yard: the hub of the sample disc. A walled courtyard under the sky, a hall to the north and a shed to the east,
-- with a pond, crates, a lift, a ladder, a block to push, a checkpoint, a nettle patch that stings, a henchman on his
-- rounds, a short cut scene, and doors to the other sample levels.
local file = disc.resources("levels/sample/yard_german.res")
local level = "levels/sample/yard"

local COURTYARD, HALL, SHED, SKY = 0, 1, 2, 3
local WALL = 4
-- The courtyard's walls stand higher than the player camera's eye ever goes, so that it never looks over them.
local COURTYARD_WALL = 5.5

-- Textures and materials ---------------------------------------------------------------------------------------------

local function texture(name, paint, size)
    file:texture{ name = "yard/tex/" .. name, width = size or 128, mipmaps = true, encoding = "rgb565", paint = paint }
    file:material{ name = "yard/" .. name, lit = true, doubleSided = true, texture = "yard/tex/" .. name }
end

texture("grass", { { "fill", color = { 0.28, 0.5, 0.2 } }, { "noise", cells = 8, amount = 0.25 },
                   { "noise", cells = 32, amount = 0.1, seed = 3 } })
texture("cobbles", { { "fill", color = { 0.45, 0.43, 0.4 } },
                     { "bricks", cells = { 6, 6 }, color = { 0.62, 0.6, 0.55 }, shift = 0.5, joint = 3, vary = 0.2 },
                     { "noise", cells = 16, amount = 0.1 } })
texture("wall", { { "fill", color = { 0.35, 0.3, 0.28 } },
                  { "bricks", cells = { 4, 8 }, color = { 0.7, 0.55, 0.45 }, vary = 0.15 }, { "noise", cells = 8 } })
texture("planks", { { "fill", color = { 0.4, 0.26, 0.14 } }, { "bricks", cells = { 1, 6 }, shift = 0, joint = 2,
                      color = { 0.55, 0.37, 0.2 }, vary = 0.2 }, { "noise", cells = { 2, 24 }, amount = 0.2 } })
texture("crate", { { "fill", color = { 0.62, 0.45, 0.22 } }, { "noise", cells = { 2, 16 }, amount = 0.2 },
                   { "rect", box = { 4, 4, 120, 120 }, outline = 10, color = { 0.38, 0.24, 0.1 } },
                   { "line", points = { { 8, 8 }, { 120, 120 } }, width = 10, color = { 0.38, 0.24, 0.1 } } })
texture("metal", { { "gradient", from = { 0.55, 0.58, 0.62 }, to = { 0.3, 0.32, 0.36 } },
                   { "checker", cells = 8, color = { 0.45, 0.48, 0.52 } } }, 64)
texture("block", { { "fill", color = { 0.5, 0.5, 0.55 } }, { "rect", box = { 6, 6, 116, 116 }, outline = 6,
                     color = { 0.3, 0.3, 0.35 } }, { "text", text = "PUSH", size = 28, color = { 0.95, 0.85, 0.2 } } })
texture("nettles", { { "fill", color = { 0.18, 0.32, 0.12 } },
                     { "noise", cells = 24, amount = 0.5, color = { 0.4, 0.6, 0.15 } } }, 64)
texture("sky", { { "gradient", from = { 0.25, 0.45, 0.85 }, to = { 0.75, 0.85, 0.95 } },
                 { "noise", cells = { 4, 2 }, amount = 0.3, color = { 1, 1, 1, 0.6 }, seed = 7 } }, 256)

file:texture{ name = "yard/tex/water", width = 64, encoding = "rgba8", paint = {
    { "gradient", from = { 0.1, 0.3, 0.6, 0.75 }, to = { 0.2, 0.5, 0.7, 0.75 } },
    { "noise", cells = 8, amount = 0.2 } } }
file:material{ name = "yard/water", lit = true, texture = { "yard/tex/water", scroll = { 0.05, 0.02 } }, opacity = 0.75,
               blend = "alpha", depthWrite = "never" }

local function sign(name, text)
    file:texture{ name = "yard/tex/sign_" .. name, width = 256, height = 64, encoding = "rgb565", paint = {
        { "fill", color = { 0.3, 0.18, 0.08 } },
        { "rect", box = { 3, 3, 250, 58 }, outline = 4, color = { 0.85, 0.7, 0.3 } },
        { "text", text = text, size = 30, color = { 1, 0.95, 0.8 }, face = "serif_bold" } } }
    file:material{ name = "yard/sign_" .. name, lit = false, doubleSided = true, texture = "yard/tex/sign_" .. name }
end

-- Geometry -----------------------------------------------------------------------------------------------------------

local meshCount = 0
local placements = {}
local solid = {}

--- A quad with its corners counter-clockwise seen from the front; `tiles` repeats the texture per unit.
local function quad(material, cell, corners, tiles, options)
    options = options or {}
    local a, b, d = corners[1], corners[2], corners[4]
    local width = math.sqrt((b[1] - a[1]) ^ 2 + (b[2] - a[2]) ^ 2 + (b[3] - a[3]) ^ 2)
    local height = math.sqrt((d[1] - a[1]) ^ 2 + (d[2] - a[2]) ^ 2 + (d[3] - a[3]) ^ 2)
    local u, v = width * (tiles or 0.25), height * (tiles or 0.25)
    if not tiles then u, v = 1, 1 end
    local uv = { { 0, v }, { u, v }, { u, 0 }, { 0, 0 } }
    local light = options.light or { 0.12, 0.12, 0.12, 1 }
    local vertices = {}
    for i, corner in ipairs(corners) do
        vertices[i] = { corner[1], corner[2], corner[3], uv = uv[i], color = light }
    end
    meshCount = meshCount + 1
    local name = "yard/mesh" .. meshCount
    file:mesh{ name = name, material = "yard/" .. material, form = options.form, vertices = vertices,
               faces = { { 1, 2, 3, 4 } } }
    if cell then
        placements[#placements + 1] = { mesh = name, cells = { cell } }
    end
    if options.solid ~= false and cell then
        solid[#solid + 1] = corners
    end
    return name
end

local function floor(material, cell, x0, y0, x1, y1, z)
    quad(material, cell, { { x0, y0, z }, { x1, y0, z }, { x1, y1, z }, { x0, y1, z } }, 0.25)
end

local function ceiling(material, cell, x0, y0, x1, y1, z)
    quad(material, cell, { { x0, y1, z }, { x1, y1, z }, { x1, y0, z }, { x0, y0, z } }, 0.25)
end

-- Every door of the yard stands on a porch a jump high, with its step on top: a child whom a stick held by accident
-- takes to a wall walks along the porch's front and never through a door, and a jump takes her up to one.
local PORCH = 0.6

local function porch(cell, x0, y0, x1, y1)
    local h = PORCH
    floor("cobbles", cell, x0, y0, x1, y1, h)
    quad("cobbles", cell, { { x0, y0, 0 }, { x1, y0, 0 }, { x1, y0, h }, { x0, y0, h } }, 0.25)
    quad("cobbles", cell, { { x1, y0, 0 }, { x1, y1, 0 }, { x1, y1, h }, { x1, y0, h } }, 0.25)
    quad("cobbles", cell, { { x1, y1, 0 }, { x0, y1, 0 }, { x0, y1, h }, { x1, y1, h } }, 0.25)
    quad("cobbles", cell, { { x0, y1, 0 }, { x0, y0, 0 }, { x0, y0, h }, { x0, y1, h } }, 0.25)
end

-- Where two rooms' walls stand back to back, each one's collision stands this far out from the drawn plane into its
-- own room, and the doorway's sides close the gap: two faces in one plane let what reaches the plane take the far
-- room's face for its own and pass through.
local BACK_TO_BACK = 0.1

--- A wall from (x0, y0) to (x1, y1), seen from its left; a gap of `door` = {from, to} along it (in units from the
--- start) is left open up to `doorHeight`. `backed` says that another room's wall stands behind it.
local function wall(cell, x0, y0, x1, y1, height, door, doorHeight, backed)
    local length = math.sqrt((x1 - x0) ^ 2 + (y1 - y0) ^ 2)
    local function at(t) return x0 + (x1 - x0) * t / length, y0 + (y1 - y0) * t / length end
    local out = backed and BACK_TO_BACK / length or 0
    local nx, ny = (y1 - y0) * out, (x0 - x1) * out
    local function piece(t0, t1, z0, z1)
        local ax, ay = at(t0)
        local bx, by = at(t1)
        quad("wall", cell, { { ax, ay, z0 }, { bx, by, z0 }, { bx, by, z1 }, { ax, ay, z1 } }, 0.5, { solid = not backed })
        if backed then
            solid[#solid + 1] = { { ax + nx, ay + ny, z0 }, { bx + nx, by + ny, z0 }, { bx + nx, by + ny, z1 },
                                  { ax + nx, ay + ny, z1 } }
        end
    end
    if not door then
        piece(0, length, 0, height)
        return
    end
    piece(0, door[1], 0, height)
    piece(door[2], length, 0, height)
    piece(door[1], door[2], doorHeight, height)
end

--- The six sides of a box, for a platform: in its own frame, centred on the origin above z = 0.
local function boxMesh(material, size, light)
    local x, y, z = size[1] / 2, size[2] / 2, size[3]
    local names = {}
    local sides = {
        { { -x, -y, z }, { x, -y, z }, { x, y, z }, { -x, y, z } },
        { { -x, -y, 0 }, { x, -y, 0 }, { x, -y, z }, { -x, -y, z } },
        { { x, -y, 0 }, { x, y, 0 }, { x, y, z }, { x, -y, z } },
        { { x, y, 0 }, { -x, y, 0 }, { -x, y, z }, { x, y, z } },
        { { -x, y, 0 }, { -x, -y, 0 }, { -x, -y, z }, { -x, y, z } },
    }
    for i, corners in ipairs(sides) do
        names[i] = { mesh = quad(material, nil, corners, nil, { light = light }) }
    end
    return names
end

local function boxCollision(name, size, flags, inward)
    local x, y, z = size[1] / 2, size[2] / 2, size[3]
    file:collision{ name = "yard/solid/" .. name,
                    surfaces = { { boxes = { { { -x, -y, 0 }, { x, y, z } } }, flags = flags, inward = inward } } }
    return "yard/solid/" .. name
end

-- The courtyard: 24 by 20, open to the sky, with a gap north into the hall and east into the shed.
floor("grass", COURTYARD, -12, -10, 12, 10, 0)
wall(COURTYARD, 12, -10, -12, -10, COURTYARD_WALL)
wall(COURTYARD, -12, -10, -12, 10, COURTYARD_WALL)
wall(COURTYARD, -12, 10, 12, 10, COURTYARD_WALL, { 10.5, 13.5 }, 3, true)
wall(COURTYARD, 12, 10, 12, -10, COURTYARD_WALL, { 9, 12 }, 3, true)
quad("cobbles", COURTYARD, { { -1.5, -10, 0.01 }, { 1.5, -10, 0.01 }, { 1.5, 10, 0.01 }, { -1.5, 10, 0.01 } }, 0.25,
     { solid = false })

-- The pond, a sheet of water in the north-west corner, edged with stone.
do
    local vertices, faces, step = {}, {}, 0.5
    local columns, rows = 13, 14
    for row = 0, rows - 1 do
        for column = 0, columns - 1 do
            vertices[#vertices + 1] = { -11.5 + column * step, 3 + row * step, 0.05, normal = { 0, 0, 1 },
                                        uv = { column * 0.25, row * 0.25 }, color = { 0.3, 0.3, 0.3, 1 } }
        end
    end
    for row = 0, rows - 2 do
        for column = 0, columns - 2 do
            local corner = row * columns + column + 1
            faces[#faces + 1] = { corner, corner + 1, corner + columns + 1, corner + columns }
        end
    end
    file:mesh{ name = "yard/pond", material = "yard/water", form = "plain", vertices = vertices, faces = faces }
end
quad("cobbles", COURTYARD, { { -11.8, 2.6, 0.12 }, { -5.1, 2.6, 0.12 }, { -5.1, 3, 0.12 }, { -11.8, 3, 0.12 } }, 0.5,
     { solid = false })
quad("cobbles", COURTYARD, { { -5.5, 3, 0.12 }, { -5.1, 3, 0.12 }, { -5.1, 9.9, 0.12 }, { -5.5, 9.9, 0.12 } }, 0.5,
     { solid = false })

-- The nettle patch near the east wall, with room between it and the porches along the south wall to walk past, and
-- between it and the east wall for Tobrek to edge along.
quad("nettles", COURTYARD, { { 7, -6, 0.02 }, { 10, -6, 0.02 }, { 10, -4, 0.02 }, { 7, -4, 0.02 } }, 0.5,
     { solid = false })

-- The hall: 12 by 10, north of the courtyard, with a ladder up its back wall.
floor("planks", HALL, -6, 10, 6, 20, 0)
ceiling("planks", HALL, -6, 10, 6, 20, 4)
wall(HALL, 6, 10, -6, 10, WALL, { 4.5, 7.5 }, 3, true)
wall(HALL, -6, 10, -6, 20, WALL)
wall(HALL, -6, 20, 6, 20, WALL)
wall(HALL, 6, 20, 6, 10, WALL)
for _, x in ipairs{ 3.2, 4 } do
    quad("metal", HALL, { { x, 19.95, 0 }, { x + 0.1, 19.95, 0 }, { x + 0.1, 19.95, 3.8 }, { x, 19.95, 3.8 } }, nil,
         { solid = false })
end
for rung = 1, 9 do
    local z = rung * 0.4
    quad("metal", HALL, { { 3.2, 19.9, z }, { 4.1, 19.9, z }, { 4.1, 19.9, z + 0.06 }, { 3.2, 19.9, z + 0.06 } }, nil,
         { solid = false })
end

-- The shed: 8 by 8, east of the courtyard.
floor("planks", SHED, 12, -6, 20, 2, 0)
ceiling("planks", SHED, 12, -6, 20, 2, 3.5)
wall(SHED, 20, -6, 12, -6, 3.5)
wall(SHED, 12, -6, 12, 2, 3.5, { 4, 7 }, 3, true)
wall(SHED, 12, 2, 20, 2, 3.5)
wall(SHED, 20, 2, 20, -6, 3.5)

-- The sides of the two doorways between rooms, across the walls' gap.
for _, side in ipairs{
    { { 12.1, -2, 0 }, { 11.9, -2, 0 }, { 11.9, -2, 3 }, { 12.1, -2, 3 } },
    { { 11.9, 1, 0 }, { 12.1, 1, 0 }, { 12.1, 1, 3 }, { 11.9, 1, 3 } },
    { { 11.9, 1, 3 }, { 12.1, 1, 3 }, { 12.1, -2, 3 }, { 11.9, -2, 3 } },
    { { -1.5, 9.9, 0 }, { -1.5, 10.1, 0 }, { -1.5, 10.1, 3 }, { -1.5, 9.9, 3 } },
    { { 1.5, 10.1, 0 }, { 1.5, 9.9, 0 }, { 1.5, 9.9, 3 }, { 1.5, 10.1, 3 } },
    { { 1.5, 9.9, 3 }, { -1.5, 9.9, 3 }, { -1.5, 10.1, 3 }, { 1.5, 10.1, 3 } } } do
    solid[#solid + 1] = side
end

-- The sky: a box round the sky point, which the courtyard shows through its open top.
local S = 60
quad("sky", SKY, { { -S, S, S * 0.8 }, { S, S, S * 0.8 }, { S, S, -S }, { -S, S, -S } }, nil,
     { solid = false, light = { 0.5, 0.5, 0.5, 1 } })
quad("sky", SKY, { { S, -S, S * 0.8 }, { -S, -S, S * 0.8 }, { -S, -S, -S }, { S, -S, -S } }, nil,
     { solid = false, light = { 0.5, 0.5, 0.5, 1 } })
quad("sky", SKY, { { S, S, S * 0.8 }, { S, -S, S * 0.8 }, { S, -S, -S }, { S, S, -S } }, nil,
     { solid = false, light = { 0.5, 0.5, 0.5, 1 } })
quad("sky", SKY, { { -S, -S, S * 0.8 }, { -S, S, S * 0.8 }, { -S, S, -S }, { -S, -S, -S } }, nil,
     { solid = false, light = { 0.5, 0.5, 0.5, 1 } })
quad("sky", SKY, { { -S, -S, S * 0.8 }, { S, -S, S * 0.8 }, { S, S, S * 0.8 }, { -S, S, S * 0.8 } }, nil,
     { solid = false, light = { 0.55, 0.55, 0.55, 1 } })

-- Signs over the doors, and the doors' frames.
sign("workshop", "Workshop")
sign("path", "Pim's Path")
sign("slide", "The Slide")
local function signAt(name, cell, corners)
    quad("sign_" .. name, cell, corners, nil, { solid = false, light = { 1, 1, 1, 1 } })
end
signAt("workshop", HALL, { { -5.95, 12, 3.2 }, { -5.95, 14, 3.2 }, { -5.95, 14, 3.7 }, { -5.95, 12, 3.7 } })
signAt("path", HALL, { { 5.95, 16, 3.2 }, { 5.95, 14, 3.2 }, { 5.95, 14, 3.7 }, { 5.95, 16, 3.7 } })
signAt("slide", SHED, { { 19.95, -1, 2.6 }, { 19.95, -3, 2.6 }, { 19.95, -3, 3.1 }, { 19.95, -1, 3.1 } })
for _, door in ipairs{ { HALL, { { -5.94, 12.2, 0 }, { -5.94, 13.8, 0 }, { -5.94, 13.8, 3 }, { -5.94, 12.2, 3 } } },
                       { HALL, { { 5.94, 15.8, 0 }, { 5.94, 14.2, 0 }, { 5.94, 14.2, 3 }, { 5.94, 15.8, 3 } } },
                       { SHED, { { 19.94, -2.8, 0 }, { 19.94, -1.2, 0 }, { 19.94, -1.2, 2.4 }, { 19.94, -2.8, 2.4 } } } } do
    quad("planks", door[1], door[2], nil, { solid = false, light = { 0.3, 0.22, 0.15, 1 } })
end

quad("planks", COURTYARD, { { 11.94, 6.8, 0 }, { 11.94, 5.2, 0 }, { 11.94, 5.2, 3 }, { 11.94, 6.8, 3 } }, nil,
     { solid = false, light = { 0.3, 0.22, 0.15, 1 } })

-- The doors to the arenas along the south wall and the stage's in the north wall, each with its name just over it, low
-- enough to stay in the picture of a camera that follows a child up to the door.
local ARENA_DOORS = { { "boss_skellan", -10.5, "Skellan" }, { "boss_skellan_minion", -8.5, "His Minion" },
                      { "boss_skellan_pirate", -6.5, "The Pirate" }, { "boss_tkb", -4.5, "TKB" },
                      { "boss_grusk_wedding", -2.3, "The Wedding" }, { "boss_tkb_hallway", 3, "TKB's Hall" },
                      { "boss_mommy_spider", 5, "The Spider" }, { "boss_dnq_pair", 7, "Henchwomen" },
                      { "boss_dnq1_minion", 9, "Minion One" }, { "boss_dnq2_minion", 11, "Minion Two" } }
local FINALE_DOOR = -4.4
for _, door in ipairs(ARENA_DOORS) do
    local name, x = door[1], door[2]
    sign(name, door[3])
    signAt(name, COURTYARD, { { x + 0.9, -9.95, 2.5 }, { x - 0.9, -9.95, 2.5 }, { x - 0.9, -9.95, 2.95 },
                              { x + 0.9, -9.95, 2.95 } })
    quad("planks", COURTYARD, { { x + 0.7, -9.94, 0 }, { x - 0.7, -9.94, 0 }, { x - 0.7, -9.94, 2.4 },
                                { x + 0.7, -9.94, 2.4 } }, nil, { solid = false, light = { 0.3, 0.22, 0.15, 1 } })
end
-- Across each arena's door, a board that says its battle has been won, put in place once the game state
-- "NAME_beaten" is 1; until then it waits out of sight under the courtyard.
file:texture{ name = "yard/tex/beaten", width = 256, height = 64, encoding = "rgb565", paint = {
    { "fill", color = { 0.95, 0.8, 0.3 } },
    { "rect", box = { 3, 3, 250, 58 }, outline = 4, color = { 0.45, 0.1, 0.05 } },
    { "text", text = "Beaten", size = 40, color = { 0.45, 0.1, 0.05 }, face = "serif_bold" } } }
file:material{ name = "yard/beaten", lit = false, doubleSided = true, texture = "yard/tex/beaten" }
local BOARD_HIDDEN = 20
local beatenBoards = { connections = {} }
local function beatenBoard(name, x, wall)
    local out = wall < 0 and 1 or -1
    local y, z = wall + out * 0.08, 1.5 - BOARD_HIDDEN
    local mesh = quad("beaten", nil, { { x + out * 0.65, y, z }, { x - out * 0.65, y, z },
                                            { x - out * 0.65, y, z + 0.5 }, { x + out * 0.65, y, z + 0.5 } }, nil,
                      { solid = false, light = { 1, 1, 1, 1 } })
    beatenBoards[#beatenBoards + 1] = { "gameState", name .. "_beaten_state", shared = { name .. "_beaten" } }
    beatenBoards[#beatenBoards + 1] = { "transform", name .. "_beaten_place",
        { "platform", name .. "_beaten_board", gameSolid = false,
          meshes = { { mesh = mesh, cells = { COURTYARD }, distance = 1000 } } } }
    beatenBoards.connections[#beatenBoards.connections + 1] = { name .. "_beaten_state.value0",
                                                                name .. "_beaten_place.translateZ",
                                                                inputScale = BOARD_HIDDEN }
end
for _, door in ipairs(ARENA_DOORS) do beatenBoard(door[1], door[2], -10) end
beatenBoard("boss_finale_stage", FINALE_DOOR, 10)

sign("boss_finale_stage", "The Stage")
signAt("boss_finale_stage", COURTYARD, { { FINALE_DOOR - 0.9, 9.95, 2.5 }, { FINALE_DOOR + 0.9, 9.95, 2.5 },
                                         { FINALE_DOOR + 0.9, 9.95, 2.95 }, { FINALE_DOOR - 0.9, 9.95, 2.95 } })
quad("planks", COURTYARD, { { FINALE_DOOR - 0.7, 9.94, 0 }, { FINALE_DOOR + 0.7, 9.94, 0 },
                            { FINALE_DOOR + 0.7, 9.94, 2.4 }, { FINALE_DOOR - 0.7, 9.94, 2.4 } }, nil,
     { solid = false, light = { 0.3, 0.22, 0.15, 1 } })

-- The doors to the music room and the bopper range, on the courtyard's west wall.
sign("music_room", "Music Room")
sign("bopper_range", "Bopper Range")
signAt("bopper_range", COURTYARD, { { -11.95, 1, 3.2 }, { -11.95, 3, 3.2 }, { -11.95, 3, 3.7 }, { -11.95, 1, 3.7 } })
quad("planks", COURTYARD, { { -11.94, 1.2, 0 }, { -11.94, 2.8, 0 }, { -11.94, 2.8, 3 }, { -11.94, 1.2, 3 } }, nil,
     { solid = false, light = { 0.3, 0.22, 0.15, 1 } })
signAt("music_room", COURTYARD, { { -11.95, -3.5, 3.2 }, { -11.95, -1.5, 3.2 }, { -11.95, -1.5, 3.7 }, { -11.95, -3.5, 3.7 } })
quad("planks", COURTYARD, { { -11.94, -3.3, 0 }, { -11.94, -1.7, 0 }, { -11.94, -1.7, 3 }, { -11.94, -3.3, 3 } }, nil,
     { solid = false, light = { 0.3, 0.22, 0.15, 1 } })
-- The leech pond's door.
sign("leech_pond", "Leech Pond")
signAt("leech_pond", COURTYARD, { { -11.95, -9.2, 3.2 }, { -11.95, -7.2, 3.2 }, { -11.95, -7.2, 3.7 }, { -11.95, -9.2, 3.7 } })
quad("planks", COURTYARD, { { -11.94, -9, 0 }, { -11.94, -7.4, 0 }, { -11.94, -7.4, 3 }, { -11.94, -9, 3 } }, nil,
     { solid = false, light = { 0.3, 0.22, 0.15, 1 } })
-- The doors that the walls above leave undrawn, each with its name over it, and the porches before every door.
local function drawnDoor(cell, name, text, x, y, across)
    sign(name, text)
    local dx, dy = across[1], across[2]
    local out = 0.01
    local function at(t, z, off) return { x + dx * t - dy * off, y + dy * t + dx * off, z } end
    signAt(name, cell, { at(0.9, 3.2, 0.05), at(-0.9, 3.2, 0.05), at(-0.9, 3.65, 0.05), at(0.9, 3.65, 0.05) })
    quad("planks", cell, { at(-0.7, 0, 0.06), at(0.7, 0, 0.06), at(0.7, 3, 0.06), at(-0.7, 3, 0.06) }, nil,
         { solid = false, light = { 0.3, 0.22, 0.15, 1 } })
end
-- `across` runs along the wall, with the room on its left: from the room it points from right to left.
drawnDoor(SHED, "kite", "Kite Shed", 18, -6, { 1, 0 })
drawnDoor(COURTYARD, "gallery", "Gallery", -12, -6, { 0, -1 })
drawnDoor(COURTYARD, "machine_hall", "Machine Hall", 12, -8.6, { 0, 1 })
drawnDoor(COURTYARD, "menagerie", "Menagerie", -12, -0.25, { 0, -1 })
sign("crowd", "The Crowd")
signAt("crowd", COURTYARD, { { 11.95, 6.9, 3.2 }, { 11.95, 5.1, 3.2 }, { 11.95, 5.1, 3.65 }, { 11.95, 6.9, 3.65 } })
for _, spot in ipairs{ { COURTYARD, -12, -10, 12, -8.7 }, { COURTYARD, -12, -8.7, -10.7, 3 },
                       { COURTYARD, 10.7, -8.7, 12, -7.7 }, { COURTYARD, 10.7, 5, 12, 7 },
                       { COURTYARD, FINALE_DOOR - 0.9, 8.7, FINALE_DOOR + 0.9, 10 },
                       { HALL, -6, 12, -4.8, 14 }, { HALL, 4.8, 14, 6, 16 },
                       { SHED, 18.8, -3, 20, -1 }, { SHED, 17, -6, 19, -4.8 } } do
    porch(spot[1], spot[2], spot[3], spot[4], spot[5])
end

local musicRoomDoor = {
    { "levelSwitch", "door_music_room", level = "levels/sample/music_room", location = "startspot_maren" },
    { "transform", "door_music_room_step_place", translate = { -11.7, -2.5, PORCH },
      { "platform", "door_music_room_step", type = "damagegeometry",
        collision = boxCollision("door_music_room_step", { 0.6, 1.6, 2 }, { "field", "any" }) } },
    { "levelSwitch", "door_bopper_range", level = "levels/sample/bopper_range", location = "startspot" },
    { "transform", "door_bopper_range_step_place", translate = { -11.7, 2, PORCH },
      { "platform", "door_bopper_range_step", type = "damagegeometry",
        collision = boxCollision("door_bopper_range_step", { 0.6, 1.6, 2 }, { "field", "any" }) } },
    connections = { { "door_music_room_step.touch", "door_music_room.activate" },
                    { "door_bopper_range_step.touch", "door_bopper_range.activate" } },
}

-- The rat kitchen's door in the west wall, between the gallery's and the music room's.
sign("rats", "Rat Kitchen")
signAt("rats", COURTYARD, { { -11.95, -5.15, 3.3 }, { -11.95, -3.35, 3.3 }, { -11.95, -3.35, 3.8 }, { -11.95, -5.15, 3.8 } })
quad("planks", COURTYARD, { { -11.94, -5.05, 0 }, { -11.94, -3.45, 0 }, { -11.94, -3.45, 3 }, { -11.94, -5.05, 3 } }, nil,
     { solid = false, light = { 0.3, 0.22, 0.15, 1 } })

file:collision{ name = "yard/solid/level", surfaces = { { vertices = (function()
    local all = {}
    for _, corners in ipairs(solid) do
        for _, corner in ipairs(corners) do all[#all + 1] = corner end
    end
    return all
end)(), faces = (function()
    local faces = {}
    for i = 1, #solid do
        local base = (i - 1) * 4
        faces[i] = { base + 1, base + 2, base + 3, base + 4 }
    end
    return faces
end)() },
    -- Over the courtyard, at the top of its walls, a lid that only the camera meets, so that its eye stays inside them
    -- also when the child stands high, on stilts or on the lift.
    { vertices = { { -12, 10, COURTYARD_WALL }, { 12, 10, COURTYARD_WALL }, { 12, -10, COURTYARD_WALL },
                   { -12, -10, COURTYARD_WALL } }, faces = { { 1, 2, 3, 4 } }, flags = { "camera" } } } }

-- Things that move, break and hurt --------------------------------------------------------------------------------------

local crateMeshes = boxMesh("crate", { 1, 1, 1 }, { 0.15, 0.15, 0.15, 1 })
local crateCollision = boxCollision("crate", { 1, 1, 1 })
local liftMeshes = boxMesh("metal", { 2, 2, 0.3 }, { 0.12, 0.12, 0.12, 1 })
local liftCollision = boxCollision("lift", { 2, 2, 0.3 })
-- The block to push stands lower than the older children's shoulders, so that one who pushes it is seen over it from
-- behind.
local BLOCK = { 1.2, 1.2, 1 }
local blockMeshes = boxMesh("block", BLOCK, { 0.12, 0.12, 0.12, 1 })
local blockCollision = boxCollision("block", BLOCK)
local nettleField = boxCollision("nettles", { 3, 2, 1 }, { "field", "any" })

local function crate(name, x, y, z)
    return { "transform", name .. "_place", translate = { x, y, z or 0 },
             { "platform", name, type = "luabreakable", custom = { wendleBreakable = "crate" },
               meshes = (function()
                   local list = {}
                   for i, entry in ipairs(crateMeshes) do list[i] = { mesh = entry.mesh, cells = { COURTYARD } } end
                   return list
               end)(), collision = crateCollision } }
end

local function inCell(meshes, cell)
    local list = {}
    for i, entry in ipairs(meshes) do list[i] = { mesh = entry.mesh, cells = { cell } } end
    return list
end

--- A step in front of a door that a child sets off by walking into it: a field, not a solid, whose faces look inward
--- so that whoever stands inside finds one above facing down.
local function doorstep(door, x, y, width, depth)
    return { "transform", door .. "_step_place", translate = { x, y, PORCH },
             { "platform", door .. "_step", gameSolid = false,
               collision = boxCollision(door .. "_step", { width, depth, 2 }, { "field", "any" }, true) } }
end

--- A field that marks, in the game-state value `yard_<name>`, that a child has been inside it: the drive scripts read
--- it to tell where the pad has taken her.
local function marker(name, x, y, z, size)
    return { { "transform", name .. "_marker_place", translate = { x, y, z },
               { "platform", name .. "_marker", gameSolid = false,
                 collision = boxCollision(name .. "_marker", size, { "field", "any" }, true) } },
             { "luaScript", name .. "_marked",
               script = "return function(node) gamestate.yard_" .. name .. " = 1 end" } },
           { name .. "_marker.touch", name .. "_marked.run" }
end

local cutscene = [[
return function(node)
    __c_begin_cutscene()
    local camera = find_node("cutscene_camera")
    camera.enable = 1
    coroutine.yield(fade_in(0.5))
    coroutine.yield(play_sound("yard/bell"))
    yield_seconds(1)
    camera.enable = 0
    __c_end_cutscene()
end
]]

local playgroundMarkers = { connections = {} }
for _, spec in ipairs{ { "walked", 5, -5.5, 0, { 2, 0.4, 2 } }, { "ran", 5, -2.5, 0, { 2, 0.4, 2 } },
                       { "looked", 2.5, -6.3, 0, { 1.2, 0.4, 2 } }, { "glided", 2.5, -7.5, 2.9, { 2, 2, 2 } },
                       { "stilted", -3, -6.3, 0, { 1.2, 0.4, 2 } }, { "sidled", 11.5, -3.7, 0, { 0.8, 0.4, 2 } } } do
    local nodes, connection = marker(spec[1], spec[2], spec[3], spec[4], spec[5])
    for _, node in ipairs(nodes) do playgroundMarkers[#playgroundMarkers + 1] = node end
    table.insert(playgroundMarkers.connections, connection)
end

-- The glove's spring on a stand beside the path, north-east of where the children start and within reach of the first
-- step: the action button takes it, the children put the glove together, and the yard lets Tobrek wear it.
local gloveNodes, gloveConnections = require "stand".place(file, "yard", "bopper_spring", { 0.7, 0.72, 0.78 },
                                                           { 2.8, 3.4 }, COURTYARD)
local gloveStand = { connections = gloveConnections, unpack(gloveNodes) }

file:sound{ name = "yard/bell", wave = "bell", notes = "C5 G4 E5:2", tempo = 140, volume = 0.4 }
-- The lift's motor, heard from close by as it rides up and down.
file:sound{ name = "yard/lift_hum", seconds = 2, loop = true, tremolo = 0.15, wobble = 2,
            { wave = "triangle", pitch = 82, volume = 0.25 }, { wave = "noise", pitch = 300, volume = 0.06 } }

file:graph(require("sounds").doors{ name = level .. "/graph", sourceName = level,
    { "light", "sky_light", type = "ambient", index = 0, color = { 0.45, 0.5, 0.6 }, intensity = 0.45 },
    { "transform", "sun_place", rotate = { -0.9, 0.4, 0.3 },
      { "light", "sun", type = "directional", index = 1, color = { 1, 0.92, 0.75 }, intensity = 0.3 } },
    { "transform", "hall_lamp_place", translate = { 0, 15, 3.5 },
      { "light", "hall_lamp", type = "point", index = 2, color = { 1, 0.8, 0.5 }, intensity = 0.6, cells = { HALL } } },
    { "transform", "shed_lamp_place", translate = { 16, -2, 3 },
      { "light", "shed_lamp", type = "point", index = 3, color = { 0.9, 0.9, 1 }, intensity = 0.6, cells = { SHED } } },

    -- Where the party comes in, each facing away from every door, with the courtyard behind the camera: the start, and
    -- the gate where it comes back from the arenas.
    { "playerLocation", "startspot", localPosition = { 0, 2, 0 }, cells = { COURTYARD } },
    { "playerLocation", "gate", localPosition = { 0, -2, 0 }, cells = { COURTYARD } },
    { "playerLocation", "hallspot", localPosition = { 0, 15, 0 }, cells = { HALL } },
    -- Back from the kite shed, in the courtyard before the shed's doorway, facing it, with the courtyard behind the
    -- camera: a child walked back towards the camera from here crosses the courtyard north of the block, where the shed
    -- would have pressed the camera against its back wall within a second.
    { "transform", "shedspot_place", translate = { 8, 0.5, 0 }, rotate = { 0, 0, -1.5707963 },
      { "playerLocation", "shedspot", cells = { COURTYARD } } },
    -- Back from Pim's path, in the hall facing the courtyard, the hall's doors behind.
    { "transform", "pathspot_place", translate = { 0, 12, 0 }, rotate = { 0, 0, 3.1415927 },
      { "playerLocation", "pathspot", cells = { HALL } } },
    -- The shed's middle, facing the courtyard, for scripts.
    { "transform", "shedmiddle_place", translate = { 16.5, -0.5, 0 }, rotate = { 0, 0, 1.5707963 },
      { "playerLocation", "shedmiddle", cells = { SHED } } },
    { "playerLocation", "pondcheckpoint", localPosition = { -8, 4, 0 }, cells = { COURTYARD },
      custom = { veskLocatorCheckPointActive = 0 } },
    { "playerLocation", "nearcheckpoint", localPosition = { -8, 1, 0 }, cells = { COURTYARD } },
    { "playerLocation", "onlift", localPosition = { 7, 5, 0.35 }, cells = { COURTYARD } },
    { "playerLocation", "nearlift", localPosition = { 7, 2.6, 0 }, cells = { COURTYARD } },
    { "playerLocation", "nearnettles", localPosition = { 8.5, -2.5, 0 }, cells = { COURTYARD } },
    { "gameSaveControl", "yard_save", localPosition = { -8, 4, 0 }, cells = { COURTYARD }, savePoint = "pondcheckpoint" },

    -- An overview of the courtyard for scripts to switch on. It holds the pad while it is on, so it starts off and the
    -- player camera follows the party.
    { "transform", "view_place", translate = { 4, -9.4, 5.5 }, rotate = { 1.15, 0, 0.35 },
      { "camera", "yard_camera", enable = false, fov = 1.1, cells = { COURTYARD } } },
    { "transform", "cutscene_place", translate = { -3, 6, 1.6 }, rotate = { 1.45, 0, -0.6 },
      { "camera", "cutscene_camera", enable = false, fov = 0.95, cells = { COURTYARD } } },
    { "luaScript", "cutscene", script = cutscene },
    -- A game saved here is named after the yard, as the slot's name follows "mission_objective"; a game named after
    -- the very start would load as a new one and lose what was done here. Back from a mini-game just won, the yard
    -- offers to save the game, named after that game ("won_save_place", set by lib/homeward); the save menu holds the
    -- game, so the yard's own name comes back once it has closed.
    { "luaScript", "on_start", run = true, script = [[
return function(node)
    gamestate.mission_objective = 1
    gamestate.yard_starts = gamestate.yard_starts + 1
    gamestate.AllowFirstPersonCamera = 1
    gamestate.bopper_allowed = 1
    local won = gamestate.won_save_place
    if won ~= 0 then
        gamestate.won_save_place = 0
        gamestate.mission_objective = won
        yield_seconds(0.5)
        save_game()
        yield_seconds(0.5)
        gamestate.mission_objective = 1
    end
end
]] },
    { "transform", "hall_view_place", translate = { -4.5, 11, 3.2 }, rotate = { 1.25, 0, -0.6 },
      { "camera", "hall_camera", enable = false, fov = 1.1, cells = { HALL } } },
    { "transform", "shed_view_place", translate = { 13, 1.4, 2.8 }, rotate = { 1.3, 0, -2.1 },
      { "camera", "shed_camera", enable = false, fov = 1.1, cells = { SHED } } },

    crate("crate1", -2.5, 3), crate("crate2", -3.6, 3.3), crate("crate3", -3, 3.2, 1),
    -- Counts the blows that the front crate takes, for scripts.
    { "luaScript", "crate_blows", script = [[
return function(node)
    gamestate.yard_crate_blows = gamestate.yard_crate_blows + 1
end
]] },

    { "timer", "lift_timer", startTime = 0, stopTime = 4, rate = 1, enable = true, ["repeat"] = true },
    { "transform", "lift", translate = { 7, 5, 0 },
      { "platform", "lift_platform", meshes = inCell(liftMeshes, COURTYARD), collision = liftCollision },
      { "sndfx", "lift_hum", sound = "yard/lift_hum", loop = true, positioned = true, enable = true,
        minDistance = 1.5, maxDistance = 9, volume = -6 } },

    { "transform", "block_place", translate = { -7, -1, 0 }, saved = true,
      { "platform", "block", meshes = inCell(blockMeshes, COURTYARD), collision = blockCollision,
        custom = { wendlePushable = 1, wendleBeingPushed = 0 } } },

    { "platform", "pond", type = "water", meshes = { { mesh = "yard/pond", cells = { COURTYARD } } } },

    { "transform", "nettles_place", translate = { 8.5, -5, 0 },
      { "platform", "nettles", type = "damagegeometry 4", collision = nettleField } },

    -- The henchman's rounds in the north-east of the courtyard, north of the lift: more than his sight away from every
    -- spot that the party arrives at (the start, the gate, the checkpoint by the pond, the hall, before the shed) and
    -- from the path up the middle to the hall. They close on themselves, so that he walks round them.
    { "critterGenerator", "henchman_rounds", subject = "henchman", script = "butler_patrol rounds",
      localPosition = { 7, 7.8, 0 }, points = { { 0, 0, 0 } }, cells = { COURTYARD } },
    { "critterGenerator", "rounds", subject = "path:rounds", cells = { COURTYARD },
      points = { { 5.5, 6.8, 0 }, { 9, 6.8, 0 }, { 9, 8.8, 0 }, { 5.5, 8.8, 0 }, { 5.5, 7.3, 0 } } },

    { "levelSwitch", "door_workshop", level = "levels/sample/workshop", location = "startspot" },
    { "levelSwitch", "door_path", level = "levels/sample/pim_path", location = "startspot_pim" },
    { "levelSwitch", "door_slide", level = "levels/sample/pim_slide", location = "startspot_pimslider" },
    doorstep("door_workshop", -5.7, 13, 0.6, 1.6), doorstep("door_path", 5.7, 15, 0.6, 1.6),
    doorstep("door_slide", 19.7, -2, 0.6, 1.6),
    musicRoomDoor,
    -- The kite shed, through the shed's south wall.
    { "levelSwitch", "door_kite", level = "levels/sample/kite_shed", location = "startspot" },
    doorstep("door_kite", 18, -5.7, 1.6, 0.6),
    -- The shooting gallery, behind a step by the west wall.
    { "levelSwitch", "door_gallery", level = "levels/sample/gallery", location = "startspot" },
    doorstep("door_gallery", -11.7, -6, 0.6, 1.6),
    -- The boss arenas, behind steps along the south wall.
    { "levelSwitch", "door_boss_skellan", level = "levels/sample/boss_skellan", location = "startspot" },
    { "levelSwitch", "door_boss_skellan_minion", level = "levels/sample/boss_skellan_minion", location = "startspot" },
    { "levelSwitch", "door_boss_skellan_pirate", level = "levels/sample/boss_skellan_pirate", location = "startspot" },
    { "levelSwitch", "door_boss_tkb", level = "levels/sample/boss_tkb", location = "startspot" },
    { "levelSwitch", "door_boss_tkb_hallway", level = "levels/sample/boss_tkb_hallway", location = "startspot" },
    { "levelSwitch", "door_boss_mommy_spider", level = "levels/sample/boss_mommy_spider", location = "startspot" },
    doorstep("door_boss_skellan", -10.5, -9.7, 1.4, 0.6), doorstep("door_boss_skellan_minion", -8.5, -9.7, 1.4, 0.6),
    doorstep("door_boss_skellan_pirate", -6.5, -9.7, 1.4, 0.6), doorstep("door_boss_tkb", -4.5, -9.7, 1.4, 0.6),
    doorstep("door_boss_tkb_hallway", 3, -9.7, 1.4, 0.6), doorstep("door_boss_mommy_spider", 5, -9.7, 1.4, 0.6),
    -- The henchwomen and Grusk behind steps along the south wall, the finale's stage behind one on the north wall west
    -- of the way into the hall.
    { "levelSwitch", "door_boss_dnq_pair", level = "levels/sample/boss_dnq_pair", location = "startspot" },
    { "levelSwitch", "door_boss_dnq1_minion", level = "levels/sample/boss_dnq1_minion", location = "startspot" },
    { "levelSwitch", "door_boss_dnq2_minion", level = "levels/sample/boss_dnq2_minion", location = "startspot" },
    { "levelSwitch", "door_boss_grusk_wedding", level = "levels/sample/boss_grusk_wedding", location = "startspot" },
    { "levelSwitch", "door_boss_finale_stage", level = "levels/sample/boss_finale_stage", location = "startspot" },
    doorstep("door_boss_dnq_pair", 7, -9.7, 1.4, 0.6), doorstep("door_boss_dnq1_minion", 9, -9.7, 1.4, 0.6),
    doorstep("door_boss_dnq2_minion", 11, -9.7, 1.4, 0.6), doorstep("door_boss_grusk_wedding", -2.3, -9.7, 1.4, 0.6),
    doorstep("door_boss_finale_stage", FINALE_DOOR, 9.7, 1.4, 0.6),
    -- The machine hall, behind a step at the south end of the east wall.
    { "levelSwitch", "door_machine_hall", level = "levels/sample/machine_hall", location = "startspot" },
    doorstep("door_machine_hall", 11.7, -8.6, 0.6, 1.4),
    -- The menagerie of enemies, behind a step on the west wall between the music room and the bopper range.
    { "levelSwitch", "door_menagerie", level = "levels/sample/menagerie", location = "startspot" },
    doorstep("door_menagerie", -11.7, -0.25, 0.6, 1.6),
    -- The leech pond, behind a step in the south-west corner of the west wall.
    { "levelSwitch", "door_boat", level = "levels/sample/boat", location = "startspot" },
    doorstep("door_boat", -11.7, -8.2, 0.6, 1.6),
    -- The playground across the south of the courtyard, where the children show what they can do, clear of the doors.
    -- Each lane starts at its south end facing north. On the first a walk reaches the near line and a run the far one;
    -- the second has a line for a walk after a look round in first person, under a field that only a glide rises to;
    -- the third is for stilts. The east wall is Tobrek's to edge along, his back to it, south of the shed door.
    { "playerLocation", "playground", localPosition = { 5, -7.5, 0 }, cells = { COURTYARD } },
    { "playerLocation", "playlook", localPosition = { 2.5, -7.5, 0 }, cells = { COURTYARD } },
    { "playerLocation", "playstilts", localPosition = { -3, -7.5, 0 }, cells = { COURTYARD } },
    { "transform", "playsidle_place", translate = { 11.5, -5, 0 }, rotate = { 0, 0, 1.5707963 },
      { "playerLocation", "playsidle", cells = { COURTYARD } } },
    playgroundMarkers,
    gloveStand,
    beatenBoards,
    -- The crowd, behind a step on the east wall north of the shed.
    { "levelSwitch", "door_crowd", level = "levels/sample/crowd", location = "startspot" },
    doorstep("door_crowd", 11.7, 6, 0.6, 1.6),
    -- A harmless patch that the children touch: it makes the spot by the pond the checkpoint, and the yard's save
    -- point "yard_save" offers to save the game there each time the party steps on it, except where a game loaded
    -- there, or restarted there, puts the party: the save point was restored.
    { "transform", "checkpoint_step_place", translate = { -8, 4, 0 },
      { "platform", "checkpoint_step", type = "damagegeometry",
        collision = boxCollision("checkpoint_step", { 1.6, 1.6, 2 }, { "field", "any" }) } },
    { "luaScript", "pond_save", script = [[
return function(node)
    local point = find_node("yard_save")
    if point.restored == 1 then
        point.restored = 0
        return
    end
    yield_seconds(0.2)
    save_game()
end
]] },

    { "levelSwitch", "door_rats", level = "levels/sample/rats", location = "startspot" },
    doorstep("door_rats", -11.7, -4.25, 0.6, 1.6),

    connections = {
        { "door_rats_step.touch", "door_rats.activate" },
        { "lift_timer.currentTime", "lift.translateZ", inputScale = 0.6 },
        { "door_workshop_step.touch", "door_workshop.activate" },
        { "door_path_step.touch", "door_path.activate" },
        { "door_slide_step.touch", "door_slide.activate" },
        { "door_kite_step.touch", "door_kite.activate" },
        { "door_gallery_step.touch", "door_gallery.activate" },
        { "door_boss_skellan_step.touch", "door_boss_skellan.activate" },
        { "door_boss_skellan_minion_step.touch", "door_boss_skellan_minion.activate" },
        { "door_boss_skellan_pirate_step.touch", "door_boss_skellan_pirate.activate" },
        { "door_boss_tkb_step.touch", "door_boss_tkb.activate" },
        { "door_boss_tkb_hallway_step.touch", "door_boss_tkb_hallway.activate" },
        { "door_boss_mommy_spider_step.touch", "door_boss_mommy_spider.activate" },
        { "door_boss_dnq_pair_step.touch", "door_boss_dnq_pair.activate" },
        { "door_boss_dnq1_minion_step.touch", "door_boss_dnq1_minion.activate" },
        { "door_boss_dnq2_minion_step.touch", "door_boss_dnq2_minion.activate" },
        { "door_boss_grusk_wedding_step.touch", "door_boss_grusk_wedding.activate" },
        { "door_boss_finale_stage_step.touch", "door_boss_finale_stage.activate" },
        { "door_machine_hall_step.touch", "door_machine_hall.activate" },
        { "door_menagerie_step.touch", "door_menagerie.activate" },
        { "door_boat_step.touch", "door_boat.activate" },
        { "door_crowd_step.touch", "door_crowd.activate" },
        { "checkpoint_step.touch", "pondcheckpoint.veskLocatorCheckPointActive" },
        { "checkpoint_step.touch", "pond_save.run" },
        { "crate1.whack", "crate_blows.run" },
    },
})

file:level{
    name = level,
    cells = {
        { name = "courtyard", color = { 0.55, 0.7, 0.9 }, lights = { 0, 1 } },
        { name = "hall", color = { 0, 0, 0 }, lights = { 0, 2 } },
        { name = "shed", color = { 0, 0, 0 }, lights = { 0, 3 } },
        { name = "sky", color = { 0.55, 0.7, 0.9 } },
    },
    portals = {
        { COURTYARD, HALL, vertices = { { -1.5, 10, 0 }, { 1.5, 10, 0 }, { 1.5, 10, 3 }, { -1.5, 10, 3 } } },
        { COURTYARD, SHED, vertices = { { 12, 1, 0 }, { 12, -2, 0 }, { 12, -2, 3 }, { 12, 1, 3 } } },
    },
    meshes = placements,
    graph = level .. "/graph",
    collision = "yard/solid/level",
    -- The hall and the shed have floors of their own, so that a child placed or following in either stays there and
    -- is not put through a wall into the courtyard, whose cell it would not have. They keep clear of the doorsteps in
    -- the hall's side walls and the shed's south and east walls, so that a follower never stands on one.
    navigation = {
        { { -11.5, -9.5, 0 }, { 11.5, -9.5, 0 }, { 11.5, 9.5, 0 }, { -11.5, 9.5, 0 } },
        { { -5, 10.5, 0 }, { 5, 10.5, 0 }, { 5, 19.5, 0 }, { -5, 19.5, 0 } },
        { { 12.5, -5, 0 }, { 19, -5, 0 }, { 19, 1.5, 0 }, { 12.5, 1.5, 0 } },
    },
    skyCell = SKY,
    skyPoint = { 0, 0, 0 },
}

require "mission".write(file, "yard", "The Yard",
    "Every door of the yard leads somewhere. Find the parts of the children's inventions and bring them " ..
    "home.")
