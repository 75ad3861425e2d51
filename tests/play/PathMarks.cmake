# Plays pim_path.drive once and fails unless the marks along Pim's path move in the picture as she runs: the board
# that fills a box of the far wall in the picture a second into the run has left that box twenty frames later.
#   cmake -DPROGRAM=... -DSEEN=... -DDISC=... -DSCRIPT=... -DWORK=... -P PathMarks.cmake

include(${CMAKE_CURRENT_LIST_DIR}/RunOnce.cmake)
run_once(${SCRIPT} ${WORK})

# Over the far wall, right of Pim, where the blue board that stands there a second into the run fills the box.
set(box 400 110 100 45)
# The board's blue, unlit.
set(board 335999)
execute_process(COMMAND ${SEEN} ${WORK}/pim_path_run.png --box ${box} 2500 ${board}
                RESULT_VARIABLE missing OUTPUT_VARIABLE before)
execute_process(COMMAND ${SEEN} ${WORK}/pim_path_run_on.png --box ${box} 1000 ${board}
                RESULT_VARIABLE still OUTPUT_VARIABLE after)
message(STATUS "the board's box, a second into the run: ${before}twenty frames on: ${after}")
if(missing)
    message(FATAL_ERROR "No board filled the box a second into the run.")
endif()
if(NOT still)
    message(FATAL_ERROR "The board still filled the box twenty frames on: the marks did not move.")
endif()
