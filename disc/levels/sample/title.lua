-- The title picture of the sample disc's splash screen, which leads into the yard.
local file = disc.resources("splash/title/german.res")

file:texture{ name = "splash/title", width = 512, height = 384, encoding = "rgb565", screen = true, paint = {
    { "gradient", from = { 0.1, 0.15, 0.35 }, to = { 0.45, 0.6, 0.85 } },
    -- The sun stands clear of the name, which would not read over it.
    { "circle", at = { 452, 66 }, radius = 40, color = { 1, 0.85, 0.4 } },
    { "polygon", points = { { 0, 384 }, { 0, 270 }, { 120, 230 }, { 260, 280 }, { 380, 220 }, { 512, 260 },
                            { 512, 384 } }, color = { 0.2, 0.42, 0.18 } },
    { "rect", box = { 200, 200, 90, 70 }, color = { 0.55, 0.4, 0.3 } },
    { "polygon", points = { { 190, 200 }, { 245, 160 }, { 300, 200 } }, color = { 0.5, 0.15, 0.12 } },
    { "text", text = "Ostravel", size = 64, at = { 256, 110 }, color = { 1, 0.95, 0.8 }, face = "serif_bold" },
    { "text", text = "Press A", size = 22, at = { 256, 340 }, color = { 1, 1, 1 } },
} }

-- The game loads a level file for every level it starts, the splash screens too. A splash has no world, and its
-- picture lies in the file above, which the splash loads itself, so the splash screens' own level files hold nothing.
disc.resources("loc/levels/english/splash_screen_german.res")
disc.resources("levels/sample/title_german.res")
