-- A mini-game's count kept in sight: the pause menu flies the HUD's counters off as it closes, so once the game runs on
-- after anything held it, the count that `show_count` (the start-up scripts' lua/minigames) last put up is shown again,
-- for as long as its counter runs.
local count = {}

--- The nodes to add to the graph of a level that shows a count with `show_count`, as one entry of it: a script on the
--- menu scheduler, which runs also while the game is held, sees the ticks of one on the game's stand still, and the
--- game's shows the count again as soon as it runs on.
function count.nodes()
    return { { "luaScript", "count_ticks", run = true, script = [[
return function(node)
    count_game_ticks, count_held = 0, false
    while true do
        coroutine.yield(1)
        count_game_ticks = count_game_ticks + 1
        if count_held then
            count_held = false
            if shown_count and gamestate.icounter_mission_end == 0 then
                show_count(shown_count.mission, shown_count.count)
            end
        end
    end
end
]] },
             { "luaScript", "count_keeper", run = true, script = [[
return function(node)
    coroutine.yield("menu_scheduler")
    local seen, still = count_game_ticks, 0
    while true do
        coroutine.yield(1)
        if count_game_ticks == seen then
            still = still + 1
            -- A tick or two without the game's is no hold: the two schedulers need not take turns.
            if still > 2 then count_held = true end
        else
            seen, still = count_game_ticks, 0
        end
    end
end
]] } }
end

return count
