-- Grusk at the wedding: five places to hide, two spots at each, along the far half of the room.
local arena = require "arena"

local ROOM = 0
local name = "boss_grusk_wedding"

local nodes = {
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
    "Grusk hides behind the guests at the far end of the room. Find him and hit him each time he " ..
    "shows himself."}
arena.level(arena.file(name), {name = name, mission = mission,
                               size = {18, 16, 5}, floor = {0.55, 0.5, 0.4}, nodes = nodes})
