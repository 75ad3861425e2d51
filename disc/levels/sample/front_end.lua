-- The title's room: a lamp-lit study with a fire behind the title menu, seen through a fixed camera.
local room = require "room"
local file = disc.resources("levels/sample/front_end_german.res")
local level = "levels/sample/front_end"

file:graph{ name = level .. "/graph", sourceName = level,
    { "light", "room_light", type = "ambient", index = 0, color = { 0.5, 0.45, 0.55 }, intensity = 0.5 },
    { "transform", "fire_place", translate = { 3, 4, 1 },
      { "light", "fire", type = "point", index = 1, color = { 1, 0.6, 0.3 }, intensity = 0.8 } },
    { "playerLocation", "startspot", localPosition = { 0, 0, 0 } },
    { "transform", "view_place", translate = { -3, -3.5, 1.7 }, rotate = { 1.4, 0, -0.7 },
      { "camera", "title_camera", enable = true, freezePlayer = false, fov = 1.1 } },
}

room.level(file, { name = level, graph = level .. "/graph",
    rooms = { { min = { -5, -5 }, size = { 10, 10, 3.5 }, floor = { 0.45, 0.28, 0.18 }, walls = { 0.4, 0.45, 0.6 },
                lights = { 0, 1 } } } })

-- The front end's music loop.
file:sound{ name = "frontend/music_loop", wave = "triangle", notes = "E4 G4 B4 G4 | C5:2 B4 G4", tempo = 84,
            volume = 0.25, loop = true }

-- The credits that the extras page plays.
disc.movie{ name = "loc/movies/german/credits", seconds = 4, sound = { notes = "G4 E4 C4:2" },
    paint = function(frame)
        return { { "fill", color = { 0.05, 0.05, 0.1 } },
                 { "text", text = "Ostravel", size = 40, at = { 160, 200 - 2 * frame }, color = { 1, 0.9, 0.6 } },
                 { "text", text = "the sample disc", size = 20, at = { 160, 250 - 2 * frame }, color = { 1, 1, 1 } } }
    end }
