-- The files the game loads before anything else, and the boot chain's movie.

local startup = disc.resources("startup.res")
startup:raw{ name = "startup/version", data = "sample disc 1" }
disc.include("lib/startup", startup)

local scripts = disc.resources("lua_reloaded.res")
scripts:script{ name = "lua/init", source = "startup/scripts/init.lua", compress = true }
scripts:script{ name = "lua/species", source = "characters/scripts/species.lua", compress = true }
scripts:script{ name = "lua/menus", source = "startup/scripts/menus.lua", compress = true }
scripts:script{ name = "lua/minigames", source = "startup/scripts/minigames.lua", compress = true }
scripts:script{ name = "lua/arenas", source = "startup/scripts/arenas.lua", compress = true }
scripts:script{ name = "lua/items", source = "inventions/scripts/items.lua", compress = true }
scripts:script{ name = "lua/music", source = "music/scripts/dynamic_wendle.lua", compress = true }
scripts:script{ name = "lua/levelmusic", source = "music/scripts/level_music.lua", compress = true }

local strings = disc.resources("lua_german.res")
strings:script{ name = "lua/strings", source = "startup/scripts/strings.lua", compress = true }

local chatter = disc.resources("chatter/german.res")
chatter:raw{ name = "chatter/none", data = "" }

disc.movie{ name = "loc/movies/german/dawn", seconds = 5, sound = { notes = "C4 E4 G4:4 C5:2" },
    paint = function(frame)
        -- The sun rises from behind a dark hill, on which the subtitles stand.
        return { { "fill", color = {0.05, 0.05, 0.2} },
                 { "circle", at = {160, 220 - 1.4 * frame}, radius = 36, color = {1, 0.8, 0.3} },
                 { "rect", box = {0, 188, 320, 52}, color = {0.04, 0.1, 0.06} } }
    end }

-- The loading screen's eye.
require "loading_eye" (startup)

