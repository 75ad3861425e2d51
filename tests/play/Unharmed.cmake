# Plays unharmed.script once and reads, in each picture it leaves, the inside of the HUD's health bar: whole, it is one
# colour; worn down, its right end shows the dark of the empty bar, and the test fails.
#   cmake -DPROGRAM=... -DCONTRAST=... -DDISC=... -DSCRIPT=... -DWORK=... -P Unharmed.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Failures.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/RunOnce.cmake)
run_once(${SCRIPT} ${WORK})

set(failed "")
foreach(picture start gate checkpoint)
    # Inside the bar, clear of its rim; a bar in one colour measures 1:1.
    execute_process(COMMAND ${CONTRAST} ${WORK}/${picture}.png 98 37 92 6 1.5 RESULT_VARIABLE whole
                    OUTPUT_VARIABLE measured)
    message(STATUS "the health bar after the minute from the ${picture}: ${measured}")
    if(NOT whole)
        list(APPEND failed ${picture})
    endif()
endforeach()
fail_if_any(failed "The party was hurt while it stood still after arriving at")
