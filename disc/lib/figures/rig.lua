-- A skeleton with its markers and its skin, and the writing of its body and animations.
-- At rest no bone is turned, so every bone's frame has x to the right, y forwards and z up, with the feet at z = 0.

local clips = require "figures.clips"
local skin = require "figures.skin"

local rig = {}
rig.__index = rig

local ROOT_MOTION = "m_root"
local SWATCH_TEXELS = 4
--- For each level of detail: the share of faces, and the size below which parts are left out.
local DETAIL = {{1, 0}, {0.5, 0.06}}

--- `interpret(pose)` turns a pose (see clips.lua) into a table by bone name of {x, y, z} angles in degrees, each
--- perhaps with a `move` {x, y, z} and a `scale`.
function rig.new(interpret)
    return setmetatable({interpret = interpret, bones = {}, byName = {}, markers = {{ROOT_MOTION}}, parts = {}}, rig)
end

local function plus(a, b, factor)
    factor = factor or 1
    return {a[1] + b[1] * factor, a[2] + b[2] * factor, a[3] + b[3] * factor}
end

--- `at` is the joint's place in the figure, `size` the radius of its collision sphere.
function rig:bone(name, parent, at, size)
    local translate = parent and plus(at, self.byName[parent].at, -1) or at
    self.byName[name] = {index = #self.bones, at = at, parent = parent, translate = translate}
    self.bones[#self.bones + 1] = {name, parent = parent, translate = translate, size = size}
end

--- A marker at a place in the figure, which follows `bone` if one is given.
function rig:marker(name, at, bone, size)
    self.markers[#self.markers + 1] = {name, translate = at, size = size, bone = bone}
end

--- The parts of the skin, at places in the figure; see skin.lua.
for _, shape in ipairs{"ball", "rod", "lathe"} do
    rig[shape] = function(self, bone, ...)
        local index, arguments = self.byName[bone].index, {...}
        self.parts[#self.parts + 1] = function(mesh) mesh[shape](mesh, index, unpack(arguments)) end
        return self
    end
end

--- Writes the body `name` into `file` and starts the file "NAME_anims.res" that the game loads with every body it loads
--- by name, and returns that file: a character's animations go there, and a prop whose few animations lie beside its
--- body leaves it empty.
function rig:writeBody(file, name)
    local swatches, lods = {}, {}
    for level, detail in ipairs(DETAIL) do
        local mesh = skin.new(swatches, unpack(detail))
        for _, part in ipairs(self.parts) do part(mesh) end
        lods[level] = {{material = name .. "/skin", vertices = mesh.vertices, faces = mesh.faces}}
    end
    local colors = file:texture{name = name .. "/colors", width = skin.SWATCHES * SWATCH_TEXELS, height = SWATCH_TEXELS,
                                pixel = function(u)
        return unpack(swatches[math.floor(u * skin.SWATCHES) + 1] or swatches[1])
    end}
    file:material{name = name .. "/skin", lit = true, texture = colors}

    local markers = {}
    for index, marker in ipairs(self.markers) do
        markers[index] = {marker[1], translate = marker.translate, size = marker.size}
    end
    file:body{name = name, bones = self.bones, markers = markers, rootMotion = ROOT_MOTION, lods = lods}
    return disc.resources(name .. "_anims.res")
end

local function turned(point, angles)
    point = {unpack(point)}
    for axis = 1, 3 do
        local a, b = axis % 3 + 1, (axis + 1) % 3 + 1
        local sine, cosine = math.sin(math.rad(angles[axis])), math.cos(math.rad(angles[axis]))
        point[a], point[b] = point[a] * cosine - point[b] * sine, point[a] * sine + point[b] * cosine
    end
    return point
end

local STILL, ORIGIN = {0, 0, 0}, {0, 0, 0}

--- Where a place in the figure that follows `name` is when the bones stand as in `joints`.
function rig:follow(name, at, joints)
    local point = plus(at, self.byName[name].at, -1)
    while name do
        local bone, joint = self.byName[name], joints[name] or STILL
        point = plus(plus(turned(point, joint), bone.translate), joint.move or ORIGIN)
        name = bone.parent
    end
    return point
end

--- The right arm of an animation called "..._holding" points what it holds.
local function holding(pose, low)
    pose = clips.mix(pose)
    pose.armR, pose.elbowR, pose.outR = (low and 25 or 55) - (pose.arms or 0), 35 - (pose.elbows or 0), 0
    return pose
end

--- `options` may override the clip's `duration`, `travel` and `turn`, and adds `markers` as file:anim takes them.
function rig:writeAnim(file, name, clip, options)
    local sampled = {}
    local function joints(phase)
        if not sampled[phase] then
            local pose = clips.sample(clip, phase)
            if name:find("_holding") or name:find("/strafe") then pose = holding(pose, name:find("_down$")) end
            sampled[phase] = self.interpret(setmetatable(clips.mix(pose), {__index = function() return 0 end}))
        end
        return sampled[phase]
    end

    local bones, markers = {}, {}
    for bone, first in pairs(joints(0)) do
        local translate = self.byName[bone].translate
        bones[bone] = {
            rotate = function(phase)
                local joint = joints(phase)[bone]
                return math.rad(joint[1]), math.rad(joint[2]), math.rad(joint[3])
            end,
            translate = first.move and function(phase) return plus(translate, joints(phase)[bone].move) end,
            scale = first.scale and function(phase) return joints(phase)[bone].scale end,
        }
    end
    for _, marker in ipairs(self.markers) do
        if marker.bone then
            markers[marker[1]] = {translate = function(phase) return self:follow(marker.bone, marker.translate, joints(phase)) end}
        end
    end
    local travel, turn = options.travel or clip.travel, options.turn or clip.turn
    markers[ROOT_MOTION] = {
        translate = travel and function(phase) return plus(ORIGIN, travel, phase) end,
        rotate = turn and function(phase) return 0, 0, math.rad(turn) * phase end,
    }
    for marker, motion in pairs(options.markers or {}) do markers[marker] = motion end

    return file:anim{name = name, duration = options.duration or clip.duration, bones = bones, markers = markers,
                     segments = clip.segments or (clip.pose and 4 or #clip - 1)}
end

--- Writes a ball of `color` and radius `size` as the body `path` in `file`, for props and effects that only need
--- something to see, and returns `path`.
function rig.bead(file, path, color, size)
    local body = rig.new(function() return {} end)
    body:bone("bead", nil, {0, 0, 0}, size)
    body:ball("bead", color, {0, 0, 0}, size)
    body:writeBody(file, path)
    return path
end

return rig
