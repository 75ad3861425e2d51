-- The music room: a piano against one wall and a locked strongbox against the other. Standing on the rug before
-- either opens its game; the door leads back to the yard. The piano's samples, and its tune as a MIDI file, are here.
local room = require "room"

local file = disc.resources("levels/sample/music_room_german.res")
local level = "levels/sample/music_room"

local ROOM = 0
local WIDTH, DEPTH, HEIGHT = 12, 10, 4
-- Where the camera's rail runs along the south wall, and how high, in metres.
local RAIL_Y, RAIL_HEIGHT = -DEPTH / 2 + 0.3, 1.7
-- Where the party arrives, in the middle of the room: far enough from the step by the door that a stick held a little
-- off sideways does not take her onto it.
local START_Y = 0

-- Sounds ---------------------------------------------------------------------------------------------------------------

local NAMES = { [60] = "C4", [62] = "D4", [64] = "E4", [65] = "F4", [67] = "G4", [69] = "A4", [71] = "B4", [72] = "C5" }
for key, note in pairs(NAMES) do
    file:sound{ name = "music_room/piano_" .. key, wave = "bell", pitch = note, seconds = 0.6, decay = 0.15,
                volume = 0.4 }
end
for i, pitch in ipairs { 110, 98, 87, 82 } do
    file:sound{ name = "music_room/wrong_" .. (i - 1), wave = "triangle", pitch = pitch, slide = 0.7, seconds = 0.25,
                vibrato = 0.6, wobble = 11, volume = 0.3 }
end
local sounds = require "sounds"
sounds.line(file, "mrn_mareningame_101", 250, "Oh no, again from the start.")
sounds.line(file, "mrn_mareningame_103", 250, "Wrong, wrong, wrong!")
-- The lock-pick game's narrator, and Maren's cheers as the sequences grow long.
sounds.line(file, "wdl_wdingame_49", 150, "Try that again.")
sounds.line(file, "wdl_wdingame_50", 150, "Watch closely now.")
sounds.line(file, "wdl_wdingame_52", 150, "A little longer this time.")
sounds.line(file, "wdl_wdingame_56", 150, "Can you keep up?")
sounds.line(file, "mrn_mareningame_131", 250, "Easy!")
sounds.line(file, "mrn_mareningame_133", 250, "Got it!")
sounds.line(file, "mrn_mareningame_135", 250, "Nearly open!")
sounds.line(file, "mrn_mareningame_137", 250, "I'm good at this.")

-- The piano's tune as a Standard MIDI File: one track of note-on and note-off events, 96 ticks a beat, half a
-- second a beat.
local function bytes(...) return string.char(...) end
local function word(value, size)
    local out = {}
    for i = size - 1, 0, -1 do out[#out + 1] = string.char(math.floor(value / 256 ^ i) % 256) end
    return table.concat(out)
end
local function variableLength(value)
    local out = { string.char(value % 128) }
    value = math.floor(value / 128)
    while value > 0 do
        table.insert(out, 1, string.char(128 + value % 128))
        value = math.floor(value / 128)
    end
    return table.concat(out)
end

local TICKS = 96
local HILL_SONG = { { 64, 2 }, { 67, 1 }, { 69, 1 }, { 67, 2 }, { 64, 1 }, { 62, 1 }, { 60, 2 }, { 62, 1 }, { 64, 1 },
                    { 67, 2 }, { 72, 1 }, { 69, 1 }, { 67, 2 }, { 64, 1 }, { 62, 1 }, { 60, 2 } }
local track = { bytes(0, 0xFF, 0x51, 3) .. word(500000, 3) }
for i, note in ipairs(HILL_SONG) do
    -- Each note sounds for half a beat, and the rest of the gap before it falls before its note-on.
    local gap = (i == 1 and note[2] or HILL_SONG[i][2]) * TICKS - TICKS / 2
    track[#track + 1] = variableLength(gap) .. bytes(0x90, note[1], 90)
    track[#track + 1] = variableLength(TICKS / 2) .. bytes(0x80, note[1], 0)
end
track[#track + 1] = bytes(0, 0xFF, 0x2F, 0)
local body = table.concat(track)
file:raw{ name = "music_room/hill_song", data = "MThd" .. word(6, 4) .. word(0, 2) .. word(1, 2) .. word(TICKS, 2) ..
                                               "MTrk" .. word(#body, 4) .. body }

-- Furniture -------------------------------------------------------------------------------------------------------------

local function texture(name, paint, width, height)
    file:texture{ name = "music_room/tex/" .. name, width = width or 128, height = height, mipmaps = true, paint = paint }
    return file:material{ name = "music_room/" .. name, lit = true, doubleSided = true,
                          texture = "music_room/tex/" .. name }
end
local woodMaterial = texture("wood", { { "fill", color = { 0.25, 0.12, 0.06 } }, { "noise", cells = { 2, 16 }, amount = 0.2 } })
local keysMaterial = texture("keys", { { "fill", color = { 0.95, 0.95, 0.9 } },
                                       { "bricks", cells = { 14, 1 }, shift = 0, joint = 2, color = { 0.95, 0.95, 0.9 } },
                                       { "checker", cells = { 28, 2 }, color = { 0.1, 0.1, 0.1 } } }, 128, 32)
local ironMaterial = texture("iron", { { "fill", color = { 0.3, 0.32, 0.35 } }, { "noise", cells = 8, amount = 0.2 },
                                       { "circle", at = { 64, 64 }, radius = 14, color = { 0.8, 0.65, 0.2 } },
                                       { "rect", box = { 60, 64, 8, 24 }, color = { 0.1, 0.1, 0.1 } } })
-- The rugs' names fill them, stretched four times along the rug's depth, so that they read when the camera, low by the
-- south wall, sees the rugs at a slant.
local function rug(name, text, color)
    return texture("rug_" .. name, { { "fill", color = color },
                                     { "rect", box = { 2, 1, 124, 30 }, outline = 2, color = { 0.95, 0.8, 0.3 } },
                                     { "text", text = text, size = 24, face = "sans_bold", color = { 1, 0.97, 0.85 } } },
                   128, 32)
end
local pianoRug, lockRug = rug("piano", "Piano", { 0.45, 0.1, 0.15 }), rug("lock", "Lock", { 0.1, 0.25, 0.45 })

local meshCount = 0
local function quad(material, corners, uvs)
    meshCount = meshCount + 1
    local name = "music_room/mesh" .. meshCount
    local uv = uvs or { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } }
    local vertices = {}
    for i, corner in ipairs(corners) do
        vertices[i] = { corner[1], corner[2], corner[3], uv = uv[i], color = { 0.4, 0.4, 0.4, 1 } }
    end
    file:mesh{ name = name, material = material, vertices = vertices, faces = { { 1, 2, 3, 4 } } }
    return { mesh = name, cells = { ROOM } }
end

--- The top and the four sides of a box from (x0, y0, 0) to (x1, y1, z1).
local function box(material, x0, y0, x1, y1, z1, top)
    return {
        quad(top or material, { { x0, y0, z1 }, { x1, y0, z1 }, { x1, y1, z1 }, { x0, y1, z1 } }),
        quad(material, { { x0, y0, 0 }, { x1, y0, 0 }, { x1, y0, z1 }, { x0, y0, z1 } }),
        quad(material, { { x1, y0, 0 }, { x1, y1, 0 }, { x1, y1, z1 }, { x1, y0, z1 } }),
        quad(material, { { x1, y1, 0 }, { x0, y1, 0 }, { x0, y1, z1 }, { x1, y1, z1 } }),
        quad(material, { { x0, y1, 0 }, { x0, y0, 0 }, { x0, y0, z1 }, { x0, y1, z1 } }),
    }
end

local furniture = {}
local function place(list)
    for _, entry in ipairs(list) do furniture[#furniture + 1] = entry end
end
place(box(woodMaterial, -5.5, 3.2, -2.5, 4.6, 1.3))
place({ quad(keysMaterial, { { -5.4, 3.0, 0.85 }, { -2.6, 3.0, 0.85 }, { -2.6, 3.4, 0.85 }, { -5.4, 3.4, 0.85 } }) })
-- The strongbox without its lid, which lies on its own hinge below.
local strongbox = box(ironMaterial, 3, 3.4, 5, 4.6, 1.2)
table.remove(strongbox, 1)
place(strongbox)
place({ quad(ironMaterial, { { 3, 3.39, 0 }, { 5, 3.39, 0 }, { 5, 3.39, 1.2 }, { 3, 3.39, 1.2 } }) })
-- The strongbox's lid in the frame of its hinge along the back of the box's top: shut, it lies flat over the box;
-- open, it stands up leaning back, and the gold inside rises above the rim.
local goldMaterial = texture("gold", { { "fill", color = { 0.85, 0.65, 0.15 } },
                                       { "noise", cells = 8, amount = 0.35, color = { 1, 0.9, 0.45 } } })
local lidShut = { quad(ironMaterial, { { -1, -1.2, 0 }, { 1, -1.2, 0 }, { 1, 0, 0 }, { -1, 0, 0 } }) }
local lidInside = texture("lid_inside", { { "fill", color = { 0.18, 0.19, 0.21 } }, { "noise", cells = 8, amount = 0.2 },
                                          { "rect", box = { 6, 6, 116, 116 }, outline = 5, color = { 0.35, 0.36, 0.4 } } })
local lidOpen = { quad(lidInside, { { -1, 0, 0 }, { 1, 0, 0 }, { 1, 0.45, 1.1 }, { -1, 0.45, 1.1 } }) }
local gold = box(goldMaterial, -0.85, -1.05, 0.85, -0.15, 0.18)
-- The rugs lie in their platforms' own frames, around the origin, RUG on either side: narrower than the strongbox, so
-- that a child who walks back to the door from beside it passes the lock's rug.
local RUG = 0.8
local function rugMesh(material)
    return { quad(material, { { -RUG, -RUG, 0.02 }, { RUG, -RUG, 0.02 }, { RUG, RUG, 0.02 }, { -RUG, RUG, 0.02 } }) }
end
-- Seen from where the party arrives a rug lies at too steep a slant for its name to read, so a low board of the same
-- cloth stands along its back edge, facing the door, with the name at its own proportions. It is no obstacle.
local BOARD_HEIGHT = 0.4
local rugBoards = {}
local function rugBoard(material, x, y)
    rugBoards[#rugBoards + 1] = quad(material, { { x - RUG, y + RUG, 0.02 }, { x + RUG, y + RUG, 0.02 },
                                                 { x + RUG, y + RUG, 0.02 + BOARD_HEIGHT },
                                                 { x - RUG, y + RUG, 0.02 + BOARD_HEIGHT } })
end
rugBoard(pianoRug, -4, 1.5)
rugBoard(lockRug, 4, 1.5)
local pianoRugMesh, lockRugMesh = rugMesh(pianoRug), rugMesh(lockRug)

file:collision{ name = "music_room/furniture", surfaces = { { boxes = { { { -5.5, 3.2, 0 }, { -2.5, 4.6, 1.3 } },
                                                                        { { 3, 3.4, 0 }, { 5, 4.6, 1.2 } } } } } }
local function rugField(name)
    file:collision{ name = "music_room/" .. name,
                    surfaces = { { boxes = { { { -RUG, -RUG, 0 }, { RUG, RUG, 2 } } }, flags = { "field", "any" } } } }
    return "music_room/" .. name
end

-- Standing on a rug asks for its game; the outcome is kept for the level's script, "piano_result" or "lock_result".
-- A win is said on the screen for a few seconds, "piano_won" or "lock_won" stays 1 from then on, and the game offers to
-- save, named after the room as the slot's name follows "mission_objective". The piano game
-- stops the room's music as it opens and fades out what plays as it closes, and nothing starts it again, so the
-- script plays the room's theme once the game has closed and its fade has run (a theme asked for while the music
-- stops is dropped); the lock-pick game leaves the music playing, and asking again changes nothing.
local function launch(request, game, onWin)
    return string.format([[
return function(node)
    if gamestate.minigame_mission_launcher ~= 0 %s then return end
    gamestate.mini_mission_score = 0
    gamestate.minigame_mission_launcher = %d
    yield_seconds(0.2)
    gamestate.minigame_mission_launcher = 0
    yield_seconds(1)
    while gamestate.mini_mission_score >= 0 do yield_seconds(0.1) end
    gamestate.%s_result = gamestate.mini_mission_score
    gamestate.music_room_games = gamestate.music_room_games + 1
    local won = gamestate.mini_mission_score == -1
    if won then
        gamestate.%s_won = 1
        find_node("%s_result").activate = 1
        %s
    end
    yield_seconds(1.5)
    play_music_theme(levels["%s"].defaultMusicTheme)
    if won then
        yield_seconds(2.5)
        find_node("%s_result").activate = 0
        yield_seconds(0.5)
        save_game()
    end
end
]], onWin and ("or gamestate.%s_won == 1"):format(game) or "", request, game, game, game, onWin or "", level, game)
end

-- A won lock leaves the strongbox open, now and whenever the children come back.
local OPEN_STRONGBOX = [[find_node("strongbox_shut").turnOff = 1; find_node("strongbox_open").turnOn = 1]]

file:graph(require("sounds").doors{ name = level .. "/graph", sourceName = level,
    { "light", "ambient", type = "ambient", index = 0, color = { 0.55, 0.5, 0.45 }, intensity = 0.55 },
    { "transform", "lamp_place", translate = { 0, 0, HEIGHT - 0.5 },
      { "light", "lamp", type = "point", index = 1, color = { 1, 0.85, 0.6 }, intensity = 0.8, cells = { ROOM } } },
    { "playerLocation", "startspot", localPosition = { 0, START_Y, 0 }, cells = { ROOM } },
    { "playerLocation", "startspot_maren", localPosition = { 0, START_Y, 0 }, cells = { ROOM } },
    -- The camera rides a rail along the south wall, a little above the children's heads, keeping level with the
    -- active child and looking at her, so that the stick keeps pointing the way it does from the middle of the wall:
    -- held sideways, it walks her straight across the room, along the step by the door rather than onto it. The rail
    -- runs nearly into the corners, so that the camera stays level with a child who stands against a side wall too,
    -- and a stick held on towards that wall does not slide her along it to the step. The camera looks down on the
    -- children only a little, so that they stand upright wherever they are in the picture; the far end of the door's
    -- mat, a child walking back to the door, the piano, the strongbox and their rugs stay in it. On its rail it looks
    -- at the child by itself: following her too would aim at the point that is the camera's offset from her.
    { "transform", "view_place", translate = { 0, RAIL_Y, RAIL_HEIGHT }, rotate = { 1.2, 0, 0 },
      { "camera", "music_room_camera", enable = true, freezePlayer = false, fov = 1.4, cells = { ROOM },
        custom = { wendleCamPath = "rail" } } },
    { "critterGenerator", "rail", subject = "path:camnavigation", cells = { ROOM },
      points = { { -WIDTH / 2 + 0.2, RAIL_Y, RAIL_HEIGHT }, { WIDTH / 2 - 0.2, RAIL_Y, RAIL_HEIGHT } } },
    { "platform", "furniture", meshes = furniture, collision = "music_room/furniture" },
    { "platform", "rug_boards", meshes = rugBoards },
    { "transform", "piano_rug_place", translate = { -4, 1.5, 0 },
      { "platform", "piano_rug", type = "damagegeometry", meshes = pianoRugMesh, collision = rugField("piano_rug") } },
    { "transform", "lock_rug_place", translate = { 4, 1.5, 0 },
      { "platform", "lock_rug", type = "damagegeometry", meshes = lockRugMesh, collision = rugField("lock_rug") } },
    { "toggle", "strongbox_shut", goal = 1, output = 1, state = 1 },
    { "toggle", "strongbox_open", goal = 0, output = 0, state = 0 },
    { "transform", "strongbox_hinge", translate = { 4, 4.6, 1.2 },
      { "transform", "strongbox_lid_shut", { "platform", "strongbox_lid", meshes = lidShut } },
      { "transform", "strongbox_lid_open", { "platform", "strongbox_lid_up", meshes = lidOpen },
        { "platform", "strongbox_gold", meshes = gold } } },
    { "luaScript", "on_start", run = true, script = [[
return function(node)
    gamestate.music_room_starts = gamestate.music_room_starts + 1
    gamestate.mission_objective = 41
    if gamestate.lock_won == 1 then ]] .. OPEN_STRONGBOX .. [[ end
end
]] },
    { "luaScript", "open_piano", script = launch(1, "piano") },
    { "luaScript", "open_lock", script = launch(2, "lock", OPEN_STRONGBOX) },
    { "helpnode", "piano_result", help = "piano_won" },
    { "helpnode", "lock_result", help = "lock_won" },
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot" },
    require("exitway").step(file, "music_room/door_step", "door_step", { x = 0, wall = -DEPTH / 2, width = WIDTH }),
    connections = {
        { "piano_rug.touch", "open_piano.run" }, { "lock_rug.touch", "open_lock.run" },
        { "door_step.touch", "door_yard.activate" },
        { "strongbox_shut.output", "strongbox_lid_shut.scaleX" }, { "strongbox_open.output", "strongbox_lid_open.scaleX" },
        { "strongbox_shut.output", "strongbox_lid_shut.scaleY" }, { "strongbox_open.output", "strongbox_lid_open.scaleY" },
        { "strongbox_shut.output", "strongbox_lid_shut.scaleZ" }, { "strongbox_open.output", "strongbox_lid_open.scaleZ" },
    },
})

room.level(file, { name = level, graph = level .. "/graph",
    meshes = require("exitway").marks(file, "music_room", { x = 0, wall = -DEPTH / 2, width = WIDTH, cell = ROOM,
                                                              text = "Yard" }),
    rooms = { { name = "music_room", min = { -WIDTH / 2, -DEPTH / 2 }, size = { WIDTH, DEPTH, HEIGHT }, lights = { 0, 1 },
                floor = { 0.5, 0.35, 0.22 }, walls = { 0.55, 0.5, 0.6 } } } })

require "mission".write(file, "music_room", "The Music Room",
    "Red rug: the piano; three rounds of its tune win it. Blue rug: the strongbox. Once its last lit arrow " ..
    "goes out, repeat the arrows with the stick; one more is added each time, and two whole rows open it. Z " ..
    "gives up.")
