-- Which of the themes in dynamic_wendle.lua each level plays (the yard's entry names its own): the boss arenas and the
-- mini-games have their own. The front end plays its own loop, and the boot chain's movies their sound tracks.
local levelThemes = {
    wander = { "title", "yard_intro" },
    house = { "workshop", "machine_hall", "kite_shed", "menagerie", "crowd" },
    slide = { "pim_path", "pim_slide" },
    boss = { "boss_dnq1_minion", "boss_dnq2_minion", "boss_dnq_pair", "boss_finale_stage", "boss_grusk_wedding",
             "boss_mommy_spider", "boss_skellan", "boss_skellan_minion", "boss_skellan_pirate", "boss_tkb",
             "boss_tkb_hallway" },
    game = { "music_room", "bopper_range", "rats", "gallery", "boat" },
}
for themeName, names in pairs(levelThemes) do
    for _, name in ipairs(names) do
        local level = "levels/sample/" .. name
        levels[level] = levels[level] or {}
        levels[level].defaultMusicTheme = themeName
    end
end
