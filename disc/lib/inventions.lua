-- The models and effects of the inventions, the shots they fire and the pickups, written into one resource file.
-- The glove and the inhaler family have bodies that play their own animations beside the holder's.
local rig = require "figures.rig"

return function(file)

    local RED, GREY, BRASS, GREEN = {0.8, 0.12, 0.1}, {0.45, 0.45, 0.5}, {0.75, 0.6, 0.25}, {0.3, 0.65, 0.25}
    local WOOD, CLOTH, YELLOW, WHITE = {0.45, 0.3, 0.15}, {0.2, 0.3, 0.7}, {0.95, 0.85, 0.2}, {0.95, 0.95, 0.9}

    --- A rig whose parts are given in the body's own frame: y forwards, z up, the handle at the origin.
    local function prop()
        return rig.new(function() return {} end)
    end

    --- An effect that draws the body `path` under a global transform node called `node`.
    local function bodyEffect(effect, node, path, extra)
        local transform = {"transform", node, global = node, {"body", node .. "_body", body = path .. "/body"}}
        for _, child in ipairs(extra or {}) do transform[#transform + 1] = child end
        file:graph{name = effect, transform}
    end

    --- Animations of `path`, each a function from phase to a table of bone channels.
    local function anims(path, list)
        for name, spec in pairs(list) do
            file:anim{name = path .. "/" .. name, duration = spec.duration, segments = spec.segments or 4,
                      bones = spec.bones}
        end
    end

    local function still(duration) return {duration = duration or 1, bones = {}} end

    --- A flash of the body `path` that ends itself after `seconds`; with `counted`, it adds one to that game-state
    --- value as it starts.
    local function oneShot(effect, path, seconds, scale, counted)
        local graph = {name = effect,
                       {"transform", "puff", scale = scale, {"body", "puff_body", body = path .. "/body"}},
                       {"timer", "life", startTime = 0, stopTime = seconds, rate = 1, enable = true},
                       {"combiner", "over", combine = ">=", inputCount = 2, inputs = {0, seconds}},
                       {"effectControl", "control"},
                       connections = {{"life.currentTime", "over.inputs[0]"}, {"over.output", "control.forceUnload"}}}
        if counted then
            graph[#graph + 1] = {"luaScript", "count", run = true, script = string.format([[
return function(node)
    gamestate.%s = gamestate.%s + 1
end
]], counted, counted)}
        end
        file:graph(graph)
    end

    -- The glove: a boxing glove on a spring. "attack_1" shoots it forwards and back.
    local bopper = prop()
    bopper:bone("glove_1", nil, {0, 0, 0}, 0.1)
    bopper:bone("glove_2", "glove_1", {0, 0.35, 0}, 0.2)
    bopper:rod("glove_1", GREY, {0, -0.1, 0}, {0, 0.3, 0}, 0.05)
    bopper:ball("glove_2", RED, {0, 0.4, 0}, {0.16, 0.14, 0.13})
    bopper:ball("glove_2", RED, {0.12, 0.36, 0.02}, 0.06)
    bopper:writeBody(file, "inventions/bopper")
    anims("inventions/bopper", {
        attack_1 = {duration = 0.6, segments = 6, bones = {glove_2 = {translate = function(phase)
            return 0, 0.35 + 0.9 * math.sin(math.pi * phase), 0 end}}},
        recoil = {duration = 0.3, bones = {glove_2 = {translate = function(phase)
            return 0, 0.35 - 0.15 * math.sin(math.pi * phase), 0 end}}},
        idle = still(), idle_holding_1 = still(), walk = still(), run = still(),
    })
    bodyEffect("inventions/bopper/fx_bopper", "bopper", "inventions/bopper")

    --- A funnelled pump with its mouth at the marker "funnel"; the bag variant carries a sack behind it.
    local function inhaler(path, color, bag)
        local body = prop()
        body:bone("pump", nil, {0, 0, 0}, 0.1)
        body:bone("bellows", "pump", {0, -0.15, 0.05}, 0.1)
        body:marker("funnel", {0, 0.55, 0.05}, "pump")
        body:rod("pump", color, {0, -0.1, 0.05}, {0, 0.35, 0.05}, 0.06)
        body:lathe("pump", BRASS, {0, 0.3, 0.05}, {0, 0.55, 0.05}, {{0, 0.05}, {1, 0.14}}, 10)
        body:ball("bellows", bag and WOOD or GREY, {0, -0.2, 0.05}, bag and 0.18 or 0.09)
        body:writeBody(file, path)
        anims(path, {
            attack_1 = {duration = 0.4, bones = {bellows = {scale = function(phase)
                local squeeze = 1 - 0.4 * math.sin(math.pi * phase)
                return squeeze, 1, squeeze end}}},
            idle_1 = still(), idle_holding_1 = still(), walk = still(), run = still(),
        })
    end

    inhaler("inventions/inhaler", GREEN)
    bodyEffect("inventions/inhaler/fx_inhaler", "inhaler", "inventions/inhaler")
    inhaler("inventions/inhaler_bag", GREEN, true)
    bodyEffect("inventions/inhaler/fx_inhaler_bag", "inhaler", "inventions/inhaler_bag")
    inhaler("inventions/popper", YELLOW)
    bodyEffect("inventions/popper/fx_popper", "popper", "inventions/popper")

    -- The umbrella opens: its canopy bone grows from furled to wide.
    local umbrella = prop()
    umbrella:bone("shaft", nil, {0, 0, 0}, 0.05)
    umbrella:bone("canopy", "shaft", {0, 0, 0.9}, 0.5)
    umbrella:rod("shaft", WOOD, {0, 0, -0.1}, {0, 0, 1}, 0.02)
    umbrella:lathe("canopy", CLOTH, {0, 0, 0.6}, {0, 0, 0.95}, {{0, 0.6}, {0.6, 0.45}, {1, 0.05}}, 12)
    umbrella:writeBody(file, "inventions/umbrella")
    local function opening(from, to)
        return {canopy = {scale = function(phase)
            local width = from + (to - from) * phase
            return width, width, 1 end}}
    end
    anims("inventions/umbrella", {
        umbrella_begin = {duration = 0.4, bones = opening(0.15, 1)},
        umbrella_idle = {duration = 1, bones = opening(1, 1)},
        idle = {duration = 1, bones = opening(0.15, 0.15)},
    })
    bodyEffect("inventions/umbrella/fx_umbrella", "umbrella", "inventions/umbrella")

    -- The grapple and the flute: held props with bodies of their own.
    local grapple = prop()
    grapple:bone("hook", nil, {0, 0, 0}, 0.1)
    grapple:rod("hook", GREY, {0, -0.15, 0}, {0, 0.3, 0}, 0.04)
    for _, side in ipairs{-1, 1} do
        grapple:rod("hook", GREY, {0, 0.3, 0}, {0.12 * side, 0.38, 0.1}, 0.02, 0)
    end
    grapple:writeBody(file, "fx_instances/grapple")
    anims("fx_instances/grapple", {idle = still()})
    bodyEffect("fx_instances/grapple/fx_grapple", "grapple", "fx_instances/grapple")

    local flute = prop()
    flute:bone("pipe", nil, {0, 0, 0}, 0.05)
    flute:rod("pipe", WOOD, {0, -0.2, 0}, {0, 0.3, 0}, 0.025)
    flute:writeBody(file, "characters/skellan/flute")
    anims("characters/skellan/flute", {idle = still()})
    bodyEffect("characters/skellan/fx_flute", "flute", "characters/skellan/flute")

    --- A body of one ball, for the effects that only need something to see.
    local function bead(path, color, size)
        local body = prop()
        body:bone("bead", nil, {0, 0, 0}, size)
        body:ball("bead", color, {0, 0, 0}, size)
        body:writeBody(file, path)
        return path
    end

    -- The flashlight, its beam's spot, and the yarn ball (also thrown as a shot).
    local lamp = prop()
    lamp:bone("lamp", nil, {0, 0, 0}, 0.08)
    lamp:rod("lamp", GREY, {0, -0.1, 0}, {0, 0.15, 0}, 0.035)
    lamp:lathe("lamp", BRASS, {0, 0.15, 0}, {0, 0.25, 0}, {{0, 0.035}, {1, 0.06}}, 10)
    lamp:writeBody(file, "inventions/flashlight")
    bodyEffect("inventions/flashlight/fx_flashlight", "flashlight", "inventions/flashlight")
    bodyEffect("inventions/flashlight/fx_flashlight_beam", "beam", bead("inventions/flashlight/spot", YELLOW, 0.2))
    bodyEffect("inventions/yarn/fx_yarn", "yarn", bead("inventions/yarn/ball", CLOTH, 0.15))

    -- The shots. A shot flies only while its effect, named exactly as its kind, runs.
    bodyEffect("inventions/inhaler/fx_apple", "apple", bead("inventions/shots/apple", RED, 0.12))
    bodyEffect("inventions/popper/fx_peppermint", "peppermint", bead("inventions/shots/peppermint", WHITE, 0.08))
    bead("inventions/shots/splat", YELLOW, 0.25)
    for _, name in ipairs{"inventions/inhaler/fx_apple_splat", "inventions/popper/fx_peppermint_splat",
                          "inventions/bopper/fx_bopper_hit", "inventions/bopper/fx_bopper_miss",
                          "inventions/inhaler/fx_inhaler_muzzleflash", "inventions/inhaler/fx_inhaler_vortex"} do
        oneShot(name, "inventions/shots/splat", 0.3)
    end

    -- The pickups, and the effects they leave when they are taken.
    local function pickup(path, color, size, counted)
        local model = bead(path .. "_model", color, size)
        bodyEffect(path, "item", model)
        oneShot(path .. "_poof", model, 0.25, {1.5, 1.5, 1.5}, counted)
    end
    pickup("fx/items/health/fx_health", RED, 0.25, "heartsTaken")
    pickup("fx/items/apple/fx_applecore", GREEN, 0.2)
    for piece = 1, 5 do
        pickup(string.format("fx/items/puzzle_%02d/fx_puzzle", piece), BRASS, 0.2)
    end
end
