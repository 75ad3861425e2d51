-- The HUD's panels: flat effects in the HUD cell, seen through the overlay camera on the plane where x runs from 3.2
-- (left edge) to -3.2 and z from -2.4 (bottom) to 2.4. Every panel is one template: its control node hands the inputs
-- to an expression that slides the panel in from its own side and reports 1 on output 0 while it moves; output 1 is
-- 1 once the panel is in place and -1 while it leaves. The HUD's pictures are kept as the screen reads them.
local file = ...
local slide = require "slide"

local hud = "menus/hud/"
local textures = "menus/hud_textures/"

file:font{ name = "interface/hud/fonts/centuryschoolbook20b", size = 20, face = "serif_bold" }

local function picture(name, width, height, paint)
    return file:texture{ name = name, width = width, height = height, screen = true, paint = paint }
end

-- The file that the panels below go in: the start-up file, but for a menu that loads a file of its own. The pictures
-- stay in the start-up file, and a panel elsewhere finds them among the loaded files.
local target = file

--- The material of a picture, shared by every sheet that shows it unless `own` names one of its own: a counter swaps
--- the texture of its icon's material, which must then change no other sheet.
local materials = {}
local function material(texture, own)
    materials[target] = materials[target] or {}
    local made = materials[target]
    local name = own or texture
    if not made[name] then
        made[name] = target:material{ name = "menus/hud/materials/" .. name, lit = false, doubleSided = true,
                                      texture = target == file and texture or { texture, shared = true },
                                      blend = "alpha", depthWrite = "never" }
    end
    return made[name]
end

local meshes = 0
--- A picture laid on the plane: left edge `x` (towards the screen's left, so larger x), top `z`, `width` and
--- `height` in plane units. The picture's rows are stored bottom up, so v runs up the plane. The camera looks down
--- from y = 6.2, so a larger `y` lies over a smaller one.
local function sheet(texture, x, z, width, height, y, own)
    meshes = meshes + 1
    local name = "menus/hud/meshes/" .. meshes
    y = y or 0
    target:mesh{ name = name, material = material(texture, own), vertices = {
        { x, y, z - height, uv = { 0, 0 } }, { x - width, y, z - height, uv = { 1, 0 } },
        { x - width, y, z, uv = { 1, 1 } }, { x, y, z, uv = { 0, 1 } } }, faces = { { 1, 2, 3, 4 } } }
    return { mesh = name }
end

-- Layers of a panel, bottom first.
local BACK, MIDDLE, FRONT = -0.4, 0, 0.4

local function platform(name, texture, x, z, width, height, y, own)
    return { "platform", name, meshes = { sheet(texture, x, z, width, height, y or FRONT, own) } }
end

-- Output 1 is 1 once the panel is in place and -1 while it leaves; output 2 scales input 2 by how far out it is.
local FLY = slide.expression([[
output[1] = pos == 1 && target == 1 ? 1 : (target == 0 && pos != target ? -1 : 0);
output[2] = (1 - pos) * input[2];
]])

local SLIDE = { left = { "translateX", 3 }, right = { "translateX", -3 }, top = { "translateZ", 2 },
                above = { "translateZ", 4.5 } }

--- A panel effect `name` (under "menus/hud/" unless it is a path): `parts` go under the sliding transform;
--- `connections` and `extra` nodes join the graph.
local function panel(name, side, parts, connections, extra)
    local slide = SLIDE[side]
    local root = { "transform", "panel" }
    for _, part in ipairs(parts) do root[#root + 1] = part end
    local graph = { name = name:find("/") and name or hud .. name,
        { "effectControl", "control", autoUnload = true },
        { "timer", "clock", startTime = 0, stopTime = 1000000, rate = 1, enable = true },
        { "expression", "fly", source = FLY, ["input[2]"] = slide[2] },
        root,
        connections = {
            { "clock.currentTime", "fly.input[0]" }, { "control.fxIn[3]", "fly.input[1]" },
            { "fly.output[0]", "control.fxOut[0]" }, { "fly.output[1]", "control.fxOut[1]" },
            { "fly.output[2]", "panel." .. slide[1] } } }
    for _, node in ipairs(extra or {}) do graph[#graph + 1] = node end
    for _, connection in ipairs(connections or {}) do graph.connections[#graph.connections + 1] = connection end
    target:graph(graph)
end

-- The pictures ---------------------------------------------------------------------------------------------------------

local PAPER, INK, GOLD = { 0.96, 0.9, 0.72, 0.92 }, { 0.25, 0.15, 0.08 }, { 0.95, 0.75, 0.2 }

picture(textures .. "frame.tif", 128, 64, {
    { "rect", box = { 1, 1, 126, 62 }, radius = 12, color = PAPER },
    { "rect", box = { 1, 1, 126, 62 }, radius = 12, outline = 3, color = { 0.45, 0.3, 0.12 } },
})
picture(textures .. "bar_back.tif", 64, 16, { { "rect", box = { 0, 2, 64, 12 }, radius = 6, color = { 0.2, 0.1, 0.1 } } })
picture(textures .. "bar_hearts.tif", 64, 16, { { "rect", box = { 0, 3, 64, 10 }, radius = 5, color = { 0.85, 0.15, 0.2 } } })
picture(textures .. "bar_boss.tif", 64, 16, { { "rect", box = { 0, 3, 64, 10 }, radius = 5, color = { 0.45, 0.2, 0.7 } } })
picture(textures .. "bar_certificate.tif", 64, 16, {
    { "rect", box = { 0, 3, 64, 10 }, radius = 5, color = { 0.95, 0.85, 0.55 } },
    { "rect", box = { 0, 3, 64, 10 }, radius = 5, outline = 2, color = { 0.85, 0.35, 0.1 } },
})

local PORTRAITS = { { "Pim", { 0.95, 0.6, 0.3 } }, { "Tobrek", { 0.3, 0.55, 0.9 } }, { "Maren", { 0.45, 0.75, 0.35 } } }
for slot, portrait in ipairs(PORTRAITS) do
    picture(textures .. "portrait" .. (slot - 1) .. ".tif", 64, 64, {
        { "circle", at = { 32, 32 }, radius = 30, color = portrait[2] },
        { "circle", at = { 32, 26 }, radius = 13, color = { 0.98, 0.85, 0.7 } },
        { "circle", at = { 32, 32 }, radius = 30, outline = 3, color = INK },
        { "text", text = portrait[1], size = 12, face = "sans_bold", at = { 32, 50 }, color = { 1, 1, 1 } },
    })
end

-- The action button's icon names the button that the start-up script gives the action.
picture(textures .. "action.tif", 64, 64, {
    { "circle", at = { 32, 32 }, radius = 28, color = { 0.1, 0.6, 0.3 } },
    { "circle", at = { 32, 32 }, radius = 28, outline = 3, color = { 1, 1, 1, 0.7 } },
    { "text", text = "Y", size = 28, face = "sans_bold", at = { 32, 32 }, color = { 1, 1, 1 } },
})
picture(textures .. "clock.tif", 64, 64, {
    { "circle", at = { 32, 32 }, radius = 29, color = PAPER },
    { "circle", at = { 32, 32 }, radius = 29, outline = 3, color = INK },
    { "circle", at = { 32, 32 }, radius = 3, color = INK },
})
picture(textures .. "hand.tif", 16, 64, { { "rect", box = { 6, 6, 4, 28 }, radius = 2, color = { 0.7, 0.1, 0.1 } } })
picture(textures .. "grey.tif", 64, 64, {
    { "circle", at = { 32, 32 }, radius = 24, color = { 0.55, 0.55, 0.55 } },
    { "circle", at = { 32, 32 }, radius = 24, outline = 2, color = INK },
})
-- The counters' icons of the mini-games: the gallery's stage hands still up, the bopper's hits still to go and the
-- pond's rounds of leeches still to come.
picture(textures .. "count_stagehand.tif", 64, 64, {
    { "circle", at = { 32, 34 }, radius = 20, color = { 0.98, 0.85, 0.7 } },
    { "rect", box = { 12, 10, 40, 14 }, radius = 6, color = { 0.15, 0.15, 0.15 } },
    { "rect", box = { 8, 20, 48, 5 }, color = { 0.15, 0.15, 0.15 } },
    { "circle", at = { 25, 36 }, radius = 3, color = INK }, { "circle", at = { 39, 36 }, radius = 3, color = INK },
    { "circle", at = { 32, 34 }, radius = 20, outline = 2, color = INK },
})
picture(textures .. "count_target.tif", 64, 64, {
    { "circle", at = { 32, 32 }, radius = 26, color = { 0.95, 0.95, 0.9 } },
    { "circle", at = { 32, 32 }, radius = 18, color = { 0.85, 0.15, 0.15 } },
    { "circle", at = { 32, 32 }, radius = 10, color = { 0.95, 0.95, 0.9 } },
    { "circle", at = { 32, 32 }, radius = 4, color = { 0.85, 0.15, 0.15 } },
    { "circle", at = { 32, 32 }, radius = 26, outline = 2, color = INK },
})
picture(textures .. "count_leech.tif", 64, 64, {
    { "polygon", points = { { 6, 40 }, { 16, 26 }, { 36, 22 }, { 56, 28 }, { 58, 38 }, { 40, 44 }, { 16, 46 } },
      color = { 0.25, 0.45, 0.2 } },
    { "polygon", points = { { 6, 40 }, { 16, 26 }, { 36, 22 }, { 56, 28 }, { 58, 38 }, { 40, 44 }, { 16, 46 } },
      outline = 2, color = INK },
    { "circle", at = { 50, 30 }, radius = 3, color = { 1, 1, 1 } },
})
local PIECES = { { 0.9, 0.3, 0.2 }, { 0.95, 0.75, 0.2 }, { 0.3, 0.7, 0.3 }, { 0.3, 0.5, 0.9 }, { 0.7, 0.4, 0.85 } }
for kind, color in ipairs(PIECES) do
    picture(textures .. "puz" .. kind .. ".tif", 64, 64, {
        { "polygon", points = { { 8, 8 }, { 40, 8 }, { 40, 22 }, { 56, 32 }, { 40, 42 }, { 40, 56 }, { 8, 56 } },
          color = color },
        { "polygon", points = { { 8, 8 }, { 40, 8 }, { 40, 22 }, { 56, 32 }, { 40, 42 }, { 40, 56 }, { 8, 56 } },
          outline = 2, color = INK },
    })
end
-- What a count stands on: the game draws counts in light colours, which read only on a dark ground.
picture(textures .. "count_back.tif", 64, 32, { { "rect", box = { 1, 1, 62, 30 }, radius = 10, color = INK } })
picture(textures .. "list.tif", 64, 256, {
    { "rect", box = { 1, 1, 62, 254 }, radius = 10, color = PAPER },
    { "rect", box = { 1, 1, 62, 254 }, radius = 10, outline = 3, color = { 0.45, 0.3, 0.12 } },
})

-- The character panel, top left ---------------------------------------------------------------------------------------

panel("fx_hud_mainframe", "left", { platform("frame", textures .. "frame.tif", 3.1, 2.3, 1.9, 0.95, BACK) })

-- Only the portrait of the slot on input 6 has its full size.
local portraits = {}
local pick = "v = input[0];"
for slot = 0, 2 do
    portraits[#portraits + 1] = { "transform", "portrait" .. slot, translate = { 2.7, 0, 1.85 },
        { "transform", "portrait" .. slot .. "_size",
            platform("portrait" .. slot .. "_shape", textures .. "portrait" .. slot .. ".tif", 0.35, 0.35, 0.7, 0.7) } }
    pick = pick .. (" output[%d] = v == %d;"):format(slot, slot)
end
-- Pim on the slide has a party slot of her own, 3, and the same portrait.
pick = pick .. " output[0] = v == 0 || v == 3;"
local portraitConnections = { { "control.fxIn[6]", "pick.input[0]" } }
for slot = 0, 2 do
    for _, axis in ipairs { "scaleX", "scaleZ" } do
        portraitConnections[#portraitConnections + 1] = { ("pick.output[%d]"):format(slot),
                                                          ("portrait%d_size.%s"):format(slot, axis) }
    end
end
panel("fx_hud_portrait", "left", portraits, portraitConnections, { { "expression", "pick", source = pick } })

--- A bar on input 6, growing from its left end at `x`.
local function meter(name, side, x, z, width, fill)
    panel(name, side, {
        platform("back", textures .. "bar_back.tif", x + 0.03, z + 0.03, width + 0.06, 0.26, MIDDLE),
        { "transform", "bar", translate = { x, 0, z }, platform("fill", fill, 0, 0, width, 0.2) },
    }, { { "control.fxIn[6]", "bar.scaleX" } })
end
meter("fx_hud_misery_meter", "left", 2.25, 2.1, 1.0, textures .. "bar_hearts.tif")
meter("fx_hud_boss_meter", "top", 1.5, -2.0, 3.0, textures .. "bar_boss.tif")

-- The finale's certificate, which burns down as the boss loses health: a bar of "finale_boss_health" out of the
-- stage's full health, which its level keeps in "finale_boss_full", gone once it has burnt. Nothing drives the effect.
panel("fx_hud_burn_certificate", "top", {
    { "transform", "certificate",
      platform("back", textures .. "bar_back.tif", 1.53, -1.97, 3.06, 0.26, MIDDLE),
      { "transform", "bar", translate = { 1.5, 0, -2.0 },
        platform("fill", textures .. "bar_certificate.tif", 0, 0, 3.0, 0.2) } },
}, { { "health.value0", "share.input[0]" }, { "health.value1", "share.input[1]" }, { "share.output[0]", "bar.scaleX" },
     { "share.output[1]", "certificate.scaleX" }, { "share.output[1]", "certificate.scaleZ" } },
   { { "gameState", "health", shared = { "finale_boss_health", "finale_boss_full" } },
     { "expression", "share", source = [[
output[0] = input[1] > 0 ? clamp(0, 1, input[0] / input[1]) : 0;
output[1] = input[0] > 0;]] } })

-- The action button: shown while the targeter offers an action (input 6 not 0).
panel("fx_hud_actionbutton", "left", {
    { "transform", "button", translate = { 2.0, 0, 1.65 },
        { "transform", "button_size", platform("button_shape", textures .. "action.tif", 0.22, 0.22, 0.44, 0.44) } },
}, { { "control.fxIn[6]", "offer.input[0]" }, { "offer.output[0]", "button_size.scaleX" },
     { "offer.output[0]", "button_size.scaleZ" } },
   { { "expression", "offer", source = "output[0] = input[0] != 0;" } })

-- The mission panels, top right and top middle -------------------------------------------------------------------------

--- The dark ground of a count whose digits stand on the locator at `x`, `z`: they rise from it and are centred on it.
local function countBack(name, x, z)
    return platform(name, textures .. "count_back.tif", x + 0.32, z + 0.3, 0.64, 0.38, MIDDLE)
end

--- A counter: a frame, a picture on the node "Menu_texture_nodeShape" and its number at "ammo_Locator".
local function counter(name, z, icon)
    panel(name, "right", {
        platform("frame", textures .. "frame.tif", -1.7, z, 1.4, 0.6, BACK),
        platform("Menu_texture_nodeShape", icon, -1.8, z - 0.05, 0.5, 0.5, FRONT, name .. "/icon"),
        countBack("count_back", -2.65, z - 0.38),
        { "transform", "ammo_Locator", translate = { -2.65, 0, z - 0.38 } },
    })
end
counter("fx_hud_token", 2.3, textures .. "puz1.tif")
counter("fx_hud_items", 1.6, textures .. "grey.tif")

-- The clock turns its hand while the mission runs, and holds it while input 9 says the game is paused.
panel("fx_hud_clock", "top", {
    platform("face", textures .. "clock.tif", 0.3, 2.35, 0.6, 0.6, MIDDLE),
    { "transform", "hand", translate = { 0, 0, 2.05 }, platform("hand_shape", textures .. "hand.tif", 0.04, 0.28, 0.08, 0.32) },
}, { { "clock.currentTime", "tick.input[0]" }, { "control.fxIn[9]", "tick.input[1]" }, { "tick.output[0]", "hand.rotateY" } },
   { { "expression", "tick", source = [[
dt = input[0] - last; last = input[0];
if (dt < 0 || dt > 0.5) dt = 0;
if (input[1] == 0) angle = angle + dt;
output[0] = angle;
]] } })

-- The checklists, down the left side: a row's icon starts at "IngredientSpawn1" to 7.
local function checklist(name)
    local rows = {}
    for row = 1, 7 do
        rows[#rows + 1] = { "transform", "IngredientSpawn" .. row, translate = { 2.75, 0, 1.1 - 0.42 * row } }
    end
    table.insert(rows, 1, platform("paper", textures .. "list.tif", 3.1, 1.25, 0.7, 3.2, BACK))
    panel(name, "left", rows)
end
checklist("fx_hud_ingredients")
checklist("fx_hud_inventions")

-- The rows of the sample missions: a coloured token, grey until the component is held.
local ROWS = {
    kite_string = { 0.9, 0.9, 0.85 }, kite_paper = { 0.95, 0.35, 0.3 }, kite_stick = { 0.6, 0.4, 0.2 },
}
for row, color in pairs(ROWS) do
    for _, variant in ipairs { { "", color }, { "_gray", { 0.5, 0.5, 0.5, 0.6 } } } do
        local texture = picture(textures .. "row_" .. row .. variant[1] .. ".tif", 32, 32, {
            { "circle", at = { 16, 16 }, radius = 13, color = variant[2] },
            { "circle", at = { 16, 16 }, radius = 13, outline = 2, color = INK },
        })
        file:graph{ name = hud .. "rows/" .. row .. variant[1],
            { "effectControl", "control", autoUnload = true },
            { "transform", "row", platform("icon", texture, 0.17, 0.17, 0.34, 0.34) } }
    end
end

-- The pause menu, in the middle of the screen -------------------------------------------------------------------------

-- A sheet of paper behind the texts, opaque so that no menu under it shows through; the texts stand at the locators,
-- which lie on the plane as the screen reads them.
picture(textures .. "pause_paper.tif", 128, 128, {
    { "rect", box = { 1, 1, 126, 126 }, radius = 10, color = { PAPER[1], PAPER[2], PAPER[3] } },
    { "rect", box = { 1, 1, 126, 126 }, radius = 10, outline = 3, color = { 0.45, 0.3, 0.12 } },
})
local function locator(name, x, z)
    return { "transform", name, translate = { x, 0, z } }
end
local pauseParts = { platform("paper", textures .. "pause_paper.tif", 1.75, 2.0, 3.5, 4.0, BACK),
                     locator("label", 0, 1.55) }
for row = 1, 5 do
    pauseParts[#pauseParts + 1] = locator("pauseLocator" .. row, 0, 1.05 - 0.42 * row)
end
for row = 6, 8 do
    pauseParts[#pauseParts + 1] = locator("pauseLocator" .. row, 0.55, 1.05 - 0.55 * (row - 5))
    pauseParts[#pauseParts + 1] = locator("sbarLocator" .. (row - 6), -0.35, 1.1 - 0.55 * (row - 5))
end
for line = 1, 4 do
    pauseParts[#pauseParts + 1] = locator("locatorAreYouSure" .. line, 0, 1.1 - 0.36 * line)
end
-- "Yes" above "No": Up and Down move between them.
for _, place in ipairs { { "locatorYes", 0, -0.72 }, { "locatorNo", 0, -1.08 },
                         { "selectButtonOnlyLocator", 0, -1.45 }, { "selectButtonLocator", 0.75, -1.45 },
                         { "backButtonLocator", -0.75, -1.45 } } do
    pauseParts[#pauseParts + 1] = locator(place[1], place[2], place[3])
end
-- The Mission page (input 7) shows the level's own sheet, which its file carries (lib/mission.lua), above the paper.
pauseParts[#pauseParts + 1] = { "effect", "mission", effect = "menus/pause/mission", localPosition = { 0, 0.2, 0 } }
-- The pause menu also opens over the pickup cards and the assembly game, so it lies above every other menu's layers,
-- the turning kite's included; the option bars, put at its locators, come along. It is drawn a little smaller and lower
-- than it is laid out, so that its paper keeps clear of the character panel in the top left corner.
local overMenus = { "transform", "over_menus", translate = { 0, 1.6, -0.53 }, scale = { 0.9, 1, 0.9 } }
for _, part in ipairs(pauseParts) do overMenus[#overMenus + 1] = part end
panel("menus/pause/fx_pause_menu", "above", { overMenus }, { { "control.fxIn[7]", "mission.loadEffect" } })

-- The option bars: four steps, or off and on, filled from the left on input 6 (0 to 100).
local function optionBar(name, fill)
    file:graph{ name = "menus/pause/" .. name,
        { "effectControl", "control", autoUnload = true },
        { "expression", "share", source = "output[0] = clamp(0, 1, input[0] / 100);" },
        { "transform", "bar", platform("back", textures .. "bar_back.tif", 0.03, 0.13, 1.06, 0.26, MIDDLE),
            { "transform", "level", platform("fill", fill, 0, 0.1, 1.0, 0.2) } },
        connections = { { "control.fxIn[6]", "share.input[0]" }, { "share.output[0]", "level.scaleX" } } }
end
optionBar("fx_hud_offlomedhi", textures .. "bar_hearts.tif")
optionBar("fx_hud_offlomedhi_off", textures .. "bar_back.tif")
optionBar("fx_hud_offon", textures .. "bar_boss.tif")

-- The society's file behind the pause menu: its title; for each kind of puzzle piece its token, the count and which of
-- the file's pages that kind opens; the page being looked at (input 6), sealed or open (input 7); and the buttons. The
-- menu loads its own file while it is open; its pictures stay in the start-up file.
local FILE_PAGES = 9
local LEGENDS = { "25, 50, 75 open pages 1 to 3", "25 open page 4", "25, 50, 75 open pages 5 to 7", "25 open page 8",
                  "25 open page 9" }
local function words(name, width, height, text, size, color, align)
    picture(textures .. name .. ".tif", width, height, {
        { "text", text = text, size = size, face = "serif_bold", color = color or INK, align = align,
          at = align == "left" and { 2, height / 2 } or nil } })
end
words("file_title", 256, 32, "The Society's File", 24)
words("file_turn", 256, 32, "Up and down turn the pages", 16)
words("file_back", 128, 32, "Back", 18, nil, "left")
for kind, legend in ipairs(LEGENDS) do words("file_legend" .. kind, 256, 32, legend, 16, nil, "left") end
for page = 1, FILE_PAGES do words("file_page" .. page, 128, 32, ("Page %d of %d"):format(page, FILE_PAGES), 18) end
local PAGE_PAPER = { 0.99, 0.96, 0.86 }
picture(textures .. "file_sealed.tif", 128, 160, {
    { "rect", box = { 1, 1, 126, 158 }, radius = 6, color = PAGE_PAPER },
    { "rect", box = { 1, 1, 126, 158 }, radius = 6, outline = 2, color = { 0.45, 0.3, 0.12 } },
    { "circle", at = { 64, 70 }, radius = 26, color = { 0.7, 0.12, 0.1 } },
    { "circle", at = { 64, 70 }, radius = 26, outline = 3, color = { 0.45, 0.05, 0.05 } },
    { "text", text = "Sealed", size = 18, face = "serif_bold", at = { 64, 124 }, color = INK } })
local writing = { { "rect", box = { 1, 1, 126, 158 }, radius = 6, color = PAGE_PAPER },
                  { "rect", box = { 1, 1, 126, 158 }, radius = 6, outline = 2, color = { 0.45, 0.3, 0.12 } } }
for line = 0, 8 do
    writing[#writing + 1] = { "line", points = { { 16, 22 + line * 13 }, { line % 3 == 2 and 80 or 112, 22 + line * 13 } },
                              width = 2, color = { 0.35, 0.3, 0.4 } }
end
writing[#writing + 1] = { "text", text = "Opened", size = 18, face = "serif_bold", at = { 64, 142 }, color = INK }
picture(textures .. "file_open.tif", 128, 160, writing)

target = disc.resources("menus/menu_puzzle.res")
local fileParts = { platform("paper", textures .. "pause_paper.tif", 3.0, 2.3, 6.0, 4.6, BACK),
                    platform("title", textures .. "file_title.tif", 1.6, 2.15, 3.2, 0.4) }
for kind = 1, 5 do
    local z = 1.35 - 0.62 * (kind - 1)
    fileParts[#fileParts + 1] = platform("token" .. kind, textures .. "puz" .. kind .. ".tif", 2.7, z + 0.25, 0.5, 0.5)
    fileParts[#fileParts + 1] = countBack("count_back" .. kind, 1.8, z - 0.15)
    fileParts[#fileParts + 1] = locator("puzzlePieceWL" .. kind, 1.8, z - 0.15)
    fileParts[#fileParts + 1] = platform("legend" .. kind, textures .. "file_legend" .. kind .. ".tif", 1.35, z + 0.12,
                                         2.1, 0.27)
end
-- Only the page of input 6 has its full size, and its seal gives way once input 7 names it.
-- A transform scaled to nothing hides what it holds; the sheets are placed on the plane, so scaling leaves them there.
local PAGE_X, PAGE_Z = -1.05, 1.55
local pick = "v = input[0]; open = input[1] > 0;"
for page = 1, FILE_PAGES do
    fileParts[#fileParts + 1] = { "transform", "page" .. page, scaleX = 0, scaleZ = 0,
                                  platform("page" .. page .. "_label", textures .. "file_page" .. page .. ".tif",
                                           PAGE_X, PAGE_Z, 1.7, 0.42) }
    pick = pick .. (" output[%d] = v == %d;"):format(page, page)
end
pick = pick .. " output[10] = open == 0; output[11] = open;"
local fileConnections = { { "control.fxIn[6]", "pick.input[0]" }, { "control.fxIn[7]", "pick.input[1]" } }
for page = 1, FILE_PAGES do
    for _, axis in ipairs { "scaleX", "scaleZ" } do
        fileConnections[#fileConnections + 1] = { ("pick.output[%d]"):format(page), ("page%d.%s"):format(page, axis) }
    end
end
for index, state in ipairs { "sealed", "open" } do
    fileParts[#fileParts + 1] = { "transform", state, scaleX = 0, scaleZ = 0,
                                  platform(state .. "_sheet", textures .. "file_" .. state .. ".tif", PAGE_X - 0.1,
                                           PAGE_Z - 0.5, 1.6, 2.0) }
    for _, axis in ipairs { "scaleX", "scaleZ" } do
        fileConnections[#fileConnections + 1] = { ("pick.output[%d]"):format(9 + index), ("%s.%s"):format(state, axis) }
    end
end
fileParts[#fileParts + 1] = platform("turn", textures .. "file_turn.tif", 2.7, -1.75, 3.2, 0.4)
fileParts[#fileParts + 1] = platform("back", "interface/frontend/textures/back.tif", -1.0, -1.55, 1.28, 0.64)
fileParts[#fileParts + 1] = platform("back_word", textures .. "file_back.tif", -1.52, -1.7, 1.28, 0.32)
panel("menus/puzzle_menu/fx_puzzlepeice_menu", "above", fileParts, fileConnections,
      { { "expression", "pick", source = pick } })
target = file

-- What dims the level under a menu: a dark sheet over the whole plane, below every panel. ------------------------------

picture(textures .. "shade.tif", 8, 8, { { "fill", color = { 0, 0, 0, 0.6 } } })
file:graph{ name = hud .. "fx_backgroundfade",
    { "effectControl", "control", autoUnload = true },
    platform("shade", textures .. "shade.tif", 3.3, 2.5, 6.6, 5.0, -1.0) }

local BOARD, LIGHT = { 0.12, 0.14, 0.22, 0.9 }, { 0.95, 0.9, 0.8 }
picture(textures .. "board.tif", 128, 128, {
    { "rect", box = { 1, 1, 126, 126 }, radius = 10, color = BOARD },
    { "rect", box = { 1, 1, 126, 126 }, radius = 10, outline = 3, color = GOLD },
})
picture(textures .. "highlight.tif", 64, 64, { { "rect", box = { 2, 2, 60, 60 }, radius = 8, outline = 5, color = GOLD } })

--- An expression that moves the transform `node` to the place in `places` (x, z pairs) numbered by input 0 from 0.
local function mover(name, node, places)
    local source = "i = input[0]; x = " .. places[1][1] .. "; z = " .. places[1][2] .. ";"
    for index = 2, #places do
        source = source .. (" if (i == %d) { x = %g; z = %g; }"):format(index - 1, places[index][1], places[index][2])
    end
    return { "expression", name, source = source .. " output[0] = x; output[1] = z;" },
           { { "control.fxIn[6]", name .. ".input[0]" }, { name .. ".output[0]", node .. ".translateX" },
             { name .. ".output[1]", node .. ".translateZ" } }
end

-- A picked-up part: its picture on a card in the middle of the screen, over the dimmed level. -------------------------

local PARTS = { kite_string = { "Kite string", { 0.9, 0.9, 0.85 } }, kite_paper = { "Kite paper", { 0.95, 0.35, 0.3 } },
                kite_stick = { "Kite stick", { 0.6, 0.4, 0.2 } },
                bopper_spring = { "Glove spring", { 0.7, 0.72, 0.78 } } }
local function partDrawing(color)
    return { { "polygon", points = { { 64, 14 }, { 104, 56 }, { 64, 106 }, { 24, 56 } }, color = color },
             { "polygon", points = { { 64, 14 }, { 104, 56 }, { 64, 106 }, { 24, 56 } }, outline = 3, color = INK } }
end
for part, look in pairs(PARTS) do
    local steps = { { "rect", box = { 1, 1, 126, 158 }, radius = 10, color = PAPER },
                    { "rect", box = { 1, 1, 126, 158 }, radius = 10, outline = 3, color = { 0.45, 0.3, 0.12 } } }
    for _, step in ipairs(partDrawing(look[2])) do steps[#steps + 1] = step end
    steps[#steps + 1] = { "text", text = look[1], size = 16, face = "serif_bold", at = { 64, 124 }, color = INK }
    steps[#steps + 1] = { "text", text = "A: take it", size = 12, face = "sans_bold", at = { 64, 146 }, color = INK }
    picture(textures .. "pickup_" .. part .. ".tif", 128, 160, steps)
    panel("menus/pickup/fx_" .. part, "above",
          { platform("card", textures .. "pickup_" .. part .. ".tif", 1.2, 1.5, 2.4, 3.0) })
end

-- The films of the extras: nine tiles in three rows, the chosen one framed, its title or lock under them. -------------

local TILE_X, TILE_Z = { 1.95, 0.9, -0.15 }, { 1.55, 0.6, -0.35 }
local films = { platform("board", textures .. "board.tif", 2.65, 2.2, 3.5, 3.9, BACK),
                locator("textlocator", 0.9, -1.35) }
local filmPlaces = {}
for film = 1, 9 do
    local x, z = TILE_X[(film - 1) % 3 + 1], TILE_Z[math.floor((film - 1) / 3) + 1]
    picture(textures .. "film" .. film .. ".tif", 64, 64, {
        { "rect", box = { 4, 8, 56, 48 }, radius = 4, color = { 0.55, 0.55, 0.6 } },
        -- A dark screen in a grey frame, so that the film's number reads.
        { "rect", box = { 10, 14, 44, 36 }, color = { 0.2, 0.27, 0.45 } },
        { "text", text = tostring(film), size = 22, face = "sans_bold", at = { 32, 32 }, color = LIGHT },
    })
    films[#films + 1] = platform("film" .. film, textures .. "film" .. film .. ".tif", x + 0.4, z + 0.4, 0.8, 0.8,
                                 MIDDLE)
    filmPlaces[film] = { x, z }
end
local pickFilm, filmConnections = mover("pick", "frame", filmPlaces)
films[#films + 1] = { "transform", "frame", platform("frame_shape", textures .. "highlight.tif", 0.5, 0.5, 1.0, 1.0) }
panel("menus/bonus/fx_bonus", "left", films, filmConnections, { pickFilm })

-- The world map of the extras: five places on a map, the chosen one ringed, with its pieces and presents. ------------

local MAP_SPOTS = { { 40, 40 }, { 110, 110 }, { 170, 50 }, { 220, 130 }, { 90, 165 } }
local mapSteps = { { "rect", box = { 0, 0, 256, 192 }, radius = 12, color = { 0.35, 0.55, 0.3 } },
                   { "noise", cells = 16, amount = 0.15 } }
for spot = 2, #MAP_SPOTS do
    local from, to = MAP_SPOTS[spot - 1], MAP_SPOTS[spot]
    local dx, dy = to[1] - from[1], to[2] - from[2]
    local length = math.sqrt(dx * dx + dy * dy)
    local nx, ny = -dy / length * 3, dx / length * 3
    mapSteps[#mapSteps + 1] = { "polygon", points = { { from[1] + nx, from[2] + ny }, { to[1] + nx, to[2] + ny },
                                                      { to[1] - nx, to[2] - ny }, { from[1] - nx, from[2] - ny } },
                                color = { 0.8, 0.7, 0.45 } }
end
for spot, at in ipairs(MAP_SPOTS) do
    mapSteps[#mapSteps + 1] = { "circle", at = at, radius = 14, color = PAPER }
    mapSteps[#mapSteps + 1] = { "text", text = tostring(spot), size = 16, face = "sans_bold", at = at, color = INK }
end
picture(textures .. "map.tif", 256, 192, mapSteps)
picture(textures .. "present.tif", 32, 32, {
    { "rect", box = { 4, 10, 24, 18 }, color = { 0.8, 0.2, 0.3 } },
    { "rect", box = { 14, 10, 4, 18 }, color = GOLD }, { "rect", box = { 4, 16, 24, 4 }, color = GOLD },
})
-- The map lies from x 2.5 to -0.7 and z 2.0 to -0.4: 80 picture pixels to a unit.
local mapPlaces = {}
for spot, at in ipairs(MAP_SPOTS) do mapPlaces[spot] = { 2.5 - at[1] / 80, 2.0 - at[2] / 80 } end
local pickPlace, placeConnections = mover("pick", "ring", mapPlaces)
panel("menus/world_map/fx_world_map_02", "left", {
    platform("board", textures .. "board.tif", 2.65, 2.2, 3.5, 4.3, BACK),
    platform("map", textures .. "map.tif", 2.5, 2.0, 3.2, 2.4, MIDDLE),
    { "transform", "ring", platform("ring_shape", textures .. "highlight.tif", 0.3, 0.3, 0.6, 0.6) },
    locator("textloc", 0.9, -0.85),
    platform("piece_icon", textures .. "puz1.tif", 2.35, -1.2, 0.45, 0.45),
    locator("puzzlepieceloc", 1.5, -1.6),
    platform("present_icon", textures .. "present.tif", 0.75, -1.2, 0.45, 0.45),
    locator("presentloc", -0.05, -1.6),
}, placeConnections, { pickPlace })

-- The frame of the invention assembly game: the object turns in the middle, the parts wait below it. ---------------

-- It stands still, as the game places the object and the parts at the shapes' places once, as it starts.
picture(textures .. "assembly_caption.tif", 512, 64, {
    { "text", text = "Stick: turn the card's face to the front. A: fit it.", size = 16, face = "serif_bold",
      at = { 256, 16 }, color = LIGHT },
    { "text", text = "After a fit, let it turn back. All parts on: A once more.", size = 16, face = "serif_bold",
      at = { 256, 44 }, color = LIGHT },
})
file:graph{ name = "menus/invention_minigame/common/fx_invention_minigame",
    { "effectControl", "control", autoUnload = true },
    { "transform", "frame",
      platform("board", textures .. "board.tif", 2.9, 2.3, 5.8, 4.6, BACK - 0.2),
      platform("caption", textures .. "assembly_caption.tif", 2.56, 2.2, 5.12, 0.64),
      { "transform", "wl_centerShape", global = "wl_centerShape", translate = { 0, 0, 0.35 } },
      { "transform", "wl_1Shape", global = "wl_1Shape", translate = { 1.6, 0, -1.65 } },
      { "transform", "wl_2Shape", global = "wl_2Shape", translate = { 0, 0, -1.65 } },
      { "transform", "wl_3Shape", global = "wl_3Shape", translate = { -1.6, 0, -1.65 } } } }

-- The first-person mini-games: the reticule, the gallery's meter and what lands on the screen -----------------------

picture(textures .. "reticule.tif", 64, 64, {
    { "circle", at = { 32, 32 }, radius = 22, outline = 3, color = { 1, 0.95, 0.6 } },
    { "line", points = { { 32, 2 }, { 32, 22 } }, width = 3, color = { 1, 0.95, 0.6 } },
    { "line", points = { { 32, 42 }, { 32, 62 } }, width = 3, color = { 1, 0.95, 0.6 } },
    { "line", points = { { 2, 32 }, { 22, 32 } }, width = 3, color = { 1, 0.95, 0.6 } },
    { "line", points = { { 42, 32 }, { 62, 32 } }, width = 3, color = { 1, 0.95, 0.6 } },
})
-- Under a transform, so that it follows the origin that the level moves it to.
file:graph{ name = "interface/fx_reticule",
            { "transform", "reticule_place", platform("reticule", textures .. "reticule.tif", 0.25, 0.25, 0.5, 0.5) } }
meter("menus/shooting_gallery/fx_hud_maren_meter", "top", 1.5, -2.0, 3.0, textures .. "bar_hearts.tif")

--- A picture that shows for `seconds` where the screen was hit, and ends itself.
local function splat(name, texture, seconds)
    file:graph{ name = name, { "transform", "splat", platform("splat_shape", texture, 0.5, 0.4, 1.0, 0.8) },
                { "timer", "life", startTime = 0, stopTime = seconds, rate = 1, enable = true },
                { "combiner", "over", combine = ">=", inputCount = 2, inputs = { 0, seconds } },
                { "effectControl", "control" },
                connections = { { "life.currentTime", "over.inputs[0]" }, { "over.output", "control.forceUnload" } } }
end
picture(textures .. "egg_splat.tif", 64, 64, {
    { "circle", at = { 32, 32 }, radius = 26, color = { 0.98, 0.95, 0.85, 0.9 } },
    { "circle", at = { 34, 30 }, radius = 11, color = { 0.98, 0.75, 0.1 } },
})
picture(textures .. "clawswipe.tif", 64, 64, {
    { "line", points = { { 10, 8 }, { 50, 56 } }, width = 4, color = { 0.8, 0.1, 0.1, 0.9 } },
    { "line", points = { { 22, 6 }, { 60, 50 } }, width = 4, color = { 0.8, 0.1, 0.1, 0.9 } },
})
splat("menus/shooting_gallery/fx_egg_splat", textures .. "egg_splat.tif", 1.5)
splat("menus/shooting_gallery/fx_clawswipe", textures .. "clawswipe.tif", 1)

-- The leech game: the aunt's health bar, the game's banner and the boat beside it --------------------------------------

meter("characters/auntquentha/fx/fx_boss_hud", "top", 1.5, -2.0, 3.0, textures .. "bar_hearts.tif")
picture(textures .. "leech_banner.tif", 256, 96, {
    { "rect", box = { 1, 1, 254, 94 }, radius = 12, color = PAPER },
    { "rect", box = { 1, 1, 254, 94 }, radius = 12, outline = 3, color = { 0.45, 0.3, 0.12 } },
    { "text", text = "Keep the leeches\noff Aunt Quentha!", size = 18, face = "serif_bold", at = { 128, 36 },
      color = INK },
    { "text", text = "Stick: aim    A: fire", size = 14, face = "sans", at = { 128, 76 }, color = INK },
})
panel("menus/leech_game/fx_hud_leech_game", "left", {
    platform("banner", textures .. "leech_banner.tif", 3.05, 2.3, 2.0, 0.75),
})
picture(textures .. "boat.tif", 64, 64, {
    { "polygon", points = { { 6, 36 }, { 58, 36 }, { 48, 52 }, { 16, 52 } }, color = { 0.55, 0.33, 0.15 } },
    { "line", points = { { 32, 34 }, { 32, 6 } }, width = 3, color = INK },
    { "polygon", points = { { 34, 8 }, { 54, 30 }, { 34, 30 } }, color = { 0.95, 0.92, 0.85 } },
})
panel("menus/leech_game/fx_hud_boat_meter", "right", {
    platform("boat_shape", textures .. "boat.tif", -2.5, 2.3, 0.6, 0.6),
})
