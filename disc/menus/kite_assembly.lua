-- The kite's assembly game: the string on the front face, the paper on face 4 and the stick on face 3.
require "assembly".write("kite", { { "kite_string", { 0.9, 0.9, 0.85 }, 1 }, { "kite_paper", { 0.95, 0.35, 0.3 }, 4 },
                                   { "kite_stick", { 0.6, 0.4, 0.2 }, 3 } })
