-- The henchwomen pair: eight stops round the middle of the room, and the hidden controller that starts the battle.
local arena = require "arena"

local ROOM = 0
local name = "boss_dnq_pair"

local present, connections = arena.present(name)
local nodes = {
    present[1], present[2],
    {"critterGenerator", "boss", subject = "dnq_control", script = "dnq2_boss", localPosition = {0, 2, 0.2},
     cells = {ROOM}},
}
for stop = 1, 8 do
    local angle = (stop - 1) * math.pi / 4
    nodes[#nodes + 1] = {"locator", "dnq_attackpos" .. stop, localPosition = {4 * math.cos(angle),
                                                                             2 + 4 * math.sin(angle), 0},
                         cells = {ROOM}}
end
-- What the pause menu's Mission page says here.
local mission = {"The Henchwomen",
    "Lead with Tobrek (X) and his glove. The two henchwomen circle the middle of the room and throw; now and then " ..
    "one stops and gloats while the other covers her. Punch the one who gloats: five punches beat each."}
arena.level(arena.file(name), {name = name, mission = mission, place = 28, connections = connections, aside = true,
                               size = {18, 18, 5}, floor = {0.5, 0.35, 0.4}, nodes = nodes})
