-- The machine hall: a room of clockwork that runs by its graph alone. A coil sparks down to an anvil and hums, an
-- arm swings a ribbon round a post, a belt scrolls across the floor under a lamp's pattern, and the floor trembles
-- near the coil. Nothing in it needs a character; the level keeps two of its readings as game state.
local arena = require "arena"

local ROOM = 0
local name = "machine_hall"
local file = arena.file(name)
local COIL = {3, 2, 2.6}

file:sound{name = "machine_hall/hum", seconds = 1, loop = true, tremolo = 0.3, {wave = "triangle", pitch = 110, volume = 0.2},
           {wave = "noise", pitch = 400, volume = 0.05}}

file:texture{name = "machine_hall/tex/spark", width = 16, paint = {
    {"circle", at = {8, 8}, radius = 7, soft = 6, color = {1, 1, 1, 1}}}}
file:texture{name = "machine_hall/tex/stripes", width = 32, mipmaps = true, paint = {
    {"fill", color = {0.25, 0.25, 0.28}},
    {"rect", box = {0, 0, 32, 10}, color = {0.85, 0.7, 0.2}}}}
file:texture{name = "machine_hall/tex/grille", width = 32, paint = {
    {"fill", color = {0.5, 0.5, 0.5}},
    {"rect", box = {4, 4, 8, 8}, color = {0.2, 0.2, 0.25}}, {"rect", box = {20, 20, 8, 8}, color = {0.2, 0.2, 0.25}}}}

file:material{name = "machine_hall/bolt", opacity = 0.95, doubleSided = true, depthWrite = "never", glow = 1,
              texture = file:texture{name = "machine_hall/tex/bolt", width = 8, paint = {{"fill", color = {0.7, 0.8, 1}}}}}
file:material{name = "machine_hall/ribbon", opacity = 0.8, doubleSided = true, depthWrite = "never",
              texture = file:texture{name = "machine_hall/tex/ribbon", width = 16, paint = {
                  {"gradient", from = {1, 0.5, 0.2}, to = {0.5, 0.1, 0.4}}}}}
file:material{name = "machine_hall/belt", lit = true, texture = "machine_hall/tex/stripes"}
file:material{name = "machine_hall/iron", lit = true, diffuse = {0.35, 0.35, 0.4}}

-- The belt runs north along x = 0; its stripes lie across it, four to a unit.
file:mesh{name = "machine_hall/belt/mesh", material = "machine_hall/belt",
          vertices = {{-1, -1, 0.02, uv = {0, 0}}, {1, -1, 0.02, uv = {0, 0}}, {1, 5, 0.02, uv = {0, 24}},
                      {-1, 5, 0.02, uv = {0, 24}}},
          faces = {{1, 2, 3, 4}}}
local function box(half, height)
    local x, y = half, half
    return {vertices = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0},
                        {-x, -y, height}, {x, -y, height}, {x, y, height}, {-x, y, height}},
            faces = {{4, 3, 2, 1}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}}}
end
local anvil, post = box(0.4, 0.5), box(0.12, 1.5)
file:mesh{name = "machine_hall/anvil/mesh", material = "machine_hall/iron", vertices = anvil.vertices, faces = anvil.faces}
file:mesh{name = "machine_hall/post/mesh", material = "machine_hall/iron", vertices = post.vertices, faces = post.faces}

local function prop(nodeName, mesh, at)
    return {"transform", nodeName .. "_place", translate = at,
            {"platform", nodeName, gameSolid = false, meshes = {{mesh = mesh, cells = {ROOM}, distance = 1000}}}}
end

-- What the pause menu's Mission page says here.
local mission = {"The Machine Hall",
    "The clockwork of this hall runs on its own. Watch the coil, the arm and the belt, and keep clear" ..
    " of the sparks."}
arena.level(file, {name = name, mission = mission,
                   size = {12, 14, 5}, floor = {0.4, 0.42, 0.45}, walls = {0.45, 0.42, 0.4},
    nodes = {
        prop("anvil", "machine_hall/anvil/mesh", {COIL[1], COIL[2], 0}),
        prop("post", "machine_hall/post/mesh", {-3, 2, 0}),
        prop("belt", "machine_hall/belt/mesh", {0, 0, 0}),

        -- The coil: a bolt to the anvil, sparks that burst towards it and whirl, a hum and a tremble.
        {"transform", "coil", translate = COIL,
         {"lightning", "bolt", targets = {"anvil_top"}, material = "machine_hall/bolt", segLength = 0.15,
          branchProb = 0.3, jaginess = 0.5, startWidth = 0.1, endWidth = 0.05, maxBolts = 2, startAlpha = 1,
          endAlpha = 1, cells = {ROOM}},
         {"sndfx", "hum", sound = "machine_hall/hum", loop = true, positioned = true, enable = true,
          minDistance = 2, maxDistance = 12, volume = -6},
         {"rumble", "tremble", rumbleScale = 1, shakeVertical = 0.004, distanceAttenuation = true,
          innerDistance = 2, outerDistance = 6}},
        -- A lamp casts its grille down through a box that reaches the floor.
        {"transform", "lamp", translate = {0, -1, 0.5}, scale = {4, 4, 2},
         {"projector", "grille", texture = "machine_hall/tex/grille", blend = "multiply", cells = {ROOM}}},
        {"lightningLocator", "anvil_top", localPosition = {COIL[1], COIL[2], 0.5}, radius = 0},
        {"pSystem", "sparks", limit = 300, components = {"burst", "whirl", "floor", "bounds"}, renderer = "spark_look",
         enable = true, emitRate = 15, updateRate = 30, cells = {ROOM}},
        {"pBurstEmitter", "burst", targets = {"spark_goal"}, localPosition = COIL, emitRate = 4, maxCount = 40,
         spacing = 0.05, kinkCountMin = 1, kinkCountMax = 3, kinkRadialOffsetMin = 0.1, kinkRadialOffsetMax = 0.3,
         enable = true},
        {"pNull", "spark_goal", localPosition = {COIL[1], COIL[2], 0.6}},
        {"pVortex", "whirl", localPosition = {COIL[1], COIL[2], 0}, radius = 0.8, enable = true},
        {"pPlaneDeflector", "floor", normalFactor = 0.4, tangentalFactor = 0.8, enable = true},
        {"pBoxSink", "bounds", localPosition = {COIL[1], COIL[2], 1.5}, size = {3, 3, 3}, enable = true},
        {"pRenderer", "spark_look", enable = true, color1 = {1, 0.9, 0.5}, color2 = {1, 0.3, 0.1}, alpha1 = 1,
         alpha2 = 0, size1 = 0.06, size2 = 0.02, perParticleAge1 = 0, perParticleAge2 = 0.8,
         texture = "machine_hall/tex/spark"},

        -- The arm turns once every four seconds, and a locator at its tip says where the ribbon is.
        {"sequencer", "arm_clock", rate = 1.5708, segments = {{0, 6.2832, next = {1}}}},
        {"joint", "arm", translate = {-3, 2, 1.5},
         {"transform", "arm_tip", translateX = 1.2,
          {"polyTrail", "ribbon", enable = true, lineLength = 0.25, maxAge = 0.7, material = "machine_hall/ribbon",
           cells = {ROOM}},
          {"worldLocator", "tip_spot"}}},
        {"mathNode", "reach", ["function"] = 20, in1 = {COIL[1], COIL[2], 1.5}},
        {"blendWeighted", "reach_mix", inputCount = 1, weight = {1}},
        {"latch", "reach_kept", shared = "machine_hall_reach", update = 1},

        -- The belt's stripes move north; the timer wraps at two units, a whole number of stripes.
        {"timer", "belt_clock", startTime = 0, stopTime = 2, rate = 0.5, enable = true, ["repeat"] = true},
        {"transform", "belt_scroll"},
        {"shader", "belt_paint", material = "machine_hall/belt", textureTransforms = {"belt_scroll"}},

        -- Far from the coil the lamp's level of detail changes; its reading and a wandering tremble.
        {"lod", "near_coil", translate = COIL, distances = {6}},
        {"latch", "far_kept", shared = "machine_hall_far", update = 1},
        {"randomNumber", "jitter", enable = true, minNumber = 0, maxNumber = 0.3, updateTime = 0.5,
         smoothTransition = true},
        {"damper", "settle", enable = true, rate = 0.5},
        {"puppetMaster", "stand_here", localPosition = {0, -2, 0}, walkThisWay = true},
        {"audioBusManipulator", "hush", musicVolume = -6},
    },
    connections = {
        {"arm_clock.currentTime", "arm.rotateZ"},
        {"tip_spot.worldPosX", "reach.in0X"}, {"tip_spot.worldPosY", "reach.in0Y"}, {"tip_spot.worldPosZ", "reach.in0Z"},
        {"reach.out0X", "reach_mix.input[0]"}, {"reach_mix.output", "reach_kept.input"},
        {"belt_clock.currentTime", "belt_scroll.translateY"},
        {"near_coil.output[1]", "far_kept.input"},
        {"jitter.output", "settle.goal"}, {"settle.output", "tremble.littleRumble"},
    }})
