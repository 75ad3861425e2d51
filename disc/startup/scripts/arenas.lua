-- What each boss arena says in the middle of the screen: "NAME_won" as its battle is won, and "NAME_again" when it is
-- entered once it has been won, for as long as the arena keeps them up (lib/arena.lua).
helptext = helptext or {}
helptext.generic = helptext.generic or {}

local BOSSES = {
    boss_skellan = "Skellan is",
    boss_skellan_minion = "Skellan is",
    boss_skellan_pirate = "Skellan the pirate is",
    boss_tkb = "TKB is",
    boss_tkb_hallway = "TKB is",
    boss_mommy_spider = "The mommy spider is",
    boss_dnq1_minion = "The henchwoman is",
    boss_dnq2_minion = "The henchwoman is",
    boss_dnq_pair = "The henchwomen are",
    boss_grusk_wedding = "Grusk is",
    boss_finale_stage = "Grusk is",
}
-- What the win says before it.
local OPENING = { boss_finale_stage = "The show is over! " }
local place = { left = 0.12, top = 0.36, right = 0.88, bottom = 0.56 }
for arena, who in pairs(BOSSES) do
    helptext.generic[arena .. "_won"] = { text = (OPENING[arena] or "") .. who .. " beaten!<br>You won the battle.",
                                          textPos = place, justification = 2 }
    helptext.generic[arena .. "_again"] = {
        text = who .. " beaten already.<br>The door behind you leads back to the yard.", textPos = place,
        justification = 2 }
end
