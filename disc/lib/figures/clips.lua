-- The movements that figures make, as poses that every kind of rig interprets in its own way.
--
-- A pose is a table of angles in degrees, all 0 at rest:
--   tumble, roll, spin     the whole figure: backwards, to its right, to its left
--   lean, twist, nod, look the upper body forwards and to the left; the head down and to the left
--   armL, outL, elbowL     an arm forwards and sideways, and its elbow; likewise R, or `arms`, `outs`, `elbows`
--   legL, kneeL            a leg forwards, and its knee; likewise R, or `legs`, `knees`; `spread` parts the legs
-- and `lift`, which raises the figure by a share of the height of its hips, and `stilts`, from 0 to 1.
--
-- A clip has a `duration` and either poses at even steps or `pose(phase)`. `travel` {x, y, z} and `turn` (degrees to
-- the left) are its root motion.

local sin, cos, max, TURN = math.sin, math.cos, math.max, 2 * math.pi

local function mix(...)
    local sum = {}
    for _, pose in ipairs{...} do
        for key, value in pairs(pose) do sum[key] = (sum[key] or 0) + value end
    end
    return sum
end

local rest = {outs = 7, elbows = 12}
local crouch = {lift = -0.22, legs = 48, knees = 85, lean = 25, arms = -25, elbows = 30, outs = 12}
local stretch = {arms = 140, outs = 20, legs = -8, knees = 15, nod = -12}
local airborne = {outs = 75, elbows = 25, legL = 35, kneeL = 55, legR = -10, kneeR = 30}
local flinch = {lean = -22, nod = -20, arms = 45, outs = 35, elbows = 60, knees = 20, legs = 12, lift = -0.03}
local flying = {tumble = 55, arms = 75, outs = 30, legs = 35, knees = 30, nod = 20}
local lying = {tumble = 88, lift = -0.8, outs = 50, legL = 10, kneeR = 20, look = 30}
local sitting = {lift = -0.8, legs = 85, lean = 15, arms = -20, outs = 20, nod = 20}
local windup = {armR = 165, elbowR = 70, twist = -35, lean = -10, armL = 40, outs = 15, legL = 15, legR = -12}
local strike = {armR = 75, twist = 30, lean = 20, armL = -30, outs = 10, legL = 30, kneeL = 30, legR = -20, lift = -0.05}
local guard = {arms = 30, elbows = 95, outs = 12, knees = 18, legs = 10, lift = -0.02}
local pushing = {lean = 28, arms = 105, elbows = 25, nod = -20}
local flat = {outs = 50, elbows = 10, nod = -5, spread = 6}
local hiding = {lift = -0.45, legs = 75, knees = 130, lean = 40, arms = 120, elbows = 110, nod = 25}
local onStilts = {stilts = 1, outs = 35, elbows = 20}

local function stride(swing, lean, bounce)
    return function(phase)
        local step, lifting = sin(TURN * phase), cos(TURN * phase)
        return {legL = swing * step, legR = -swing * step, armL = -swing * step, armR = swing * step,
                kneeL = swing * (0.3 + 1.3 * max(lifting, 0)), kneeR = swing * (0.3 + 1.3 * max(-lifting, 0)),
                elbows = 1.4 * swing, outs = 9, lean = lean, twist = 0.2 * swing * step, nod = -lean / 2,
                lift = bounce * (cos(2 * TURN * phase) - 1) / 2}
    end
end

local function cycle(duration, base, swing)
    return {duration = duration, pose = function(phase)
        local pose = {}
        for key, amount in pairs(swing) do pose[key] = amount * sin(TURN * phase) end
        return mix(base, pose)
    end}
end

local function walking(duration, swing, lean, extra, travel)
    local pose = stride(swing, lean, swing / 600)
    return {duration = duration, segments = 6, travel = travel, pose = function(phase) return mix(pose(phase), extra or {}) end}
end

local function sidestep(side, base)
    return {duration = 0.6, travel = {0.7 * side, 0, 0}, base, mix(base, {spread = 18, lift = -0.04, look = -50 * side}), base}
end

local function stiltStep(leg, other, distance)
    return {duration = 0.6, travel = {0, distance, 0}, mix(onStilts, {[leg] = -9, [other] = 9}),
            mix(onStilts, {roll = leg == "legL" and 4 or -4}), mix(onStilts, {[leg] = 9, [other] = -9})}
end

local function peek(side, nod) return {duration = 1, flat, mix(flat, {look = 70 * side, roll = -10 * side, nod = nod}), flat} end
local function turning(degrees) return {duration = 0.5, turn = degrees, pose = stride(15, 0, 0.02)} end

local clips = {
    idle = cycle(2.4, rest, {lean = 2, outs = 2, nod = -2}),
    idle_reset = {duration = 0.2, rest, rest},
    idle_active = cycle(1, guard, {knees = 6, lift = -0.015, twist = 5}),
    fidget = {duration = 2, rest, mix(rest, {look = 55, twist = 12}), mix(rest, {look = -55, twist = -12}), rest},
    wave = {duration = 1.6, rest, {outR = 150, elbowR = 30}, {outR = 115, elbowR = 30}, {outR = 150, elbowR = 30}, rest},
    talk = cycle(1.2, {arms = 20, elbows = 60, outs = 15}, {elbowL = 25, elbowR = -25, nod = 6}),
    gloat = {duration = 1.2, rest, mix(stretch, {lean = -15}), mix(guard, {lift = -0.1}), mix(stretch, {lean = -15}), rest},
    detect = {duration = 0.6, rest, mix(flinch, {lift = 0.2}), guard},

    walk = walking(0.9, 26, 3, nil, {0, 1.3, 0}),
    jog = walking(0.7, 38, 8, nil, {0, 2.2, 0}),
    run = walking(0.55, 50, 14, nil, {0, 2.8, 0}),
    stalk = walking(1.1, 30, 30, {arms = 50}, {0, 1.2, 0}),
    back = walking(0.9, -22, -4, {knees = 35, elbows = 50}, {0, -1.1, 0}),
    left = sidestep(-1, rest),
    right = sidestep(1, rest),
    turn_left = turning(90),
    turn_right = turning(-90),
    turn = turning(180),
    skid = {duration = 0.35, mix(flinch, {legL = 35}), mix(flinch, {legL = 25}), rest},
    hop = {duration = 0.45, crouch, mix(airborne, {lift = 0.35}), crouch},

    crouch = {duration = 0.1, rest, crouch},
    jump = {duration = 0.35, crouch, stretch, airborne},
    jump_fall = {duration = 0.25, airborne, mix(airborne, {outs = 30})},
    fall = cycle(0.5, mix(airborne, {outs = 30}), {armL = 30, armR = -30, legL = -15, legR = 15}),
    land = {duration = 0.25, crouch, rest},
    glide = cycle(1.2, {arms = 165, elbows = 15, knees = 25}, {legL = 12, legR = -12, roll = 4}),
    slide = cycle(0.8, mix(sitting, {outs = 50, lean = -25, nod = -20}), {roll = 6}),
    climb = walking(1.2, 35, 0, {arms = 130, legs = 35, knees = 30}),

    windup = {duration = 0.4, guard, windup},
    attack = {duration = 0.6, guard, windup, strike, guard},
    punch = {duration = 0.45, guard, mix(strike, {armR = 15}), strike, guard},
    shoot = {duration = 0.35, {armR = 85}, {armR = 105, elbowR = 25, lean = -8}, {armR = 85}},
    reach = {duration = 0.7, rest, {lean = 35, arms = 80, knees = 30, legs = 20, lift = -0.05}, rest},
    grab = cycle(0.6, {lean = 15, arms = 95}, {elbowL = 25, elbowR = -25}),
    conduct = cycle(0.8, {arms = 80, elbows = 40, outs = 25}, {arms = 30, outs = -15, nod = 8}),
    push_idle = cycle(1.5, mix(pushing, {legL = 20, kneeL = 25, legR = -20}), {lean = 2}),
    push_start = {duration = 0.3, rest, pushing},
    push = {duration = 1, segments = 6, pose = function(phase)
        local step = stride(24, 0, 0.02)(phase)
        return mix(pushing, {legL = step.legL, legR = step.legR, kneeL = step.kneeL, kneeR = step.kneeR})
    end},
    push_finish = {duration = 0.3, pushing, rest},

    ouch = {duration = 0.5, rest, flinch, rest},
    stagger = {duration = 0.8, travel = {0, -0.8, 0}, flinch, mix(flying, {tumble = -30}), crouch, rest},
    hit_flight = {duration = 0.3, flinch, flying},
    hit_flight_idle = cycle(0.5, flying, {armL = 20, armR = -20}),
    hit_slump = {duration = 0.4, flying, lying},
    lie = cycle(1.5, lying, {lean = 2}),
    hit_getup = {duration = 0.7, lying, sitting, crouch, rest},
    defeat = {duration = 1.2, flinch, mix(flinch, {roll = 15, spin = 40}), flying, lying, lying},
    stuck = cycle(0.7, mix(crouch, {outs = 45}), {twist = 25, roll = 6}),
    hide = {duration = 0.4, rest, hiding},
    hidden = cycle(1.5, hiding, {look = 15}),
    emerge = {duration = 0.5, hiding, rest},
    spin = {duration = 0.6, segments = 6, pose = function(phase) return {spin = 360 * phase, outs = 70} end},

    sidle_idle = cycle(2, flat, {look = 20}),
    sidle_left = sidestep(-1, flat),
    sidle_right = sidestep(1, flat),
    sidle_corner_left = peek(1, 0),
    sidle_corner_right = peek(-1, 0),
    sidle_ledge_left = peek(1, 35),
    sidle_ledge_right = peek(-1, 35),

    stilt_idle = cycle(2, onStilts, {roll = 2, outL = 10, outR = -10}),
    stilt_idle_reset = {duration = 0.2, onStilts, onStilts},
    stilt_activate = {duration = 0.6, crouch, onStilts},
    stilt_deactivate = {duration = 0.6, onStilts, crouch, rest},
    stilt_ouch = {duration = 0.6, onStilts, mix(onStilts, {lean = -25, outs = 60}), onStilts},
    stilt_step_left = stiltStep("legL", "legR", 1.2),
    stilt_step_right = stiltStep("legR", "legL", 1.2),
    stilt_step_back_left = stiltStep("legR", "legL", -0.8),
    stilt_step_back_right = stiltStep("legL", "legR", -0.8),
}

--- For the game's animation names that no clip has: the first pattern that matches chooses.
local aliases = {
    {"^stilt_idle_reset", "stilt_idle_reset"}, {"^idle_reset", "idle_reset"}, {"^idle_active", "idle_active"},
    {"hidden_begin", "hide"}, {"hidden_end", "emerge"}, {"hidden", "hidden"}, {"^hide.*idle", "hidden"},
    {"^crouch_idle", "hidden"}, {"^stuck", "stuck"}, {"^hit_slump_idle", "lie"}, {"^hit_wall", "ouch"},
    {"^sidle_l", "sidle_left"}, {"^sidle_r", "sidle_right"}, {"^sidle_fidget", "sidle_idle"},
    {"^activate_push", "push_start"}, {"^push_anim", "push_start"}, {"^ouch_2", "stagger"}, {"ouch", "ouch"},
    {"^jump_?land", "land"}, {"^jump_ant", "crouch"}, {"^jump_fall_idle", "fall"}, {"^jump_down", "jump_fall"},
    {"^jump_fall", "jump_fall"}, {"^slide", "slide"}, {"windup", "windup"}, {"attack", "attack"}, {"throw", "attack"},
    {"^jump", "jump"}, {"^fall", "fall"}, {"^hover", "fall"}, {"^fly", "fall"}, {"^prop_shoes", "glide"},
    {"^umbrella", "glide"}, {"^climb", "climb"}, {"^conduct", "conduct"}, {"back", "back"}, {"left", "left"},
    {"right", "right"}, {"^strafe_forward", "walk"}, {"^turn", "turn"}, {"^walk", "walk"}, {"^jog", "jog"},
    {"^run", "run"}, {"^skid", "skid"}, {"^die", "defeat"}, {"^defeat", "defeat"}, {"^caught", "defeat"},
    {"^gloat", "gloat"}, {"^taunt", "gloat"}, {"^teleport", "spin"}, {"^pickup", "reach"}, {"^open", "reach"},
    {"^release", "reach"}, {"activate", "reach"}, {"^use", "shoot"}, {"^recoil", "shoot"}, {"^fidget_[13579]$", "wave"},
    {"^fidget", "fidget"}, {"idle", "idle"}, {"^initial", "idle"},
}

local module = {mix = mix}

--- The clip of that name, or the one that suits an animation of that name.
function module.find(name)
    if clips[name] then return clips[name] end
    for _, alias in ipairs(aliases) do
        if name:find(alias[1]) then return clips[alias[2]] end
    end
    error(("no clip suits the animation %q: give it one, as in {%q, \"idle\"}"):format(name, name), 0)
end

--- The pose of a clip at a phase from 0 to 1.
function module.sample(clip, phase)
    if clip.pose then return clip.pose(phase) end
    local position = math.min(phase, 1) * (#clip - 1)
    local index = math.min(math.floor(position), #clip - 2)
    local t = position - index
    t = t * t * (3 - 2 * t)
    local pose = {}
    for key, value in pairs(clip[index + 1]) do pose[key] = value * (1 - t) end
    for key, value in pairs(clip[index + 2]) do pose[key] = (pose[key] or 0) + value * t end
    return pose
end

return module
