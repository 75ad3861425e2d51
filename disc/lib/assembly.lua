-- An invention's assembly game: the invention as a box whose faces carry their numbers, which turns with the game's
-- angles, and the parts that are fitted to it, each on a card that names its face. The menu loads the file while the
-- game runs.
local assembly = {}

--- Writes "menus/inventionminigame/<invention>.res": the box "fx_<invention>" and a card "fx_<part>" for each of
--- `parts`, which list `{ part, colour, face }` in the order of fitting.
function assembly.write(invention, parts)
    local file = disc.resources("menus/inventionminigame/" .. invention .. ".res")
    local base = "menus/inventionminigame/" .. invention .. "/"
    local INK, PAPER = { 0.25, 0.15, 0.08 }, { 0.96, 0.9, 0.72 }

    local function material(name, paint, size)
        file:texture{ name = base .. "tex/" .. name, width = size or 64, screen = true, paint = paint }
        return file:material{ name = base .. "mat/" .. name, texture = base .. "tex/" .. name, lit = false,
                              doubleSided = true, blend = "alpha" }
    end

    local meshes = 0
    local function quad(materialName, corners)
        meshes = meshes + 1
        local name = base .. "mesh" .. meshes
        local uv = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }
        local vertices = {}
        for i, corner in ipairs(corners) do vertices[i] = { corner[1], corner[2], corner[3], uv = uv[i] } end
        file:mesh{ name = name, material = materialName, vertices = vertices, faces = { { 1, 2, 3, 4 } } }
        return { mesh = name }
    end

    -- The faces, each by the turn that shows it: 1 in front, 2 to 4 as the box turns to the left, 5 and 6 below and
    -- above.
    -- The camera looks down -y at the menu plane, whose x runs to the screen's left and z up.
    local S = 0.6
    local FACES = {
        { { S, S, -S }, { -S, S, -S }, { -S, S, S }, { S, S, S } },
        { { S, -S, -S }, { S, S, -S }, { S, S, S }, { S, -S, S } },
        { { -S, -S, -S }, { S, -S, -S }, { S, -S, S }, { -S, -S, S } },
        { { -S, S, -S }, { -S, -S, -S }, { -S, -S, S }, { -S, S, S } },
        { { S, -S, -S }, { -S, -S, -S }, { -S, S, -S }, { S, S, -S } },
        { { S, S, S }, { -S, S, S }, { -S, -S, S }, { S, -S, S } },
    }
    local COLORS = { { 0.95, 0.35, 0.3 }, { 0.3, 0.55, 0.9 }, { 0.3, 0.7, 0.35 }, { 0.95, 0.75, 0.2 },
                     { 0.7, 0.4, 0.85 }, { 0.9, 0.9, 0.85 } }
    -- The top and bottom faces turn back against the box's left-right turn, so that their numbers read the right way
    -- up whichever way the box faced when it was tipped to show them.
    local box = { "transform", "spin" }
    local level = { "transform", "upright" }
    for face, corners in ipairs(FACES) do
        local name = material("face" .. face, {
            { "rect", box = { 0, 0, 64, 64 }, color = COLORS[face] },
            { "rect", box = { 1, 1, 62, 62 }, outline = 3, color = INK },
            { "text", text = tostring(face), size = 30, face = "sans_bold", at = { 32, 32 }, color = INK },
        })
        local holder = face >= 5 and level or box
        holder[#holder + 1] = { "platform", "face" .. face, meshes = { quad(name, corners) } }
    end
    box[#box + 1] = level

    -- The game's angles are in degrees: up-down turns about the screen's horizontal, left-right about its vertical,
    -- each so that the face the game counts as shown comes to the front: 4 at a left-right 90, 6 at an up-down 90.
    file:graph{ name = base .. "fx_" .. invention,
        { "effectControl", "control", autoUnload = true },
        { "gameState", "angles", shared = { "imgRotateLR", "imgRotateUD" } },
        { "expression", "radians", source = "output[0] = -deg_to_rad(input[0]); output[1] = -deg_to_rad(input[1]); " ..
                                              "output[2] = deg_to_rad(input[0]);" },
        { "transform", "tilt", box },
        connections = {
            { "angles.value0", "radians.input[0]" }, { "angles.value1", "radians.input[1]" },
            { "radians.output[0]", "spin.rotateZ" }, { "radians.output[1]", "tilt.rotateX" },
            { "radians.output[2]", "upright.rotateZ" },
        } }

    -- A part waits on its slot with the face it fits on, and lights up once it is fitted.
    for number, part in ipairs(parts) do
        local drawing = {
            { "rect", box = { 1, 1, 62, 62 }, radius = 8, color = PAPER },
            { "polygon", points = { { 32, 5 }, { 50, 23 }, { 32, 43 }, { 14, 23 } }, color = part[2] },
            { "polygon", points = { { 32, 5 }, { 50, 23 }, { 32, 43 }, { 14, 23 } }, outline = 2, color = INK },
            { "text", text = "face " .. part[3], size = 10, face = "sans_bold", at = { 32, 52 }, color = INK },
        }
        local dim = material(part[1] .. "_waiting", drawing)
        local fitted = {}
        for i, step in ipairs(drawing) do fitted[i] = step end
        fitted[#fitted + 1] = { "rect", box = { 1, 1, 62, 62 }, radius = 8, outline = 4, color = { 0.95, 0.75, 0.2 } }
        local lit = material(part[1] .. "_fitted", fitted)
        local corners = { { 0.45, 0.3, -0.45 }, { -0.45, 0.3, -0.45 }, { -0.45, 0.3, 0.45 }, { 0.45, 0.3, 0.45 } }
        file:graph{ name = base .. "fx_" .. part[1],
            { "effectControl", "control", autoUnload = true },
            { "gameState", "fitted", shared = { "imgCurrentItem" } },
            { "expression", "show",
              source = ("output[0] = input[0] >= %d; output[1] = input[0] < %d;"):format(number, number) },
            { "transform", "lit", { "platform", "lit_card", meshes = { quad(lit, corners) } } },
            { "transform", "dim", { "platform", "dim_card", meshes = { quad(dim, corners) } } },
            connections = {
                { "fitted.value0", "show.input[0]" }, { "show.output[0]", "lit.scaleX" },
                { "show.output[1]", "dim.scaleX" },
            } }
    end
end

return assembly
