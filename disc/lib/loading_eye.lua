-- The eye of the loading screen, written into a resource file: `require "loading_eye" (file)`.
-- Its four parts are flat shapes facing the camera, which looks along +y with z up; the nearer lie at smaller y. The
-- iris and the pupil circle round the middle of the eye, a turn every two seconds.

local graphName = "menus/hud/fx_loading_eye_02"

--- An ellipse of `width` by `height` round (`x`, `depth`, 0), in one colour.
local function part(file, name, color, width, height, depth, x)
    local vertices, corners = {}, {}
    for i = 0, 31 do
        local angle = 2 * math.pi * i / 32
        vertices[#vertices + 1] = { (x or 0) + width * math.cos(angle), depth, height * math.sin(angle), uv = { 0.5, 0.5 } }
        corners[#corners + 1] = i + 1
    end
    local texture = file:texture{ name = "menus/hud/textures/eye_" .. name .. ".tif", width = 4,
                                  paint = { { "fill", color = color } } }
    file:mesh{ name = graphName .. "/" .. name, vertices = vertices, faces = { corners },
               material = file:material{ name = "menus/hud/materials/eye_" .. name, texture = texture } }
end

return function(file)
    part(file, "outer_eye", { 0.38, 0.34, 0.23 }, 0.9, 0.55, 0.3)
    part(file, "eye_ball", { 0.95, 0.93, 0.88 }, 0.78, 0.45, 0.2)
    part(file, "white", { 0.2, 0.45, 0.4 }, 0.24, 0.24, 0.1, 0.16)
    part(file, "pupil", { 0.05, 0.05, 0.05 }, 0.11, 0.11, 0, 0.16)
    file:graph{ name = graphName,
        { "transform", "outer_eye" },
        { "transform", "eye_ball" },
        { "transform", "white", { "transform", "pupil" } },
        { "timer", "clock", stopTime = 2 * math.pi, rate = math.pi, enable = true, ["repeat"] = true },
        connections = { { "clock.currentTime", "white.rotateY" } } }
end
