-- The stream archive: the tracks of the themes in scripts/dynamic_wendle.lua. All of them are stereo ADPCM at 32 kHz,
-- so that each segment joins the next without a gap. Every track is a whole number of bars, and each theme keeps to
-- one key and one tempo, so that any segment may follow any other of its theme.
local streams = disc.resources("streams.res")

local function track(name, tempo, layers)
    layers.name = "music/" .. name
    layers.tempo = tempo
    layers.stereo = true
    streams:music(layers)
end

-- The instruments: one small band for the whole game.
local bell = { wave = "bell", decay = 0.4, volume = 0.3, pan = 0.3 }
local pad = { wave = "triangle", volume = 0.25, pan = -0.3, attack = 0.2, release = 0.3 }
local lead = { wave = "triangle", volume = 0.24, pan = 0.2, attack = 0.01, release = 0.05, decay = 0.5 }
local flute = { wave = "triangle", volume = 0.28, pan = 0.25, attack = 0.03, release = 0.08, vibrato = 0.15, wobble = 5 }
local bass = { wave = "triangle", volume = 0.35, pan = -0.1, release = 0.05 }
local pluck = { wave = "triangle", volume = 0.3, pan = -0.2, decay = 0.12, release = 0.05 }
local drum = { wave = "sine", volume = 0.4, slide = 0.45, decay = 0.06, release = 0.03 }
local brush = { wave = "noise", volume = 0.07, pan = 0.15, decay = 0.025, release = 0.02 }

local function with(base, notes)
    local layer = { notes = notes }
    for key, value in pairs(base) do
        layer[key] = value
    end
    return layer
end

--- The same bar `count` times over.
local function bars(bar, count)
    return (string.rep(bar .. " | ", count):sub(1, -4))
end
-- The brushes' beats: steady, on the off-beat with a fill at the end, and skipping.
local steady = bars("A7 A7 A7 A7", 4)
local offbeat = bars("- A7 - A7", 3) .. " | - A7 A7 A7"
local skipping = bars("A7 - A7 A7", 4)

-- The yard: a wandering bell tune in A minor, and the alarm that interrupts it.
track("wander_intro", 112, { with(bell, "- - E4 G4 | A4:2 G4:2"), with(pad, "A2+E3:4 | A2+E3:4") })
track("wander_a", 112, { with(bell, "E5 G5 A5:2 | G5 - E5:2"), with(pad, "A2+E3:4 | C3+G3:4") })
track("wander_b", 112, { with(bell, "D5 E5 G5:2 | E5 D5 C5:2"), with(pad, "F2+C3:4 | G2+D3:4") })
track("wander_coda", 112, { with(bell, "E5 D5 C5 B4 | A4:4"), with(pad, "F2+C3:4 | A2+E3:4") })
track("danger_alarm", 150, { with(lead, "A3 C4 A3 C4 | A3 C4 E4 D4"), with(bass, "A1:2 A1:2 | F1:2 E1:2") })
track("danger_drive", 150, { with(lead, "A3 E4 A3 E4 | G3 D4 F3 C4"), with(bass, "A1:2 A1:2 | G1:2 F1:2") })

-- The rooms of the house: a calm flute over a pad in C major.
track("house_intro", 96, { with(bell, "- - G4 C5 | E5:2 D5:2"), with(pad, "C3+G3:4 | G2+D3:4") })
track("house_a", 96, { with(flute, "E5 G5 E5 C5 | D5:2 G4:2 | A4 C5 E5 D5 | C5:4"),
                       with(pad, "C3+G3:4 | G2+D3:4 | A2+E3:4 | F2+C3:4"),
                       with(pluck, "C2 G2 C3 G2 | G1 D2 G2 D2 | A1 E2 A2 E2 | F1 C2 F2 C2") })
track("house_b", 96, { with(flute, "F5 E5 D5 C5 | B4:2 G4:2 | A4 B4 C5 E5 | D5:4"),
                       with(pad, "F2+C3:4 | G2+D3:4 | A2+E3:4 | G2+D3:4"),
                       with(pluck, "F1 C2 F2 C2 | G1 D2 G2 D2 | A1 E2 A2 E2 | G1 D2 G2 B2") })
track("house_c", 96, { with(bell, "C6 - G5 - | A5 - E5 - | F5 - C5 - | D5:2 G5:2"),
                       with(pad, "C3+E3+G3:4 | A2+C3+E3:4 | F2+A2+C3:4 | G2+B2+D3:4") })

-- The youngest child's paths and slide: a skipping tune in F major.
track("slide_intro", 132, { with(bell, "C5 F5 A5 C6 | A5:2 G5:2"), with(bass, "F2 C3 F2 C3 | C2 G2 C2 G2"),
                            with(pad, "F2+C3:4 | C2+G2:4"), with(brush, bars("A7 A7 A7 A7", 2)) })
track("slide_a", 132, { with(flute, "F5 A5 C6 A5 | G5 E5 C5:2 | D5 F5 A5 F5 | E5 G5 F5:2"),
                        with(bass, "F2 C3 F2 C3 | C2 G2 C2 G2 | D2 A2 D2 A2 | C2 G2 F2 C3"),
                        with(brush, steady) })
track("slide_b", 132, { with(flute, "A5 Bb5 C6 A5 | G5:2 E5:2 | F5 G5 A5 C6 | F5:4"),
                        with(bass, "Bb1 F2 Bb1 F2 | C2 G2 C2 G2 | F2 C3 A2 C3 | F2 C3 F2 C2"),
                        with(brush, steady) })

-- The boss arenas: a driving line in D minor with a drum under it.
track("boss_intro", 140, { with(lead, "D3 - D3 - | D3 - F3 E3"), with(drum, "D2 - D2 - | D2 - D2 D2"),
                           with(pad, "D2+A2:4 | D2+A2:4") })
track("boss_a", 140, { with(lead, "D4 F4 A4 F4 | C4 E4 G4 E4 | Bb3 D4 F4 D4 | A3 C#4 E4 A4"),
                       with(bass, "D2 D2 D2 D2 | C2 C2 C2 C2 | Bb1 Bb1 Bb1 Bb1 | A1 A1 A1 A1"),
                       with(drum, "D2 - D2 - | D2 - D2 - | D2 - D2 - | D2 - D2 D2"),
                       with(brush, offbeat) })
track("boss_b", 140, { with(lead, "A4:2 G4 F4 | E4:2 D4 E4 | F4 E4 D4 C4 | D4:2 A3:2"),
                       with(bass, "F2 F2 F2 F2 | C2 C2 C2 C2 | Bb1 Bb1 A1 A1 | D2 D2 D2 D2"),
                       with(drum, "D2 - D2 - | D2 - D2 - | D2 - D2 - | D2 D2 D2 D2"),
                       with(brush, offbeat) })
track("boss_coda", 140, { with(lead, "D4 A3 F3 D3 | D3:4"), with(pad, "D2+A2:4 | D2+F2+A2:4") })

-- The mini-games: a quick, cheerful tune in G major.
track("game_intro", 150, { with(bell, "G4 B4 D5 G5 | F#5 D5 A4:2"), with(pluck, "G2 D3 G2 D3 | D2 A2 D2 A2"),
                           with(pad, "G2+D3:4 | D2+A2:4") })
track("game_a", 150, { with(bell, "G5 D5 B4 D5 | E5 C5 A4 C5 | D5 B4 G4 B4 | A4 F#4 D4:2"),
                       with(pluck, "G2 D3 G2 D3 | C2 G2 C2 G2 | G2 D3 G2 D3 | D2 A2 D2 A2"),
                       with(brush, skipping) })
track("game_b", 150, { with(bell, "B4 C5 D5 G5 | F#5 E5 D5:2 | C5 D5 E5 A5 | G5:2 D5:2"),
                       with(pluck, "G2 D3 B2 D3 | D2 A2 F#2 A2 | C2 G2 E2 G2 | G2 D3 G2 D3"),
                       with(brush, skipping) })
