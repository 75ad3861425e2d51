-- The finale's stage: seven marks along its front, two trap doors behind them, wings to enter from and exits to
-- scarper to. Henchmen dance, a certificate holder poses, a prop guy guards a trap door and Grusk peeks from the
-- other.
local arena = require "arena"

local ROOM = 0
local name = "boss_finale_stage"

local nodes = {
    {"locator", "trapdoor1", localPosition = {-3, 5, 0}, cells = {ROOM}},
    {"locator", "trapdoor2", localPosition = {3, 5, 0}, cells = {ROOM}},
    {"locator", "wings_left", localPosition = {-8, 5, 0}, cells = {ROOM}},
    {"locator", "exit_left", localPosition = {-8, 1, 0}, cells = {ROOM}},
    {"locator", "exit_right", localPosition = {8, 1, 0}, cells = {ROOM}},
    {"critterGenerator", "dancer1", subject = "stage_hench", script = "finale_r1_run", localPosition = {-4, 3, 1},
     cells = {ROOM}},
    {"critterGenerator", "dancer2", subject = "stage_hench", script = "finale_r1_run", localPosition = {4, 3, 1},
     cells = {ROOM}},
    {"critterGenerator", "holder", subject = "stage_hench", script = "finale_r1_pose attachCert poseTime=4",
     localPosition = {0, 3, 1}, cells = {ROOM}},
    {"critterGenerator", "runaway", subject = "stage_hench", script = "finale_r1_scarper exit_left exit_right",
     localPosition = {1, 6, 1}, cells = {ROOM}},
    {"critterGenerator", "propguy", subject = "stage_propguy", script = "finale_r2_prop trapdoor1 wings_left",
     localPosition = {-8, 5, 1}, cells = {ROOM}},
    {"critterGenerator", "grusk", subject = "grusk_wed", script = "finale_r2_grusk trapdoor2",
     localPosition = {3, 5, 1.1}, cells = {ROOM}},
}
for mark = 1, 7 do
    nodes[#nodes + 1] = {"locator", ("plStagePosition%02d"):format(mark), localPosition = {(mark - 4) * 1.8, 0, 0},
                         cells = {ROOM}}
end
-- What the pause menu's Mission page says here.
local mission = {"The Stage",
    "Stop the show: beat the dancers and the prop guy, and catch Grusk when he peeks from a trap " ..
    "door."}
arena.level(arena.file(name), {name = name, mission = mission,
                               size = {20, 16, 5}, floor = {0.4, 0.25, 0.2}, nodes = nodes,
                               start = [[init_stage_battle(6)
init_grusk_hud()]]})
