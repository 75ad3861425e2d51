-- TKB's hallway: a long room that he holds from its far end, and a second spot nearer its middle to fall back to. Its
-- camera rides along the middle of the hallway behind the child (`rail` in arena.lua), and the way out by the south
-- wall is narrower than the hallway, about the foot of the camera where it stops by that wall.
local arena = require "arena"

local ROOM = 0
local name = "boss_tkb_hallway"

-- What the pause menu's Mission page says here.
local mission = {"TKB's Hallway",
    "TKB throws barrels down the hall: lead with Tobrek (X) up the east side. Near TKB, he runs to a spot " ..
    "nearer the middle and swings his hook: stop out of reach. When he gloats, step up, face him and punch " ..
    "(B) once."}
-- The rails up the sides of the hallway for the camera near TKB: how far from the middle, and from where to where.
local SIDE_RAIL, SIDE_FROM, SIDE_TO = 2.5, -2, 14
local beatenConnection, start = arena.boss()
arena.level(arena.file(name), {name = name, mission = mission, start = start, place = 15,
                               -- While a child is near TKB, "tkbCameraState" is 1 or 2 and a second camera rides
                               -- as high again behind her, looking over her at him: she keeps her size in the
                               -- picture all the way to the far end. It rides the rail nearest her, the middle one
                               -- or one up either side, so that up a side it looks along the hallway at him and not
                               -- across it at the wall.
                               connections = {beatenConnection, {"near_state.value0", "near_camera.enable"}},
                               size = {10, 40, 5}, floor = {0.42, 0.35, 0.3}, rail = 28, lobby = true,
    nodes = {
        {"transform", "second_place", translate = {0, 9, 0}, rotate = {0, 0, 3.1415927},
         {"locator", "tkb_second_pos", cells = {ROOM}}},
        {"transform", "boss_place", translate = {0, 16, 1.1}, rotate = {0, 0, 3.1415927},
         {"critterGenerator", "boss", subject = "tkb_hallway", script = "tkb_hallway", enable = false, cells = {ROOM}}},
        {"gameState", "near_state", shared = {"tkbCameraState"}},
        {"transform", "near_place", translate = {0, -11, 4.5}, rotate = {1.2, 0, 0},
         {"camera", "near_camera", enable = false, freezePlayer = false, fov = 1.1, cells = {ROOM},
          custom = {wendleCamPath = "rail", wendleCamYOffset = -6, wendleCamZOffset = 2}}},
        {"critterGenerator", "west_rail", subject = "path:camnavigation", cells = {ROOM},
         points = {{-SIDE_RAIL, SIDE_FROM, 2}, {-SIDE_RAIL, SIDE_TO, 2}}},
        {"critterGenerator", "east_rail", subject = "path:camnavigation", cells = {ROOM},
         points = {{SIDE_RAIL, SIDE_FROM, 2}, {SIDE_RAIL, SIDE_TO, 2}}},
    }})
