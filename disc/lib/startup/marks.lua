-- Marks that the game puts on characters: the blot that the drop shadow places on the ground under the child the
-- player controls, and the ring at the feet of the character that the child has in its sights.
local file = ...
local rig = require "figures.rig"

--- An effect that shows one flat disc of `color` and `radius`, `lift` above the effect's origin.
local function disc(name, color, radius, lift)
    local figure = rig.new(function() return {} end)
    figure:bone("disc", nil, { 0, 0, 0 }, radius)
    figure:ball("disc", color, { 0, 0, lift }, { radius, radius, 0.01 })
    figure:writeBody(file, name .. "_disc")
    file:graph{ name = name, { "transform", "disc", { "body", "disc_body", body = name .. "_disc/body" } } }
end

disc("fx_instances/drop_shadow/fx_drop_shadow", { 0.05, 0.05, 0.06 }, 0.32, 0)
disc("fx/fx_critter_target", { 1, 0.8, 0.1 }, 0.55, 0.03)
