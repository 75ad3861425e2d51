-- The lizard: low, quick and speckled, with a mouth that spits sticky globs.
local figures = require "figures"

figures.character("lizard", figures.crawler{length = 0.6, legs = 4, height = 0.18, clearance = 0.05, tail = 0.6,
                                            color = {0.55, 0.6, 0.2}, legColor = {0.45, 0.5, 0.15},
                                            eyes = {0.95, 0.7, 0.1}},
                  "run turn idle idle_1 idle_2 idle_3 attack_1 defeat ouch")
