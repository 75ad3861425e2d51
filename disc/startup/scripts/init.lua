-- The game's start-up script: the controls, the levels of the boot chain and the hooks the game loop calls.

gameController = {
    cheat = buttons.UNMAPPED,
    cheatFly = buttons.UNMAPPED,
    cheatProfile = buttons.UNMAPPED,
    attack = buttons.B,
    bite = buttons.Y,
    -- Apart from the jump, which would otherwise take every action press: the action probe ignores a press while
    -- the jump is held.
    action = buttons.Y,
    putAway = buttons.DpadDown,
    jump = buttons.A,
    shoot = buttons.R,
    switchPlayers = buttons.X,
    pause = buttons.Start,
    menu = buttons.Z,
    cancelCutScene = buttons.B,
    freeCamToggleUI = buttons.UNMAPPED,
    freeCamResetFOV = buttons.UNMAPPED,
    cameraReset = buttons.L,
    cameraReset2 = buttons.UNMAPPED,
    freeCamElevate = buttons.UNMAPPED,
    freeCamFaster = buttons.UNMAPPED,
    freeCamActivate = buttons.UNMAPPED,
    freeCamAnchor = buttons.UNMAPPED,
    freeCamTogglePause = buttons.UNMAPPED,
    cancel = buttons.B,
    accept = buttons.A,
    menu_1 = buttons.DpadUp,
    menu_2 = buttons.DpadRight,
    menu_3 = buttons.DpadDown,
    menu_4 = buttons.DpadLeft,
    stilts = buttons.DpadUp,
    inhale = buttons.Y,
}

-- The player camera stands well back from the child and no higher than the point it follows, so that it looks down on
-- her only a little: the children stay upright in every part of the picture, and her whole jump, which takes her more
-- than her height off the ground, stays in it.
gamestate["* camera/player offset/y"] = -6
gamestate["* camera/player offset/z"] = -0.2

playerspecies = { tobrek = "tobrek", maren = "maren", pimpack = "pimpack", pim = "pim" }

doresource("lua/species")
doresource("lua/strings")
doresource("lua/menus")
doresource("lua/items")

-- The waves of water surfaces: a surface names its waves, and one that names none has the default.
waterMesh = {
    default = { x = 1, y = 0.4, z = 0, speed = 0.8, wavelength = 2.5, height = 0.05 },
}

-- What the crates and jars of the levels are made of.
breakables = {
    crate = { hitpoints = 1 },
}

local boot = "loc/levels/english/"

levels = {
    startLevel = boot .. "hardware_check",
    [boot .. "hardware_check"] = {
        levelType = LevelType.HardwareCheckLevel,
        nextLevel = boot .. "dawn",
    },
    [boot .. "dawn"] = {
        levelType = LevelType.MovieLevel,
        movie = "loc/movies/english/dawn",
        nextLevel = boot .. "first_page",
        skipLevel = boot .. "first_page",
    },
    [boot .. "first_page"] = {
        levelType = LevelType.TextLevel,
        helpText = "first_page",
        nextLevel = boot .. "splash_screen",
    },
    -- The title picture, and then the title menu. Leaving a game returns here.
    [boot .. "splash_screen"] = {
        levelType = LevelType.SplashLevel,
        splashLevelFile = "splash/title",
        splash = "splash/title",
        minTime = 1,
        timeOut = 10,
        nextLevel = "levels/sample/front_end",
        skipLevel = "levels/sample/front_end",
    },
    ["levels/sample/front_end"] = {
        levelType = LevelType.MenuLevel,
        nextLevel = "levels/sample/yard",
    },
    ["loc/movies/english/credits"] = {
        levelType = LevelType.MovieLevel,
        movie = "loc/movies/english/credits",
        nextLevel = "levels/sample/front_end",
        skipLevel = "levels/sample/front_end",
    },
    ["levels/sample/title"] = {
        levelType = LevelType.SplashLevel,
        splashLevelFile = "splash/title",
        splash = "splash/title",
        minTime = 1,
        timeOut = 10,
        nextLevel = "levels/sample/yard_intro",
        skipLevel = "levels/sample/yard",
    },
    -- The yard's world as a scene that plays on its own until a button skips it.
    ["levels/sample/yard_intro"] = {
        levelType = LevelType.CutSceneLevel,
        levelFile = "levels/sample/yard",
        nextLevel = "levels/sample/yard",
    },
    ["levels/sample/yard"] = {
        levelType = LevelType.GameLevel,
        defaultMusicTheme = "wander",
        puzzlepiecetype = 2,
    },
    -- Its two pieces are of the first kind, so the token panel counts them as they are taken.
    ["levels/sample/workshop"] = {
        levelType = LevelType.GameLevel,
        puzzlepiecetype = 1,
    },
    -- Pim's levels and the music room are for one child: started by name, she is the one who starts there.
    ["levels/sample/pim_path"] = {
        defaultPlayerLocator = "startspot_pim",
    },
    ["levels/sample/pim_slide"] = {
        defaultPlayerLocator = "startspot_pimslider",
    },
    ["levels/sample/music_room"] = {
        defaultPlayerLocator = "startspot_maren",
    },
    ["levels/sample/rats"] = {
        levelType = LevelType.RatLevel,
    },
    -- The shooting gallery: the stick aims, A fires; eggs that reach the viewer cost health.
    ["levels/sample/gallery"] = {
        levelType = LevelType.ShootingGalleryLevel,
    },
    -- The leech pond: the stick aims and pans, A fires; each bite costs the aunt a point of health.
    ["levels/sample/boat"] = {
        levelType = LevelType.LeechGameLevel,
    },
}

-- The leech game: the aunt's health, and the leeches' speed in each round. Two leeches reach her within a second or
-- two of the start and bite until they are shot, so she holds out for ten bites while the player finds the aim.
LeechMiniGame = {
    aunt_health = 10,
    numlevels = 3,
    LMGlevel_0 = { leechspeed = 1 },
    LMGlevel_1 = { leechspeed = 1.2 },
    LMGlevel_2 = { leechspeed = 1.4 },
}

doresource("lua/minigames")
doresource("lua/arenas")
doresource("lua/music")
doresource("lua/levelmusic")

-- The movie's subtitles: a time in milliseconds and a help text, ending with the time the last one goes.
cutscene_text = {
    dawn = { 300, "dawn_line_1", 2400, "dawn_line_2", 4600 },
}

-- Level scripts are imported by folder as each level starts, and dropped when it is unloaded.
local imported = {}

function importSpecificDir(folder)
    imported[#imported + 1] = folder
end

function unimport_level()
    imported = {}
end

-- The scripts of a level's graph run among the globals: no graph keeps an environment of its own.
function import_parent(graphName)
    return nil
end

helptext = helptext or {}
helptext.levelName = ""
function helptext.loadLevel(group)
    helptext.levelName = group
end

-- The kinds of scene object that break under blows. A platform node of type "luabreakable" or "healthbreakable"
-- names its kind in "wendleBreakable".
breakables = {
    crate = { hitpoints = 2 },
    vase = { hitpoints = 1, healthAmount = 2 },
}

-- The waves of the water surfaces. A surface names its waves in "wendleWaveName1" to "wendleWaveName4"; one that
-- names none takes "default".
waterMesh = {
    default = { x = 1, y = 0.4, z = 0, speed = 0.8, wavelength = 5, height = 0.06 },
    ripple = { x = -0.3, y = 1, z = 0, speed = 1.5, wavelength = 1.5, height = 0.02 },
}
