# Starts one level where the pad moves a child by its name nine times, and walks the child from the start for four
# seconds in each of eight directions and not at all, with a jump (sight.script.in), and fails unless the child is in
# sight in at least 97 % of the pictures measured in the level.
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DTEMPLATE=... -DWORK=... -P Sight.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

set(ways "0 1" "0.7 0.7" "1 0" "0.7 -0.7" "0 -1" "-0.7 -0.7" "-1 0" "-0.7 0.7" "0 0")
set(least_share 97)

set(samples 0)
set(seen 0)
set(index 0)
foreach(AHEAD IN LISTS ways)
    set(folder ${WORK}/walk_${index})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    configure_file(${TEMPLATE} ${folder}/walk.drive @ONLY)
    run_quietly(status "${LEVEL} walked ${AHEAD}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/walk.drive ${PROGRAM} levels/sample/${LEVEL}
        WORKING_DIRECTORY ${folder})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${LEVEL} walked ${AHEAD} ended with ${status}.")
    endif()
    set(out "${status_error}")
    if(NOT out MATCHES "in sight ([0-9]+) of ([0-9]+)")
        message(FATAL_ERROR "${LEVEL} walked ${AHEAD} told nothing of what it saw.")
    endif()
    math(EXPR seen "${seen} + ${CMAKE_MATCH_1}")
    math(EXPR samples "${samples} + ${CMAKE_MATCH_2}")
    math(EXPR index "${index} + 1")
endforeach()

message(STATUS "${LEVEL}: the child in sight in ${seen} of ${samples} pictures")
math(EXPR share_seen "${seen} * 100")
math(EXPR share_needed "${samples} * ${least_share}")
if(share_seen LESS share_needed)
    message(FATAL_ERROR "In ${LEVEL} the child was in sight in only ${seen} of ${samples} pictures.")
endif()
