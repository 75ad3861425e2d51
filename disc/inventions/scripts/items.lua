-- The tuning of the inventions, the kinds of shot, what the inventory is made of and what can be inhaled.

inventions = {
    inhaler = { refireTime = 0.5, exhaleSpeed = 18, targetAngle = 0.2617994, targetRange = 15 },
    bopper = { bopperRadius = 0.35, damage = 1, targetAngle = 1.0471976, targetRange = 3 },
}

-- Each kind's name is also the effect that is the flying shot.
projectiles = {
    ["inventions/inhaler/fx_apple"] = { damage = 1, size = 0.5, wallhit = "inventions/inhaler/fx_apple_splat",
                                        critterhit = "inventions/inhaler/fx_apple_splat", maxDistance = 12 },
    ["characters/stagehand_hook/fx_fish"] = { damage = 1, size = 0.3 },
    ["inventions/popper/fx_peppermint"] = { damage = 1, size = 0.3,
                                            wallhit = "inventions/popper/fx_peppermint_splat" },
    ["inventions/yarn/fx_yarn"] = { damage = 1, size = 0.4 },
    ["characters/hook/fx_barrel"] = { damage = 2, size = 1, mass = 2 },
    ["characters/tkb_boss/fx_barrel"] = { damage = 2, size = 1, mass = 2 },
    ["characters/lizard/fx/fx_lizard_spit"] = { damage = 1, size = 0.8, stickduration = 60 },
    ["inventions/ocular/fx_ocular_beam"] = { damage = 1, size = 1 },
    ["characters/stagehand_shooter/fx_egg"] = { damage = 1, size = 0.3 },
    -- The henchwomen's puffs and clouds.
    ["characters/dunquelle1/fx_puff"] = { damage = 1, size = 0.4 },
    ["characters/dunquelle2/fx/fx_perfumecloud"] = { damage = 1, size = 0.6 },
    ["characters/min_dnq1_act3/fx_puff"] = { damage = 1, size = 0.4 },
    -- The menagerie's shots.
    ["characters/hook_thrower/fx_barrel"] = { damage = 1, size = 0.7, duration = 120 },
    ["characters/egg_thrower/fx_egg"] = { damage = 1, size = 0.3 },
    ["characters/cannon/fx_cannonball"] = { damage = 1, size = 0.4, launchAngle = 35, gravity = 8 },
}

-- An item is held once every component has been collected as often as its quantity says.
local function oneOf(component, pathname)
    return { component1 = { name = component, quantity = 1, pathname = pathname } }
end
inventory = {
    inhaler = oneOf("inhaler_funnel", "inventions/inhaler/fx_inhaler"),
    inhaler_bag = oneOf("inhaler_sack"),
    popper = oneOf("popper_barrel", "inventions/popper/fx_popper"),
    boots = oneOf("boot_laces"),
    shoes = oneOf("shoe_springs"),
    umbrella = oneOf("umbrella_ribs", "inventions/umbrella/fx_umbrella"),
    jumper = oneOf("jumper_wool"),
    puzzle = {
        component1 = { name = "puzzle_01", quantity = 1, hud_code = 1 },
        component2 = { name = "puzzle_02", quantity = 1, hud_code = 1 },
        component3 = { name = "puzzle_03", quantity = 1, hud_code = 1 },
        component4 = { name = "puzzle_04", quantity = 1, hud_code = 1 },
        component5 = { name = "puzzle_05", quantity = 1, hud_code = 1 },
    },
}

inhalables = {
    apple = { type = "ammoInhalable", ammoCount = 3, projectile = "inventions/inhaler/fx_apple",
              inhaleEffect = "inventions/inhaler/fx_inhaler_muzzleflash" },
    puzzle_box = { type = "collectionInhalable", collectibleName = "puzzle_02", collectQuantity = 1,
                   destroyEffectName = "fx/items/puzzle_02/fx_puzzle_poof" },
}

-- The kite of the sample missions: its parts are ticked off on the HUD's invention checklist.
-- Each part shows its pickup picture as it is taken, and the whole kite is then put together in the assembly game.
inventory.kite = {
    pathname = "menus/inventionminigame/kite/fx_kite",
    component1 = { name = "kite_string", quantity = 1, hud_code = 3, pathname = "menus/pickup/fx_kite_string" },
    component2 = { name = "kite_paper", quantity = 1, hud_code = 3, pathname = "menus/pickup/fx_kite_paper" },
    component3 = { name = "kite_stick", quantity = 1, hud_code = 3, pathname = "menus/pickup/fx_kite_stick" },
}

-- The glove: its spring lies on a stand in the yard, and the glove is then put together in the assembly game.
inventory.bopper = {
    pathname = "menus/inventionminigame/bopper/fx_bopper",
    component1 = { name = "bopper_spring", quantity = 1, pathname = "menus/pickup/fx_bopper_spring" },
}

-- The assembly game of each invention: its object, and the face on which each part is fitted (1 front, 2 to 4 round
-- to the left, 5 below, 6 above).
inventionminigame = {
    kite = { piece_count = 3, center_effect = "menus/inventionminigame/kite/fx_kite",
             face1 = 1, piece1 = "menus/inventionminigame/kite/fx_kite_string",
             face2 = 4, piece2 = "menus/inventionminigame/kite/fx_kite_paper",
             face3 = 3, piece3 = "menus/inventionminigame/kite/fx_kite_stick" },
    bopper = { piece_count = 1, center_effect = "menus/inventionminigame/bopper/fx_bopper",
               face1 = 6, piece1 = "menus/inventionminigame/bopper/fx_bopper_spring" },
}

-- The HUD's missions, started when a level script sets "invention_mission_launcher", "item_mission_launcher" or
-- "icounter_mission_launcher" to an entry's number.
invention_mission_launcher = {
    Invention1 = { name = "kite", num_component = 3, component1 = "menus/hud/rows/kite_string",
                   component2 = "menus/hud/rows/kite_paper", component3 = "menus/hud/rows/kite_stick" },
}
item_mission_launcher = {
    Item1 = { name = "kite", num_component = 3, component1 = "menus/hud/rows/kite_string",
              component2 = "menus/hud/rows/kite_paper", component3 = "menus/hud/rows/kite_stick" },
}
icounter_mission_launcher = {
    mission1 = { num_need = 5, name = "apples", texturepath = "menus/hud_textures/grey.tif" },
    -- The mini-games' counts: the gallery's cast still up, the bopper's hits to go, the pond's rounds to come.
    mission2 = { num_need = 9, name = "gallery cast", texturepath = "menus/hud_textures/count_stagehand.tif" },
    mission3 = { num_need = 9, name = "bopper hits", texturepath = "menus/hud_textures/count_target.tif" },
    mission4 = { num_need = 3, name = "leech rounds", texturepath = "menus/hud_textures/count_leech.tif" },
}
