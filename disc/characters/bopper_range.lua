-- The bopper range's two figures: the thrower, who lobs a bobble-head at the target when the player presses, and the
-- target on his track, who moves on to a new stage at every third hit.
local figures = require "figures"

local thrower = figures.biped{ height = 1.5, head = 0.16, build = 1.1, top = { 0.85, 0.55, 0.15 },
                               trousers = { 0.3, 0.2, 0.12 }, hat = "cap", hatColor = { 0.2, 0.45, 0.25 } }
thrower:marker("elfhead", thrower.hand, "R_forearm", 0.3)
figures.character("bopper_thrower", thrower, "idle",
    { "fire_hit", "attack" }, { "fire_hit_2", "punch" }, { "fire_hit_3", "attack" },
    { "fire_hit_recoil", "land" }, { "fire_hit_recoil_2", "land" }, { "fire_hit_recoil_3", "land" },
    { "fire_miss_1", "skid" }, { "fire_miss_2", "shoot" }, { "fire_miss_3", "ouch" })

local target = figures.biped{ height = 1.7, head = 0.2, build = 1.0, top = { 0.75, 0.2, 0.25 },
                              trousers = { 0.15, 0.15, 0.35 }, hat = "top", hatColor = { 0.1, 0.1, 0.1 } }
figures.character("bopper_target", target,
    { "idle_0", "idle" }, { "idle_1", "fidget" }, { "idle_2", "talk" }, { "idle_3", "wave" },
    { "move_1", "hop" }, { "move_2", "gloat" }, { "move_3", "detect" })
