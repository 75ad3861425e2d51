local children = require "figures.children"
local figures = require "figures"

figures.character("tobrek", children.tobrek(),
                  [[prop_shoes_begin prop_shoes_idle prop_shoes_end sidle_idle sidle_ouch sidle_left sidle_right
                    sidle_corner_left sidle_corner_right sidle_ledge_left sidle_ledge_right]], unpack(children.OLDER))
