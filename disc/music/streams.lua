-- The stream archive: the tracks of the themes in scripts/dynamic_wendle.lua. All of them are stereo ADPCM at 32 kHz,
-- so that each segment joins the next without a gap.
local streams = disc.resources("streams.res")

local function track(name, tempo, layers)
    layers.name = "music/" .. name
    layers.tempo = tempo
    layers.stereo = true
    streams:music(layers)
end

local bell = { wave = "bell", decay = 0.4, volume = 0.3, pan = 0.3 }
local pad = { wave = "triangle", volume = 0.25, pan = -0.3, attack = 0.2, release = 0.3 }
local lead = { wave = "saw", volume = 0.12, pan = 0.2, release = 0.05 }
local bass = { wave = "triangle", volume = 0.35, pan = -0.1, release = 0.05 }

local function with(base, notes)
    local layer = { notes = notes }
    for key, value in pairs(base) do
        layer[key] = value
    end
    return layer
end

track("wander_intro", 112, { with(bell, "- - E4 G4 | A4:2 G4:2"), with(pad, "A2+E3:4 | A2+E3:4") })
track("wander_a", 112, { with(bell, "E5 G5 A5:2 | G5 - E5:2"), with(pad, "A2+E3:4 | C3+G3:4") })
track("wander_b", 112, { with(bell, "D5 E5 G5:2 | E5 D5 C5:2"), with(pad, "F2+C3:4 | G2+D3:4") })
track("wander_coda", 112, { with(bell, "E5 D5 C5 B4 | A4:4"), with(pad, "F2+C3:4 | A2+E3:4") })
track("danger_alarm", 150, { with(lead, "A3 C4 A3 C4 | A3 C4 E4 D4"), with(bass, "A1:2 A1:2 | F1:2 E1:2") })
track("danger_drive", 150, { with(lead, "A3 E4 A3 E4 | G3 D4 F3 C4"), with(bass, "A1:2 A1:2 | G1:2 F1:2") })
