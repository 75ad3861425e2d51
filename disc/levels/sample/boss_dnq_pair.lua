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
local stops = {}
for stop = 1, 8 do
    local angle = (stop - 1) * math.pi / 4
    stops[stop] = {4 * math.cos(angle), 2 + 4 * math.sin(angle)}
    nodes[#nodes + 1] = {"locator", "dnq_attackpos" .. stop, localPosition = {stops[stop][1], stops[stop][2], 0},
                         cells = {ROOM}}
end
-- A pool of light on the floor under the first of each pair of neighbouring stops, lit while a woman gloats there:
-- the battle names the pair in "dnq_spotlights" (1 for the first two stops, 2 for the next two, 0 for none), and a
-- woman stops to gloat only at the first of a pair. Unlit, the pool lies under the floor.
local file = arena.file(name)
local pool = arena.bead(file, "boss_dnq_pair/pool", {1, 0.9, 0.45}, 0.5)
local POOL, BELOW = 2.6, 0.5
nodes[#nodes + 1] = {"gameState", "spotlights", shared = {"dnq_spotlights"}}
for light = 1, 4 do
    local stop = stops[2 * light - 1]
    nodes[#nodes + 1] = {"combiner", "lit" .. light, combine = "==", inputCount = 2, inputs = {0, light}}
    nodes[#nodes + 1] = {"transform", "pool" .. light, translate = {stop[1], stop[2], 0},
                         {"transform", "pool" .. light .. "_shape", translate = {0, 0, -BELOW},
                          scale = {POOL, POOL, 0.04},
                          {"body", "pool" .. light .. "_body", body = pool, cells = {ROOM}}}}
    connections[#connections + 1] = {"spotlights.value0", "lit" .. light .. ".inputs[0]"}
    connections[#connections + 1] = {"lit" .. light .. ".output", "pool" .. light .. ".translateZ",
                                     inputScale = BELOW + 0.02}
end

-- What the pause menu's Mission page says here.
local mission = {"The Henchwomen",
    "Lead with Tobrek (X) and his glove, and wait in the middle. The henchwomen circle it and throw. Now and then " ..
    "one stops in a pool of light and gloats: run to her and punch (B) from a step away, facing her. Five " ..
    "punches beat each.",
    "Both henchwomen are beaten. Walk back towards the camera, over the mat by the door, to go out to the yard."}
-- Maren waits in the back corner: Tobrek standing by her as the fight starts would keep her in front of it, so she
-- walks there out of his way.
arena.level(file, {name = name, mission = mission, place = 28, connections = connections, aside = true,
                   shelter = true, size = {18, 18, 5}, floor = {0.5, 0.35, 0.4}, nodes = nodes})
