-- The way out of a game that ends only in its result: once the level reports the result in the game-state value
-- "mini_mission_score" (5 for a loss, 11 for a win), the children are shown it in a line of text for a few seconds and
-- go back to the yard. A win also sets "<level>_won" to 1, which stays, and has the yard offer to save the game as the
-- children arrive, named after the level as the slot's name follows "mission_objective": a game saved in the level
-- itself would load where nothing but winning again leads out. The yard reads the game state "won_save_place".
-- The texts are the help texts "<level>_won" and "<level>_lost" of the start-up scripts (lua/minigames).
local homeward = {}

homeward.SECONDS = 5

--- The nodes to add to the graph of the level `level` (its short name, such as "boat"), as one entry of it. `place` is
--- the level's "mission_objective", a threshold of the names of saved games in lua/strings. A game that cannot be lost
--- (`lost` false) counts its progress in "mini_mission_score" instead, and only 11 ends it.
function homeward.nodes(level, place, lost)
    assert(type(level) == "string", "homeward.nodes takes the level's short name, for its texts and its record")
    assert(type(place) == "number", "homeward.nodes takes the level's place, which names the games saved there")
    local over = lost == false and "gamestate.mini_mission_score ~= 11"
                 or "gamestate.mini_mission_score ~= 5 and gamestate.mini_mission_score ~= 11"
    return { { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot" },
             { "helpnode", "result_won", help = level .. "_won" },
             { "helpnode", "result_lost", help = level .. "_lost" },
             { "luaScript", "homeward", run = true, script = ([[
return function(node)
    gamestate.mission_objective = %d
    while %s do yield_seconds(0.2) end
    local won = gamestate.mini_mission_score == 11
    if won then
        gamestate.%s_won = 1
        find_node("result_won").activate = 1
    else
        find_node("result_lost").activate = 1
    end
    yield_seconds(%d)
    if won then
        find_node("result_won").activate = 0
        gamestate.won_save_place = %d
    end
    find_node("door_yard").activate = 1
end
]]):format(place, over, level, homeward.SECONDS, place) } }
end

return homeward
