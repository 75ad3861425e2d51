-- What the page menus and the pause menu read beside their texts, which lie in "lua/strings".

-- The volume levels of the options page, in decibels, and their defaults.
settings = {
    musicLow = -10, musicMed = -5, musicHi = 0,
    soundLow = -10, soundMed = -5, soundHi = 0,
    rumbleHi = 1, defaultMusic = 3, defaultSound = 3, defaultRumble = 1,
}
