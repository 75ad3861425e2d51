# Plays a drive script as RunDrive.cmake does, and fails unless every picture of the first run shows the scene: a
# child whose cell the renderer has lost leaves half the picture or more undrawn, in one patch, while a drawn room
# leaves next to none. An eye pressed out through a wall beside the child can leave a smaller patch; keeping the eye
# in the room is the player camera's.
#   cmake -DPROGRAM=... -DDISC=... -DVOIDAREA=... -DSCRIPT=... -DWORK=... -P Drawn.cmake

include(${CMAKE_CURRENT_LIST_DIR}/RunDrive.cmake)

# A third of the 640 x 480 picture.
set(most_undrawn 102400)
file(GLOB pictures ${WORK}/first/*.png)
if(NOT pictures)
    message(FATAL_ERROR "${SCRIPT} took no pictures.")
endif()
execute_process(COMMAND ${VOIDAREA} --most ${most_undrawn} ${pictures} RESULT_VARIABLE undrawn OUTPUT_VARIABLE patches)
message(STATUS "${patches}")
if(NOT undrawn EQUAL 0)
    message(FATAL_ERROR "Pictures of ${SCRIPT} show nothing drawn over a third of them:\n${patches}")
endif()
