-- What the children hold, throw and pick up, in the file that every level uses.
local file = disc.resources("inventions.res")
require "inventions"(file)
-- The tables of the inventions, the shots, the inventory and the inhalables, for the start-up to run.
file:script{name = "lua/items", source = "inventions/scripts/items.lua", compress = true}
