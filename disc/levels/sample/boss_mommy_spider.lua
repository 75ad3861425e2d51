-- The mommy spider's lair: she sleeps low on the north wall, her back against it, until she is hit; a dropping
-- spider waits by the east wall. The level skips her tutorial hold.
local arena = require "arena"

local ROOM = 0
local name = "boss_mommy_spider"

-- What the pause menu's Mission page says here.
local present, presentConnections = arena.present(name)
local mission = {"The Spider's Lair",
    "Lead with Tobrek (X), stand under her on the north wall and punch (B) to wake her. She spits, then " ..
    "taunts: step up, face her and punch once. Punch her little spiders as they leap; then she comes down " ..
    "again. Two blows beat her."}
arena.level(arena.file(name), {name = name, mission = mission, place = 17, connections = presentConnections,
                               aside = true,
                               size = {18, 16, 7}, floor = {0.3, 0.3, 0.28}, walls = {0.35, 0.33, 0.3},
    nodes = {
        present[1], present[2],
        {"transform", "boss_place", translate = {0, 7.2, 1.4}, rotate = {0, 0, 3.1415927},
         {"critterGenerator", "boss", subject = "mommy_spider", script = "mommy_spider", cells = {ROOM}}},
        {"critterGenerator", "lurker", subject = "spider", script = "dropping_spider", localPosition = {6, 0, 0.4},
         cells = {ROOM}},
    },
    start = [[    gamestate.spiderBossDoneTutorial = 1]]})
