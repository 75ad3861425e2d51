-- The pictures of the page menus and of the letterbox bars. Without them buttons and prompts are plain quads.
-- They are drawn flat on the screen, so they are kept as the screen reads them.
local file = ...
local frontend = "interface/frontend/textures/"

local function picture(name, width, height, paint)
    file:texture{ name = frontend .. name .. ".tif", width = width, height = height, screen = true, paint = paint }
end

-- A button's face; its bright twin is a rim that lies over it while it has the focus. The face keeps clear of the
-- picture's top and bottom, so that buttons stacked closer than their height do not touch. It is dark enough that the
-- grey label of a button without the focus stands 3:1 from it.
picture("button_01", 128, 32, {
    { "rect", box = { 1, 6, 126, 20 }, radius = 8, color = { 0.1, 0.12, 0.3 } },
    { "rect", box = { 3, 8, 122, 16 }, radius = 6, color = { 0.16, 0.2, 0.45 } },
    { "rect", box = { 6, 9, 116, 5 }, radius = 3, color = { 1, 1, 1, 0.12 } },
})
picture("button_01_bright", 128, 32, {
    { "rect", box = { 1, 6, 126, 20 }, radius = 8, outline = 2, color = { 1, 0.85, 0.3 } },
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
-- Both strips lie in a band just below their slider's face, where the marker points, the switch's under its two
-- words; the rest of the picture is clear.
picture("offon", 128, 64, {
    { "rect", box = { 0, 35, 128, 3 }, radius = 1, color = { 0.3, 0.4, 0.8 } },
})
picture("offlomedhi", 128, 64, {
    { "polygon", points = { { 2, 28 }, { 126, 15 }, { 126, 28 } }, color = { 0.3, 0.4, 0.8 } },
    { "polygon", points = { { 2, 28 }, { 126, 15 }, { 126, 28 } }, outline = 1, color = { 1, 1, 1, 0.5 } },
})
picture("offlomedhi_off", 128, 64, {
    { "polygon", points = { { 2, 28 }, { 126, 15 }, { 126, 28 } }, color = { 0.25, 0.25, 0.3 } },
})

file:texture{ name = "interface/hud/letterbox.tif", width = 8, screen = true, paint = { { "fill", color = { 0, 0, 0 } } } }
