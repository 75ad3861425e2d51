# Plays counts_shown.script once and looks, in each picture it leaves, for the HUD's count of the cast still up: at
# least 30 pixels of its digits' yellow, which nothing else in the gallery shows, standing 4.5:1 from their ground.
#   cmake -DPROGRAM=... -DSEEN=... -DCONTRAST=... -DDISC=... -DSCRIPT=... -DWORK=... -P CountsShown.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Failures.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/RunOnce.cmake)
run_once(${SCRIPT} ${WORK})

set(failed "")
foreach(picture gallery_count gallery_count_paused gallery_count_changed)
    execute_process(COMMAND ${SEEN} ${WORK}/${picture}.png 30 c6be2a RESULT_VARIABLE unseen OUTPUT_VARIABLE digits
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CONTRAST} ${WORK}/${picture}.png 562 94 46 28 4.5 RESULT_VARIABLE low
                    OUTPUT_VARIABLE measured OUTPUT_STRIP_TRAILING_WHITESPACE)
    message(STATUS "${picture}: ${digits}; ${measured}")
    if(unseen OR low)
        list(APPEND failed ${picture})
    endif()
endforeach()
fail_if_any(failed "The count is not to be read in")
