-- The menu mini-games' pictures: the piano game's panel and falling notes, and the lock-pick game's screen and arrow
-- keys. They are flat effects in the menu cell, seen through the overlay camera on the plane where x runs from 3.2
-- (left edge) to -3.2 and z from -2.4 (bottom) to 2.4. Each slides in and reports 1 on output 0 while it moves.
local file = ...
local slide = require "slide"

local PAPER, INK = { 0.96, 0.9, 0.72, 0.94 }, { 0.25, 0.15, 0.08 }
local BUTTON_COLORS = { { 0.3, 0.75, 0.35 }, { 0.9, 0.35, 0.3 }, { 0.35, 0.5, 0.95 }, { 0.9, 0.6, 0.85 } }

local function picture(name, width, height, paint)
    file:texture{ name = name, width = width, height = height, screen = true, paint = paint }
    return name
end

local materials, meshes = {}, 0
local function material(texture)
    if not materials[texture] then
        materials[texture] = file:material{ name = "menus/minigames/materials/" .. texture, texture = texture,
                                            lit = false, doubleSided = true, blend = "alpha", depthWrite = "never" }
    end
    return materials[texture]
end

--- A picture centred on (x, z) of the plane, `width` by `height`; a larger `y` lies over a smaller one.
local function sheet(name, texture, x, z, width, height, y)
    meshes = meshes + 1
    local mesh = "menus/minigames/meshes/" .. meshes
    local left, right, top, bottom, level = x + width / 2, x - width / 2, z + height / 2, z - height / 2, y or 0
    file:mesh{ name = mesh, material = material(texture), vertices = {
        { left, level, bottom, uv = { 0, 0 } }, { right, level, bottom, uv = { 1, 0 } },
        { right, level, top, uv = { 1, 1 } }, { left, level, top, uv = { 0, 1 } } }, faces = { { 1, 2, 3, 4 } } }
    return { "platform", name, meshes = { { mesh = mesh } } }
end

--- A transform at (x, y, z) that scales `child` by a graph value, so that 0 hides it.
local function scaled(name, x, z, child, y)
    return { "transform", name, translate = { x, y or 0, z }, child }
end

-- Output 1 is how far the picture stands off the screen while it slides.
local FLY = slide.expression([[
output[1] = (1 - pos) * 4;
]])

--- An effect that slides in from above; `parts` ride on its sliding transform.
local function panel(name, parts, connections, extra)
    local root = { "transform", "panel" }
    for _, part in ipairs(parts) do root[#root + 1] = part end
    local graph = { name = name,
        { "effectControl", "control", autoUnload = true },
        { "timer", "clock", startTime = 0, stopTime = 1000000, rate = 1, enable = true },
        { "expression", "fly", source = FLY },
        root,
        connections = {
            { "clock.currentTime", "fly.input[0]" }, { "control.fxIn[3]", "fly.input[1]" },
            { "fly.output[0]", "control.fxOut[0]" }, { "fly.output[1]", "panel.translateZ" } } }
    for _, node in ipairs(extra or {}) do graph[#graph + 1] = node end
    for _, connection in ipairs(connections or {}) do graph.connections[#graph.connections + 1] = connection end
    file:graph(graph)
end

--- An effect that stays where it is started: `parts` at its origin.
local function still(name, parts)
    local graph = { name = name, { "effectControl", "control", autoUnload = true } }
    for _, part in ipairs(parts) do graph[#graph + 1] = part end
    file:graph(graph)
end

local function arrow(direction)
    local points = ({
        up = { { 32, 6 }, { 58, 34 }, { 42, 34 }, { 42, 58 }, { 22, 58 }, { 22, 34 }, { 6, 34 } },
        down = { { 32, 58 }, { 58, 30 }, { 42, 30 }, { 42, 6 }, { 22, 6 }, { 22, 30 }, { 6, 30 } },
        left = { { 6, 32 }, { 34, 6 }, { 34, 22 }, { 58, 22 }, { 58, 42 }, { 34, 42 }, { 34, 58 } },
        right = { { 58, 32 }, { 30, 6 }, { 30, 22 }, { 6, 22 }, { 6, 42 }, { 30, 42 }, { 30, 58 } },
    })[direction]
    return points
end

local function arrowPicture(name, direction, fill, lit)
    return picture(name, 64, 64, {
        { "circle", at = { 32, 32 }, radius = 30, color = lit and { 1, 0.95, 0.6 } or { 0.2, 0.15, 0.12, 0.85 } },
        { "polygon", points = arrow(direction), color = fill },
        { "polygon", points = arrow(direction), outline = 2, color = INK },
    })
end

-- The piano game ----------------------------------------------------------------------------------------------------

local piano = "menus/pianogame/"
local LANE_Z, LINE_X = 1.596, 1.22

local lane = picture(piano .. "tex/lane.tif", 256, 32, {
    { "rect", box = { 0, 2, 256, 28 }, radius = 8, color = { 0.15, 0.1, 0.2, 0.85 } },
    { "line", points = { { 0, 16 }, { 256, 16 } }, width = 1, color = { 1, 1, 1, 0.3 } },
})
local ring = picture(piano .. "tex/ring.tif", 64, 64, { { "circle", at = { 32, 32 }, radius = 28, outline = 4,
                                                          color = { 1, 1, 1, 0.9 } } })
local glow = picture(piano .. "tex/glow.tif", 64, 64, { { "circle", at = { 32, 32 }, radius = 30,
                                                          color = { 1, 0.9, 0.3, 0.6 } } })
local miss = picture(piano .. "tex/miss.tif", 32, 32, { { "circle", at = { 16, 16 }, radius = 12,
                                                          color = { 0.85, 0.15, 0.15 } } })
local pip = picture(piano .. "tex/round.tif", 32, 32, { { "circle", at = { 16, 16 }, radius = 12,
                                                          color = { 0.95, 0.75, 0.2 } } })
local help = picture(piano .. "tex/help.tif", 512, 64, {
    { "rect", box = { 2, 2, 508, 60 }, radius = 10, color = PAPER },
    { "text", text = "Play the tune three times, faster each time: press each note's", size = 13,
      face = "sans_bold", at = { 256, 16 }, color = INK },
    { "text", text = "arrow on the D-pad as it reaches the ring.", size = 13, face = "sans_bold", at = { 256, 32 },
      color = INK },
    { "text", text = "Five misses and the round starts again.   Z: stop playing", size = 12, face = "sans",
      at = { 256, 50 }, color = INK },
})

-- Input 6 lights the ring while the note in play can be hit; 7 shows the misses, 8 the round; a fly-in (3) clears
-- the misses.
local panelParts = {
    sheet("lane", lane, 0, LANE_Z, 6.4, 0.7, -0.2),
    scaled("ring_place", LINE_X, LANE_Z, sheet("ring", ring, 0, 0, 0.7, 0.7, 0.3)),
    scaled("glow_size", LINE_X, LANE_Z, sheet("glow", glow, 0, 0, 0.8, 0.8, -0.1)),
    sheet("help", help, 0, -2.0, 6.0, 0.75),
}
local counts = [[
if (input[2] > 2.5) misses = 0;
if (input[0] > 0) misses = input[0];
if (input[1] > 0) round = input[1];
if (round == 0) round = 1;
output[0] = misses >= 1; output[1] = misses >= 2; output[2] = misses >= 3; output[3] = misses >= 4;
output[4] = misses >= 5; output[5] = round >= 1; output[6] = round >= 2; output[7] = round >= 3;
]]
local panelConnections = {
    { "control.fxIn[6]", "glow_size.scaleX" }, { "control.fxIn[6]", "glow_size.scaleZ" },
    { "control.fxIn[7]", "counts.input[0]" }, { "control.fxIn[8]", "counts.input[1]" },
    { "control.fxIn[3]", "counts.input[2]" },
}
for i = 1, 5 do
    panelParts[#panelParts + 1] = scaled("miss" .. i, 2.9 - 0.35 * i, 1.0, sheet("miss" .. i .. "_dot", miss, 0, 0, 0.3, 0.3))
    panelConnections[#panelConnections + 1] = { ("counts.output[%d]"):format(i - 1), "miss" .. i .. ".scaleX" }
end
for i = 1, 3 do
    panelParts[#panelParts + 1] = scaled("round" .. i, -1.9 - 0.35 * i, 1.0, sheet("round" .. i .. "_dot", pip, 0, 0, 0.3, 0.3))
    panelConnections[#panelConnections + 1] = { ("counts.output[%d]"):format(i + 4), "round" .. i .. ".scaleX" }
end
panel(piano .. "fx_piano_game", panelParts, panelConnections, { { "expression", "counts", source = counts } })

-- The falling notes, one for each piano button, and the flash of one played in time.
local NOTES = { { "triangle", "up" }, { "circle", "right" }, { "x", "down" }, { "square", "left" } }
local flash = picture(piano .. "tex/flash.tif", 64, 64, {
    { "circle", at = { 32, 32 }, radius = 30, color = { 1, 1, 0.7, 0.7 } },
    { "circle", at = { 32, 32 }, radius = 18, color = { 1, 1, 1, 0.9 } },
})
for i, note in ipairs(NOTES) do
    local texture = arrowPicture(piano .. "tex/note_" .. note[1] .. ".tif", note[2], BUTTON_COLORS[i])
    still(piano .. "fx_note_" .. note[1], { { "transform", "note_place", sheet("note", texture, 0, 0, 0.5, 0.5, 0.4) } })
    still(piano .. "fx_note_" .. note[1] .. "_correct",
          { { "transform", "flash_place", sheet("flash", flash, 0, 0, 0.8, 0.8, 0.5) } })
end

-- The lock-pick game -------------------------------------------------------------------------------------------------

local lock = "menus/lockpick_minigame/"
local screen = picture(lock .. "tex/screen.tif", 256, 256, {
    { "rect", box = { 2, 2, 252, 252 }, radius = 16, color = PAPER },
    { "rect", box = { 2, 2, 252, 252 }, radius = 16, outline = 4, color = { 0.45, 0.3, 0.12 } },
    { "text", text = "Pick the lock", size = 20, face = "serif_bold", at = { 128, 24 }, color = INK },
    { "circle", at = { 128, 116 }, radius = 26, color = { 0.55, 0.45, 0.3 } },
    { "rect", box = { 122, 116, 12, 30 }, color = { 0.2, 0.15, 0.1 } },
    { "circle", at = { 128, 114 }, radius = 9, color = { 0.2, 0.15, 0.1 } },
    { "text", text = "Once the last lit arrow goes out,", size = 11, face = "sans", at = { 128, 205 }, color = INK },
    { "text", text = "repeat the arrows with the stick.", size = 11, face = "sans", at = { 128, 217 }, color = INK },
    { "text", text = "One more each time; two rows open it.", size = 11, face = "sans", at = { 128, 229 },
      color = INK },
    { "text", text = "Z: give up", size = 11, face = "sans_bold", at = { 128, 241 }, color = INK },
})
panel(lock .. "fx_gamescreen", { sheet("screen", screen, 0, 0, 4.4, 4.4, -0.4) })

-- Each key sits on its side of the lock, which stands a little above the screen's middle so that a lit key keeps off
-- the lines below it; input 6 lights it.
local LOCK_Z = 0.2
local KEYS = { { "up", 0, LOCK_Z + 0.95 }, { "right", -0.95, LOCK_Z }, { "down", 0, LOCK_Z - 0.95 },
               { "left", 0.95, LOCK_Z } }
for i, key in ipairs(KEYS) do
    local dark = arrowPicture(lock .. "tex/" .. key[1] .. ".tif", key[1], { 0.6, 0.55, 0.5 })
    local lit = arrowPicture(lock .. "tex/" .. key[1] .. "_lit.tif", key[1], BUTTON_COLORS[i], true)
    panel(lock .. "fx_arrow" .. key[1], {
        sheet("key", dark, key[2], key[3], 0.8, 0.8, 0.2),
        scaled("lit_size", key[2], key[3], sheet("lit", lit, 0, 0, 0.9, 0.9, 0.4)),
    }, { { "control.fxIn[6]", "lit_size.scaleX" }, { "control.fxIn[6]", "lit_size.scaleZ" } })
end

-- The bobble-head meter ------------------------------------------------------------------------------------------------

-- The scale runs from x = 0 to -1.5 of the effects' origins, which place the head and the zone along it; the sheets
-- stand SCALE_X to the left of those origins, so that the meter is centred at the bottom of the screen, clear of the
-- prompt that a page menu such as the save question draws at its bottom right.
local train = "menus/train_game/"
local SCALE_X, SCALE_Z = 0.75, -1.75
local shelf = picture(train .. "tex/shelf.tif", 256, 64, {
    { "rect", box = { 2, 2, 252, 60 }, radius = 10, color = PAPER },
    { "rect", box = { 16, 30, 224, 8 }, radius = 4, color = { 0.45, 0.3, 0.12 } },
    { "text", text = "B throws: hit while the head is in the red", size = 10, face = "sans_bold", at = { 128, 14 },
      color = INK },
})
local zoneTexture = picture(train .. "tex/zone.tif", 64, 32, { { "rect", box = { 0, 4, 64, 24 }, radius = 6,
                                                               color = { 0.9, 0.1, 0.1, 0.75 } } })
local headTexture = picture(train .. "tex/head.tif", 64, 64, {
    { "circle", at = { 32, 28 }, radius = 20, color = { 0.98, 0.85, 0.7 } },
    { "circle", at = { 32, 28 }, radius = 20, outline = 2, color = INK },
    { "circle", at = { 25, 24 }, radius = 3, color = INK }, { "circle", at = { 39, 24 }, radius = 3, color = INK },
    { "rect", box = { 28, 48, 8, 14 }, color = { 0.5, 0.5, 0.5 } },
})
panel(train .. "fx_hud_shelf", { sheet("shelf", shelf, SCALE_X - 0.75, SCALE_Z + 0.1, 2.4, 0.6, -0.3) })
panel(train .. "fx_hud_target", { sheet("zone", zoneTexture, SCALE_X, SCALE_Z, 0.6, 0.25, 0) })
panel(train .. "fx_hud_bobblehead", { sheet("head", headTexture, SCALE_X, SCALE_Z + 0.05, 0.45, 0.45, 0.3) })
