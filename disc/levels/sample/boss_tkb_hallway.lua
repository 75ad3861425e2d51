-- TKB's hallway: a long room that he holds from its far end, and a second spot nearer its middle to fall back to.
local arena = require "arena"

local ROOM = 0
local name = "boss_tkb_hallway"

-- What the pause menu's Mission page says here.
local mission = {"TKB's Hallway",
    "TKB throws barrels down the hallway from its far end. Go up along the side, out of their way, " ..
    "and reach him."}
arena.level(arena.file(name), {name = name, mission = mission,
                               size = {10, 40, 5}, floor = {0.42, 0.35, 0.3}, rail = 28,
    nodes = {
        {"transform", "second_place", translate = {0, 9, 0}, rotate = {0, 0, 3.1415927},
         {"locator", "tkb_second_pos", cells = {ROOM}}},
        -- Where a drive puts a child face to face with him there.
        {"playerLocation", "duel_spot", localPosition = {0.6, 7.9, 0}, cells = {ROOM}},
        {"transform", "boss_place", translate = {0, 16, 1.1}, rotate = {0, 0, 3.1415927},
         {"critterGenerator", "boss", subject = "tkb_hallway", script = "tkb_hallway", cells = {ROOM}}},
    }})
