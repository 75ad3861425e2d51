-- The pictures that the console's card manager shows beside the save file: a banner and an icon, both indexed.

local memcard = disc.resources("memcard.res")
memcard:texture{ name = "memcard/gcbanner.tif", width = 96, height = 32, encoding = "indexed", paint = {
    { "gradient", from = { 0.1, 0.08, 0.2 }, to = { 0.35, 0.2, 0.1 }, direction = "right" },
    { "circle", color = { 1, 0.8, 0.3 }, radius = 10, at = { 16, 16 } },
    { "text", text = "Ostravel", size = 16, color = { 1, 0.95, 0.8 }, at = { 58, 16 } },
} }
memcard:texture{ name = "memcard/gc_icon.tif", width = 32, encoding = "indexed", paint = {
    { "fill", color = { 0.1, 0.08, 0.2 } },
    { "circle", color = { 1, 0.8, 0.3 }, radius = 11, at = { 16, 16 } },
} }
