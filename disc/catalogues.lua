-- What the developer menus offer to load: every body with the animations beside it, and every level on the disc.
disc.resources("animlist.res"):catalogue{ name = "animlist", types = { "body", "banm" } }
disc.resources("levellist.res"):catalogue{ name = "levellist", types = { "levl" } }
