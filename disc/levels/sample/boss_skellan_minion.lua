-- Skellan as the act-one mini-boss, and in his pirate disguise, each in an arena of its own with spots to charge to.
local arena = require "arena"

local ROOM = 0

for _, kind in ipairs{{"boss_skellan_minion", "skellan_min_act1", "skellan_minion", {0.4, 0.45, 0.3}},
                      {"boss_skellan_pirate", "skellan_pirate", "skellan_pirate_minion", {0.3, 0.4, 0.5}}} do
    local name, species, mission, floor = kind[1], kind[2], kind[3], kind[4]
    arena.level(arena.file(name), {name = name, size = {18, 16, 5}, floor = floor, mission = {"Skellan's Charge",
        "Skellan charges from spot to spot across the room. Step out of his way and strike when he stops."},
        nodes = {
            {"locator", "playerLocation1", localPosition = {-6, 3, 0}, cells = {ROOM}},
            {"locator", "playerLocation2", localPosition = {5, 0, 0}, cells = {ROOM}},
            {"locator", "playerLocation3", localPosition = {0, -3, 0}, cells = {ROOM}},
            -- Where a drive puts a child before him, at the start and at the first spot he charges to.
            {"playerLocation", "duel_start", localPosition = {0, 2.7, 0}, cells = {ROOM}},
            {"playerLocation", "duel_charge", localPosition = {-6, 1.7, 0}, cells = {ROOM}},
            -- The level lets him in once it has started, so that his meter finds the HUD there.
            {"transform", "boss_place", translate = {0, 4, 1},
             {"critterGenerator", "boss", subject = species, script = mission, enable = false, cells = {ROOM}}},
        },
        start = [[    find_node("boss").enable = 1]]})
end
