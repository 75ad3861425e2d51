# Fills the template stand.script.in in with one arena and runs the game under it once, in a fresh folder with its own
# memory card; fails unless the script ends with 0, that is with the party still in the arena.
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DTEMPLATE=... -DWORK=... -P Stand.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/card)
configure_file(${TEMPLATE} ${WORK}/stand.drive @ONLY)
run_quietly(status "${LEVEL} standing still"
    COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${WORK}/card OSTRAVEL_DRIVE=${WORK}/stand.drive
            ${PROGRAM} levels/sample/${LEVEL}
    WORKING_DIRECTORY ${WORK})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Tobrek standing still in ${LEVEL} for 40 seconds ended with ${status}: the party left.")
endif()
