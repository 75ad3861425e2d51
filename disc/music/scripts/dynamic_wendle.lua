-- The themes of the dynamic music player. Their tracks are in streams.res, which music/streams.lua makes.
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
}
