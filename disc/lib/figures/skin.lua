-- The skin of a figure: rounded parts, each on one bone and in one colour, gathered into a single mesh.
-- Skinned vertices carry no colour, so each part points at its swatch in a strip of texture.

local skin = {}
skin.__index = skin

skin.SWATCHES = 16

--- `detail` scales the number of faces; parts smaller than `smallest` are left out.
--- `swatches` is the list of colours, which the levels of detail of one figure share and add to.
function skin.new(swatches, detail, smallest)
    return setmetatable({vertices = {}, faces = {}, swatches = swatches, detail = detail, smallest = smallest}, skin)
end

local function swatchOf(swatches, color)
    for index, known in ipairs(swatches) do
        if known[1] == color[1] and known[2] == color[2] and known[3] == color[3] then return index end
    end
    assert(#swatches < skin.SWATCHES, "a figure has too many colours")
    swatches[#swatches + 1] = color
    return #swatches
end

local function cross(a, b) return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]} end

local function unit(v)
    local length = math.sqrt(v[1] ^ 2 + v[2] ^ 2 + v[3] ^ 2)
    return {v[1] / length, v[2] / length, v[3] / length}
end

--- Spins `profile`, a list of {fraction of the way from `from` to `to`, radius}, about that line.
--- The cross-section is squashed to `flatten` along its second axis, which is y for an upright part.
function skin:lathe(bone, color, from, to, profile, sides, flatten)
    sides = math.max(3, math.floor(sides * self.detail + 0.5))
    local span = {to[1] - from[1], to[2] - from[2], to[3] - from[3]}
    local axis = unit(span)
    local v = unit(cross(axis, math.abs(axis[1]) < 0.9 and {1, 0, 0} or {0, 1, 0}))
    local u = cross(v, axis)
    local uv = {(swatchOf(self.swatches, color) - 0.5) / skin.SWATCHES, 0.5}

    local previous
    for _, ring in ipairs(profile) do
        local indices = {}
        for side = 1, ring[2] > 0 and sides or 1 do
            local angle = 2 * math.pi * (side - 0.5) / sides
            local across, deep = ring[2] * math.cos(angle), ring[2] * math.sin(angle) * (flatten or 1)
            local vertex = {bone = bone, uv = uv}
            for i = 1, 3 do vertex[i] = from[i] + span[i] * ring[1] + u[i] * across + v[i] * deep end
            self.vertices[#self.vertices + 1] = vertex
            indices[side] = #self.vertices
        end
        if previous then self:join(previous, indices, sides) end
        previous = indices
    end
end

--- Either ring may be a single point.
function skin:join(lower, upper, sides)
    for side = 1, sides do
        local next = side % sides + 1
        local face
        if #lower == 1 then
            face = {lower[1], upper[next], upper[side]}
        elseif #upper == 1 then
            face = {lower[side], lower[next], upper[1]}
        else
            face = {lower[side], lower[next], upper[next], upper[side]}
        end
        self.faces[#self.faces + 1] = face
    end
end

--- An ellipsoid; `size` is a radius, or the three of them.
function skin:ball(bone, color, at, size)
    local x, y, z = size, size, size
    if type(size) == "table" then x, y, z = unpack(size) end
    local largest = math.max(x, y, z)
    if largest < self.smallest then return end

    local sides = largest < 0.05 and 5 or largest < 0.12 and 6 or 10
    local bands = math.max(2, math.floor(sides * self.detail * 0.6 + 0.5))
    local profile = {{0, 0}}
    for band = 1, bands - 1 do
        local angle = math.pi * band / bands
        profile[band + 1] = {(1 - math.cos(angle)) / 2, x * math.sin(angle)}
    end
    profile[bands + 1] = {1, 0}
    self:lathe(bone, color, {at[1], at[2], at[3] - z}, {at[1], at[2], at[3] + z}, profile, sides, y / x)
end

--- A closed rod that tapers from `radius` to `endRadius`; 0 makes it a cone.
function skin:rod(bone, color, from, to, radius, endRadius, flatten)
    endRadius = endRadius or radius
    local profile = {{-0.04, 0}, {0, radius}, {1, endRadius}, endRadius > 0 and {1.04, 0} or nil}
    self:lathe(bone, color, from, to, profile, math.max(radius, endRadius) < 0.1 and 6 or 10, flatten)
end

return skin
