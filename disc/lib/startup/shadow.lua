-- The blot under the child the player controls: a dark, flat disc that the drop shadow places on the ground.
local file = ...
local rig = require "figures.rig"

local blot = rig.new(function() return {} end)
blot:bone("blot", nil, { 0, 0, 0 }, 0.3)
blot:ball("blot", { 0.05, 0.05, 0.06 }, { 0, 0, 0 }, { 0.32, 0.32, 0.01 })
blot:writeBody(file, "fx_instances/drop_shadow/blot")
file:graph{ name = "fx_instances/drop_shadow/fx_drop_shadow",
            { "transform", "blot", { "body", "blot_body", body = "fx_instances/drop_shadow/blot/body" } } }
