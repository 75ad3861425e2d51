-- How the three children look, and the animations that the two older ones share.

local figures = require "figures"

local children = {}

local PIM = {skin = {0.97, 0.78, 0.64}, gown = {0.98, 0.84, 0.3}, hair = {0.85, 0.55, 0.2}}

function children.maren()
    local hair, ribbon = {0.33, 0.16, 0.1}, {0.9, 0.25, 0.3}
    local maren = figures.biped{height = 1.5, head = 0.25, build = 0.95, hair = hair, top = {0.12, 0.55, 0.52},
                                skirt = {0.1, 0.4, 0.42}, trousers = {0.9, 0.87, 0.8}, stilts = 1.5}
    local r, z = maren.headRadius, maren.headAt[3]
    for _, side in ipairs{-1, 1} do
        maren:ball("head", ribbon, {side * r, -0.35 * r, z + 0.35 * r}, 0.22 * r)
        maren:ball("head", hair, {1.25 * side * r, -0.45 * r, z - 0.25 * r}, {0.32 * r, 0.32 * r, 0.62 * r})
    end
    return maren
end

function children.tobrek()
    local scarf = {0.95, 0.85, 0.6}
    local tobrek = figures.biped{height = 1.45, head = 0.26, build = 1.08, hair = {0.15, 0.12, 0.12}, top = {0.85, 0.38, 0.14},
                                 trousers = {0.22, 0.27, 0.42}, hat = "cap", hatColor = {0.25, 0.42, 0.25}}
    return tobrek:ball("spineEnd", scarf, {0, 0, tobrek.shoulders}, {0.14, 0.13, 0.05})
end

local function addCurl(figure, at, r)
    return figure:ball("head", PIM.hair, {at[1], at[2], at[3] + 1.05 * r}, {0.3 * r, 0.3 * r, 0.38 * r})
end

function children.pim()
    local pim = figures.biped{height = 0.8, head = 0.42, build = 1.3, skin = PIM.skin, top = PIM.gown, trousers = PIM.gown, shoes = PIM.skin}
    -- The fire extinguisher on her back, her jet pack; the game shrinks it away until she has it.
    local low, high = pim.hips, pim.shoulders
    pim:bone("tank", "spineEnd", {0, -0.15, (low + high) / 2})
    pim:rod("tank", {0.8, 0.12, 0.1}, {0, -0.15, low}, {0, -0.15, high + 0.03}, 0.05)
    return addCurl(pim, pim.headAt, pim.headRadius)
end

--- Pim in her pack, looking backwards. The game copies Maren's spine onto hers, with its root at her origin.
function children.pimInPack()
    local maren = children.maren()
    local pack = figures.rig.new(function(p)
        local joints = {pim_spine1 = {0.4 * p.lean, 0, p.twist, move = {0, 0, 0.4 * math.min(p.lift, 0)}}, head = {p.nod, 0, p.look}}
        joints.L_arm = {-p.arms - p.armL, p.outs + p.outL, 0}
        joints.R_arm = {-p.arms - p.armR, -p.outs - p.outR, 0}
        return joints
    end)
    local parent
    for _, name in ipairs{"spine0", "spine1", "spineEnd", "pim_backpack_root"} do
        local at = maren.byName[name].at
        pack:bone(name, parent, {at[1], at[2], at[3] - maren.hips})
        parent = name
    end

    local y, z, r = -0.27, 0.22, 0.14
    local headAt = {0, y - 0.02, z + 0.3}
    pack:bone("pim_spine1", parent, {0, y, z})
    pack:bone("head", "pim_spine1", {0, y, z + 0.18})
    pack:bone("jaw", "head", headAt)
    pack:rod(parent, {0.5, 0.33, 0.2}, {0, y, z - 0.2}, {0, y, z + 0.08}, 0.13, 0.17)
    pack:ball("pim_spine1", PIM.gown, {0, y, z + 0.08}, {0.12, 0.1, 0.13})
    figures.biped.addFace(pack, headAt, r, {skin = PIM.skin}, -1)
    for _, arm in ipairs{{"L_arm", -0.13}, {"R_arm", 0.13}} do
        local name, x = unpack(arm)
        pack:bone(name, "pim_spine1", {x, y, z + 0.15})
        pack:rod(name, PIM.gown, {x, y, z + 0.15}, {1.2 * x, y - 0.06, z + 0.04}, 0.035)
        pack:ball(name, PIM.skin, {1.2 * x, y - 0.07, z + 0.02}, 0.04)
    end
    pack:marker("m_anchor", {0, 0, 0})
    pack:marker("m_head", headAt)
    pack:marker("m_gun", {0.16, y - 0.07, z + 0.02}, "R_arm")
    return addCurl(pack, headAt, r)
end

--- The entries of figures.character for Maren and Tobrek.
children.OLDER = {
    [[idle idle_1 idle_active_1 idle_holding_1 idle_holding_1_down idle_reset idle_reset_1 idle_reset_holding
      idle_reset_holding_1 idle_reset_holding_down fidget fidget_1 walk walk_holding walk_holding_down jog jog_holding
      run run_holding run_holding_down skid skid_holding turn_left turn_right jump jump_down jumpland jumpland_standing
      jump_ant jump_ant_holding jump_begin jump_begin_holding jump_fall jump_fall_holding jump_fall_idle
      jump_fall_idle_holding jump_land jump_land_holding fall fall_big fall_ouch hover ouch ouch_holding ouch_2
      ouch_2_holding caught caught_holding die hit_flight hit_flight_idle hit_wall hit_slump hit_slump_idle hit_getup
      shoot use activate deactivate activate_push push_start push push_finish push_idle push_anim_reset strafe_idle
      strafe_left strafe_right strafe_forward strafe_back pickup_low release_pim_low stuck_idle stuck_jump talk wave]],
    {"jump_land_running", "run", duration = 0.3}, {"jump_land_running_holding", "run", duration = 0.3},
    {"attack_1", "punch"}, {"attack_2", "punch"},
    {"climb_mount_1", travel = {0, 0, 2.4}, duration = 1.6},
}

return children
