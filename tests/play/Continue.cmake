# Runs the game under one drive script and then, as a second process on the memory card that the first left, under
# another, and a third when THIRD is given; fails unless every run ends with 0.
#   cmake -DPROGRAM=... -DDISC=... -DFIRST=... -DSECOND=... [-DTHIRD=...] -DWORK=... -P Continue.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/card)
foreach(script ${FIRST} ${SECOND} ${THIRD})
    file(STRINGS ${script} first_line LIMIT_COUNT 1)
    set(arguments "")
    if(first_line MATCHES "^#!(.*)$")
        separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_1}")
    endif()
    run_quietly(status "${script}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${WORK}/card OSTRAVEL_DRIVE=${script}
                ${PROGRAM} ${arguments}
        WORKING_DIRECTORY ${WORK})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${script} ended with ${status}.")
    endif()
endforeach()
