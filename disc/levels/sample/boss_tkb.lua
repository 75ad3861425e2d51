-- TKB's battle: four trap doors in the floor that his level graph lifts while "trap_doors1".."4" are 1, a hiding
-- place under the floor, and a grid of three by three spots over the room from which barrels drop. The doors lie close
-- round the middle of the room, a step in front of where the party comes in, so that the arena's camera shows all four
-- while Tobrek stands between them or at any one of them, and a child between them reaches whichever TKB climbs out of
-- in well under a second.
local arena = require "arena"

local ROOM = 0
local name = "boss_tkb"
local file = arena.file(name)

local lid = arena.bead(file, "boss_tkb/lid", {0.35, 0.22, 0.1}, 0.5)
local falling = arena.flash(file, "boss_tkb/fx_falling_barrel",
                            arena.bead(file, "boss_tkb/barrel", {0.45, 0.28, 0.12}, 0.35), 0.8, nil, 6)

-- The middle of the four doors, and how far each lies from it along x and y.
local middle, spread = {0, 2.5}, 2.25
local doors = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}
for _, at in ipairs(doors) do
    at[1], at[2] = middle[1] + at[1] * spread, middle[2] + at[2] * spread
end
local nodes = {
    {"gameState", "doors", shared = {"trap_doors1", "trap_doors2", "trap_doors3", "trap_doors4"}},
    {"locator", "safe_spot", localPosition = {middle[1], middle[2], -4}, cells = {ROOM}},
    {"critterGenerator", "boss", subject = "tkb_boss", script = "tkb_boss", localPosition = {middle[1], middle[2], -3},
     enable = false, cells = {ROOM}},
}
local beatenConnection, start = arena.boss()
local connections = {beatenConnection}
for i, at in ipairs(doors) do
    nodes[#nodes + 1] = {"playerLocation", "tkb_boss" .. i, localPosition = {at[1], at[2], 0}, cells = {ROOM}}
    nodes[#nodes + 1] = {"transform", "lid" .. i, translate = {at[1], at[2], 0},
                         {"transform", "lid" .. i .. "_shape", scale = {2.4, 2.4, 0.15}, {"body", "lid" .. i .. "_body",
                                                                                   body = lid, cells = {ROOM}}}}
    connections[#connections + 1] = {"doors.value" .. (i - 1), "lid" .. i .. ".translateZ", inputScale = 0.6}
end
for row = 0, 2 do
    for column = 0, 2 do
        nodes[#nodes + 1] = {"effect", "fxTKBBossFallingBarrel" .. (row * 3 + column + 1), effect = falling,
                             autoStop = false, cells = {ROOM},
                             localPosition = {middle[1] + (column - 1) * 4, middle[2] + (row - 1) * 4, 5.2}}
    end
end

-- What the pause menu's Mission page says here.
local mission = {"TKB",
    "TKB hides under the four trap doors and throws barrels out of them. Lead with Tobrek (X) and wait between " ..
    "the doors. When TKB climbs out of one to gloat, run at him and punch (B) from a step away, facing him. " ..
    "Three blows beat him.",
    "TKB is beaten, and his trap doors stay shut. Walk back towards the camera, over the mat by the door, to go " ..
    "out to the yard."}
-- The camera keeps to the middle of the south wall and turns to look at the child, so that whichever door TKB climbs
-- out of stays in the picture wherever the barrels throw Tobrek.
arena.level(file, {name = name, mission = mission, place = 14, along = 1, aside = true, lobby = true,
                   size = {16, 16, 6}, floor = {0.4, 0.32, 0.25}, walls = {0.45, 0.4, 0.35},
                   nodes = nodes, connections = connections, start = start})
