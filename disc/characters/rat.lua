-- The rat: a small grey-brown runner with a long tail, for the rat level and the boid rats.
local figures = require "figures"

figures.character("rat", figures.crawler{length = 0.6, legs = 4, color = {0.42, 0.36, 0.32}, legColor = {0.6, 0.45, 0.42},
                                         tail = 0.5, tailColor = {0.65, 0.5, 0.48}, eyes = {0.1, 0.05, 0.05}},
                  figures.ENEMY, "attack_1 defeat_squash")
