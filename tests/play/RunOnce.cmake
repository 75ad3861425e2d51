# Runs the game once under a drive script, in a fresh folder with its own memory card, and fails unless the run ends
# with 0. The script's first line "#! ARGUMENTS" gives the game's command line.
#   include(RunOnce.cmake)  then  run_once(SCRIPT WORK)

function(run_once script work)
    file(STRINGS ${script} first_line LIMIT_COUNT 1)
    string(REGEX REPLACE "^#! *" "" arguments "${first_line}")
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work}/card)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${work}/card OSTRAVEL_DRIVE=${script}
                ${PROGRAM} ${arguments}
        WORKING_DIRECTORY ${work}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${script} ended with ${status}.")
    endif()
endfunction()
