local children = require "figures.children"
local figures = require "figures"

figures.character("maren", children.maren(),
                  [[umbrella_begin umbrella_idle stilt_idle stilt_idle_reset_left stilt_idle_reset_right stilt_step_left
                    stilt_step_right stilt_step_back_left stilt_step_back_right stilt_activate stilt_deactivate
                    stilt_ouch]], unpack(children.OLDER))
