# Starts each level where the pad moves a child by its name, once left alone and once with the stick held for two
# seconds, and fails unless the two last pictures differ: the same frames on the virtual clock differ only by the stick.
#   cmake -DPROGRAM=... -DDISC=... -DSTILL=... -DHELD=... -DWORK=... -P StickMoves.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Failures.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/ChildLevels.cmake)

set(unmoved "")
foreach(level IN LISTS CHILD_LEVELS)
    foreach(script ${STILL} ${HELD})
        get_filename_component(run ${script} NAME_WE)
        set(folder ${WORK}/${level}/${run})
        file(REMOVE_RECURSE ${folder})
        file(MAKE_DIRECTORY ${folder}/card)
        run_quietly(status "${level} under ${script}"
            COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card OSTRAVEL_DRIVE=${script}
                    ${PROGRAM} levels/sample/${level}
            WORKING_DIRECTORY ${folder})
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${level} under ${script} ended with ${status}.")
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${level}/stick_still/picture.png
                            ${WORK}/${level}/stick_held/picture.png
                    RESULT_VARIABLE differs)
    if(NOT differs)
        list(APPEND unmoved ${level})
    endif()
endforeach()
fail_if_any(unmoved "Holding the stick left the picture as it was in")
