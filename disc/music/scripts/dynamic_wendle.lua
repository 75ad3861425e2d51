-- The themes of the dynamic music player; level_music.lua gives each level its theme. Their tracks are in
-- streams.res, which music/streams.lua makes.

--- A theme of segments `names` (the first is where the theme starts), each of them the track "music/THEME_NAME".
--- Every segment but the coda may be followed by any of the theme's `loop` segments.
local function theme(id, names, loop, extra)
    local result = { id = id, theme_start = names[1] }
    for key, value in pairs(extra or {}) do result[key] = value end
    for index, name in ipairs(names) do
        local segment = { id = name, resource = "music/" .. id .. "_" .. name }
        if name ~= "coda" then
            for step, next in ipairs(loop) do segment["transition_to" .. step] = next end
        else
            result.theme_end = "coda"
        end
        result["segment" .. index] = segment
    end
    return result
end

dynamic_wendle = {
    theme1 = {
        id = "wander", theme_start = "intro", theme_end = "coda",
        segment1 = { id = "intro", resource = "music/wander_intro", transition_to1 = "a" },
        segment2 = { id = "a", resource = "music/wander_a", transition_to1 = "a", transition_to2 = "b",
                     on_change_theme1 = { to_theme = "danger", transition_to1 = "alarm" } },
        segment3 = { id = "b", resource = "music/wander_b", transition_to1 = "a" },
        segment4 = { id = "coda", resource = "music/wander_coda" },
    },
    theme2 = {
        id = "danger", fade_transition = 1, fade_out = 1.5, fade_in = 0.5,
        on_change_theme1 = { to_theme = "wander", transition_to1 = "b" },
        segment1 = { id = "alarm", resource = "music/danger_alarm", transition_to1 = "drive" },
        segment2 = { id = "drive", resource = "music/danger_drive", transition_to1 = "drive" },
    },
    theme3 = theme("house", { "intro", "a", "b", "c" }, { "a", "b", "c" }),
    theme4 = theme("slide", { "intro", "a", "b" }, { "a", "b" }),
    theme5 = theme("boss", { "intro", "a", "b", "coda" }, { "a", "b" },
                   { fade_transition = 1, fade_out = 1, fade_in = 0.5 }),
    theme6 = theme("game", { "intro", "a", "b" }, { "a", "b" }),
}
