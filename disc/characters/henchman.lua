-- The butler's henchman: a broad figure in livery that patrols, spots the children and swings at them.
local figures = require "figures"

figures.character("henchman", figures.biped{height = 1.9, head = 0.17, build = 1.35, top = {0.2, 0.22, 0.3},
                                            trousers = {0.12, 0.12, 0.16}, hat = "cap", hatColor = {0.5, 0.1, 0.12}},
                  figures.ENEMY)
