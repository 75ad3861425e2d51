# The yard's walks. Its start is in the middle of the courtyard, and doors line its south and west walls so closely
# that a walk into either takes one. So each walk starts from a spot that a door or a script puts the party at, near
# the walls that it is for, and goes along them the way that holds no door: the courtyard's north wall and both its
# corners, the east wall north and south of the shed, the south wall between two of the arenas' steps, the shed's and
# the hall's walls and corners, and the way north from the back gate with the camera against the south wall. Each way
# as in Walls.cmake: ahead, along, start.
set(ways "north|0 1|-1 0|pondcheckpoint" "north_east|0.7 0.7|-0.7 0.7|onlift" "east|1 0|0 -1|nearlift"
         "south_east|0.7 -0.7|-0.7 -0.7|nearlift" "south|0 -1|1 0|onlift" "south_west|-0.7 -0.7|0.7 -0.7|nearlift"
         "west|-1 0|0 1|shedmiddle" "north_west|-0.7 0.7|0.7 0.7|pathspot" "shed_east|0.7 0.7|0 1|shedmiddle"
         "shed_north_east|0.7 0.7|-0.7 0.7|shedmiddle" "hall_east|1 0|0 1|pathspot" "gate|0 1|1 0|gate")
# None of them takes a door: not into another level, nor through the back gate, which leads into the yard again.
set(STAY "expect helptext.levelName == \"sample/yard\" and gamestate.yard_starts == 1")
