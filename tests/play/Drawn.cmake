# Plays a drive script as RunDrive.cmake does, and fails unless every picture of the first run shows the scene: a
# child whose cell the renderer has lost leaves half the picture or more unfilled, as dark as nothing drawn, while a
# drawn room leaves next to none. An eye that pokes out through a wall darkens less, and has a test of its own.
#   cmake -DPROGRAM=... -DDISC=... -DDARK=... -DSCRIPT=... -DWORK=... -P Drawn.cmake

include(${CMAKE_CURRENT_LIST_DIR}/RunDrive.cmake)

set(most_dark 0.25)
file(GLOB pictures ${WORK}/first/*.png)
if(NOT pictures)
    message(FATAL_ERROR "${SCRIPT} took no pictures.")
endif()
execute_process(COMMAND ${DARK} ${most_dark} ${pictures} RESULT_VARIABLE dark OUTPUT_VARIABLE shares)
message(STATUS "${shares}")
if(NOT dark EQUAL 0)
    message(FATAL_ERROR "Some pictures of ${SCRIPT} are unfilled:\n${shares}")
endif()
