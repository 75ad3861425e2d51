-- A figure on two legs.
--
--     biped{height = 1.8, build = 1.3, top = {0.2, 0.3, 0.6}, hair = ..., hat = "top", hatColor = ...}
--
-- `head` is the head's share of the height and `build` scales the girth. The colours are `skin`, `hair`, `top`,
-- `sleeves`, `trousers`, `shoes`, `skirt` and `hatColor`; no `hair` or `skirt` means none. `hat` is "top", "cap",
-- "cone" or "bonnet". `stilts` is their length. The rig that comes back has the measures `hips`, `shoulders`,
-- `headAt`, `headRadius` and `hand` (the right one) for whoever adds parts or markers.

local rig = require "figures.rig"

local WHITE, DARK, LIPS = {0.95, 0.95, 0.92}, {0.08, 0.07, 0.1}, {0.55, 0.16, 0.16}
local SIDES = {L = -1, R = 1}
local FOLDED = 0.02

local function interpreter(hips, stilts)
    return function(p)
        local joints = {
            pelvis = {p.tumble, p.roll, p.spin, move = {0, 0, p.lift * hips + p.stilts * (stilts or 0)}},
            spine1 = {-p.lean, 0, p.twist},
            head = {-p.nod, 0, p.look},
        }
        for side, sign in pairs(SIDES) do
            joints[side .. "_arm"] = {p.arms + p["arm" .. side], -sign * (p.outs + p["out" .. side]), 0}
            joints[side .. "_forearm"] = {p.elbows + p["elbow" .. side], 0, 0}
            joints[side .. "_thigh"] = {p.legs + p["leg" .. side], -sign * p.spread, 0}
            joints[side .. "_shin"] = {-p.knees - p["knee" .. side], 0, 0}
            if stilts then
                local length = math.max(p.stilts, FOLDED)
                joints[side .. "_stilt_1"] = {0, 0, 0, scale = {length, length, length}}
            end
        end
        return joints
    end
end

local function addHat(figure, style, color)
    local r, z = figure.headRadius, figure.headAt[3]
    if style == "top" then
        figure:rod("head", color, {0, 0, z + 0.6 * r}, {0, 0, z + 0.72 * r}, 1.45 * r)
        figure:rod("head", color, {0, 0, z + 0.7 * r}, {0, 0, z + 2 * r}, 0.85 * r, 0.95 * r)
    elseif style == "cap" then
        figure:ball("head", color, {0, 0, z + 0.6 * r}, {1.03 * r, 1.03 * r, 0.6 * r})
        figure:ball("head", color, {0, 0.85 * r, z + 0.55 * r}, {0.75 * r, 0.7 * r, 0.1 * r})
    elseif style == "cone" then
        figure:rod("head", color, {0, 0, z + 0.6 * r}, {0, -0.3 * r, z + 2.6 * r}, 1.1 * r, 0)
    elseif style == "bonnet" then
        figure:ball("head", color, {0, -0.3 * r, z + 0.15 * r}, {1.18 * r, 1.02 * r, 1.15 * r})
    end
end

--- A face on the bones "head" and "jaw", for a head of radius `r` about `at`. It looks along `facing`, 1 or -1.
local function addFace(figure, at, r, spec, facing)
    local function place(x, y, z) return {at[1] + x * r, at[2] + y * r * facing, at[3] + z * r} end
    figure:ball("head", spec.skin, at, r)
    figure:ball("head", spec.skin, place(0, 0.98, -0.14), 0.13 * r * (spec.nose or 1))
    for _, sign in pairs(SIDES) do
        figure:ball("head", WHITE, place(0.36 * sign, 0.8, 0.1), {0.21 * r, 0.14 * r, 0.25 * r})
        figure:ball("head", DARK, place(0.35 * sign, 0.91, 0.08), {0.12 * r, 0.08 * r, 0.15 * r})
    end
    figure:ball("jaw", LIPS, place(0, 0.8, -0.46), {0.26 * r, 0.1 * r, 0.08 * r})
    if spec.hair then figure:ball("head", spec.hair, place(0, -0.2, 0.22), {1.08 * r, 1.02 * r, 0.96 * r}) end
end

local function addArm(figure, side, spec, girth)
    local x, z = SIDES[side] * 1.2 * girth, figure.shoulders - 0.25 * girth
    local length, thickness = 0.42 * figure.shoulders, 0.3 * girth
    local shoulder, elbow, hand = {x, 0, z}, {x, 0, z - length / 2}, {x, 0, z - length}
    figure:bone(side .. "_arm", "spineEnd", shoulder)
    figure:bone(side .. "_forearm", side .. "_arm", elbow)
    figure:ball(side .. "_arm", spec.sleeves, shoulder, 1.2 * thickness)
    figure:rod(side .. "_arm", spec.sleeves, shoulder, elbow, 1.1 * thickness, thickness)
    figure:rod(side .. "_forearm", spec.sleeves, elbow, hand, thickness, 0.85 * thickness)
    figure:ball(side .. "_forearm", spec.skin, hand, 1.2 * thickness)
    figure.hand = hand
end

local function addLeg(figure, side, spec, girth)
    local x, thickness = SIDES[side] * 0.5 * girth, 0.42 * girth
    local hip, knee, ankle = {x, 0, figure.hips}, {x, 0, 0.52 * figure.hips}, {x, 0, 0.6 * thickness}
    figure:bone(side .. "_thigh", "pelvis", hip)
    figure:bone(side .. "_shin", side .. "_thigh", knee)
    figure:rod(side .. "_thigh", spec.trousers, hip, knee, 1.1 * thickness, 0.9 * thickness)
    figure:rod(side .. "_shin", spec.trousers, knee, ankle, 0.9 * thickness, 0.7 * thickness)
    figure:ball(side .. "_shin", spec.shoes, {x, 0.6 * thickness, 0.7 * thickness}, {thickness, 1.8 * thickness, 0.75 * thickness})
    if spec.stilts then
        local stilt = side .. "_stilt_"
        figure:bone(stilt .. 1, side .. "_shin", ankle)
        figure:bone(stilt .. 5, stilt .. 1, {x, 0, -0.5 * spec.stilts})
        figure:bone(stilt .. 6, stilt .. 5, {x, 0, -spec.stilts})
        figure:rod(stilt .. 1, {0.62, 0.45, 0.25}, ankle, {x, 0, -0.97 * spec.stilts}, 0.5 * thickness)
        figure:ball(stilt .. 6, DARK, {x, 0, 0.5 * thickness - spec.stilts}, 0.7 * thickness)
    end
end

local function addTrunk(figure, spec, girth)
    local hips, shoulders = figure.hips, figure.shoulders
    figure:bone("pelvis", nil, {0, 0, hips}, girth)
    -- A figure that rides on this one is stuck to spine0, which therefore never moves against the pelvis.
    figure:bone("spine0", "pelvis", {0, 0, hips})
    figure:bone("spine1", "spine0", {0, 0, hips + 0.15 * (shoulders - hips)})
    figure:bone("spineEnd", "spine1", {0, 0, shoulders}, girth)
    figure:bone("pim_backpack_root", "spineEnd", {0, -0.8 * girth, (hips + shoulders) / 2})
    figure:ball("pelvis", spec.trousers, {0, 0, hips}, {girth, 0.78 * girth, 0.6 * girth})
    figure:lathe("spine1", spec.top, {0, 0, hips}, {0, 0, shoulders},
                 {{-0.05, 0}, {0, 1.05 * girth}, {0.45, girth * (spec.belly or 1)}, {0.88, 1.05 * girth}, {1.06, 0.45 * girth}, {1.1, 0}}, 10, 0.78)
    if spec.skirt then figure:rod("pelvis", spec.skirt, {0, 0, 0.5 * hips}, {0, 0, 1.1 * hips}, 1.9 * girth, girth, 0.9) end
end

local biped = setmetatable({addFace = addFace}, {__call = function(_, options)
    local spec = setmetatable(options, {__index = {
        height = 1.8, head = 0.2, build = 1, skin = {0.93, 0.72, 0.58}, top = {0.4, 0.4, 0.45}, sleeves = options.top or {0.4, 0.4, 0.45},
        trousers = {0.2, 0.2, 0.26}, shoes = {0.16, 0.11, 0.09}, hatColor = DARK,
    }})
    local radius = spec.height * spec.head / 2
    local shoulders = spec.height - 1.95 * radius
    local girth = 0.1 * spec.height * spec.build
    local hips = 0.56 * shoulders

    local figure = rig.new(interpreter(hips, spec.stilts))
    figure.hips, figure.shoulders, figure.headRadius, figure.headAt = hips, shoulders, radius, {0, 0, spec.height - radius}
    addTrunk(figure, spec, girth)
    figure:bone("head", "spineEnd", {0, 0, shoulders + 0.2 * radius}, radius)
    figure:bone("jaw", "head", {0, 0.3 * radius, spec.height - 1.35 * radius})
    addFace(figure, figure.headAt, radius, spec, 1)
    addHat(figure, spec.hat, spec.hatColor)
    for _, side in ipairs{"L", "R"} do
        addArm(figure, side, spec, girth)
        addLeg(figure, side, spec, girth)
    end

    figure:marker("m_anchor", {0, 0, 0})
    -- The head marker rides on the head, so that whatever lifts her (the stilts) lifts what the camera looks at.
    figure:marker("m_head", figure.headAt, "head")
    figure:marker("m_fx", {0, 0, hips})
    figure:marker("m_gun", figure.hand, "R_forearm", 0.3)
    return figure
end})

return biped
