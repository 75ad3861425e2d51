-- The menu font and the spinning pictures of the memory-card wait pages: a ring of dots whose bright dot goes round in
-- fifteen steps, once for the card pages and once for the loading pages.
local file = ...

file:font{ name = "interface/hud/fonts/glinde_mt_regular24b", size = 24, face = "sans_bold" }

local function waitFrames(prefix, color)
    for frame = 0, 14 do
        local steps = {}
        for dot = 0, 14 do
            local angle = (dot / 15) * 2 * math.pi
            local lit = dot == frame
            steps[#steps + 1] = { "circle", at = { 32 + 22 * math.sin(angle), 32 - 22 * math.cos(angle) },
                                  radius = lit and 6 or 3.5, color = lit and color or { 1, 1, 1, 0.45 } }
        end
        file:texture{ name = string.format("%s%02d.tif", prefix, frame), width = 64, screen = true, paint = steps }
    end
end

waitFrames("frontend/textures/tarn_load_00", { 1, 0.85, 0.3 })
waitFrames("loc/english/loading/tarn_load_00", { 0.5, 0.8, 1 })
