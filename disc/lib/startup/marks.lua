-- The ring at the feet of the character that the child the player controls has in its sights.
local file = ...
local rig = require "figures.rig"

local ring = rig.new(function() return {} end)
ring:bone("ring", nil, { 0, 0, 0 }, 0.55)
ring:ball("ring", { 1, 0.8, 0.1 }, { 0, 0, 0.03 }, { 0.55, 0.55, 0.01 })
ring:writeBody(file, "fx/critter_target")
file:graph{ name = "fx/fx_critter_target",
            { "transform", "ring", { "body", "ring_body", body = "fx/critter_target/body" } } }
