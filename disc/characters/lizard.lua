-- The lizard: low, quick and speckled, with a mouth that spits sticky globs.
local figures = require "figures"
local rig = require "figures.rig"

local file = figures.character("lizard", figures.crawler{length = 0.6, legs = 4, height = 0.18, clearance = 0.05,
                                                         tail = 0.6, color = {0.55, 0.6, 0.2},
                                                         legColor = {0.45, 0.5, 0.15}, eyes = {0.95, 0.7, 0.1}},
                               "run turn idle idle_1 idle_2 idle_3 attack_1 defeat ouch")

-- The glob in flight: a bead of green spit under the shot's own transform.
rig.bead(file, "characters/lizard/fx/glob", {0.55, 0.85, 0.25}, 0.12)
file:graph{name = "characters/lizard/fx/fx_lizard_spit",
           {"transform", "shot", global = "shot", {"body", "shot_body", body = "characters/lizard/fx/glob/body"}}}
