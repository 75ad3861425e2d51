-- The mommy spider's lair: she sleeps high on the north wall until she is hit; a dropping spider waits by the east
-- wall. The level skips her tutorial hold.
local arena = require "arena"

local ROOM = 0
local name = "boss_mommy_spider"

arena.level(arena.file(name), {name = name, size = {18, 16, 7}, floor = {0.3, 0.3, 0.28}, walls = {0.35, 0.33, 0.3},
    nodes = {
        {"transform", "boss_place", translate = {0, 6.5, 4}, rotate = {0, 0, 3.1415927},
         {"critterGenerator", "boss", subject = "mommy_spider", script = "mommy_spider", cells = {ROOM}}},
        {"critterGenerator", "lurker", subject = "spider", script = "dropping_spider", localPosition = {6, 0, 0.4},
         cells = {ROOM}},
    },
    start = [[    gamestate.spiderBossDoneTutorial = 1]]})
