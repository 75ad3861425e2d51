-- Grusk at the wedding: five places to hide, two spots at each, along the far half of the room. Every third blow that
-- he takes advances the battle; at the third advance he has lost, and the level takes him away.
local arena = require "arena"

local ROOM = 0
local name = "boss_grusk_wedding"

local present, connections = arena.present(name)
local nodes = {
    present[1], present[2],
    {"critterGenerator", "boss", subject = "grusk", script = "grusk_boss", localPosition = {0, 5, 1.1},
     cells = {ROOM}},
}
for index, place in ipairs{"altar", "organ", "arch", "pew", "cake"} do
    local x = (index - 3) * 2.2
    nodes[#nodes + 1] = {"locator", place .. "1", localPosition = {x - 0.6, 4, 0}, cells = {ROOM}}
    nodes[#nodes + 1] = {"locator", place .. "2", localPosition = {x + 0.6, 6, 0}, cells = {ROOM}}
end
-- What the pause menu's Mission page says here.
local mission = {"The Wedding",
    "Lead with Tobrek (X) and his glove. Whenever Grusk shows himself away from you, walk up to him and stop a step " ..
    "away, facing him. Punch (B) once while he waves; every third punch makes him wave less often. Nine beat him."}
-- A battle that starts again from its beginning, and its end once Grusk has ducked from the last blow.
local start = [[    gamestate.gruskBattleState = 0
    while gamestate.gruskBattleState < 3 do yield_seconds(0.25) end
    yield_seconds(1.5)
    delete_critter(find_critter("boss"))]]
arena.level(arena.file(name), {name = name, mission = mission, start = start, place = 30, connections = connections,
                               aside = {7.5, 6.5}, size = {18, 16, 5}, floor = {0.55, 0.5, 0.4}, nodes = nodes})
