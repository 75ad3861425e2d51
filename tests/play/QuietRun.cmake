# A run of the game under a drive script whose standard error says that the disc lacks a file the game asked for, or
# that a script asked for a node the level does not have, fails, naming the first such line. The rest of what it
# wrote goes on to the test's own output, as it would without the guard.
#   include(QuietRun.cmake)  then  run_quietly(STATUS_VARIABLE DESCRIPTION COMMAND ... [WORKING_DIRECTORY ...])
# The run's standard error is left in STATUS_VARIABLE_error.

set(QUIET_RUN_WARNINGS "the disc has no file" "couldn't find your node")

function(run_quietly status_variable description)
    execute_process(${ARGN} RESULT_VARIABLE status ERROR_VARIABLE error)
    set(${status_variable} ${status} PARENT_SCOPE)
    set(${status_variable}_error "${error}" PARENT_SCOPE)
    if(error)
        message(NOTICE "${error}")
    endif()
    string(REPLACE "\n" ";" lines "${error}")
    foreach(line IN LISTS lines)
        foreach(warning IN LISTS QUIET_RUN_WARNINGS)
            string(FIND "${line}" "${warning}" found)
            if(NOT found EQUAL -1)
                message(FATAL_ERROR "${description} warned: ${line}")
            endif()
        endforeach()
    endforeach()
endfunction()
