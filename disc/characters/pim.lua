local children = require "figures.children"
local figures = require "figures"

figures.character("pim", children.pim(),
                  [[idle idle_1 fidget fidget_1 walk run hop attack fall fall_attack hover jump jump_down jumpland ouch
                    hit_flight hit_flight_idle hit_slump hit_slump_idle hit_getup caught stuck_idle stuck_jump slide
                    slide_jump slide_jump_down slide_jumpland slide_slowdown slide_speedup slide_tumble slide_spin
                    attack_2 attack_3 use fidget_2 fidget_3 fidget_4 release_pim_mid]])

figures.character("pimpack", children.pimInPack(),
                  [[idle idle_1 fidget fidget_1 fidget_2 fidget_3 fidget_9 idle_hidden_begin idle_hidden fidget_hidden
                    idle_hidden_end grab conduct_begin conduct umbrella_begin umbrella_idle]],
                  {"idle_pim", "idle"})
