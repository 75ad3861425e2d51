-- The pictures of the page menus and of the letterbox bars. Without them buttons and prompts are plain quads.
-- They are drawn flat on the screen, so they are kept as the screen reads them.
local file = ...
local frontend = "interface/frontend/textures/"

local function picture(name, width, height, paint)
    file:texture{ name = frontend .. name .. ".tif", width = width, height = height, screen = true, paint = paint }
end

-- A button's face; its bright twin is a rim that lies over it while it has the focus.
picture("button_01", 128, 32, {
    { "rect", box = { 1, 1, 126, 30 }, radius = 9, color = { 0.2, 0.25, 0.55 } },
    { "rect", box = { 3, 3, 122, 26 }, radius = 7, color = { 0.3, 0.4, 0.8 } },
    { "rect", box = { 6, 4, 116, 9 }, radius = 4, color = { 1, 1, 1, 0.2 } },
})
picture("button_01_bright", 128, 32, {
    { "rect", box = { 1, 1, 126, 30 }, radius = 9, outline = 3, color = { 1, 0.85, 0.3 } },
})

-- The prompts: the button to press, with room for its text to the right.
local function prompt(name, letter, color)
    picture(name, 128, 64, {
        { "circle", at = { 26, 32 }, radius = 20, color = color },
        { "circle", at = { 26, 32 }, radius = 20, outline = 2, color = { 1, 1, 1, 0.6 } },
        { "text", text = letter, size = 24, face = "sans_bold", at = { 26, 32 }, color = { 1, 1, 1 } },
    })
end
prompt("select", "A", { 0.1, 0.65, 0.3 })
prompt("back", "B", { 0.75, 0.15, 0.1 })

-- The sliders: the marker, the switch's track and the volume's wedge.
picture("arrow", 32, 32, {
    { "polygon", points = { { 3, 5 }, { 29, 5 }, { 16, 28 } }, color = { 1, 0.85, 0.3 } },
    { "polygon", points = { { 3, 5 }, { 29, 5 }, { 16, 28 } }, outline = 2, color = { 0.4, 0.25, 0 } },
})
picture("offon", 128, 16, {
    { "rect", box = { 0, 4, 128, 8 }, radius = 4, color = { 0.15, 0.15, 0.3 } },
    { "circle", at = { 27, 8 }, radius = 5, color = { 0.6, 0.6, 0.7 } },
    { "circle", at = { 86, 8 }, radius = 5, color = { 0.6, 0.6, 0.7 } },
})
picture("offlomedhi", 128, 16, {
    { "polygon", points = { { 0, 14 }, { 128, 1 }, { 128, 14 } }, color = { 0.3, 0.4, 0.8 } },
})

file:texture{ name = "interface/hud/letterbox.tif", width = 8, screen = true, paint = { { "fill", color = { 0, 0, 0 } } } }
