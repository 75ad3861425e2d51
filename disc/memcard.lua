-- What the console's card manager shows beside the save file: a banner and a short icon animation, both indexed
-- pictures with the palette that the card takes whole.

local file = disc.resources("memcard.res")

file:texture{ name = "memcard/gcbanner.tif", width = 96, height = 32, encoding = "indexed", paint = {
    { "gradient", from = { 0.05, 0.05, 0.25 }, to = { 0.2, 0.1, 0.4 } },
    { "circle", at = { 14, 16 }, radius = 10, color = { 1, 0.8, 0.3 } },
    { "text", text = "Ostravel", size = 16, at = { 58, 16 }, color = { 1, 1, 0.9 } },
} }

file:texture{ name = "memcard/gc_icon.tif", width = 32, height = 32, encoding = "indexed", frames = 4,
    paint = function(frame)
        local angle = frame * math.pi / 8
        local x, y = 16 + 8 * math.cos(angle), 16 + 8 * math.sin(angle)
        return { { "fill", color = { 0.05, 0.05, 0.25 } },
                 { "circle", at = { 16, 16 }, radius = 12, color = { 1, 0.8, 0.3 } },
                 { "circle", at = { x, y }, radius = 4, color = { 0.9, 0.4, 0.1 } } }
    end }
