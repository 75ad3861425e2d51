-- The snake: a long green body without legs, which slithers in loose groups.
local figures = require "figures"

figures.character("snake", figures.crawler{length = 0.5, legs = 0, height = 0.12, width = 0.16, clearance = 0,
                                           tail = 1.2, tailRadius = 0.07, color = {0.25, 0.5, 0.2},
                                           tailColor = {0.3, 0.55, 0.22}, eyes = {0.95, 0.85, 0.2}},
                  "walk run idle")
