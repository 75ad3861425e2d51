-- Skellan as the act-one mini-boss, and in his pirate disguise, each in an arena of its own with spots to charge to.
local arena = require "arena"

local ROOM = 0

-- What the pause menu's Mission page says in each.
local missions = {
    boss_skellan_minion = {"Skellan's Apples",
        "Lead with Tobrek (X: not while an apple knocks Maren back). Skellan throws three apples, then gloats: " ..
        "only then can he be hit. Run up and punch (B) from a step away, facing him. After a blow he charges to " ..
        "the far corner: follow him."},
    boss_skellan_pirate = {"Skellan the Pirate",
        "Lead with Tobrek (X) and his glove. Skellan slams the floor with his fists. Punch (B) him from a step " ..
        "away, facing him, whenever he is not charging. After the first blow he charges to the far corner: follow " ..
        "him and strike again."},
}

for _, kind in ipairs{{"boss_skellan_minion", "skellan_min_act1", "skellan_minion", {0.4, 0.45, 0.3}, 10},
                      {"boss_skellan_pirate", "skellan_pirate", "skellan_pirate_minion", {0.3, 0.4, 0.5}, 12}} do
    local name, species, mission, floor, place = kind[1], kind[2], kind[3], kind[4], kind[5]
    local beatenConnection, start = arena.boss()
    -- The child not played waits in the back corner away from the spot that he charges to.
    arena.level(arena.file(name), {name = name, size = {18, 16, 5}, floor = floor, mission = missions[name],
                                   place = place, aside = {7.5, 6.5}, lobby = name == "boss_skellan_minion",
        nodes = {
            {"locator", "playerLocation1", localPosition = {-6, 3, 0}, cells = {ROOM}},
            {"locator", "playerLocation2", localPosition = {5, 0, 0}, cells = {ROOM}},
            {"locator", "playerLocation3", localPosition = {0, -3, 0}, cells = {ROOM}},
            {"transform", "boss_place", translate = {0, 4, 1},
             {"critterGenerator", "boss", subject = species, script = mission, enable = false, cells = {ROOM}}},
        },
        connections = {beatenConnection}, start = start})
end
