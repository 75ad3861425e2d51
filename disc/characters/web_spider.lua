-- The web spider: a dark body on eight long legs, which walks any surface or hangs on its thread.
local figures = require "figures"

figures.character("web_spider", figures.crawler{length = 0.35, legs = 8, reach = 0.3, color = {0.12, 0.1, 0.14},
                                            legColor = {0.2, 0.16, 0.22}, eyes = {0.9, 0.2, 0.15}},
                  "run idle idle_2", {"descend", "climb"}, {"ascend", "climb"})
