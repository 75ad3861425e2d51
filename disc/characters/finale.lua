-- The henchwomen pair and their minions, Grusk, and the finale's stage hands, with the shots and props they use.
local figures = require "figures"
local rig = require "figures.rig"
local sounds = require "sounds"

local ROSE, TEAL, GOLD = {0.75, 0.3, 0.45}, {0.2, 0.5, 0.5}, {0.85, 0.7, 0.2}
local WHITE, BLACK, RED = {0.92, 0.92, 0.9}, {0.12, 0.1, 0.12}, {0.9, 0.2, 0.15}

local bead = rig.bead

--- A flying shot or a held thing: the body under a global transform, for as long as it lasts.
local function carried(file, effect, path)
    file:graph{name = effect, {"transform", "shot", global = "shot", {"body", "shot_body", body = path .. "/body"}}}
end

--- A cry at `pitch` in the character's file for each of the animations that a blow which counts starts.
local function cries(file, name, pitch, anims)
    for _, anim in ipairs(anims) do sounds.voice(file, "characters/" .. name .. "/sounds/" .. anim, pitch, "ouch") end
end

--- A woman of the pair, or a minion: throws, spins, gloats and reacts.
local WOMAN = [[gloat attack_1 attack_2 attack_3 attack_4 attack_2_end hit_slump hit_slump_idle]]
local function woman(name, top, hat)
    local figure = figures.biped{height = 1.9, build = 0.9, top = top, hat = hat, hatColor = BLACK}
    return figures.character(name, figure, figures.ENEMY, WOMAN, {"angry", "ouch"}, {"tired", "idle"},
                             {"hit_slump_recover", "hit_getup"})
end

local dnq1 = woman("dunquelle1", ROSE, "bonnet")
carried(dnq1, "characters/dunquelle1/fx_puff", bead(dnq1, "characters/dunquelle1/puff", {0.95, 0.8, 0.9}, 0.25))
carried(dnq1, "characters/dunquelle1/fx_puff_muzzle", "characters/dunquelle1/puff")
local dnq2 = woman("dunquelle2", TEAL, "cap")
carried(dnq2, "characters/dunquelle2/fx/fx_perfumecloud",
        bead(dnq2, "characters/dunquelle2/cloud", {0.7, 0.9, 0.8}, 0.35))
local minion = woman("dnq_minion", {0.6, 0.4, 0.6}, "cone")
carried(minion, "characters/min_dnq1_act3/fx_puff", bead(minion, "characters/dnq_minion/puff", {0.9, 0.75, 0.9}, 0.25))
-- The pair's hidden controller.
figures.character("dnq_control", figures.crawler{length = 0.2, legs = 4, color = BLACK, legColor = BLACK,
                                                 eyes = BLACK}, "idle")

-- Grusk at the wedding: he peeks, waves, looks round and ducks at every place he hides.
local WEDDING = {}
for _, place in ipairs{"altar", "organ", "arch", "pew", "cake"} do
    for _, act in ipairs{{"peek", "hide"}, {"wave", "wave"}, {"look", "fidget"}, {"duck", "hidden"},
                         {"ouch", "ouch"}} do
        WEDDING[#WEDDING + 1] = {place .. "_" .. act[1], act[2]}
    end
end
local grusk = figures.character("grusk", figures.biped{height = 2.1, build = 1.4, top = GOLD, hat = "cone",
                                                      hatColor = BLACK}, figures.ENEMY, unpack(WEDDING))
-- His cry at each place, when a blow lands.
cries(grusk, "grusk", 200, {"altar_ouch", "organ_ouch", "arch_ouch", "pew_ouch", "cake_ouch"})

-- The stage: henchmen in wedding costume, prop guys, and Grusk through the trap doors.
local stage = figures.character("stage_hench", figures.biped{height = 1.8, build = 1, top = WHITE, hat = "cap",
                                                            hatColor = RED},
    figures.ENEMY, {"ouch_run", "ouch"}, {"wed_run", "run"}, {"wed_ouch_run", "ouch"}, {"wed_ouch_pose", "ouch"},
    {"wed_strike_pose", "wave"}, {"wed_pose_idle", "idle"}, {"mirror_wed_strike_pose", "wave"},
    {"mirror_wed_pose_idle", "idle"})
bead(stage, "fx_instances/tobrek_theater_fxs/certificate", {0.95, 0.9, 0.6}, 0.2)
carried(stage, "fx_instances/tobrek_theater_fxs/fx_certificate", "fx_instances/tobrek_theater_fxs/certificate")
carried(stage, "fx_instances/tobrek_theater_fxs/fx_mirror",
        bead(stage, "fx_instances/tobrek_theater_fxs/mirror", {0.8, 0.85, 0.95}, 0.25))
carried(stage, "fx_instances/fx_certificate_flame", bead(stage, "fx_instances/flame", {1, 0.5, 0.1}, 0.25))
carried(stage, "fx_instances/health_shootable/fx_health", bead(stage, "fx_instances/health", RED, 0.3))
figures.character("stage_propguy", figures.biped{height = 1.8, build = 1.1, top = BLACK, hat = "cap"},
    figures.ENEMY, "sidle_l sidle_r idle_1 idle_2 idle_3", {"ouch_1", "ouch"}, {"ouch_3", "defeat"},
    {"ouch_run", "ouch"})
carried(stage, "fx_instances/tobrek_theater_fxs/fx_pelicanprop",
        bead(stage, "fx_instances/tobrek_theater_fxs/pelican", {0.95, 0.95, 0.95}, 0.45))
local gruskWed = figures.character("grusk_wed", figures.biped{height = 2.1, build = 1.4, top = GOLD, hat = "cone", hatColor = WHITE},
    figures.ENEMY, {"trap_door_peek_l", "left"}, {"trap_door_peek_r", "right"}, {"trap_door_peek_vulnerable", "wave"},
    {"trap_door_peek_vulnerable_2", "wave"}, {"trap_door_peek_vulnerable_3", "wave"},
    {"trap_door_peek_vulnerable_4", "wave"}, {"trap_door_peek_vulnerable_5", "wave"},
    {"trap_door_ouch_hide", "ouch"}, {"ouch_run", "ouch"}, {"wed_ouch_run", "ouch"})
cries(gruskWed, "grusk_wed", 200, {"trap_door_ouch_hide"})

-- The stage's voices: the posing henchman's calls and Grusk's jeers from the trap doors.
for number, text in ipairs{ "Ta-da!", "Behold!" } do sounds.line(stage, "hen_pose_" .. number, 170, text) end
for number, text in ipairs{ "Peekaboo!", "Over here!", "Missed me!", "Too slow!", "Ha! Not yet!", "Ooh, close!" } do
    sounds.line(gruskWed, "grk_peek_" .. number, 120, text)
end
