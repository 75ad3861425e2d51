-- What a mini-game asks and which buttons play it, said in a line or two over the picture as the children arrive:
-- the help text "<level>_goal" of the start-up scripts (lua/minigames), shown for `goal.SECONDS` once the level starts.
local goal = {}

goal.SECONDS = 8

--- The nodes to add to the graph of the level `level` (its short name, such as "gallery"), as one entry of it.
function goal.nodes(level)
    assert(type(level) == "string", "goal.nodes takes the level's short name, for its text")
    return { { "helpnode", "goal_text", help = level .. "_goal" },
             { "luaScript", "goal", run = true, script = ([[
return function(node)
    find_node("goal_text").activate = 1
    yield_seconds(%d)
    find_node("goal_text").activate = 0
end
]]):format(goal.SECONDS) } }
end

return goal
