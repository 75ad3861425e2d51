-- The sample disc's sound palette: soft thumps, breathy whooshes, rounded voices and bells, so that every sound of
-- every level sounds like one game. Each builder writes one sound into a file and returns its name; a `volume` is the
-- loudest layer's share of full scale. Effects stay well below full scale, because many of them sound at once over
-- the music.

local sounds = {}

--- A footfall: a muffled tap over a low thump. `size` is the walker's height in metres; `foot` 0 left, 1 right.
function sounds.step(file, name, size, foot)
    local weight = math.min(math.max(size, 0.15), 2.4)
    local thump = 150 / math.sqrt(weight) * (foot == 0 and 1 or 0.94)
    local volume = 0.1 + 0.04 * weight
    return file:sound{ name = name, seconds = 0.09, decay = 0.025, release = 0.03,
        { wave = "noise", pitch = 600 / math.sqrt(weight) * (foot == 0 and 1 or 1.1), volume = 0.35 * volume },
        { wave = "sine", pitch = thump, slide = 0.6, volume = volume } }
end

--- Something heavy meeting the ground: a landing, a fall, a door that shuts.
function sounds.thud(file, name, size, volume)
    local weight = math.min(math.max(size or 1, 0.15), 2.4)
    volume = volume or (0.2 + 0.05 * weight)
    return file:sound{ name = name, seconds = 0.22, decay = 0.06,
        { wave = "noise", pitch = 500 / math.sqrt(weight), volume = 0.6 * volume },
        { wave = "sine", pitch = 110 / math.sqrt(weight), slide = 0.55, volume = volume } }
end

--- Air cut by a swing or a throw. With `gap`, the sound lasts that many seconds in all, so that a swing played over
--- and over (as a spin is) whooshes once a turn.
function sounds.whoosh(file, name, size, volume, gap)
    local weight = math.min(math.max(size or 1, 0.15), 2.4)
    return file:sound{ name = name, attack = 0.06, release = 0.08,
        { wave = "noise", pitch = 2200 / math.sqrt(weight), slide = 0.35, seconds = 0.2, volume = volume or 0.26 },
        gap and { wave = "sine", volume = 0, seconds = gap } or nil }
end

--- A short voiced sound around `pitch`: "hup" rises, "ouch" falls, "oh" sinks long, "hey" asks.
local VOICES = {
    hup = { seconds = 0.12, slide = 1.25, vibrato = 0 },
    ouch = { seconds = 0.24, slide = 0.7, vibrato = 0.4, wobble = 9 },
    oh = { seconds = 0.55, slide = 0.5, vibrato = 0.3, wobble = 5 },
    hey = { seconds = 0.18, slide = 1.4, vibrato = 0 },
}
function sounds.voice(file, name, pitch, kind, volume)
    local shape = VOICES[kind]
    volume = volume or 0.26
    return file:sound{ name = name, seconds = shape.seconds, attack = 0.02, release = 0.06,
        vibrato = shape.vibrato, wobble = shape.wobble or 6,
        { wave = "triangle", pitch = pitch, slide = shape.slide, volume = volume },
        { wave = "sine", pitch = pitch * 2, slide = shape.slide, volume = 0.35 * volume },
        { wave = "noise", pitch = 1800, volume = 0.15 * volume, seconds = 0.05 } }
end

--- A little bell figure, for what is gained: a pickup, a part fitted, a target hit.
function sounds.chime(file, name, notes, volume)
    return file:sound{ name = name, wave = "bell", notes = notes or "E5 B5", tempo = 420, decay = 0.12,
        release = 0.15, volume = volume or 0.22 }
end

--- A soft menu tick at `pitch`.
function sounds.blip(file, name, pitch, slide, volume)
    return file:sound{ name = name, wave = "triangle", pitch = pitch, slide = slide or 1, seconds = 0.06,
        decay = 0.03, release = 0.03, volume = volume or 0.18 }
end

--- A wooden click, for latches, switches and levers.
function sounds.click(file, name, pitch, volume)
    volume = volume or 0.16
    return file:sound{ name = name, seconds = 0.05, decay = 0.012,
        { wave = "noise", pitch = 3000, volume = volume },
        { wave = "triangle", pitch = pitch or 700, slide = 0.5, volume = 0.6 * volume } }
end

--- A cork's pop, for shots and things that burst.
function sounds.pop(file, name, pitch, volume)
    volume = volume or 0.2
    return file:sound{ name = name, seconds = 0.09, decay = 0.025,
        { wave = "sine", pitch = pitch or 500, slide = 2.2, volume = volume },
        { wave = "noise", pitch = 1500, volume = 0.5 * volume, seconds = 0.04 } }
end

--- Something wet that lands and spreads.
function sounds.splat(file, name, volume)
    volume = volume or 0.18
    return file:sound{ name = name, seconds = 0.25, decay = 0.07,
        { wave = "noise", pitch = 800, slide = 0.4, volume = volume },
        { wave = "sine", pitch = 180, slide = 0.5, volume = 0.6 * volume, seconds = 0.12 } }
end

--- A line of dialog, "loc/dialog/english/NAME", mumbled at the speaker's `pitch`, with its loudness read for the jaw.
--- The children speak at about 200 (Tobrek) and 250 (Maren), the grown-ups lower.
function sounds.line(file, name, pitch, text)
    return file:sound{ name = "loc/dialog/english/" .. name, wave = "triangle", pitch = pitch, speech = text,
        volume = 0.4, attack = 0.02, release = 0.05, vibrato = 0.25, wobble = 4.5, lipSync = true }
end

--- Gives each door of a graph its sound: where a step's touch, or a gate on it, sets off a level switch, "doors/open"
--- (from the start-up file, so that it outlives the level) sounds as the switch is set off. Takes the graph's
--- description and returns it.
function sounds.doors(graph)
    local switches, steps = {}, {}
    local function walk(entry)
        if entry[1] == "levelSwitch" then switches[entry[2]] = true end
        for _, link in ipairs(entry.connections or {}) do
            local door = link[2]:match("^(.+)%.activate$")
            if door then steps[#steps + 1] = { link[1], door } end
        end
        for _, child in ipairs(entry) do
            if type(child) == "table" then walk(child) end
        end
    end
    walk(graph)
    graph.connections = graph.connections or {}
    for _, link in ipairs(steps) do
        local source, door = link[1], link[2]
        if switches[door] then
            graph[#graph + 1] = { "sndfx", door .. "_sound", sound = "doors/open", shared = true, oneShot = true }
            graph.connections[#graph.connections + 1] = { source, door .. "_sound.enable" }
        end
    end
    return graph
end

-- What each animation of a character says, by the animation's name. An animation played in a loop repeats its sound,
-- so a walk, a run or a gloat has none: footfalls come from the surface walked on.
local JUMP = { "jump_begin", "jump", "hop", "slide_jump", "stuck_jump", "jump_side_l", "jump_side_r",
               "hide_jump_l_attack" }
local LAND = { "jump_land", "jump_land_running", "jumpland", "jumpland_standing", "jump_land_holding",
               "jump_land_running_holding", "slide_jumpland" }
local SWING = { "attack", "attack_1", "attack_2", "attack_3", "attack_4", "attack_1_stilts", "fall_attack",
                "crouch_attack", "hide_surprise_r_attack", "throw_left", "throw_right", "fire_hit", "fire_hit_2",
                "fire_hit_3", "fire_miss_1", "fire_miss_2", "fire_miss_3" }
local HURT = { "ouch", "ouch_2", "ouch_holding", "ouch_2_holding", "stilt_ouch", "sidle_ouch", "fall_ouch", "ouch_pop",
               "hit_spin", "hit_slump", "hit_slump_recover" }
local FALL = { "defeat", "die" }
local NOTICE = { "detect" }
local BUMP = { "hit_wall", "fall_big" }

--- The sounds of a character made by `figures.character`: its footfalls ("walkl", "walkr", and "stiltsl", "stiltsr"
--- on stilts), and a voice and a body for its jumps, landings, blows, hurts, defeats and alarms. The voice's pitch
--- follows the figure's size, so that the children sound higher than the henchmen and a toad higher still.
function sounds.character(file, name, size)
    local dir = "characters/" .. name .. "/sounds/"
    local pitch = math.min(math.max(300 / math.sqrt(size), 150), 900)
    sounds.step(file, dir .. "walkl", size, 0)
    sounds.step(file, dir .. "walkr", size, 1)
    sounds.step(file, dir .. "stiltsl", size * 1.6, 0)
    sounds.step(file, dir .. "stiltsr", size * 1.6, 1)
    for _, anim in ipairs(JUMP) do sounds.voice(file, dir .. anim, pitch, "hup", 0.22) end
    for _, anim in ipairs(LAND) do sounds.thud(file, dir .. anim, size) end
    for _, anim in ipairs(SWING) do sounds.whoosh(file, dir .. anim, size, nil, 0.5) end
    for _, anim in ipairs(HURT) do sounds.voice(file, dir .. anim, pitch, "ouch") end
    for _, anim in ipairs(FALL) do sounds.voice(file, dir .. anim, pitch * 0.9, "oh") end
    for _, anim in ipairs(NOTICE) do sounds.voice(file, dir .. anim, pitch * 1.1, "hey", 0.22) end
    for _, anim in ipairs(BUMP) do sounds.thud(file, dir .. anim, size * 1.3) end
    sounds.pop(file, dir .. "shoot", 420)
    sounds.click(file, dir .. "use", 600)
    sounds.click(file, dir .. "activate", 800)
    sounds.chime(file, dir .. "pickup_low", "G5 D6", 0.16)
end

return sounds
