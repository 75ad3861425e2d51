-- The glove's assembly game: the spring goes on the top face.
require "assembly".write("bopper", { { "bopper_spring", { 0.7, 0.72, 0.78 }, 6 } })
