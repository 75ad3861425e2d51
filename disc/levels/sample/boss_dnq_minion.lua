-- The two henchwoman minions, each in an arena of her own with the places she runs to between her stages.
local arena = require "arena"

local ROOM = 0

-- The first minion's puffs knock a leader who stands still back further than the second's throws: her lobby is a metre
-- deeper, so that the camera on its wall stays far enough behind him to show her beyond him. The second's stays at
-- the usual depth, as her throws at a child who hops back to the way out would keep her in a deeper one too long.
for _, kind in ipairs{{"boss_dnq1_minion", "dnq1_minion", "dnq1minion", {0.45, 0.35, 0.45}, 23, 6},
                      {"boss_dnq2_minion", "dnq2_minion", "dnq2minion", {0.35, 0.45, 0.45}, 25, true}} do
    local name, species, mission, floor, place, lobby = kind[1], kind[2], kind[3], kind[4], kind[5], kind[6]
    local present, presentConnections = arena.present(name)
    arena.level(arena.file(name), {name = name, size = {18, 16, 5}, floor = floor, place = place, aside = true,
        lobby = lobby, connections = presentConnections, mission = {"A Henchwoman",
        "Lead with Tobrek (X: not while a throw knocks Maren back) and stand a step from her. She throws three, " ..
        "then gloats: step in, face her, punch (B) once. After two blows she runs off: follow her. Six blows " ..
        "win."},
        nodes = {
            present[1], present[2],
            {"locator", "playerLocation1", localPosition = {-6, 4, 0}, cells = {ROOM}},
            {"locator", "playerLocation2", localPosition = {6, 4, 0}, cells = {ROOM}},
            {"locator", "playerLocation3", localPosition = {0, -1, 0}, cells = {ROOM}},
            {"locator", "plDNQExplorer01", localPosition = {-6, -1, 0}, cells = {ROOM}},
            {"locator", "plDNQExplorer02", localPosition = {6, -1, 0}, cells = {ROOM}},
            {"locator", "plDNQExplorer03", localPosition = {0, 5, 0}, cells = {ROOM}},
            {"critterGenerator", "boss", subject = species, script = mission, localPosition = {0, 4, 1},
             cells = {ROOM}},
        }})
end
