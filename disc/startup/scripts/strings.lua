-- The game's texts, in the language file of the game's fixed language: the titles of the page menus (a title is
-- helptext.generic.<key>, a button's label helptext.generic.mnu_<key>), the pause menu, the names of saved games and
-- the texts of the boot chain.

helptext = helptext or {}
helptext.generic = helptext.generic or {}
local generic = helptext.generic

local titles = {
    game_title = "Choose a save slot",
    overwrite_query = "This slot holds a saved game. Start a new game over it?",
    new_game_query = "There is no save file on the memory card in Slot A. Create one now?",
    new_game_query_probably_bad = "The save file could not be checked. Save anyway?",
    failed_making_savefile = "The save file could not be written.",
    saving_wait = "Saving. Do not remove the memory card or switch off.",
    save_finished = "Saved.",
    save_query = "Save your progress?",
    loading_wait = "Loading. Do not remove the memory card or switch off.",
    loading_complete = "Loaded.",
    no_cards = "There is no memory card in Slot A. Progress will not be saved.",
    no_cards_for_loading = "There is no memory card in Slot A.",
    frontend_no_space = "The memory card in Slot A is full. A save file needs %d free blocks.",
    no_space = "The memory card in Slot A is full. A save file needs %d free blocks.",
    format_card = "The memory card in Slot A must be formatted before it can be used.",
    formatting_wait = "Formatting. Do not remove the memory card or switch off.",
    format_finished = "Formatted.",
    will_delete_query = "Formatting erases everything on the memory card. Format it?",
    failed_formatting_card = "The memory card could not be formatted.",
    bad_savegame = "The save file on the memory card in Slot A cannot be read.",
    strange_device = "The device in Slot A is not a memory card.",
    wrong_language = "The memory card in Slot A was formatted for another region.",
    broken_card = "The memory card in Slot A is damaged.",
    broken_card_load = "The memory card in Slot A is damaged and cannot be read.",
    failed_loading_savefile = "The save file could not be loaded.",
    corrupt_file = "The save file on the memory card in Slot A is damaged.",
    deleting_wait = "Deleting the save file. Do not remove the memory card or switch off.",
    deleting_finished = "The save file has been deleted.",
    will_delete_file_query = "Delete the save file? Its saved games will be lost.",
    delete_failed = "The save file could not be deleted.",
    no_save_data_to_load = "There is no saved game on the memory card in Slot A to load.",
    cant_load_empty_slot = "This slot is empty.",
    overwriting = "Saving. Do not remove the memory card or switch off.",
    overwrite_finished = "Saved.",
    overwrite_failed = "The saved game could not be replaced.",
    mc_changed = "The memory card has been changed.",
    card_changed = "This is not the memory card the game was saved to. Save over its game?",
    no_save_verify = "Leave without saving?",
    checking_card = "Checking the memory card in Slot A.",
    no_save_file = "There is no save file on the memory card in Slot A.",
    warn_no_empty_slots = "All three slots hold saved games. A new game replaces one of them.",
    newgame_waited = "Checking the memory card in Slot A.",
}

local labels = {
    newgame = "New game", loadgame = "Load game", options = "Options", extra = "Extras",
    slot_1 = "Slot 1", slot_2 = "Slot 2", slot_3 = "Slot 3", unused = "Empty",
    eloadgame = "Load game", bonus = "Films", worldmap = "World map", credits = "Credits",
    yes = "Yes", no = "No", ok = "OK", retry = "Try again", format = "Format", delete = "Delete",
    no_save = "Play without saving", no_load = "Play without loading", create_new_savefile = "Create save file",
    manage_mc = "Manage memory cards",
    musicvolume = "Music", soundvolume = "Sound", rumble = "Rumble", default = "Defaults",
    off = "Off", on = "On",
    select = "Select", back = "Back", confirm = "Confirm", cancel = "Cancel",
    areyousure1 = "Are you sure you", areyousure2 = "want to quit?", areyousure3 = "Unsaved progress",
    areyousure4 = "will be lost.",
    bonuslock = "Find the component that opens this film.", levellock = "Finish this area to return to it.",
    bonus1 = "The workshop", bonus2 = "The first kite", bonus3 = "Night in the yard", bonus4 = "The library",
    bonus5 = "The front room", bonus6 = "Sketches", bonus7 = "The town", bonus8 = "The caves", bonus9 = "Credits",
    wm1 = "The dining room", wm2 = "The library", wm3 = "The front room", wm4 = "The town", wm5 = "The caves",
}

-- The pause menu's title and rows.
local pause = {
    pausemenu_label = "Paused", pausemenu_1 = "Resume Game", pausemenu_2 = "The Society's File",
    pausemenu_3 = "Mission", pausemenu_4 = "Options", pausemenu_5 = "Quit Game",
    pausemenu_6 = "Music Volume", pausemenu_7 = "Sound Volume", pausemenu_8 = "Pad Rumble",
}
for key, text in pairs(pause) do generic[key] = { text = text } end

for key, text in pairs(titles) do generic[key] = { text = text } end
for key, text in pairs(labels) do generic["mnu_" .. key] = { text = text } end

-- The names of saved games, after the story's progress, which each level where the game offers to save sets to its
-- own place: 1 in the yard, 4 in the kite shed, 9 to 39 in the boss arenas and 41 to 49 in the mini-games.
generic.save_game_00 = { text = "The Beginning" }
generic.save_game_01 = { text = "In the Yard" }
generic.save_game_02 = { text = "In the Kite Shed" }
generic.save_game_03 = { text = "Skellan's Arena" }           -- 9
generic.save_game_04 = { text = "Skellan's Apple Arena" }     -- 10
generic.save_game_05 = { text = "The Pirate's Arena" }        -- 12
generic.save_game_25 = { text = "TKB's Trap Doors" }          -- 14
generic.save_game_06 = { text = "TKB's Hallway" }             -- 15
generic.save_game_07 = { text = "The Spider's Lair" }         -- 17
generic.save_game_08 = { text = "A Henchwoman's Room" }       -- 23
generic.save_game_09 = { text = "Another Henchwoman's Room" } -- 25
generic.save_game_10 = { text = "The Henchwomen's Room" }     -- 28
generic.save_game_11 = { text = "The Wedding" }               -- 30
generic.save_game_12 = { text = "The Stage" }                 -- 39
generic.save_game_27 = { text = "The Music Room" }            -- 41
generic.save_game_23 = { text = "The Leech Pond" }            -- 43
generic.save_game_28 = { text = "The Shooting Gallery" }      -- 47
generic.save_game_13 = { text = "The Bopper Range" }          -- 49

-- The texts of the boot chain: the movie's two subtitles and the page after it, which waits to be closed.
local subtitlePos = { left = 0.1, top = 0.82, right = 0.9, bottom = 0.95 }
generic.dawn_line_1 = {
    text = "Long ago, the sun rose over Ostravel.", textPos = subtitlePos, justification = 2,
}
generic.dawn_line_2 = {
    text = "And the children woke.", textPos = subtitlePos, justification = 2,
}
-- What the pulled-controller screen says while the game's controller is out.
generic.pulled_controller = {
    text = "The controller has been pulled out.<br><br>Plug it in again and press Start.",
    textPos = { left = 0.15, top = 0.35, right = 0.85, bottom = 0.65 },
    justification = 2,
}
generic.first_page = {
    text = "Chapter One<br>The House on the Hill<br><br>Press B to go on.",
    textPos = { left = 0.15, top = 0.3, right = 0.85, bottom = 0.8 },
    justification = 2, blocking = true, mustClickThrough = false,
}
