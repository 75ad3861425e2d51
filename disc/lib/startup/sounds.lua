-- The sounds that every level may play, loaded with the start-up files: the menus' moves, the children's lines when
-- the player switches between them, and the sounds that the shared effects (pickups, the inventions' shots and hits,
-- the enemies' missiles) play as they start.
local file = ...
local sounds = require "sounds"

-- The menus: a step up or down the scale for each move, a bright pair for accept, a falling one for cancel.
sounds.blip(file, "menus/sounds/up", 880, 1.06)
sounds.blip(file, "menus/sounds/down", 660, 0.94)
sounds.blip(file, "menus/sounds/left", 740, 0.97)
sounds.blip(file, "menus/sounds/right", 784, 1.03)
sounds.chime(file, "menus/sounds/select_fe", "G5 D6", 0.2)
file:sound{ name = "menus/sounds/cancel", wave = "triangle", notes = "D5 G4", tempo = 480, decay = 0.08, volume = 0.18 }
file:sound{ name = "menus/sounds/error", wave = "triangle", notes = "C4 C4", tempo = 400, decay = 0.06, volume = 0.2 }
file:sound{ name = "system/general_negative", wave = "triangle", notes = "E4 C4", tempo = 400, decay = 0.06,
            volume = 0.2 }

-- A door's latch and hinge, which every level's doors play (see sounds.doors).
file:sound{ name = "doors/open", seconds = 0.45, release = 0.1,
            { wave = "noise", pitch = 2500, seconds = 0.05, decay = 0.015, volume = 0.2 },
            { wave = "triangle", pitch = 180, slide = 1.35, start = 0.06, seconds = 0.35, vibrato = 0.8, wobble = 14,
              attack = 0.05, volume = 0.12 } }

-- The children's lines when the player switches between them.
sounds.line(file, "tbk_tobrekingame_186", 200, "My turn!")
sounds.line(file, "mrn_mareningame_199", 250, "Leave it to me.")

-- What the shared effects play as they start.
sounds.chime(file, "fx/items/health/fx_health_poof_sfx", "C6 G6")
sounds.chime(file, "fx/items/puzzle_01/fx_puzzle_poof_sfx", "E5 G5 C6")
sounds.chime(file, "fx/items/puzzle_02/fx_puzzle_poof_sfx", "G5 B5 D6")
for _, part in ipairs{ "bopper_spring", "kite_paper", "kite_stick", "kite_string" } do
    sounds.chime(file, "menus/pickup/fx_" .. part .. "_sfx", "D5 A5 D6")
end
sounds.chime(file, "menus/bonus/fx_bonus_sfx", "C5 E5 G5 C6")
sounds.chime(file, "menus/invention_minigame/common/fx_invention_minigame_sfx", "C5 G5")
sounds.blip(file, "menus/pause/fx_pause_menu_sfx", 523, 1.5, 0.16)
sounds.click(file, "fx/breakables/bottle/fx_butlerbottle_sfx", 1400)
sounds.click(file, "inventions/flashlight/fx_flashlight_sfx", 900)
sounds.whoosh(file, "inventions/inhaler/fx_inhaler_sfx", 1, 0.16)
sounds.pop(file, "inventions/inhaler/fx_apple_sfx", 350)
sounds.splat(file, "inventions/inhaler/fx_apple_splat_sfx")
sounds.pop(file, "inventions/popper/fx_popper_sfx", 600)
sounds.pop(file, "inventions/popper/fx_peppermint_sfx", 700, 0.14)
sounds.splat(file, "inventions/popper/fx_peppermint_splat_sfx", 0.16)
sounds.whoosh(file, "inventions/bopper/fx_bopper_miss_sfx", 0.8)
sounds.thud(file, "inventions/bopper/fx_bopper_hit_sfx", 0.7, 0.3)
sounds.whoosh(file, "inventions/umbrella/fx_umbrella_sfx", 1.2, 0.14)
sounds.whoosh(file, "inventions/yarn/fx_yarn_sfx", 0.6, 0.14)
sounds.whoosh(file, "fx_instances/grapple/fx_grapple_sfx", 0.5, 0.18)
sounds.whoosh(file, "characters/stagehand_shooter/fx_egg_sfx", 0.6, 0.14)
sounds.splat(file, "menus/shooting_gallery/fx_egg_splat_sfx")
sounds.whoosh(file, "characters/stagehand_hook/fx_fish_sfx", 0.8, 0.14)
sounds.whoosh(file, "characters/hook/fx_barrel_sfx", 1.6, 0.16)
sounds.whoosh(file, "characters/tkb_boss/fx_barrel_sfx", 1.6, 0.16)
sounds.thud(file, "characters/hook/fx_barrel_break_sfx", 1.8)
file:sound{ name = "boss_tkb/fx_falling_barrel_sfx", wave = "sine", pitch = 1400, slide = 0.5, seconds = 0.5,
            attack = 0.05, release = 0.1, volume = 0.1 }
sounds.thud(file, "characters/cannon/fx_cannonball_sfx", 2.4, 0.32)
sounds.whoosh(file, "characters/min_dnq1_act3/fx_puff_sfx", 1.4, 0.14)
sounds.whoosh(file, "characters/bellows_lady/fx_airblast_sfx", 2, 0.2)
sounds.whoosh(file, "characters/spider/fx_web_sfx", 0.4, 0.12)
sounds.splat(file, "characters/lizard/fx/fx_lizard_spit_sfx", 0.16)
for _, leech in ipairs{ "leech", "leech_red" } do
    sounds.splat(file, "characters/" .. leech .. "/fx_leech_splash_up_sfx", 0.1)
    sounds.splat(file, "characters/" .. leech .. "/fx_leech_land_sfx", 0.08)
    sounds.pop(file, "characters/" .. leech .. "/fx_leech_explode_sfx", 300)
end
file:sound{ name = "characters/skellan/fx/fx_teleport_in_sfx", wave = "bell", pitch = 600, slide = 2, seconds = 0.5,
            decay = 0.2, vibrato = 0.5, wobble = 12, volume = 0.16 }
file:sound{ name = "characters/skellan/fx/fx_teleport_out_sfx", wave = "bell", pitch = 1200, slide = 0.5,
            seconds = 0.5, decay = 0.2, vibrato = 0.5, wobble = 12, volume = 0.16 }
sounds.thud(file, "characters/skellan_pirate/fx/fx_ring_damage_sfx", 1.5)
sounds.whoosh(file, "characters/dunquelle2/fx/fx_perfumecloud_sfx", 0.8, 0.12)
sounds.whoosh(file, "characters/frog/fx/fx_tounge_spray_sfx", 0.4, 0.12)
file:sound{ name = "characters/pim_extinguisher/fx_extinguisher_launch_sfx", wave = "noise", pitch = 3000,
            seconds = 0.5, attack = 0.02, release = 0.2, volume = 0.16 }
file:sound{ name = "characters/pim_extinguisher/fx_butt_bounce_sfx", wave = "sine", pitch = 220, slide = 1.8,
            seconds = 0.15, decay = 0.06, volume = 0.22 }
sounds.chime(file, "characters/track_switch/fx/fx_hit_target_sfx", "A5 E6")
for _, arrow in ipairs{ { "up", 880 }, { "right", 784 }, { "down", 659 }, { "left", 587 } } do
    file:sound{ name = "menus/lockpick_minigame/fx_arrow" .. arrow[1] .. "_sfx", wave = "bell", pitch = arrow[2],
                seconds = 0.3, decay = 0.1, volume = 0.18 }
end

-- The debug menu's test sound.
file:sound{ name = "special/scottish", wave = "bell", notes = "D5 F#5 A5 F#5 | G5 E5 C#5 A4 | D5:2", tempo = 240,
            decay = 0.15, volume = 0.25 }

-- What the inventions play with their holder's moves.
file:sound{ name = "inventions/bopper/sounds/attack_1", wave = "sine", pitch = 260, slide = 1.6, seconds = 0.18,
            decay = 0.08, vibrato = 1, wobble = 18, volume = 0.18 }
sounds.whoosh(file, "inventions/inhaler/sounds/attack_1", 0.5, 0.16)
sounds.pop(file, "inventions/popper/sounds/attack_1", 650, 0.18)
sounds.whoosh(file, "inventions/umbrella/sounds/activate", 1.4, 0.14)
sounds.click(file, "inventions/umbrella/sounds/deactivate", 500, 0.14)
sounds.chime(file, "inventions/inhaler/sounds/get_full_snake", "C5 G4", 0.18)
