-- Skellan's battle: his home in the middle of the north half, a teleport spot and a frog pen either side of it. The
-- level starts each phase a few seconds after the one before is won.
local arena = require "arena"

local ROOM = 0
local name = "boss_skellan"

-- What the pause menu's Mission page says here.
local mission = {"Skellan",
    "Lead with Tobrek (X) and his glove. At home in the middle Skellan cannot be hurt. When he appears by a frog " ..
    "pen, run up to him and punch (B) from a step away, facing him. Three blows beat him."}
local beatenConnection, letIn = arena.boss()
arena.level(arena.file(name), {name = name, mission = mission, place = 9, connections = {beatenConnection},
                               aside = true, shelter = true,
                               size = {20, 18, 6}, floor = {0.35, 0.3, 0.4}, walls = {0.4, 0.35, 0.5},
    nodes = {
        {"playerLocation", "teleport0", localPosition = {0, 4, 0}, cells = {ROOM}},
        {"playerLocation", "teleport1", localPosition = {-5, 2, 0}, cells = {ROOM}},
        {"playerLocation", "teleport2", localPosition = {5, 2, 0}, cells = {ROOM}},
        {"critterGenerator", "frog01", subject = "frog", enable = false, localPosition = {-5, 4.5, 0},
         points = {{-5, 4.5, 0.2}, {-4, 4.5, 0.2}, {-6, 4.5, 0.2}}, cells = {ROOM}},
        {"critterGenerator", "frog02", subject = "frog", enable = false, localPosition = {5, 4.5, 0},
         points = {{5, 4.5, 0.2}, {4, 4.5, 0.2}, {6, 4.5, 0.2}}, cells = {ROOM}},
        {"critterGenerator", "boss", subject = "skellan", script = "skellan_boss", localPosition = {0, 4, 1},
         enable = false, cells = {ROOM}},
    },
    start = letIn .. [[

    local next = {[0] = 1, [2] = 3, [4] = 5}
    while gamestate.boss_battle_state ~= 6 do
        local phase = next[gamestate.boss_battle_state]
        if phase then
            yield_seconds(3)
            gamestate.boss_battle_state = phase
        end
        yield_seconds(0.5)
    end]]})
