-- Characters for the sample disc: a rig from `biped` or `crawler`, and the animations that its behaviour plays.

local clips = require "figures.clips"

local figures = {biped = require "figures.biped", crawler = require "figures.crawler", rig = require "figures.rig"}

--- Writes one animation for each entry of the lists in `...`, as "PREFIX/NAME". An entry is a name, a text of several
--- names, or `{NAME, CLIP, option = ...}` with a clip or a clip's name and the options of rig:writeAnim.
--- A later entry replaces an earlier one of the same name.
function figures.writeAnims(file, prefix, figure, ...)
    local names, entries = {}, {}
    local function add(entry)
        if not entries[entry[1]] then names[#names + 1] = entry[1] end
        entries[entry[1]] = entry
    end
    for _, entry in ipairs{...} do
        if type(entry) == "table" then
            add(entry)
        else
            for name in entry:gmatch("%S+") do add{name} end
        end
    end
    for _, name in ipairs(names) do
        local clip = entries[name][2] or name
        figure:writeAnim(file, prefix .. "/" .. name, type(clip) == "table" and clip or clips.find(clip), entries[name])
    end
end

--- Writes "characters/NAME.res", with the character's body and sounds, and "characters/NAME_anims.res"; returns the
--- first for further sounds and effects.
function figures.character(name, figure, ...)
    local path = "characters/" .. name
    local file = disc.resources(path .. ".res")
    local anims = figure:writeBody(file, path)
    -- A figure without a head of its own (the youngest child in her pack) sounds about her size.
    local size = figure.headAt and figure.headAt[3] + figure.headRadius or 0.8
    require("sounds").character(file, name, size)
    figures.writeAnims(anims, path, figure, ...)
    return file
end

--- What the shared reactions of an enemy play.
figures.ENEMY = [[idle idle_1 idle_2 walk run detect attack_windup attack ouch ouch_2 defeat hit_flight hit_flight_idle
                  hit_wall hit_slump hit_slump_idle hit_getup]]

return figures
