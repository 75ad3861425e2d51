-- Pim's slide: a wooden track down a tall hall, steep at the top and gentler lower down, that runs out on the floor at
-- the north end. She rides it on her back along one path; a patch at the foot of the track tells a script she is down.
local room = require "room"
local goal = require "goal"

local file = disc.resources("levels/sample/pim_slide_german.res")
local level = "levels/sample/pim_slide"

local HALL = 0
local SOUTH, NORTH = -30, 30
local WIDTH = 2

--- The track's height at `y`: three straight stretches through these points, flat beyond the last.
local PROFILE = { { -29, 12 }, { -10, 4 }, { 10, 0 } }
local function trackHeight(y)
    if y <= PROFILE[1][1] then return PROFILE[1][2] end
    for i = 2, #PROFILE do
        local a, b = PROFILE[i - 1], PROFILE[i]
        if y <= b[1] then return a[2] + (b[2] - a[2]) * (y - a[1]) / (b[1] - a[1]) end
    end
    return PROFILE[#PROFILE][2]
end

file:texture{ name = "pim_slide/tex/track", width = 64, mipmaps = true, encoding = "rgb565", paint = {
    { "fill", color = { 0.5, 0.32, 0.16 } },
    { "bricks", cells = { 1, 6 }, shift = 0, joint = 2, color = { 0.66, 0.45, 0.24 }, vary = 0.2 },
    { "noise", cells = { 2, 24 }, amount = 0.2 } } }
file:material{ name = "pim_slide/track/material", lit = true, doubleSided = true, texture = "pim_slide/tex/track" }

-- The track's top in pieces a unit long, counter-clockwise seen from above.
local trackMeshes, trackSurfaces = {}, {}
local trackVertices, trackFaces = {}, {}
for y = PROFILE[1][1], PROFILE[#PROFILE][1] - 1 do
    local n = #trackVertices
    for _, corner in ipairs{ { -WIDTH, y }, { WIDTH, y }, { WIDTH, y + 1 }, { -WIDTH, y + 1 } } do
        trackVertices[#trackVertices + 1] = { corner[1], corner[2], trackHeight(corner[2]),
                                              uv = { corner[1] / 4, corner[2] / 4 } }
    end
    trackFaces[#trackFaces + 1] = { n + 1, n + 2, n + 3, n + 4 }
end
file:mesh{ name = "pim_slide/track/mesh", material = "pim_slide/track/material", vertices = trackVertices,
           faces = trackFaces }
trackMeshes[1] = { mesh = "pim_slide/track/mesh", cells = { HALL }, distance = 1000, receivesShadows = true }
trackSurfaces[1] = { vertices = trackVertices, faces = trackFaces }
file:collision{ name = "pim_slide/door_step/collision",
                surfaces = { { boxes = { { { -5, -1, 0 }, { 5, 1, 2 } } }, flags = { "field" } } } }
file:collision{ name = "pim_slide/bottom/collision",
                surfaces = { { boxes = { { { -4, -3, 0 }, { 4, 3, 2 } } }, flags = { "field" } } } }

-- The rush of air that grows with her speed, and the bump of a landing on the track.
file:sound{ name = "characters/pim_extinguisher/slide_wind_loop", wave = "noise", pitch = 900, seconds = 2, loop = true,
            volume = 0.3, tremolo = 0.2, wobble = 1.5 }
file:sound{ name = "characters/pim_extinguisher/slide_landing", wave = "noise", pitch = 250, seconds = 0.25, volume = 0.3,
            decay = 0.06 }

-- What she calls out as she jumps, lands and bumps on the way down.
for number, text in ipairs{ "Wheee!", "Hop!", "Oof!", "Boing!", "Ow!", "Ouchie!" } do
    require("sounds").line(file, "pim_slide_" .. number, 330, text)
end

--- Points along the track, `step` apart, `x` across and `rise` above it.
local function trackLine(step, x, rise)
    local points = {}
    for y = SOUTH + 2, NORTH - 3, step do points[#points + 1] = { x, y, trackHeight(y) + rise } end
    return points
end

file:graph(require("sounds").doors{ name = level .. "/graph", sourceName = level,
    { "light", "sky_light", type = "ambient", index = 0, color = { 0.5, 0.5, 0.55 }, intensity = 0.6 },
    { "transform", "sun_place", rotate = { -0.9, 0.4, 0.3 },
      { "light", "sun", type = "directional", index = 1, color = { 1, 0.92, 0.75 }, intensity = 0.5 } },

    { "playerLocation", "startspot", localPosition = { 0, SOUTH + 2, trackHeight(SOUTH + 2) }, cells = { HALL } },
    { "playerLocation", "startspot_pimslider", localPosition = { 0, SOUTH + 2, trackHeight(SOUTH + 2) },
      cells = { HALL } },

    { "critterGenerator", "slide", subject = "path:pim", cells = { HALL }, points = trackLine(3, 0, 0) },
    -- The camera rides a rail above the track and to its side, so that the track behind her never hides her.
    { "critterGenerator", "rail", subject = "path:camnavigation", cells = { HALL }, points = trackLine(6, 4, 4) },
    -- It starts at the rail's top, behind her, so that the first picture already shows her at the start. It looks at
    -- a point above her head, which leaves room over her for the whole of her jump.
    { "camera", "slide_camera", enable = true, freezePlayer = false, followPlayer = true, fov = 1.1, cells = { HALL },
      localPosition = { 4, SOUTH + 1, trackHeight(SOUTH + 2) + 4 },
      custom = { wendleCamPath = "rail", wendleCamZOffset = 0.8 } },

    { "transform", "bottom_place", translate = { 0, 24, 0 },
      { "platform", "bottom", type = "damagegeometry", collision = "pim_slide/bottom/collision" } },

    -- At the north wall the hall's door leads back to the yard.
    { "levelSwitch", "door_yard", level = "levels/sample/yard", location = "startspot" },
    { "transform", "door_step_place", translate = { 0, NORTH - 1, 0 },
      { "platform", "door_step", type = "damagegeometry", collision = "pim_slide/door_step/collision" } },

    { "luaScript", "on_start", run = true, script = [[
return function(node)
    gamestate.PimSideScroller = 1
    gamestate.pim_slide_starts = gamestate.pim_slide_starts + 1
end
]] },

    goal.nodes("pim_slide"),

    connections = { { "door_step.touch", "door_yard.activate" } },
})

room.level(file, { name = level, graph = level .. "/graph",
    rooms = { { name = "hall", min = { -5, SOUTH }, size = { 10, NORTH - SOUTH, 16 }, lights = { 0, 1 },
                floor = { 0.35, 0.5, 0.25 }, walls = { 0.6, 0.55, 0.5 } } },
    meshes = trackMeshes, solids = trackSurfaces })

require "mission".write(file, "pim_slide", "Pim's Slide",
    "Ride the slide down to the foot of the track. Steer with the stick and jump with A.")
