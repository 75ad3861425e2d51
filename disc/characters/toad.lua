-- The toad: squat and warty, it sits, flicks its tongue and leaps.
local figures = require "figures"

figures.character("toad", figures.crawler{length = 0.4, legs = 4, height = 0.25, clearance = 0.02, reach = 0.2,
                                          color = {0.45, 0.38, 0.18}, legColor = {0.5, 0.42, 0.2},
                                          eyes = {0.95, 0.8, 0.2}},
                  "idle jump attack ouch defeat hit_flight hit_flight_idle hit_wall hit_slump hit_slump_idle hit_getup")
