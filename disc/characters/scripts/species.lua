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
    assault_crab = {
        baseCollisionRadius = 0.3, collisionAspectRatio = 0.6, anchorZ = -0.18,
        runSpeed = 6, attackSpinRate = 540, hitPoints = 1,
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
    -- A short fight for the sample: two stages of one hit, and one spot to charge to.
    numHitsStage1 = 1, numTimesStage1Repeats = 2, numDestinationPoints = 1,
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
}
species.spider = {
    showFeatures = "critter enemy", specialAI = "spider",
    baseCollisionRadius = 0.25, collisionAspectRatio = 0.8, anchorZ = -0.2, attackSpinRate = 360, hitPoints = 1,
    detectDistance = 16, farClip = 60, damageTouchAmount = 1,
}
