-- The marks of a way out through a room's south wall, over the step that the party walks into: a door drawn on the
-- wall, a sign over it and a long mat on the floor before it, whose far end a camera by the wall that looks across the
-- room shows before she reaches the step. Unlit, so that they stand out in any room's light. A mat as wide as the wall
-- goes with a step as wide: whoever walks back towards a camera on that wall crosses both, wherever she was.
--
--     room.level(file, {..., meshes = exitway.marks(file, "arena", {x = 0, wall = -7, text = "Yard", cell = 0})})
--     graph[#graph + 1] = exitway.step(file, "arena/exit", "exit_step", {x = 0, wall = -7, width = 16})

local exitway = {}

local DOOR_WIDTH, DOOR_HEIGHT = 1.6, 2.2
local MAT_DEPTH = 3.6
-- Where the step lies on the mat, from the wall: its far edge far enough out that a camera on the wall need not look
-- straight down on whoever reaches it, and on to the wall, so that a child who jumps over that edge lands on the step.
local STEP_FROM, STEP_TO = 0, 2.6

local function material(file, name, width, height, paint)
    file:texture{name = name .. "/texture", width = width, height = height, mipmaps = true, encoding = "rgb565",
                 paint = paint}
    return file:material{name = name, lit = false, doubleSided = true, texture = name .. "/texture"}
end

-- A quad whose corners run counter-clockwise seen from the front, starting at the bottom left; the texture lies upright
-- on it, `across` times side by side.
local function quad(file, name, materialName, corners, across)
    local u = across or 1
    local uv = {{0, 1}, {u, 1}, {u, 0}, {0, 0}}
    local vertices = {}
    for i, corner in ipairs(corners) do
        vertices[i] = {corner[1], corner[2], corner[3], uv = uv[i], color = {1, 1, 1, 1}}
    end
    return file:mesh{name = name, material = materialName, vertices = vertices, faces = {{1, 2, 3, 4}}}
end

-- 1 for a way out through the south wall, the room lying north of it; -1 for one through the north wall.
local function side(spec)
    return spec.north and -1 or 1
end

-- The point on the floor plan `along` the wall from `from`, to the right of one who faces the wall, and `out` from it
-- into the room. A west wall (`spec.west`) runs along y, with the room to its east.
local function onPlan(spec, from, along, out)
    if spec.west then return spec.wall + out, from + along end
    local s = side(spec)
    return from - s * along, spec.wall + s * out
end

--- Writes the marks of the way out at `spec.x` in the south wall at y = `spec.wall` (the north wall with `spec.north`;
--- with `spec.west`, the west wall at x = `spec.wall`, and `spec.x` is then the y of the door), in cell `spec.cell`,
--- its sign and mat reading `spec.text`, the mat `spec.width` wide (the door's width when left out) with its middle at
--- `spec.middle` (the door's); returns their placements for a level's `meshes`. Names start with `prefix`.
function exitway.marks(file, prefix, spec)
    local name = prefix .. "/exitway"
    local x, cell = spec.x, {spec.cell}
    local function at(from, along, out, z)
        local px, py = onPlan(spec, from, along, out)
        return {px, py, z}
    end
    local door = material(file, name .. "/door", 64, 128, {
        {"fill", color = {0.16, 0.09, 0.04}},
        {"bricks", cells = {1, 5}, shift = 0, joint = 2, color = {0.3, 0.18, 0.08}, vary = 0.2},
        {"rect", box = {2, 2, 60, 124}, outline = 5, color = {0.85, 0.7, 0.3}},
        {"circle", at = {48, 70}, radius = 4, color = {0.95, 0.85, 0.4}}})
    local sign = material(file, name .. "/sign", 256, 64, {
        {"fill", color = {0.3, 0.18, 0.08}},
        {"rect", box = {3, 3, 250, 58}, outline = 4, color = {0.85, 0.7, 0.3}},
        {"text", text = spec.text, size = 30, color = {1, 0.95, 0.8}, face = "serif_bold"}})
    -- The mat's arrow points at the wall, which is the bottom of the picture of a camera that looks across the room.
    local mat = material(file, name .. "/mat", 128, 256, {
        {"fill", color = {0.55, 0.12, 0.1}},
        {"rect", box = {4, 4, 120, 248}, outline = 6, color = {0.95, 0.8, 0.35}},
        {"polygon", points = {{40, 66}, {88, 66}, {88, 150}, {108, 150}, {64, 200}, {20, 150}, {40, 150}},
         color = {0.95, 0.8, 0.35}},
        {"text", text = spec.text, size = 30, at = {64, 36}, color = {1, 0.95, 0.8}, face = "sans_bold"}})

    local half = DOOR_WIDTH / 2
    local across = math.max(1, math.floor((spec.width or DOOR_WIDTH) / DOOR_WIDTH + 0.5))
    local matHalf = (spec.width or DOOR_WIDTH) / 2
    local middle = spec.middle or x
    return {
        {mesh = quad(file, name .. "/door_mesh", door, {at(x, -half, 0.02, 0), at(x, half, 0.02, 0),
                                                        at(x, half, 0.02, DOOR_HEIGHT),
                                                        at(x, -half, 0.02, DOOR_HEIGHT)}),
         cells = cell},
        {mesh = quad(file, name .. "/sign_mesh", sign, {at(x, -1, 0.02, DOOR_HEIGHT + 0.1),
                                                        at(x, 1, 0.02, DOOR_HEIGHT + 0.1),
                                                        at(x, 1, 0.02, DOOR_HEIGHT + 0.6),
                                                        at(x, -1, 0.02, DOOR_HEIGHT + 0.6)}),
         cells = cell},
        {mesh = quad(file, name .. "/mat_mesh", mat, {at(middle, matHalf, 0, 0.01), at(middle, -matHalf, 0, 0.01),
                                                      at(middle, -matHalf, MAT_DEPTH, 0.01),
                                                      at(middle, matHalf, MAT_DEPTH, 0.01)}, across),
         cells = cell},
    }
end

--- The step on the mat of `exitway.marks` that leads out: the platform `node`, a field `spec.width` wide (the door's
--- width when left out) with its middle at `spec.x`, `spec.from` to `spec.to` (STEP_FROM to STEP_TO when left out) off
--- the wall at y = `spec.wall` (the south wall, the north wall with `spec.north`, or the west wall at x = `spec.wall`
--- with `spec.west`, `spec.x` then being a y), for a level's graph; its collision is the record `name`. Connect
--- "NODE.touch" to the level switch.
function exitway.step(file, name, node, spec)
    local from = spec.from or STEP_FROM
    local half, deep = (spec.width or DOOR_WIDTH) / 2, ((spec.to or STEP_TO) - from) / 2
    local hx, hy = half, deep
    if spec.west then hx, hy = deep, half end
    file:collision{name = name, surfaces = {{boxes = {{{-hx, -hy, 0}, {hx, hy, 2}}},
                                             flags = {"field", "any"}, inward = true}}}
    local x, y = onPlan(spec, spec.x, 0, from + deep)
    return {"transform", node .. "_place", translate = {x, y, 0},
            {"platform", node, gameSolid = false, collision = name}}
end

-- The main stick's forward value below which it counts as held back towards the camera: half way back or more.
local STICK_BACK = -0.5

--- For a step that should lead out only under a walk back towards the camera, not a stick held sideways that the
--- camera's turn brings to the wall: the nodes to add to the graph and the connections that take the touch of step
--- `node` to the level switch `door`, through nodes whose names start with `node`.
function exitway.walkedBack(node, door)
    local stick, back, out = node .. "_stick", node .. "_back", node .. "_walked"
    return {{"gameState", stick, shared = {"JoystickY"}},
            {"combiner", back, combine = "<", inputCount = 2, inputs = {0, STICK_BACK}},
            {"combiner", out, combine = "and", inputCount = 2, inputs = {0, 0}}},
           {{stick .. ".value0", back .. ".inputs[0]"}, {node .. ".touch", out .. ".inputs[0]"},
            {back .. ".output", out .. ".inputs[1]"}, {out .. ".output", door .. ".activate"}}
end

return exitway
