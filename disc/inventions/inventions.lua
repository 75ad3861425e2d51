-- What the children hold, throw and pick up, in the file that every level uses.
require "inventions"(disc.resources("inventions.res"))
