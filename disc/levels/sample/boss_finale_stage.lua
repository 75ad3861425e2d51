-- The finale's stage: seven marks along its front, two trap doors behind them, wings to enter from and exits to
-- scarper to. Henchmen dance, a certificate holder poses, a prop guy guards a trap door and Grusk peeks from the
-- other, again and again until the certificate has burnt. The cast comes on when the battle starts.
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
    -- One appearance at a time, a little while after the last.
    {"critterGenerator", "grusk", subject = "grusk_wed", script = "finale_r2_grusk trapdoor2",
     localPosition = {3, 5, 1.1}, cells = {ROOM}, maxAlive = 1, maxGenerated = 100, emitDelay = 2},
}
local CAST = {"dancer1", "dancer2", "holder", "runaway", "propguy", "grusk"}
for _, node in ipairs(nodes) do
    for _, name in ipairs(CAST) do
        if node[2] == name then node.enable = 0 end
    end
end
for mark = 1, 7 do
    nodes[#nodes + 1] = {"locator", ("plStagePosition%02d"):format(mark), localPosition = {(mark - 4) * 1.8, 0, 0},
                         cells = {ROOM}}
end
-- The trap doors drawn on the boards, so that a player sees where Grusk comes up.
local TRAP_DOOR = 0.8  -- half the side of a trap door
local file = arena.file(name)
file:texture{name = name .. "/trapdoor/texture", width = 64, height = 64, mipmaps = true, encoding = "rgb565",
             paint = {{"fill", color = {0.16, 0.09, 0.05}},
                      {"bricks", cells = {1, 4}, shift = 0, joint = 2, color = {0.3, 0.17, 0.08}, vary = 0.2},
                      {"rect", box = {2, 2, 60, 60}, outline = 4, color = {0.85, 0.7, 0.3}}}}
file:material{name = name .. "/trapdoor", lit = false, texture = name .. "/trapdoor/texture"}
local meshes = {}
for door, x in ipairs{-3, 3} do
    local mesh = ("%s/trapdoor%d"):format(name, door)
    local uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}
    local corners = {{x - TRAP_DOOR, 5 - TRAP_DOOR}, {x + TRAP_DOOR, 5 - TRAP_DOOR}, {x + TRAP_DOOR, 5 + TRAP_DOOR},
                     {x - TRAP_DOOR, 5 + TRAP_DOOR}}
    local vertices = {}
    for i, corner in ipairs(corners) do
        vertices[i] = {corner[1], corner[2], 0.01, uv = uv[i], color = {1, 1, 1, 1}}
    end
    file:mesh{name = mesh, material = name .. "/trapdoor", vertices = vertices, faces = {{1, 2, 3, 4}}}
    meshes[#meshes + 1] = {mesh = mesh, cells = {ROOM}}
end

-- What the pause menu's Mission page says here.
local mission = {"The Stage",
    "Lead with Tobrek (X); stand a step before the right trap door, facing it. Each time Grusk rises there, " ..
    "punch (B) him once: each blow burns his certificate a bit; six end the show. A punch at the " ..
    "one posing with it counts too."}
-- The battle: the cast comes on, and when the boss's health is gone Grusk stops coming.
local start = [[    gamestate.finale_boss_full = 6
    init_stage_battle(6)
    init_grusk_hud()
    for _, name in ipairs{ ]] .. ("%q, "):rep(#CAST):format(unpack(CAST)) .. [[ } do find_node(name).enable = 1 end
    while gamestate.finale_boss_health > 0 do yield_seconds(0.25) end
    local grusk = find_node("grusk")
    grusk.maxGenerated = grusk.numGenerated
    find_node("boss_beaten").run = 1]]
arena.level(file, {name = name, mission = mission, start = start, place = 39, meshes = meshes,
                   aside = {8.5, 6.5},
                               size = {20, 16, 5}, floor = {0.4, 0.25, 0.2}, nodes = nodes})
