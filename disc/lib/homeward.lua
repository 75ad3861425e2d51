-- The way out of a game that ends only in its result: once the level has started its round and then reported the
-- result (5 for a loss, 11 for a win, in the game-state value "mini_mission_score"), the children are shown it for a
-- few seconds and go back to the yard.
local homeward = {}

--- The nodes to add to the level's graph, as one entry of it.
function homeward.nodes()
    return { { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot" },
             { "luaScript", "homeward", run = true, script = [[
return function(node)
    while gamestate.mini_mission_score ~= -1 do yield_seconds(0.2) end
    while gamestate.mini_mission_score ~= 5 and gamestate.mini_mission_score ~= 11 do yield_seconds(0.2) end
    yield_seconds(5)
    find_node("door_yard").activate = 1
end
]] } }
end

return homeward
