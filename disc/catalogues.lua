-- What the developer menus offer to load: every animation and every level on the disc.
disc.resources("animlist.res"):catalogue{ name = "animlist", types = { "banm" } }
disc.resources("levellist.res"):catalogue{ name = "levellist", types = { "levl" } }
