-- A creature on any number of legs, or on none.
--
--     crawler{length = 0.8, legs = 8, color = {0.2, 0.15, 0.25}, legColor = ..., eyes = ..., tail = 0.5}
--
-- `length` is that of the trunk, and `width`, `height` (of the trunk), `head` (its radius), `clearance` (under the
-- trunk), `reach` (of the legs sideways) and `tail` are in the same units. `wings` is their colour. The rig that comes
-- back has the measures `back` (the height of the trunk's middle), `headAt` and `headRadius`.

local rig = require "figures.rig"

local DARK = {0.08, 0.07, 0.1}
local SIDES = {L = -1, R = 1}
local TAIL_BONES = 3

local function interpreter(back, pairsOfLegs, spec)
    return function(p)
        local swing = (p.legL - p.legR) / 2
        local joints = {
            -- What lays a biped on its back rolls a crawler over.
            pelvis = {0.15 * (p.arms + p.armR) - 0.4 * p.lean, p.roll + 2 * p.tumble, p.spin + 0.3 * p.twist,
                      move = {0, 0.004 * p.lean * spec.length, p.lift > 0 and 2 * p.lift * back or p.lift * spec.clearance}},
            head = {-p.nod, 0, p.look},
            jaw = {-0.2 * math.abs(p.armR + p.arms), 0, 0},
        }
        for side, sign in pairs(SIDES) do
            for pair = 1, pairsOfLegs do
                local gait = pair % 2 == 0 and 1 or -1
                local raised = 0.25 * p[gait * sign > 0 and "kneeL" or "kneeR"] + 0.3 * p.outs
                joints[side .. "_leg" .. pair] = {0, -sign * raised, 0.7 * gait * swing}
            end
            if spec.wings then joints[side .. "_wing"] = {0, -sign * (swing + 10 * p.lean), 0} end
        end
        for bone = 1, spec.tail and TAIL_BONES or 0 do
            joints["tail" .. bone] = {0, 0, (bone % 2 == 0 and -1.3 or 0.8) * (swing + 3 * p.outs - 21 + p.look / 2)}
        end
        return joints
    end
end

local function addHead(figure, spec)
    local r, at = figure.headRadius, figure.headAt
    local function place(x, y, z) return {x * r, at[2] + y * r, at[3] + z * r} end
    figure:bone("head", "pelvis", place(0, -0.7, 0), r)
    figure:bone("jaw", "head", place(0, 0, -0.4))
    figure:ball("head", spec.color, at, {r, 1.2 * r, 0.85 * r})
    figure:ball("jaw", spec.legColor, place(0, 0.45, -0.5), {0.7 * r, 0.8 * r, 0.3 * r})
    for _, sign in pairs(SIDES) do
        figure:ball("head", spec.eyes, place(0.5 * sign, 0.7, 0.45), 0.32 * r)
        figure:ball("head", DARK, place(0.54 * sign, 0.93, 0.5), 0.16 * r)
    end
    figure:marker("mouth", place(0, 1.2, -0.2), "head")
    figure:marker("m_gun", place(0, 1.2, -0.2), "head", r)
end

local function addLegs(figure, spec, pairsOfLegs)
    local thickness = 0.11 * spec.height
    for pair = 1, pairsOfLegs do
        local along = pairsOfLegs == 1 and 0 or 1 - 2 * (pair - 1) / (pairsOfLegs - 1)
        for _, side in ipairs{"L", "R"} do
            local name, sign, y = side .. "_leg" .. pair, SIDES[side], 0.28 * along * spec.length
            local x = 0.35 * spec.width
            local hip = {sign * x, y, figure.back}
            local knee = {sign * (x + 0.6 * spec.reach), y + 0.3 * along * spec.reach, figure.back + 0.3 * spec.reach}
            figure:bone(name, "pelvis", hip)
            figure:rod(name, spec.legColor, hip, knee, 1.3 * thickness, thickness)
            figure:rod(name, spec.legColor, knee, {sign * (x + spec.reach), y + 0.6 * along * spec.reach, 0}, thickness, 0.5 * thickness)
        end
    end
end

local function addTail(figure, spec)
    local function place(bone)
        return {0, -0.42 * spec.length - spec.tail * bone / TAIL_BONES, figure.back - spec.clearance * bone / TAIL_BONES}
    end
    for bone = 1, TAIL_BONES do
        local radius = spec.tailRadius * (1 - (bone - 1) / TAIL_BONES)
        figure:bone("tail" .. bone, bone == 1 and "pelvis" or "tail" .. bone - 1, place(bone - 1))
        figure:rod("tail" .. bone, spec.tailColor, place(bone - 1), place(bone), radius, radius - 0.99 * spec.tailRadius / TAIL_BONES)
    end
end

local function addWings(figure, spec)
    for _, side in ipairs{"L", "R"} do
        local z = figure.back + 0.45 * spec.height
        figure:bone(side .. "_wing", "pelvis", {0, 0, z})
        figure:ball(side .. "_wing", spec.wings, {SIDES[side] * 0.5 * spec.length, 0, z}, {0.5 * spec.length, 0.22 * spec.length, 0.02 * spec.length})
    end
end

return function(options)
    local length, color = options.length or 1, options.color or {0.45, 0.38, 0.3}
    local spec = setmetatable(options, {__index = {
        length = length, width = 0.6 * length, height = 0.5 * length, head = 0.2 * length, clearance = 0.15 * length,
        reach = 0.25 * length, legs = 4, tailRadius = 0.1 * length, color = color, legColor = color, tailColor = color,
        eyes = {0.95, 0.9, 0.55},
    }})
    local back, pairsOfLegs = spec.clearance + spec.height / 2, spec.legs / 2

    local figure = rig.new(interpreter(back, pairsOfLegs, spec))
    figure.back, figure.headRadius = back, spec.head
    figure.headAt = {0, 0.45 * spec.length + 0.6 * spec.head, back + 0.15 * spec.height}
    figure:bone("pelvis", nil, {0, 0, back}, spec.width / 2)
    figure:ball("pelvis", spec.color, {0, 0, back}, {spec.width / 2, spec.length / 2, spec.height / 2})
    addHead(figure, spec)
    addLegs(figure, spec, pairsOfLegs)
    if spec.tail then addTail(figure, spec) end
    if spec.wings then addWings(figure, spec) end

    figure:marker("m_anchor", {0, 0, 0})
    figure:marker("m_head", figure.headAt)
    figure:marker("m_fx", {0, 0, back})
    return figure
end
