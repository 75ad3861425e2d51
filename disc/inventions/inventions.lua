-- What the children hold, throw and pick up, in the file that every level uses.
local file = disc.resources("inventions.res")
require "inventions"(file)
-- The tables of the inventions, the shots, the inventory and the inhalables, for the start-up to run.
file:script{name = "lua/items", source = "inventions/scripts/items.lua", compress = true}

-- What the inventions play with their holder's moves.
local sounds = require "sounds"
file:sound{ name = "inventions/bopper/sounds/attack_1", wave = "sine", pitch = 260, slide = 1.6, seconds = 0.18,
            decay = 0.08, vibrato = 1, wobble = 18, volume = 0.18 }
sounds.whoosh(file, "inventions/inhaler/sounds/attack_1", 0.5, 0.16)
sounds.pop(file, "inventions/popper/sounds/attack_1", 650, 0.18)
sounds.whoosh(file, "inventions/umbrella/sounds/activate", 1.4, 0.14)
sounds.click(file, "inventions/umbrella/sounds/deactivate", 500, 0.14)
sounds.chime(file, "inventions/inhaler/sounds/get_full_snake", "C5 G4", 0.18)
