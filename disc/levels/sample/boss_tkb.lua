-- TKB's battle: four trap doors in the floor that his level graph lifts while "trap_doors1".."4" are 1, a hiding
-- place under the floor, and a grid of three by three spots over the room from which barrels drop.
local arena = require "arena"

local ROOM = 0
local name = "boss_tkb"
local file = arena.file(name)

local lid = arena.bead(file, "boss_tkb/lid", {0.35, 0.22, 0.1}, 0.5)
local falling = arena.flash(file, "boss_tkb/fx_falling_barrel",
                            arena.bead(file, "boss_tkb/barrel", {0.45, 0.28, 0.12}, 0.35), 0.8, nil, 6)

local doors = {{-5, -2}, {5, -2}, {5, 5}, {-5, 5}}
local nodes = {
    {"gameState", "doors", shared = {"trap_doors1", "trap_doors2", "trap_doors3", "trap_doors4"}},
    {"locator", "safe_spot", localPosition = {0, 2, -4}, cells = {ROOM}},
    {"critterGenerator", "boss", subject = "tkb_boss", script = "tkb_boss", localPosition = {0, 2, -3}, enable = false,
     cells = {ROOM}},
}
local beatenConnection, start = arena.boss()
local connections = {beatenConnection}
for i, at in ipairs(doors) do
    nodes[#nodes + 1] = {"playerLocation", "tkb_boss" .. i, localPosition = {at[1], at[2], 0}, cells = {ROOM}}
    nodes[#nodes + 1] = {"transform", "lid" .. i, translate = {at[1], at[2], 0},
                         {"transform", "lid" .. i .. "_shape", scale = {3, 3, 0.15}, {"body", "lid" .. i .. "_body",
                                                                                   body = lid, cells = {ROOM}}}}
    connections[#connections + 1] = {"doors.value" .. (i - 1), "lid" .. i .. ".translateZ", inputScale = 0.6}
end
for row = 0, 2 do
    for column = 0, 2 do
        nodes[#nodes + 1] = {"effect", "fxTKBBossFallingBarrel" .. (row * 3 + column + 1), effect = falling, autoStop = false,
                             localPosition = {(column - 1) * 4, (row - 1) * 4 + 1, 5.2}, cells = {ROOM}}
    end
end

-- What the pause menu's Mission page says here.
local mission = {"TKB",
    "TKB hides under his trap doors and throws barrels out of them. Wait in the middle of the room: when he " ..
    "climbs out of a door to gloat, run to it and hit him with Tobrek's glove. Three blows beat him."}
arena.level(file, {name = name, mission = mission, place = 14,
                   size = {20, 18, 6}, floor = {0.4, 0.32, 0.25}, walls = {0.45, 0.4, 0.35},
                   nodes = nodes, connections = connections, start = start})
