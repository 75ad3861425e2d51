-- One small room for a boss battle: lit, entered from the yard at "startspot" and left by the step before its south
-- wall, which leads back to the yard's gate.
--
--     arena.level(arena.file("boss_frog"), {name = "boss_frog", size = {16, 14, 5}, floor = {...}, walls = {...},
--                 nodes = {{"critterGenerator", "boss", subject = "frog_king", script = "frog_boss", ...}},
--                 connections = {...}, start = [[gamestate.boss_battle_state = 1]], place = 9})
--
-- The room's floor is at z = 0 with its middle at the origin; the player starts 5.5 from its south wall (from the
-- south edge of the fight's floor where the arena has a lobby), facing north.
-- The camera "arena_camera" rides a rail at a grown-up's height along that wall, keeping level with the active child
-- and looking at her, so that she stays in the picture wherever she goes and the stick keeps pointing the way it did
-- from the middle of the wall. It looks down on the children only a little, so that they stand upright in the picture.
-- The way out, a door in the middle of the wall with a long mat before it the whole width of the room, comes into the
-- picture as she walks towards the camera; the step that leads out lies on the mat from wall to wall, so that she
-- crosses it wherever she walks back from, before she comes under the camera, where it would have to look straight
-- down. It leads out only under her own steps, the stick held back towards the camera: a blow that throws her onto it
-- leaves her in the fight. With `rail`, how far from the south wall it may go, the rail runs along the room's middle
-- instead and the camera keeps `CHASE` behind the child, so that in a long room she keeps her size in the picture. Near
-- the door it stops at the rail's south end, by the middle of the wall, and a stick held sideways there takes her round
-- it and down a side wall into a corner; so the mat and the step there are only `RAIL_EXIT_WIDTH` wide, across the
-- camera's foot, onto which a walk back towards the camera leads from anywhere in the room.
-- With `lobby`, for an arena whose boss throws a child who stands still back towards the camera, the room reaches
-- `LOBBY` further south than `size` has it, or `lobby` metres where it is a number, the fight's floor, "startspot"
-- and the camera's rail staying where they are. The way out lies on the lobby's south wall, and a second rail runs
-- along it, onto which the camera goes back while the child is in the lobby or near it: thrown back there, she stays
-- a child's size in the picture and the boss beyond her stays in it too. With `rail` as well, the riding camera's
-- rail reaches into the lobby instead.
-- `along`, where given, is how long the rail on the south wall is, about its middle: a shorter one keeps the camera
-- nearer the middle of the wall, turning to look at the child where she goes aside, so that the middle of the room
-- stays in the picture.
-- `mission` is what the pause menu's Mission page says there: {title, text}, and for a boss's arena the text it says
-- once the battle has been won, which has a plain word of its own when left out.
-- The room is cell 0; `meshes` places meshes of the arena's own in it. `start` is Lua that runs each time the level starts, with `gamestate` at hand, unless the arena
-- has been won. A boss's arena has a `place`, which names the games saved there, and its `start` or the boss's defeat
-- runs "boss_beaten" when the battle is won. The level is "levels/sample/NAME" in the file of `arena.file(NAME)`.
local exitway = require "exitway"
local mission = require "mission"
local room = require "room"

local arena = {}

local ROOM = 0
-- How far the south wall of an arena with a lobby lies behind the floor that the fight is laid out on, in metres: deep
-- enough for the throws that carry a child who stands still back from "startspot", shallow enough that a hop back
-- from the middle of the room reaches the way out within ten seconds.
local LOBBY = 5
-- How far north of the fight's floor the active child puts the camera on the lobby's rail, in metres: where the rail
-- on the fight's edge would look down on her too steeply to show the boss beyond her.
local LOBBY_REACH = 3
-- How far the riding camera keeps behind the child, in metres.
local CHASE = 6
-- How high the riding camera goes, in metres: little above the children's heads.
local RAIL_HEIGHT = 2
-- How wide the way out of a room with a riding camera is, in metres: narrow enough that a child in a corner by the
-- south wall stands clear of its step.
local RAIL_EXIT_WIDTH = 4.8
-- The main stick's forward value below which it counts as held back towards the camera: half way back or more.
local STICK_BACK = -0.5

local rig = require "figures.rig"

--- A ball of `color` under the body name `path` in the arena's file, for the level's own props and effects.
function arena.bead(file, path, color, size)
    return rig.bead(file, path, color, size) .. "/body"
end

--- An effect that shows `body` for `seconds` and ends itself; with `fall`, the body drops that many units a second.
function arena.flash(file, effect, body, seconds, scale, fall)
    local connections = {{"life.currentTime", "over.inputs[0]"}, {"over.output", "control.forceUnload"}}
    if fall then connections[#connections + 1] = {"life.currentTime", "puff.translateZ", inputScale = -fall} end
    file:graph{name = effect,
               {"transform", "puff", scale = scale, {"body", "puff_body", body = body}},
               {"timer", "life", startTime = 0, stopTime = seconds, rate = 1, enable = true},
               {"combiner", "over", combine = ">=", inputCount = 2, inputs = {0, seconds}},
               {"effectControl", "control"},
               connections = connections}
    return effect
end

--- The arena's boss comes from its critter generator "boss", made with `enable = false`: the level lets him in once it
--- has started, so that his meter finds the HUD there, unless he has been beaten before. His defeat runs the arena's
--- "boss_beaten" (see `arena.level`). Returns the connection to add and the Lua for `start`.
function arena.boss()
    return {"boss.numDead", "boss_beaten.run"}, [[    find_node("boss").enable = 1]]
end

-- What an arena's Mission page says once its battle has been won, unless the arena says it in its own words.
local WON_PAGE = "The battle here is won, and nobody is left to fight. Walk back towards the camera, over the mat " ..
                 "by the door, to go out to the yard."

-- How long the arena's result, or its word that it has been won, stays on the screen, in seconds.
local RESULT_SECONDS = 4

--- The nodes that end the battle: "boss_beaten", run by the boss's defeat, sets the game state "NAME_beaten" for good,
--- says so in the help text "NAME_won" (lua/arenas) and then offers to save the game there; "beaten_note" shows the
--- help text "NAME_again" when the arena is entered once it has been won.
local function outcome(name)
    return {
        {"helpnode", "result_won", help = name .. "_won"},
        {"helpnode", "beaten_note", help = name .. "_again"},
        {"luaScript", "boss_beaten", script = string.format([[
return function(node)
    gamestate.%s_beaten = 1
    find_node("result_won").activate = 1
    yield_seconds(%d)
    find_node("result_won").activate = 0
    yield_seconds(0.5)
    save_game()
end
]], name, RESULT_SECONDS)},
    }
end

--- The Lua that every start of the arena runs before its own `start`. A game saved here is named after the arena, as
--- the slot's name follows "mission_objective" (`place`, a threshold of the names in lua/strings). A game that has not
--- come through the yard, one started here by name, has the glove that the battle needs. An arena that has been won
--- says so and runs nothing of its own: no boss comes, and the way out leads back to the yard.
local function entry(name, place)
    return string.format([[
    gamestate.mission_objective = %d
    if gamestate.yard_starts == 0 and gamestate.bopper_equipped ~= 1 then
        acquire_item("bopper")
        gamestate.bopper_allowed = 1
        gamestate.bopper_equipped = 1
    end
    if gamestate.%s_beaten == 1 then
        find_node("beaten_note").activate = 1
        yield_seconds(%d)
        find_node("beaten_note").activate = 0
        return
    end
]], place, name, RESULT_SECONDS)
end

--- For a boss who is there from the level's start, made by the critter generator "boss" as the level loads: the nodes
--- and connections to add, which switch the generator off from the first pass of the graph once "NAME_beaten" is 1.
--- The nodes go before the generator, as that pass runs the nodes in their order. His defeat runs "boss_beaten" as
--- `arena.boss` has it.
function arena.present(name)
    return {{"gameState", "beaten_state", shared = {name .. "_beaten"}},
            {"combiner", "let_in", combine = "<", inputCount = 2, inputs = {0, 1}}},
           {{"beaten_state.value0", "let_in.inputs[0]"}, {"let_in.output", "boss.enable"},
            {"boss.numDead", "boss_beaten.run"}}
end

-- How near the following child goes to the place where she waits out a fight, in metres.
local ASIDE_REACH = 1
-- How far that place lies from the walls of its corner, in metres.
local ASIDE_FROM_WALLS = 1.5

--- For an arena with a lobby: the camera's second rail, along the lobby's south wall at `south`, and the field over
--- the lobby and the south of the fight's floor, from `fight` northwards, in which the active child puts the camera on
--- it; elsewhere the camera keeps to the rail "rail". Returns the nodes and the connections to add.
local function lobbyRail(file, spec, width, fight, south)
    local zone = spec.name .. "/solid/lobby"
    file:collision{name = zone, surfaces = {{boxes = {{{-width / 2, south, 0}, {width / 2, fight + LOBBY_REACH, 2}}},
                                             flags = {"field", "any"}, inward = true}}}
    local along = spec.along or width - 1
    return {{"platform", "lobby_field", gameSolid = false, collision = zone},
            {"combiner", "off_lobby", combine = "<", inputCount = 2, inputs = {0, 0.5}},
            {"critterGenerator", "lobby_rail", subject = "path:camnavigation", cells = {ROOM},
             points = {{-along / 2, south + 0.5, RAIL_HEIGHT}, {along / 2, south + 0.5, RAIL_HEIGHT}}}},
           {{"lobby_field.touch", "lobby_rail.enable"}, {"lobby_field.touch", "off_lobby.inputs[0]"},
            {"off_lobby.output", "rail.enable"}}
end

--- The place where the child who is not played waits while the battle is on, for an arena where she would otherwise
--- stand between the camera and the fight: `spec.aside` ({x, y}), or for `aside = true` the back corner on the west,
--- far from the camera on the south wall. Once the boss has been beaten she follows again.
--- A child who has someone within her personal space keeps to where she stands rather than going to that place; with
--- `shelter`, for an arena where the leader standing beside her keeps her between the camera and the fight, the place
--- is a safe spot as well, to which she walks out of the crowd. Returns the nodes, each enabled by "fight_on.output".
local function aside(spec, width, depth)
    local corner = {-width / 2 + ASIDE_FROM_WALLS, depth / 2 - ASIDE_FROM_WALLS}
    local at = type(spec.aside) == "table" and spec.aside or corner
    local nodes = {{"gameState", "fight_state", shared = {spec.name .. "_beaten"}},
                   {"combiner", "fight_on", combine = "<", inputCount = 2, inputs = {0, 1}},
                   {"locator", "aside_spot", localPosition = {at[1], at[2], 0}, cells = {ROOM},
                    custom = {wendleAILookAtMeDistance = ASIDE_REACH, wendleAILookAtMeEnabled = 1}}}
    local enables = {"aside_spot.wendleAILookAtMeEnabled"}
    if spec.shelter then
        nodes[#nodes + 1] = {"locator", "aside_shelter", localPosition = {at[1], at[2], 0}, cells = {ROOM},
                             custom = {wendleAISafeSpotDistance = ASIDE_REACH, wendleAISafeSpotEnabled = 1}}
        enables[#enables + 1] = "aside_shelter.wendleAISafeSpotEnabled"
    end
    return nodes, enables
end

--- Starts the arena's file, for props and effects to go in before the level.
function arena.file(name)
    return disc.resources("levels/sample/" .. name .. "_german.res")
end

function arena.level(file, spec)
    local level = "levels/sample/" .. spec.name
    local width, depth, height = spec.size[1], spec.size[2], spec.size[3] or 5
    local lobby = spec.lobby and (tonumber(spec.lobby) or LOBBY) or 0
    -- A camera on the south wall goes back onto a rail of the lobby's own; a riding camera rides into the lobby.
    local lobbyRailed = lobby > 0 and not spec.rail
    local fight = -depth / 2
    local south = fight - lobby
    local way = {x = 0, wall = south, width = spec.rail and RAIL_EXIT_WIDTH or width}

    local graph = {name = level .. "/graph", sourceName = level,
        {"light", "ambient", type = "ambient", index = 0, color = {0.55, 0.5, 0.55}, intensity = 0.55},
        {"transform", "lamp_place", translate = {0, 0, height - 0.5},
         {"light", "lamp", type = "point", index = 1, color = {1, 0.9, 0.75}, intensity = 0.9, cells = {ROOM}}},
        -- Far enough from the camera that the whole party stands in the picture, above the boss's meter.
        {"playerLocation", "startspot", localPosition = {0, fight + 5.5, 0}, cells = {ROOM}},
        {"transform", "view_place", translate = {0, fight + 0.5, RAIL_HEIGHT}, rotate = {1.0, 0, 0},
         -- On its rail the camera looks at the child by itself: following her too would aim at the point that is the
         -- camera's offset from her.
         {"camera", "arena_camera", enable = true, freezePlayer = false, fov = 1.2, cells = {ROOM},
          custom = {wendleCamPath = "rail", wendleCamYOffset = spec.rail and -CHASE or 0,
                    -- Where a level has rails of its own for other cameras, this one keeps to the arena's; in a
                    -- lobby it goes from one of its own to the other.
                    wendleCamLockToOnePath = lobbyRailed and 0 or 1}}},
        {"levelSwitch", "door_yard", level = "levels/sample/yard", location = "gate"},
        exitway.step(file, spec.name .. "/solid/exit", "exit_step", way),
        -- The step leads out only while the stick is held towards the camera, so that a child whom a blow or a barrel
        -- throws onto it stays in the fight; a walk back towards the camera holds the stick that way.
        {"gameState", "stick_state", shared = {"JoystickY"}},
        {"combiner", "stick_back", combine = "<", inputCount = 2, inputs = {0, STICK_BACK}},
        {"combiner", "walked_out", combine = "and", inputCount = 2, inputs = {0, 0}},
        -- Counts the arena's starts in "NAME_starts", for drive scripts.
        {"luaScript", "count_start", run = true, script = string.format([[
return function(node)
    gamestate.%s_starts = gamestate.%s_starts + 1
end
]], spec.name, spec.name)},
        connections = {{"stick_state.value0", "stick_back.inputs[0]"}, {"exit_step.touch", "walked_out.inputs[0]"},
                       {"stick_back.output", "walked_out.inputs[1]"}, {"walked_out.output", "door_yard.activate"}},
    }
    local z = RAIL_HEIGHT
    local along = spec.along or width - 1
    local rail = spec.rail and {{0, south + 0.5 + CHASE, z}, {0, south + spec.rail + CHASE, z}}
                 or {{-along / 2, fight + 0.5, z}, {along / 2, fight + 0.5, z}}
    graph[#graph + 1] = {"critterGenerator", "rail", subject = "path:camnavigation", cells = {ROOM}, points = rail}
    if lobbyRailed then
        local nodes, connections = lobbyRail(file, spec, width, fight, south)
        for _, node in ipairs(nodes) do graph[#graph + 1] = node end
        for _, connection in ipairs(connections) do graph.connections[#graph.connections + 1] = connection end
    end
    if spec.place and spec.aside then
        local nodes, enables = aside(spec, width, depth)
        for _, node in ipairs(nodes) do graph[#graph + 1] = node end
        local links = graph.connections
        links[#links + 1] = {"fight_state.value0", "fight_on.inputs[0]"}
        for _, enable in ipairs(enables) do links[#links + 1] = {"fight_on.output", enable} end
    end
    for _, node in ipairs(spec.nodes or {}) do graph[#graph + 1] = node end
    for _, connection in ipairs(spec.connections or {}) do graph.connections[#graph.connections + 1] = connection end
    local prologue = ""
    if spec.place then
        for _, node in ipairs(outcome(spec.name)) do graph[#graph + 1] = node end
        prologue = entry(spec.name, spec.place)
    end
    if spec.place or spec.start then
        graph[#graph + 1] = {"luaScript", "on_start", run = true,
                             script = "return function(node)\n" .. prologue .. (spec.start or "") .. "\nend\n"}
    end
    file:graph(require("sounds").doors(graph))
    if spec.mission then
        local won = spec.place and {state = spec.name .. "_beaten", text = spec.mission[3] or WON_PAGE}
        mission.write(file, spec.name, spec.mission[1], spec.mission[2], won)
    end

    local meshes = exitway.marks(file, spec.name, {x = 0, wall = south, width = way.width, cell = ROOM, text = "Yard"})
    for _, extra in ipairs(spec.meshes or {}) do meshes[#meshes + 1] = extra end
    room.level(file, {name = level, graph = level .. "/graph", meshes = meshes,
        rooms = {{name = spec.name, min = {-width / 2, south}, size = {width, depth + lobby, height},
                  lights = {0, 1},
                  floor = spec.floor or {0.45, 0.4, 0.35}, walls = spec.walls or {0.5, 0.45, 0.5}}}})
    return file
end

return arena
