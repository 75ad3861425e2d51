-- Levels of box-shaped rooms joined by doorways: each room is a cell with its floor, walls and ceiling, each doorway a
-- portal, and the solid surfaces one collision record.
--
--     room.level(file, {name = "hall", graph = "hall/graph",
--         rooms = {{name = "kitchen", min = {0, 0}, size = {10, 8, 3}, floor = {0.6, 0.5, 0.3}, walls = {...},
--                   lights = {0}},
--                  {name = "pantry", min = {10, 0}, size = {6, 8, 3}}},
--         doors = {{1, 2, at = 4, width = 1.6, height = 2.2}}})
--
-- Rooms lie on the floor z = 0 and share a wall where one's side meets the other's; a door sits in that wall, `at` along
-- it from the lower corner (the middle by default). `min` is the room's lower x, y corner and `size` its width (x),
-- depth (y) and height. Colours tint generated textures: boards on the floor, bricks on the walls. `navigation`, the
-- polygons of the level's navigation mesh, goes in as it stands. Returns the name of the level record, and the meshes
-- of room i are "NAME/i/floor" and so on. `meshes` adds placements of meshes of one's own, and `solids` surfaces
-- ({vertices, faces}) to the level's collision.

local room = {}

local FLOOR = {0.55, 0.42, 0.28}
local WALLS = {0.72, 0.66, 0.58}
local CEILING = {0.85, 0.85, 0.8}
local DRAW_DISTANCE = 1000
-- Where two rooms share a wall, each room's side of it stands half this far out from the plane in the collision, and
-- the doorways' sides close the gap: two faces back to back in one plane let a box or a ball that reaches the plane
-- take the far room's face for its own and pass through, and let the camera see the far side of the wall.
local WALL_THICKNESS = 0.2

local function scaled(color, factor)
    return {color[1] * factor, color[2] * factor, color[3] * factor}
end

-- Rooms of one colour and pattern share their material.
local function material(file, name, color, pattern)
    local key = string.format("%s/%s/%g,%g,%g", name:match("^[^/]*"), pattern or "plain", color[1], color[2], color[3])
    if file:has(key) then return key end
    name = key
    local paint = {{"fill", color = color}}
    if pattern == "boards" then
        paint[2] = {"bricks", cells = {1, 8}, shift = 0, joint = 1, color = scaled(color, 0.8)}
    elseif pattern == "bricks" then
        paint[2] = {"bricks", cells = {4, 8}, color = scaled(color, 0.85)}
    end
    paint[#paint + 1] = {"noise", cells = 4, amount = 0.08}
    local texture = file:texture{name = name .. "/texture", width = 64, paint = paint}
    return file:material{name = name, texture = texture}
end

-- The box of a room, as {x0, y0, z0} and {x1, y1, z1}.
local function bounds(spec)
    local x, y = spec.min[1], spec.min[2]
    return {x, y, 0}, {x + spec.size[1], y + spec.size[2], spec.size[3]}
end

-- Which wall of room `a` a door to room `b` is in: the axis across it (1 for x, 2 for y) and its coordinate.
local function sharedWall(a, b)
    local amin, amax = bounds(a)
    local bmin, bmax = bounds(b)
    for axis = 1, 2 do
        if amax[axis] == bmin[axis] then return axis, amax[axis] end
        if amin[axis] == bmax[axis] then return axis, amin[axis] end
    end
    error("rooms " .. (a.name or "?") .. " and " .. (b.name or "?") .. " share no wall", 3)
end

-- A point of the wall across `axis` at `level`: `along` the wall and `up` from the floor.
local function wallPoint(axis, level, along, up)
    if axis == 1 then return {level, along, up} end
    return {along, level, up}
end

-- The quads of a wall from `from` to `to` along it, `height` tall, with gaps for `openings` ({start, end, top}), each
-- facing into the room: towards +axis when `inwards` is 1.
local function wallFaces(axis, level, from, to, height, openings, inwards, vertices, faces)
    table.sort(openings, function(p, q) return p[1] < q[1] end)
    local function quad(a0, a1, z0, z1)
        if a1 - a0 <= 0 or z1 - z0 <= 0 then return end
        local n = #vertices
        local corners = {{a0, z0}, {a1, z0}, {a1, z1}, {a0, z1}}
        for _, c in ipairs(corners) do
            local p = wallPoint(axis, level, c[1], c[2])
            p.uv = {c[1] / 2, -c[2] / 2}
            vertices[#vertices + 1] = p
        end
        -- Counter-clockwise seen from inside the room.
        local flip = (axis == 1) ~= (inwards > 0)
        faces[#faces + 1] = flip and {n + 4, n + 3, n + 2, n + 1} or {n + 1, n + 2, n + 3, n + 4}
    end
    local cursor = from
    for _, gap in ipairs(openings) do
        quad(cursor, gap[1], 0, height)
        quad(gap[1], gap[2], gap[3], height)
        cursor = gap[2]
    end
    quad(cursor, to, 0, height)
end

-- A quad of the corners `a`, `b`, `c`, `d` in turn, wound to face along `normal`.
local function facing(a, b, c, d, normal, vertices, faces)
    local u = {b[1] - a[1], b[2] - a[2], b[3] - a[3]}
    local w = {d[1] - a[1], d[2] - a[2], d[3] - a[3]}
    local cross = {u[2] * w[3] - u[3] * w[2], u[3] * w[1] - u[1] * w[3], u[1] * w[2] - u[2] * w[1]}
    local n = #vertices
    for _, p in ipairs{a, b, c, d} do vertices[#vertices + 1] = {p[1], p[2], p[3]} end
    local dot = cross[1] * normal[1] + cross[2] * normal[2] + cross[3] * normal[3]
    faces[#faces + 1] = dot > 0 and {n + 1, n + 2, n + 3, n + 4} or {n + 4, n + 3, n + 2, n + 1}
end

-- The sides and the top of a doorway through a shared wall, across its thickness, each facing into the opening.
local function doorwaySides(axis, level, gap, vertices, faces)
    local near, far = level - WALL_THICKNESS / 2, level + WALL_THICKNESS / 2
    local along = {0, 0, 0}
    for side, at in ipairs{gap[1], gap[2]} do
        along[3 - axis] = side == 1 and 1 or -1
        facing(wallPoint(axis, near, at, 0), wallPoint(axis, far, at, 0), wallPoint(axis, far, at, gap[3]),
               wallPoint(axis, near, at, gap[3]), along, vertices, faces)
    end
    facing(wallPoint(axis, near, gap[1], gap[3]), wallPoint(axis, far, gap[1], gap[3]),
           wallPoint(axis, far, gap[2], gap[3]), wallPoint(axis, near, gap[2], gap[3]), {0, 0, -1}, vertices, faces)
end

-- Whether another room's side lies in the wall of room `i` across `axis` at `level`, beside some of it.
local function shared(rooms, i, axis, level)
    local min, max = bounds(rooms[i])
    local other = 3 - axis
    for j, r in ipairs(rooms) do
        local rmin, rmax = bounds(r)
        if j ~= i and (rmin[axis] == level or rmax[axis] == level) and rmin[other] < max[other] and
           rmax[other] > min[other] then
            return true
        end
    end
    return false
end

local function horizontal(min, max, z, up, vertices, faces)
    local n = #vertices
    for _, c in ipairs{{min[1], min[2]}, {max[1], min[2]}, {max[1], max[2]}, {min[1], max[2]}} do
        vertices[#vertices + 1] = {c[1], c[2], z, uv = {c[1] / 2, c[2] / 2}}
    end
    faces[#faces + 1] = up and {n + 1, n + 2, n + 3, n + 4} or {n + 4, n + 3, n + 2, n + 1}
end

--- Writes the level and its meshes, materials, textures and collision into `file`.
function room.level(file, spec)
    local name, rooms, doors = spec.name, spec.rooms, spec.doors or {}
    local cells, portals, meshes, solids = {}, {}, {}, {}
    local openings = {}  -- openings[i][axis .. ":" .. level] = {{start, end, top}, ...}
    for i = 1, #rooms do openings[i] = {} end

    for _, door in ipairs(doors) do
        local a, b = rooms[door[1]], rooms[door[2]]
        local axis, level = sharedWall(a, b)
        local other = 3 - axis
        local amin, amax = bounds(a)
        local bmin, bmax = bounds(b)
        local low, high = math.max(amin[other], bmin[other]), math.min(amax[other], bmax[other])
        local width, height = door.width or 1.6, door.height or 2.2
        local middle = door.at and (low + door.at) or (low + high) / 2
        local gap = {middle - width / 2, middle + width / 2, height}
        for _, index in ipairs{door[1], door[2]} do
            local key = axis .. ":" .. level
            openings[index][key] = openings[index][key] or {}
            table.insert(openings[index][key], gap)
        end
        -- A portal faces its first cell. These corners face +x across an x wall, and -y across a y wall.
        local corners = {wallPoint(axis, level, gap[1], 0), wallPoint(axis, level, gap[2], 0),
                         wallPoint(axis, level, gap[2], height), wallPoint(axis, level, gap[1], height)}
        if ((amin[axis] + amax[axis]) / 2 > level) ~= (axis == 1) then
            corners = {corners[4], corners[3], corners[2], corners[1]}
        end
        portals[#portals + 1] = {door[1] - 1, door[2] - 1, vertices = corners}
        local v, f = {}, {}
        doorwaySides(axis, level, gap, v, f)
        solids[#solids + 1] = {vertices = v, faces = f}
    end

    for i, r in ipairs(rooms) do
        local prefix = name .. "/" .. i
        local min, max = bounds(r)
        local floorMaterial = material(file, prefix .. "/floor/material", r.floor or FLOOR, "boards")
        local wallMaterial = material(file, prefix .. "/walls/material", r.walls or WALLS, "bricks")
        local ceilingMaterial = material(file, prefix .. "/ceiling/material", r.ceiling or CEILING)

        local function add(part, materialName, v, f, solid)
            file:mesh{name = prefix .. "/" .. part, material = materialName, vertices = v, faces = f}
            solids[#solids + 1] = solid or {vertices = v, faces = f}
        end
        local v, f = {}, {}
        horizontal(min, max, 0, true, v, f)
        add("floor", floorMaterial, v, f)
        v, f = {}, {}
        horizontal(min, max, max[3], false, v, f)
        add("ceiling", ceilingMaterial, v, f)
        v, f = {}, {}
        local sv, sf = {}, {}
        for axis = 1, 2 do
            local other = 3 - axis
            for side, level in ipairs{min[axis], max[axis]} do
                local gaps = openings[i][axis .. ":" .. level] or {}
                local inwards = side == 1 and 1 or -1
                wallFaces(axis, level, min[other], max[other], max[3], gaps, inwards, v, f)
                local solidLevel = shared(rooms, i, axis, level) and level + inwards * WALL_THICKNESS / 2 or level
                wallFaces(axis, solidLevel, min[other], max[other], max[3], gaps, inwards, sv, sf)
            end
        end
        add("walls", wallMaterial, v, f, {vertices = sv, faces = sf})

        for _, part in ipairs{"floor", "ceiling", "walls"} do
            meshes[#meshes + 1] = {mesh = prefix .. "/" .. part, cells = {i - 1}, distance = DRAW_DISTANCE,
                                   receivesShadows = part == "floor"}
        end
        cells[i] = {name = r.name or prefix, color = r.color, lights = r.lights}
    end

    for _, extra in ipairs(spec.meshes or {}) do meshes[#meshes + 1] = extra end
    for _, extra in ipairs(spec.solids or {}) do solids[#solids + 1] = extra end
    local collision = file:collision{name = name .. "/collision", surfaces = solids}
    return file:level{name = name, cells = cells, portals = portals, meshes = meshes, graph = spec.graph,
                      collision = collision, navigation = spec.navigation}
end

return room
