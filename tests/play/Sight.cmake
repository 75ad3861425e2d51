# Starts one level where the pad moves a child by its name nine times, and walks the child from the start for four
# seconds in each of eight directions and not at all, with a jump (sight.script.in), and fails unless the child is in
# sight in at least 97 % of the pictures measured, in the level and, where a door takes her out, in the four seconds
# that the walk goes on in the level the door leads to.
# With SPOTS, a list of the level's player locations where the party arrives, it instead puts the party at each of
# them in turn and holds the stick for five seconds in each of the eight directions, and fails if any of those walks
# leaves the level: no door lies within reach of a stick held by accident where the party comes in. With BACK, the
# level that the party came from, a stick held back towards the door it came in by may take it out there.
# With LONG_HOLD, the template long_hold.script.in, it puts the party at each of the SPOTS and holds the stick for ten
# seconds in each of the eight directions, and fails if the child is out of sight in five pictures running, more than a
# second: a wall behind the camera must not press the eye against her for long, nor a far end leave her too small.
# With SPOT_WALK, the template spot_walk.script.in, it puts the party at each of the SPOTS and holds the stick ten
# seconds in each of the eight directions with a jump after the first, and fails if the eye was ever inside the child
# or past her, or if she was in sight in less than 97 % of all those pictures: walked back towards the camera into
# whatever stands behind it, she stays in the picture.
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DTEMPLATE=... -DWORK=... -P Sight.cmake
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DSPOTS=spot;... [-DBACK=level] -DWORK=... -P Sight.cmake
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DSPOTS=spot;... -DLONG_HOLD=... -DWORK=... -P Sight.cmake
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DSPOTS=spot;... -DSPOT_WALK=... -DWORK=... -P Sight.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Failures.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

# Runs the level under `folder`/`drive` on a card of its own, fails unless the run ends in order and its output matches
# `pattern`, and leaves the pattern's groups in CMAKE_MATCH_1 and on.
macro(run_walk folder drive description pattern)
    run_quietly(status "${LEVEL} ${description}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/${drive} ${PROGRAM} levels/sample/${LEVEL}
        WORKING_DIRECTORY ${folder})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${LEVEL} ${description} ended with ${status}.")
    endif()
    if(NOT status_error MATCHES "${pattern}")
        message(FATAL_ERROR "${LEVEL} ${description} told nothing of how it went.")
    endif()
endmacro()

set(eight_ways "0 1" "0.7 0.7" "1 0" "0.7 -0.7" "0 -1" "-0.7 -0.7" "-1 0" "-0.7 0.7")
set(least_share 97)

# A new folder for a walk, with an empty card.
function(fresh_folder folder)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
endfunction()

# Puts the party at SPOT and holds the stick WAY, as the drive script made from `template` does, in a folder of its own
# named after `prefix`, the spot and the way; leaves the groups of `pattern` in CMAKE_MATCH_1 and on.
macro(walk_from_spot prefix template description pattern)
    string(REPLACE " " "_" name "${prefix}${SPOT}_${WAY}")
    set(folder ${WORK}/${name})
    fresh_folder(${folder})
    configure_file(${template} ${folder}/walk.drive @ONLY)
    run_walk(${folder} walk.drive "${description} ${WAY} from ${SPOT}" "${pattern}")
endmacro()

if(LONG_HOLD)
    set(longest_allowed 4)
    set(lost "")
    foreach(SPOT IN LISTS SPOTS)
        foreach(WAY IN LISTS eight_ways)
            walk_from_spot("" ${LONG_HOLD} held "out of sight at most ([0-9]+) pictures running")
            message(STATUS "from ${SPOT}, held ${WAY}: out of sight in ${CMAKE_MATCH_1} pictures running")
            if(CMAKE_MATCH_1 GREATER longest_allowed)
                list(APPEND lost "from ${SPOT} held ${WAY}: ${CMAKE_MATCH_1} pictures")
            endif()
        endforeach()
    endforeach()
    fail_if_any(lost "Held one way, the child was out of sight for long")
    return()
endif()

# Fails unless the child was in sight in at least `least_share` per cent of the pictures that `samples` counts.
function(fail_unless_seen seen samples where)
    message(STATUS "${where}: the child in sight in ${seen} of ${samples} pictures")
    math(EXPR share_seen "${seen} * 100")
    math(EXPR share_needed "${samples} * ${least_share}")
    if(share_seen LESS share_needed)
        message(FATAL_ERROR "${where}: the child was in sight in only ${seen} of ${samples} pictures.")
    endif()
endfunction()

if(SPOT_WALK)
    set(samples 0)
    set(seen 0)
    set(passed "")
    foreach(SPOT IN LISTS SPOTS)
        foreach(WAY IN LISTS eight_ways)
            walk_from_spot(walk_ ${SPOT_WALK} walked
                           "in sight ([0-9]+) of ([0-9]+), the eye inside or past her in ([0-9]+)")
            message(STATUS "from ${SPOT}, walked ${WAY}: in sight in ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2} pictures, "
                           "the eye inside or past her in ${CMAKE_MATCH_3}")
            math(EXPR seen "${seen} + ${CMAKE_MATCH_1}")
            math(EXPR samples "${samples} + ${CMAKE_MATCH_2}")
            if(CMAKE_MATCH_3 GREATER 0)
                list(APPEND passed "from ${SPOT} walked ${WAY}: ${CMAKE_MATCH_3} pictures")
            endif()
        endforeach()
    endforeach()
    fail_if_any(passed "Walked from where the party comes in, the eye was inside the child or past her")
    fail_unless_seen(${seen} ${samples} "${LEVEL}, walked from where the party comes in")
    return()
endif()

if(SPOTS)
    set(taken "")
    foreach(spot IN LISTS SPOTS)
        set(index 0)
        foreach(way IN LISTS eight_ways)
            set(folder ${WORK}/${spot}_${index})
            fresh_folder(${folder})
            file(WRITE ${folder}/held.drive
                "until 60 helptext.levelName == \"sample/${LEVEL}\"\n"
                "wait 30\n"
                "lua find_node(\"${spot}\").teleport = 1\n"
                "wait 30\n"
                "lua level, frames = helptext.levelName, 0\n"
                "stick main ${way}\n"
                "until 160 (function() frames = frames + 1 return helptext.levelName ~= level or frames >= 150 end)()\n"
                "stick main 0 0\n"
                "lua print(string.format(\"held %s: %s after %d frames\", \"${way}\", helptext.levelName, frames))\n")
            run_walk(${folder} held.drive "held ${way} from ${spot}" "held [-0-9. ]+: ([^ ]+) after ([0-9]+) frames")
            set(ended ${CMAKE_MATCH_1})
            set(after ${CMAKE_MATCH_2})
            message(STATUS "from ${spot}, held ${way}: in ${ended} after ${after} frames")
            set(back FALSE)
            if(BACK AND ended STREQUAL "sample/${BACK}" AND way MATCHES " -")
                set(back TRUE)
            endif()
            if(NOT ended STREQUAL "sample/${LEVEL}" AND NOT back)
                list(APPEND taken "from ${spot} held ${way} into ${ended} in ${after} frames")
            endif()
            math(EXPR index "${index} + 1")
        endforeach()
    endforeach()
    fail_if_any(taken "A stick held for five seconds took a door")
    return()
endif()

set(samples 0)
set(seen 0)
set(index 0)
foreach(AHEAD IN LISTS eight_ways ITEMS "0 0")
    set(folder ${WORK}/walk_${index})
    fresh_folder(${folder})
    configure_file(${TEMPLATE} ${folder}/walk.drive @ONLY)
    run_walk(${folder} walk.drive "walked ${AHEAD}" "in sight ([0-9]+) of ([0-9]+)")
    math(EXPR seen "${seen} + ${CMAKE_MATCH_1}")
    math(EXPR samples "${samples} + ${CMAKE_MATCH_2}")
    math(EXPR index "${index} + 1")
endforeach()

fail_unless_seen(${seen} ${samples} "${LEVEL}, walked from the start")
