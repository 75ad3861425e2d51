-- The expression that slides an overlay panel in from its side and out again. Input 0 is the time; input 1 is the fly
-- direction, which some elements raise for one read only, so 0 changes nothing once the panel has started; 1 brings
-- it in, -1 takes it out. `pos` runs from 0 (out) to 1 (in) in a third of a second, and output 0 is 1 while it moves.
local slide = {}

local MOVE = [[
dt = input[0] - last; last = input[0];
if (dt < 0 || dt > 0.5) dt = 0;
if (started == 0) { started = 1; target = 1; if (input[1] == 0) pos = 1; }
if (input[1] > 0.5 && input[1] < 1.5) target = 1;
if (input[1] < -0.5) target = 0;
if (pos < target) pos = clamp(0, target, pos + dt * 3);
if (pos > target) pos = clamp(target, 1, pos - dt * 3);
output[0] = pos != target;
]]

--- The expression's source, with `outputs`, the lines that give the panel's further outputs from `pos` and `target`.
function slide.expression(outputs)
    return MOVE .. outputs
end

return slide
