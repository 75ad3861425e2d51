# Starts one level where the pad moves a child by its name, eight times, and walks the child into a wall and along it
# in each of eight directions (walls.script.in), then fails when any picture shows the void behind the walls: a
# patch of the clear colour or of near black larger than a figure's dark details (VOIDAREA, the screenshot tool).
# A walk that a door takes out of the level ends there, and the pictures before the last one count. A level whose
# start is far from its walls, or whose walls are lined with doors, lists walks of its own in walls_LEVEL.cmake beside
# this file, each from a spot where the level can be entered (a locator, as a door names it).
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DTEMPLATE=... -DVOIDAREA=... -DWORK=... -P Walls.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

# Each way as the stick's x and y, the way a quarter to its right, and where the walk starts (the level's own start
# when left out).
set(ways "north|0 1|1 0" "north_east|0.7 0.7|0.7 -0.7" "east|1 0|0 -1" "south_east|0.7 -0.7|-0.7 -0.7"
         "south|0 -1|-1 0" "south_west|-0.7 -0.7|-0.7 0.7" "west|-1 0|0 1" "north_west|-0.7 0.7|0.7 0.7")
# A level's own walks may also give STAY, a line of the drive that fails when the child has left by a door.
set(STAY "")
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/walls_${LEVEL}.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/walls_${LEVEL}.cmake)
endif()

set(pictures "")
foreach(way IN LISTS ways)
    string(REPLACE "|" ";" way "${way}")
    list(GET way 0 name)
    list(GET way 1 AHEAD)
    list(GET way 2 ALONG)
    set(start "")
    list(LENGTH way parts)
    if(parts GREATER 3)
        list(GET way 3 start)
    endif()
    set(folder ${WORK}/${name})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    configure_file(${TEMPLATE} ${folder}/walk.drive @ONLY)
    run_quietly(status "${LEVEL} walked ${name}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/walk.drive ${PROGRAM} levels/sample/${LEVEL} ${start}
        WORKING_DIRECTORY ${folder})
    file(GLOB taken ${folder}/wall_*.png)
    if(status EQUAL 3 AND status_error MATCHES "helptext.levelName == walls_level")
        # The last picture before the level changed may have caught the fade to black on the way out.
        list(POP_BACK taken)
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR "${LEVEL} walked ${name} ended with ${status}.")
    endif()
    list(APPEND pictures ${taken})
endforeach()

execute_process(COMMAND ${VOIDAREA} ${pictures} RESULT_VARIABLE found OUTPUT_VARIABLE report)
message(NOTICE "${report}")
if(NOT found EQUAL 0)
    message(FATAL_ERROR "The void shows in ${LEVEL} where the report says \"too many\".")
endif()
