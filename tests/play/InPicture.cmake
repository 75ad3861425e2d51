# In each room seen through a fixed camera, starts the party at its spot again for each of eight directions, holds
# the stick that way, and fails unless the active child (Maren, told by her dress) shows in the picture after it, or in
# one of two taken a moment later: a child who has been hit blinks, and a boss may stand in front of her for a while.
# The stick is held long enough to take her close under the camera, short of the room's door.
#   cmake -DPROGRAM=... -DSEEN=... -DDISC=... -DWORK=... -P InPicture.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

# level | frames the stick is held
set(rooms
    boss_skellan|44 boss_skellan_minion|44 boss_skellan_pirate|44 boss_tkb|44 boss_tkb_hallway|44
    boss_mommy_spider|44 boss_dnq_pair|44 boss_dnq1_minion|44 boss_dnq2_minion|44 boss_grusk_wedding|44
    boss_finale_stage|44
    workshop|11 kite_shed|12 music_room|14)
set(directions "0 1" "0.7 0.7" "1 0" "-0.7 0.7" "-1 0" "0.7 -0.7" "-0.7 -0.7" "0 -1")
# Maren's dress, lit and in shade.
set(dress 228d92 1d6675)

set(missing "")
foreach(room IN LISTS rooms)
    string(REPLACE "|" ";" fields "${room}")
    list(GET fields 0 level)
    list(GET fields 1 frames)
    set(folder ${WORK}/${level})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    set(script "until 60 helptext.levelName == \"sample/${level}\"\nwait 30\n")
    set(index 0)
    foreach(direction IN LISTS directions)
        string(APPEND script "lua find_node(\"startspot\").teleport = 1\nwait 20\nstick main ${direction}\n"
                             "wait ${frames}\nstick main 0 0\nexpect helptext.levelName == \"sample/${level}\"\n"
                             "shot ${index}.png\nwait 5\nshot ${index}b.png\nwait 15\nshot ${index}c.png\n")
        math(EXPR index "${index} + 1")
    endforeach()
    file(WRITE ${folder}/in_picture.drive "${script}")
    run_quietly(status "${level} walked about"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/in_picture.drive ${PROGRAM} levels/sample/${level}
        WORKING_DIRECTORY ${folder})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${level} walked about ended with ${status}.")
    endif()
    foreach(shot RANGE 7)
        set(lost 1)
        foreach(picture ${shot} ${shot}b ${shot}c)
            if(lost)
                execute_process(COMMAND ${SEEN} ${folder}/${picture}.png 80 ${dress} RESULT_VARIABLE lost
                                OUTPUT_VARIABLE counted)
                message(STATUS "${counted}")
            endif()
        endforeach()
        if(lost)
            list(APPEND missing "${level} ${shot}")
        endif()
    endforeach()
endforeach()
if(missing)
    message(FATAL_ERROR "The child left the picture in: ${missing}")
endif()
