-- What the pause menu's Mission page says in a level. The page's effect loads the effect "menus/pause/mission" while
-- it shows that page, and each level's file carries its own: a sheet with the level's name and what to do there, and
-- for a level whose game can be won, a second one that the page shows in its place once it has been.
--
--     require "mission".write(file, "kite_shed", "The Kite Shed", "Take the three parts of the kite from ...")
local mission = {}

local INK = { 0.25, 0.15, 0.08 }
local WIDTH, HEIGHT = 256, 192
local LINE = 30  -- characters in a line of the text
local LINES = 8  -- lines that fit on the sheet under its title
local TEXT_TOP, LINE_HEIGHT = 46, 17  -- texels from the sheet's top to the text, and from line to line

--- The text broken into lines at spaces, none longer than `LINE` characters unless one word is. The last line never
--- holds one word alone while the line before it can give it another.
local function wrap(text)
    local lines, line = {}, ""
    for word in text:gmatch("%S+") do
        if line ~= "" and #line + 1 + #word > LINE then
            lines[#lines + 1] = line
            line = word
        else
            line = line == "" and word or line .. " " .. word
        end
    end
    local before = lines[#lines]
    if before and not line:find(" ") then
        local rest, moved = before:match("^(.+) (%S+)$")
        if rest and #moved + 1 + #line <= LINE then
            lines[#lines] = rest
            line = moved .. " " .. line
        end
    end
    lines[#lines + 1] = line
    return lines
end

-- What the sheet paints for `title` and `text`, `top` texels down the texture.
local function painted(level, title, text, top)
    local lines = wrap(text)
    assert(#lines <= LINES, ("the Mission page of %s needs %d lines, and the sheet has room for %d"):format(
        level, #lines, LINES))
    return {
        { "text", text = title, size = 20, face = "serif_bold", at = { WIDTH / 2, top + 18 }, color = INK },
        { "rect", box = { 48, top + 36, WIDTH - 96, 2 }, color = INK },
        { "text", text = table.concat(lines, "\n"), size = 14, face = "serif",
          at = { WIDTH / 2, top + TEXT_TOP + #lines * LINE_HEIGHT / 2 }, color = INK },
    }
end

--- With `won`, {state = NAME, text = TEXT}, the page says TEXT in place of `text` once the game state NAME is 1: the
--- sheet's texture holds both, one above the other, and the game state slides it along the sheet.
function mission.write(file, level, title, text, won)
    local prefix = "menus/pause/mission/" .. level
    local paint = painted(level, title, text, 0)
    if won then
        for _, stroke in ipairs(painted(level, title, won.text, HEIGHT)) do paint[#paint + 1] = stroke end
    end
    local sheets = won and 2 or 1
    file:texture{ name = prefix .. ".tif", width = WIDTH, height = HEIGHT * sheets, screen = true, paint = paint }
    file:material{ name = prefix .. "/material", texture = prefix .. ".tif", lit = false, doubleSided = true,
                   blend = "alpha", depthWrite = "never" }
    -- On the HUD's plane, in the middle of the pause menu's paper, above it; x runs to the left. The texture's top
    -- row is at v = 1.
    local left, top, right, bottom = 1.6, 1.75, -1.6, -0.65
    local low = 1 - 1 / sheets
    file:mesh{ name = prefix .. "/mesh", material = prefix .. "/material", vertices = {
        { left, 0, bottom, uv = { 0, low } }, { right, 0, bottom, uv = { 1, low } },
        { right, 0, top, uv = { 1, 1 } }, { left, 0, top, uv = { 0, 1 } } }, faces = { { 1, 2, 3, 4 } } }
    local graph = { name = "menus/pause/mission",
        { "effectControl", "control", autoUnload = true },
        { "transform", "page", { "platform", "sheet", meshes = { { mesh = prefix .. "/mesh" } } } } }
    if won then
        graph[#graph + 1] = { "gameState", "won_state", shared = { won.state } }
        graph[#graph + 1] = { "shader", "sheet_paint", material = prefix .. "/material" }
        graph.connections = { { "won_state.value0", "sheet_paint.texture1TranslateV", inputScale = -1 / sheets } }
    end
    file:graph(graph)
end

return mission
