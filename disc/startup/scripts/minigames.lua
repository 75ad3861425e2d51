-- The music room, where a pad by the piano opens the piano game and a pad by the strongbox the lock-pick game, and
-- the tuning of both games.

levels["levels/sample/music_room"] = {
    levelType = LevelType.MiniGameLevel,
    marenActive = true,
}

-- The piano's samples: the key of each, and the dull notes of a wrong press, one for each piano button.
pianoWavFileMapName = { numofFiles = 8 }
MidiKeyToWaveFileMap = {}
for i, key in ipairs { 60, 62, 64, 65, 67, 69, 71, 72 } do
    pianoWavFileMapName["wav" .. (i - 1)] = "music_room/piano_" .. key
    MidiKeyToWaveFileMap["key" .. (i - 1)] = key
end
PianoWrongNoteName = { wrong0 = "music_room/wrong_0", wrong1 = "music_room/wrong_1", wrong2 = "music_room/wrong_2",
                       wrong3 = "music_room/wrong_3" }

-- Seconds a beat in each round.
Song_Level = { tempo_level_0 = 0.5, tempo_level_1 = 0.42, tempo_level_2 = 0.36 }

-- "The Hill Song": the key, the D-pad arrow (1 up, 2 right, 4 down, 8 left) and the beats after the note before.
-- The music room's description writes the same tune as a MIDI file.
local HILL_SONG = {
    { 64, 2, 2 }, { 67, 4, 1 }, { 69, 4, 1 }, { 67, 4, 2 }, { 64, 2, 1 }, { 62, 1, 1 }, { 60, 1, 2 },
    { 62, 1, 1 }, { 64, 2, 1 }, { 67, 4, 2 }, { 72, 8, 1 }, { 69, 4, 1 }, { 67, 4, 2 }, { 64, 2, 1 },
    { 62, 1, 1 }, { 60, 1, 2 },
}
Song_test = { TotalNotes = #HILL_SONG, timeframe = 2.0 }
for i, note in ipairs(HILL_SONG) do
    Song_test["Note" .. (i - 1)] = { key = note[1], button = note[2], delta_time = note[3] }
end

MusicGameScoreStrings = { ready = "Ready to begin.", gameover = "Game over." }

-- Two levels: up to four arrows, then up to five, shown a little faster.
SimonSays = {
    numlevels = 2,
    SSlevel_0 = { num_pattern = 4, speed = 0.8, accel = 0.05 },
    SSlevel_1 = { num_pattern = 5, speed = 0.6, accel = 0.05 },
}

-- The bopper range: the bobble-head game, from a door of the yard.
levels["levels/sample/bopper_range"] = {
    levelType = LevelType.BobbleHeadLevel,
}

species.bopper_thrower = {
    showFeatures = "critter",
    baseCollisionRadius = 0.3, collisionAspectRatio = 2.4, anchorZ = -0.75, hitPoints = 3, awakeDistance = 60,
    farClip = 80,
}
species.bopper_target = {
    showFeatures = "critter",
    baseCollisionRadius = 0.35, collisionAspectRatio = 2.4, anchorZ = -0.85, hitPoints = 3, awakeDistance = 60,
    farClip = 80,
}

-- The zone's half height and how fast it moves; each round puts it somewhere new (0 the top of the scale, 1 the
-- bottom) and makes the head faster.
BopperHeadGame = { zone_size = 0.3, target_reposition_rate = 1.6 }
for round, place in ipairs { 0.2, 0.7, 0.4, 0.9, 0.1, 0.6, 0.3, 0.8, 0.5 } do
    BopperHeadGame["BHG_round_" .. (round - 1)] = { redzone_center = place, speed = 0.8 + 0.12 * (round - 1) }
end

-- What each mini-game shows as it ends, won or lost: a line or two in the middle of the screen, as long as the level
-- keeps it up.
helptext = helptext or {}
helptext.generic = helptext.generic or {}
local RESULTS = {
    bopper_range = { won = "Nine hits! The bopper range is won." },
    boat = { won = "The pond is clear! Aunt Quentha is safe.<br>You won.",
             lost = "The leeches got Aunt Quentha.<br>You lost." },
    gallery = { won = "Every stage hand is down! The gallery is won.",
                lost = "Egged off the stage!<br>You lost." },
    piano = { won = "All three rounds played! You won the piano game." },
    lock = { won = "Click! The strongbox is open. You won." },
}
for game, texts in pairs(RESULTS) do
    for result, text in pairs(texts) do
        helptext.generic[game .. "_" .. result] = {
            text = text, textPos = { left = 0.12, top = 0.36, right = 0.88, bottom = 0.56 }, justification = 2,
        }
    end
end

-- What each mini-game level and ride says as the children arrive: its goal, its buttons and what its count on the HUD
-- counts. A `top` puts the lines lower down, off what the player watches first: Pim at the top of her slide, the
-- leeches' way to the boat.
local GOALS = {
    gallery = { "Knock down all nine stage hands and crabs", "before their eggs and claws wear you down.",
                "Stick: aim   A: fire", "The count on the right: how many are still up;",
                "one hit by the others' eggs or fish is down too." },
    rats = { "Walk up to the kitchen rats with the stick,", "and they run back into their holes.",
             "Keep away from the cellar rat: it bites.", "The door behind you leads back to the yard." },
    boat = { "Leeches leap from the water and crawl to the near end", "of the boat to bite Aunt Quentha. Keep the aim there,",
             "sweep it a little either way, and fire as they come.", "Stick: aim   A: fire   A red one takes two hits.",
             "Beat three rounds; the count: rounds still to come.", top = 0.66 },
    pim_slide = { "Pim's slide: she rides it down on her back.", "Stick: steer   A: jump",
                  "At the foot of the track the door leads back to the yard.", top = 0.72 },
    bopper_range = { "Press B while the head on the meter is in the red,",
                     "and Tobrek's bopper hits the target. Nine hits win.", "The count on the right: hits still to go." },
}
for game, lines in pairs(GOALS) do
    helptext.generic[game .. "_goal"] = {
        text = table.concat(lines, "<br>"),
        textPos = { left = 0.06, top = lines.top or 0.6, right = 0.94, bottom = 0.9 },
        justification = 2,
    }
end

--- Shows `count` on the HUD's item counter of `mission` (an entry of icounter_mission_launcher): the counter starts
--- again, so that it flies in with the new count even where a pause has flown it off, and stops once nothing is left.
--- The count is kept in `shown_count`, from which a level's count keeper (lib/count) shows it again after a pause.
function show_count(mission, count)
    shown_count = { mission = mission, count = count }
    gamestate.icounter_mission_launcher = 0
    gamestate.icounter_mission_launcher = mission
    gamestate.ratcounter = count
end
