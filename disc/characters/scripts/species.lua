-- Every kind of character, by the name that creation records and level data use. A critter's position is the centre
-- of its collision shape, so `anchorZ` lowers the body's origin, at the feet, by the shape's half-height.

species = {
    tobrek = {
        showFeatures = "critter tobrek",
        baseCollisionRadius = 0.3, collisionAspectRatio = 2.4, anchorZ = -0.72,
        walkSpeed = 1.6, runSpeed = 4.5, jumpHeight = 1.2, hitPoints = 6, headTurnRate = 0.4,
        awareness = 1, canBeTargeted = false,
    },
    maren = {
        showFeatures = "critter maren",
        baseCollisionRadius = 0.3, collisionAspectRatio = 2.5, anchorZ = -0.75,
        walkSpeed = 1.5, runSpeed = 4.2, stiltAnimSpeed = 2.4, jumpHeight = 1.1, hitPoints = 6, headTurnRate = 0.4,
        canBeTargeted = false,
    },
    pim = {
        showFeatures = "critter pim",
        baseCollisionRadius = 0.3, collisionAspectRatio = 1.34, anchorZ = -0.4,
        walkSpeed = 1.2, runSpeed = 3, jumpHeight = 0.6, hitPoints = 4, canBeTargeted = false,
        -- Her settling speed on the slide by the track's slope in degrees.
        slideAngleSpeeds = { [0] = 3, [12] = 6, [25] = 10 },
        -- What she calls out on the slide: "loc/dialog/english/pim_slide_N" for each N of a list.
        slideEmoteName = "pim_slide_", slideJumpEmotes = { n = 2, 1, 2 }, slideLandEmotes = { n = 2, 3, 4 },
        slideOuchEmotes = { n = 2, 5, 6 }, slideLandEmotePercentPlay = 50,
    },
    pimpack = {
        showFeatures = "critter pim_pack",
        baseCollisionRadius = 0.3, collisionAspectRatio = 2.5, anchorZ = -0.75,
        solid = false, shadowSize = 0, hitPoints = 4, canBeTargeted = false,
    },
    henchman = {
        showFeatures = "critter enemy",
        specialAI = "henchman",
        baseCollisionRadius = 0.4, collisionAspectRatio = 2.4, anchorZ = -0.96,
        walkSpeed = 1.2, runSpeed = 3.5, turnSpeed = 270, hitPoints = 3, damage = 1,
        awakeDistance = 30, farClip = 60, reactionCoeff = 0.75,
        -- He sees what is before him on his rounds, and gives up on a child who runs well away: left to the defaults
        -- he would see all round for ten metres and chase for ever, which the yard's arrivals cannot escape.
        detectDistance = 4.5, detectAngle = 120, quitDistance = 9,
        -- The child the player steers passes through him: pressed against him, she could otherwise move only straight
        -- away from him, and with a wall that way she stood there blow after blow.
        collidePlayer = false,
    },
    -- The shooting gallery's cast: the invisible target before the camera, the stage hands and the crabs.
    gallery_target = {
        specialAI = "gstarget",
        baseCollisionRadius = 0.2, collisionAspectRatio = 1, anchorZ = -0.2, shadowSize = 0,
        runSpeed = 0, hitPoints = 10,
    },
    stagehand_shooter = {
        specialAI = "gshooter",
        baseCollisionRadius = 0.35, collisionAspectRatio = 2.5, anchorZ = -0.9,
        runSpeed = 3, turnSpeed = 360, hitPoints = 2,
        projectileFX = "characters/stagehand_shooter/fx_egg", throwTime = 0.2, attackPause = 0.6, quitDistance = 4,
        missileGravity = 20,
    },
    -- The leech pond's cast: the leeches, which take a peppermint or two, and the aunt, whom nothing hurts.
    leech = {
        specialAI = "leech",
        baseCollisionRadius = 0.25, collisionAspectRatio = 0.7, anchorZ = -0.17, shadowSize = 0,
        walkSpeed = 0.5, runSpeed = 1.3, walkAnimSpeed = 1.3, runAnimSpeed = 2.2, turnSpeed = 240, awareness = 0.45,
        hitPoints = 1,
    },
    leech_red = {
        specialAI = "leech",
        baseCollisionRadius = 0.27, collisionAspectRatio = 0.7, anchorZ = -0.19, shadowSize = 0,
        walkSpeed = 0.6, runSpeed = 1.7, walkAnimSpeed = 1.3, runAnimSpeed = 2.2, turnSpeed = 300, awareness = 0.45,
        hitPoints = 2, deathEffect = "characters/leech_red/fx_leech_explode",
    },
    auntquentha = {
        specialAI = "aqleech",
        baseCollisionRadius = 0.35, collisionAspectRatio = 2.3, anchorZ = -0.8, shadowSize = 0, solid = false,
        canBeTargeted = false, hitPoints = 1,
    },
    stagehand_shooter_2 = {
        specialAI = "gshooter",
        baseCollisionRadius = 0.35, collisionAspectRatio = 2.5, anchorZ = -0.9,
        runSpeed = 3, runAnimSpeed = 2.8, turnSpeed = 360, hitPoints = 2,
        projectileFX = "characters/stagehand_shooter/fx_egg", throwTime = 0.2, attackPause = 0.6, quitDistance = 4,
        crouchthrowtime = 0.25, popinthrowtime = 0.2, missileGravity = 20,
    },
    stagehand_hook = {
        specialAI = "gshooter",
        baseCollisionRadius = 0.4, collisionAspectRatio = 2.3, anchorZ = -0.93,
        runSpeed = 2.5, runAnimSpeed = 2.8, turnSpeed = 300, hitPoints = 3,
        missileFX = "characters/stagehand_hook/fx_fish", pickTime = 0.1, throwTime = 0.3, missileSpeed = 8,
        missileGravity = 0.5, sg_attackPause = 1.5, sg_quitDistance = -1, cowerDistance = 0,
    },
    assault_crab = {
        baseCollisionRadius = 0.3, collisionAspectRatio = 0.6, anchorZ = -0.18,
        runSpeed = 6, attackSpinRate = 540, hitPoints = 1,
    },
    -- A rat runs about, bites the child who comes too near, and is squashed by a stamp.
    rat = {
        showFeatures = "critter enemy",
        specialAI = "rat",
        baseCollisionRadius = 0.2, collisionAspectRatio = 1, anchorZ = -0.2,
        walkSpeed = 1.5, runSpeed = 4, walkAnimSpeed = 1.2, runAnimSpeed = 3, turnSpeed = 540, hitPoints = 1,
        damage = 20, awareness = 2.5, biteDistance = 1, awakeDistance = 0, farClip = 60,
    },
    -- The spiders walk or hang on their paths; the hanging kind climbs away from a child within its awareness.
    web_spider = {
        baseCollisionRadius = 0.2, collisionAspectRatio = 0.6, anchorZ = -0.12,
        walkSpeed = 1.5, awareness = 3, hitPoints = 1, awakeDistance = 0, farClip = 60,
    },
    -- Snakes keep away from the children and from each other, and never bite.
    snake = {
        specialAI = "snake",
        baseCollisionRadius = 0.25, collisionAspectRatio = 0.5, anchorZ = -0.12,
        walkSpeed = 1.2, runSpeed = 3, turnSpeed = 180, hitPoints = 1, awakeDistance = 0, farClip = 60,
    },
    -- The lizard runs its path, spits at each end, and bites the youngest child unless she stamps on it.
    lizard = {
        specialAI = "squashable",
        baseCollisionRadius = 0.25, collisionAspectRatio = 0.6, anchorZ = -0.15,
        walkSpeed = 2, walkAnimSpeed = 1.5, turnSpeed = 360, hitPoints = 1, damage = 1,
        missileSpeed = 5, throwTime = 0.3, awakeDistance = 0, farClip = 60,
        popsicleSizeX = 0.5, popsicleSizeY = 0.8, popsicleSizeZ = 0.4,
    },
    -- Toads sit, flick their tongues and leap, homing on a child who comes near.
    toad = {
        baseCollisionRadius = 0.25, collisionAspectRatio = 0.8, anchorZ = -0.2,
        walkSpeed = 1, turnSpeed = 360, hitPoints = 1, damage = 1, detectDistance = 5, detectAngle = 120,
        awakeDistance = 0, farClip = 60,
        popsicleSizeX = 0.5, popsicleSizeY = 0.5, popsicleSizeZ = 0.4,
    },
    -- The menagerie's enemies, one kind to a pen. They never sleep, so that every pen is awake when the party comes.
    hook_thrower = {
        awakeDistance = 0,
        baseCollisionRadius = 0.4, collisionAspectRatio = 2.3, anchorZ = -0.93,
        walkSpeed = 1.2, runSpeed = 3.5, runAnimSpeed = 3.5, turnSpeed = 270, hitPoints = 3,
        missileFX = "characters/hook_thrower/fx_barrel", pickTime = 0.2, throwTime = 0.35, barrelSpeed = 7,
        cowerDistance = 2.5, detectDistance = 7, trackingDistance = 4,
    },
    egg_thrower = {
        awakeDistance = 0,
        baseCollisionRadius = 0.35, collisionAspectRatio = 2.5, anchorZ = -0.9,
        walkSpeed = 1.2, runSpeed = 3, turnSpeed = 270, hitPoints = 2,
        missileFX = "characters/egg_thrower/fx_egg", pickTime = 0.15, throwTime = 0.35, detectDistance = 7,
        quitDistance = 9,
    },
    cannon = {
        awakeDistance = 0,
        baseCollisionRadius = 0.5, collisionAspectRatio = 0.8, anchorZ = -0.4, hitPoints = 5,
        fxCannonball = "characters/cannon/fx_cannonball", canBeTargeted = false,
    },
    stagehand = {
        awakeDistance = 0,
        specialAI = "stagehand",
        baseCollisionRadius = 0.35, collisionAspectRatio = 2.5, anchorZ = -0.9,
        walkSpeed = 1.2, runSpeed = 3, turnSpeed = 270, hitPoints = 2, detectDistance = 5, detectAngle = 120,
        quitDistance = 9,
    },
    seamstress = {
        awakeDistance = 0,
        baseCollisionRadius = 0.35, collisionAspectRatio = 2.4, anchorZ = -0.85,
        turnSpeed = 270, hitPoints = 2, detectDistance = 7, quitDistance = 9,
    },
    swordsman = {
        awakeDistance = 0,
        specialAI = "swordmen",
        baseCollisionRadius = 0.4, collisionAspectRatio = 2.4, anchorZ = -0.95,
        walkSpeed = 1.3, walkAnimSpeed = 1.4, runSpeed = 3.5, runAnimSpeed = 5, turnSpeed = 360, hitPoints = 3,
        detectDistance = 6, attackDistance = 0.8, quitDistance = 9, hearingDistance = 8,
    },
    bee = {
        awakeDistance = 0,
        specialAI = "bee3",
        baseCollisionRadius = 0.25, collisionAspectRatio = 1, anchorZ = -0.2,
        attackSpinRate = 540, hitPoints = 1, detectDistance = 9, maxAttackRange = 8,
    },
    bellows_lady = {
        awakeDistance = 0,
        baseCollisionRadius = 0.4, collisionAspectRatio = 2.2, anchorZ = -0.88,
        attackSpinRate = 180, hitPoints = 3, detectDistance = 9, attackRange = 7,
        airBlastFXName = "characters/bellows_lady/fx_airblast", airBlastDamageAfterAnimProgress = 0.5,
    },
}

-- The bosses and mini-bosses of the sample arenas, and what they bring along.
species.skellan = {
    showFeatures = "critter enemy", specialAI = "skellan_boss",
    baseCollisionRadius = 0.45, collisionAspectRatio = 2.2, anchorZ = -1, runSpeed = 3.5, turnSpeed = 240,
    attackSpinRate = 240, hitPoints = 3, damage = 1, farClip = 60, bossTeleportTime = 1.5, bossStartupDelay = 2,
    bossHUDPath = "menus/hud/fx_hud_boss_meter", airBlastFXName = "characters/skellan/fx/fx_teleport_in",
}
species.frog = {
    showFeatures = "critter enemy", baseCollisionRadius = 0.25, collisionAspectRatio = 0.8, anchorZ = -0.2,
    walkSpeed = 1, runSpeed = 2, hitPoints = 1, damage = 1, damageTouchAmount = 1, farClip = 60,
}
species.skellan_min_act1 = {
    showFeatures = "critter enemy", specialAI = "skellan",
    baseCollisionRadius = 0.45, collisionAspectRatio = 2.2, anchorZ = -1, attackSpinRate = 240, detectDistance = 14,
    farClip = 60, bossHUDPath = "menus/hud/fx_hud_boss_meter",
    -- A short fight for the sample: two stages of one hit, and one spot to charge to. He gloats long enough after
    -- his throws for a child to reach him from where the party comes in.
    numHitsStage1 = 1, numTimesStage1Repeats = 2, numDestinationPoints = 1, pauseAfterAttack = 3,
}
species.skellan_pirate = {
    showFeatures = "critter enemy", specialAI = "skellan_pirate",
    baseCollisionRadius = 0.45, collisionAspectRatio = 2.2, anchorZ = -1, attackSpinRate = 240, detectDistance = 14,
    farClip = 60, bossHUDPath = "menus/hud/fx_hud_boss_meter",
    -- A short fight for the sample: two stages of one hit, and one spot to charge to.
    numHitsStage1 = 1, numTimesStage1Repeats = 2, numDestinationPoints = 1,
}
species.tkb_boss = {
    showFeatures = "critter enemy", specialAI = "tkb_boss",
    baseCollisionRadius = 0.5, collisionAspectRatio = 2.2, anchorZ = -1.1, attackSpinRate = 240, hitPoints = 3,
    detectDistance = 40, farClip = 80, numTeleports = 4, barrelDropRows = 3, barrelDropCols = 3, barrelDropCount = 6,
    -- Up out of a door long enough for a child in the middle of the room to reach him.
    vulnerableTime = 3,
}
species.tkb_hallway = {
    showFeatures = "critter enemy", resourceName = "tkb_boss", specialAI = "hook",
    baseCollisionRadius = 0.5, collisionAspectRatio = 2.2, anchorZ = -1.1, attackSpinRate = 240, detectDistance = 60,
    farClip = 80, numBarrelsPerWave = 6, distanceToStartStageTwo = 10, distanceForCloseCombat = 6,
    closeRangeAttackDamage = 1, hitPoints = 1,
}
species.mommy_spider = {
    showFeatures = "critter enemy", specialAI = "mommy_spider",
    baseCollisionRadius = 0.8, collisionAspectRatio = 0.6, anchorZ = -0.48, attackSpinRate = 180, hitPoints = 10,
    detectDistance = 20, farClip = 60, damageTouchAmount = 1, numHitsToKill = 2, numSpidersToSpawnAtStart = 2,
    -- She taunts long enough for a child who stands a step from her to see it and strike.
    vulnerableTime = 3,
}
species.spider = {
    showFeatures = "critter enemy", specialAI = "spider",
    baseCollisionRadius = 0.25, collisionAspectRatio = 0.8, anchorZ = -0.2, attackSpinRate = 360, hitPoints = 1,
    detectDistance = 16, farClip = 60, damageTouchAmount = 1,
}

-- The henchwomen pair and their controller, the two minions, and Grusk at the wedding and on the stage.
species.dnq_control = {
    showFeatures = "critter", baseCollisionRadius = 0.2, collisionAspectRatio = 1, anchorZ = -0.2,
    detectDistance = 30, detectHalfAngle = 180, canBeTargeted = false,
    -- Long enough for a child who waits in the middle of the room to reach the one who gloats, even after the other's
    -- cover has knocked him back once.
    vulnerableTime = 4,
}
species.dunquelle1 = {
    showFeatures = "critter enemy", specialAI = "dunquelle1",
    baseCollisionRadius = 0.4, collisionAspectRatio = 2.2, anchorZ = -0.88, attackSpinRate = 360, hitPoints = 100,
    farClip = 60,
}
species.dunquelle2 = {
    showFeatures = "critter enemy", specialAI = "dunquelle2",
    baseCollisionRadius = 0.4, collisionAspectRatio = 2.2, anchorZ = -0.88, attackSpinRate = 360, hitPoints = 100,
    farClip = 60,
}
species.dnq1_minion = {
    resourceName = "dnq_minion", showFeatures = "critter enemy", specialAI = "dnq1minion",
    baseCollisionRadius = 0.4, collisionAspectRatio = 2.2, anchorZ = -0.88, attackSpinRate = 360, hitPoints = 6,
    detectDistance = 16, detectHalfAngle = 180, farClip = 60, bossHUDPath = "menus/hud/fx_hud_boss_meter",
    -- She gloats as long as the second minion, whose Mission page she shares.
    pauseAfterAttack = 3,
}
species.dnq2_minion = {
    resourceName = "dnq_minion", showFeatures = "critter enemy", specialAI = "min_dnq2",
    baseCollisionRadius = 0.4, collisionAspectRatio = 2.2, anchorZ = -0.88, attackSpinRate = 360, hitPoints = 6,
    detectDistance = 16, detectHalfAngle = 180, farClip = 60, missileFX = "characters/min_dnq1_act3/fx_puff",
    bossHUDPath = "menus/hud/fx_hud_boss_meter",
    -- She gloats long enough for a child who stands a step from her to see it and strike.
    pauseAfterAttack = 3,
}
species.grusk = {
    showFeatures = "critter enemy", specialAI = "grusk_wedding_boss",
    baseCollisionRadius = 0.45, collisionAspectRatio = 2.2, anchorZ = -1, hitPoints = 9, farClip = 60,
    waitInvisibleTime = 1.5, bossLocatorPrefix1 = "altar", prefix1SetSize = 2, bossLocatorPrefix2 = "organ",
    prefix2SetSize = 2, bossLocatorPrefix3 = "arch", prefix3SetSize = 2, bossLocatorPrefix4 = "pew",
    prefix4SetSize = 2, bossLocatorPrefix5 = "cake", prefix5SetSize = 2,
}
species.stage_hench = {
    showFeatures = "critter enemy", specialAI = "finale_henchman",
    baseCollisionRadius = 0.35, collisionAspectRatio = 2.3, anchorZ = -0.8, runSpeed = 3, runAnimSpeed = 3,
    danceSpeed = 2.5, hitPoints = 100, farClip = 60,
    -- What the henchman holding the certificate calls out now and then while he poses.
    poseIdleEmotes = { n = 2, "hen_pose_1", "hen_pose_2" }, poseIdleEmotePercentPlay = 30,
}
species.stage_propguy = {
    showFeatures = "critter enemy", specialAI = "finale_propguy",
    baseCollisionRadius = 0.35, collisionAspectRatio = 2.3, anchorZ = -0.8, runSpeed = 3, runAnimSpeed = 3,
    hitPoints = 100, farClip = 60,
}
species.grusk_wed = {
    showFeatures = "critter enemy", specialAI = "finale_henchman",
    baseCollisionRadius = 0.45, collisionAspectRatio = 2.2, anchorZ = -1, hitPoints = 100, farClip = 60,
    -- His jeers from the trap doors, in the stage's file.
    trapdoorPeekEmotes = { n = 2, "grk_peek_1", "grk_peek_2" },
    trapdoorVulnerable2Emotes = { n = 2, "grk_peek_3", "grk_peek_4" },
    trapdoorVulnerable3Emotes = { n = 2, "grk_peek_5", "grk_peek_6" },
}
