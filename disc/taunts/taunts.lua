-- The villain's taunts, one file each, of which the game preloads one at random to play when the party falls.
local TAUNTS = {
    [10] = "Is that all you have?", [12] = "Back to the start with you!", [14] = "Ha! Too slow.",
    [16] = "Did that hurt?", [18] = "Children should stay at home.", [20] = "Run along now.",
    [22] = "You will never catch me.", [24] = "Another try? How sweet.", [26] = "My henchmen send their love.",
    [28] = "Oh dear, oh dear.", [30] = "Was that the plan?", [32] = "Better luck next time.",
    [34] = "I almost feel sorry for you.", [36] = "Round and round we go.", [38] = "Splendid! Again!",
    [40] = "Not so clever after all.", [42] = "Down you go.", [44] = "How very disappointing.",
    [46] = "You call that an invention?", [49] = "Try that again.", [50] = "Ha ha ha ha!",
    [52] = "Give up while you can.", [54] = "Tired already?", [56] = "What a tumble!",
    [58] = "Mind the step.", [60] = "See you at the start.",
}

for number, text in pairs(TAUNTS) do
    local name = ("wdl_wdingame_%d"):format(number)
    require("sounds").line(disc.resources(("taunts/german/%s.res"):format(name)), name, 150, text)
end
