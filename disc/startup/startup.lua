-- The files the game loads before anything else, and the boot chain's movie.

local startup = disc.resources("startup.res")
startup:raw{ name = "startup/version", data = "sample disc 1" }

local scripts = disc.resources("lua_reloaded.res")
scripts:script{ name = "lua/init", source = "startup/scripts/init.lua", compress = true }

local strings = disc.resources("lua_german.res")
strings:script{ name = "lua/strings", text = "-- the game's texts are in the help-text tables", compress = true }

local chatter = disc.resources("chatter/german.res")
chatter:raw{ name = "chatter/none", data = "" }

disc.movie{ name = "loc/movies/german/dawn", seconds = 5, sound = { notes = "C4 E4 G4:4 C5:2" },
    paint = function(frame)
        return { { "fill", color = {0.05, 0.05, 0.2} },
                 { "circle", at = {160, 220 - 1.4 * frame}, radius = 36, color = {1, 0.8, 0.3} } }
    end }

-- The loading screen's eye.
require "loading_eye" (startup)

-- The pictures of the menu pages: buttons dim and lit, the prompts, the sliders' strips and arrow, and the letterbox.
local function button(name, fill, rim)
    startup:texture{ name = "interface/frontend/textures/" .. name .. ".tif", width = 128, height = 32, paint = {
        { "rect", color = fill, radius = 10 },
        { "rect", color = rim, radius = 10, outline = 2 },
    } }
end
button("button_01", { 0.2, 0.16, 0.1, 0.85 }, { 0.55, 0.45, 0.25 })
button("button_01_bright", { 0.45, 0.35, 0.15, 0.95 }, { 1, 0.85, 0.4 })

local function prompt(name, letter, color)
    startup:texture{ name = "interface/frontend/textures/" .. name .. ".tif", width = 32, paint = {
        { "circle", color = color, radius = 14 },
        { "text", text = letter, size = 18, color = { 1, 1, 1 } },
    } }
end
prompt("select", "A", { 0.1, 0.6, 0.3 })
prompt("back", "B", { 0.75, 0.15, 0.1 })

startup:texture{ name = "interface/frontend/textures/arrow.tif", width = 16, paint = {
    { "polygon", color = { 1, 0.85, 0.4 }, points = { { 2, 2 }, { 14, 2 }, { 8, 14 } } },
} }
local function strip(name, marks)
    local steps = { { "rect", color = { 0.15, 0.12, 0.08, 0.9 }, box = { 0, 4, 128, 8 }, radius = 4 } }
    for i = 0, marks - 1 do
        steps[#steps + 1] = { "circle", color = { 0.55, 0.45, 0.25 }, radius = 3,
                              at = { 8 + i * 112 / (marks - 1), 8 } }
    end
    startup:texture{ name = "interface/frontend/textures/" .. name .. ".tif", width = 128, height = 16, paint = steps }
end
strip("offon", 2)
strip("offlomedhi", 4)

startup:texture{ name = "interface/hud/letterbox.tif", width = 8, paint = { { "fill", color = { 0, 0, 0 } } } }
