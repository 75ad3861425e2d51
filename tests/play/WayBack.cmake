# Walks a room's party back out to the yard the way a new player does: from where it comes in, the stick held back
# towards the camera at once ("start"), or after three seconds held away from the camera and a second and a half west
# ("west"), east ("east") or not at all ("middle"). Each walk holds the stick back for fifteen seconds at most, and the
# test fails unless every one of them has reached the yard by then, naming those that did not and where they stood.
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... [-DSPOT=locator] -DWORK=... -P WayBack.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

# Fifteen seconds of game ticks.
set(back_ticks 450)
set(walks "start|0|0 0" "middle|90|0 0" "west|90|-1 0" "east|90|1 0")

set(stuck "")
foreach(walk IN LISTS walks)
    string(REPLACE "|" ";" fields "${walk}")
    list(GET fields 0 name)
    list(GET fields 1 away)
    list(GET fields 2 aside)
    set(script "until 60 helptext.levelName == \"sample/${LEVEL}\"\nwait 30\n")
    if(away GREATER 0)
        string(APPEND script "stick main 0 1\nwait ${away}\nstick main ${aside}\nwait 45\n")
    endif()
    string(APPEND script
        "lua ticks = 0\n"
        "lua home = function() ticks = ticks + 1 return helptext.levelName == \"sample/yard\" or ticks >= ${back_ticks} end\n"
        "stick main 0 -1\n"
        "lua x, y = critter_position(find_player() or 0) print(string.format(\"from %.1f %.1f\", x or 0, y or 0))\n"
        "until ${back_ticks}0 home()\n"
        "lua print(string.format(\"${name} %s after %d ticks\", helptext.levelName, ticks))\n"
        "lua x, y = critter_position(find_player() or 0) print(string.format(\"at %.1f %.1f\", x or 0, y or 0))\n")
    set(folder ${WORK}/${name})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    file(WRITE ${folder}/walk.drive "${script}")
    run_quietly(status "${LEVEL} ${name}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/walk.drive ${PROGRAM} levels/sample/${LEVEL} ${SPOT}
        WORKING_DIRECTORY ${folder})
    set(told "${status_error}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${LEVEL} ${name} ended with ${status}.")
    endif()
    if(NOT told MATCHES "${name} sample/yard after")
        string(REGEX MATCH "at [-0-9.]+ [-0-9.]+" where "${told}")
        list(APPEND stuck "${name} (${where})")
    endif()
endforeach()

if(stuck)
    string(REPLACE ";" ", " stuck "${stuck}")
    message(FATAL_ERROR "Fifteen seconds back towards the camera did not take the party from ${LEVEL} to the yard: "
                        "${stuck}.")
endif()
