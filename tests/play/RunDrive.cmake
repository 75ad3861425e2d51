# Runs the game under one drive script, twice, each time in a fresh folder with its own memory card, and fails unless
# both runs end with 0 and leave the same screenshots, sound and card behind. With RELOAD, a template of a drive script
# (won_reload.script.in) filled in with LEVEL, WON and CHECK, the game then runs once more from power-on, on the card
# that the first run left, under that script; a script won_reload_LEVEL.script beside the template, where there is one,
# is the CHECK.
#   cmake -DPROGRAM=... -DDISC=... -DSCRIPT=... -DWORK=... [-DRELOAD=... -DLEVEL=... -DWON=... -DCHECK=...]
#         -P RunDrive.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(arguments "")
if(first_line MATCHES "^#!(.*)$")
    separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()

foreach(run first second)
    set(folder ${WORK}/${run})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    run_quietly(status "The ${run} run of ${SCRIPT}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card OSTRAVEL_DRIVE=${SCRIPT}
                OSTRAVEL_SOUND_OUT=${folder}/sound.wav ${PROGRAM} ${arguments}
        WORKING_DIRECTORY ${folder})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The ${run} run of ${SCRIPT} ended with ${status}.")
    endif()
endforeach()

file(GLOB_RECURSE outputs RELATIVE ${WORK}/first ${WORK}/first/*)
foreach(output IN LISTS outputs)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/${output} ${WORK}/second/${output}
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "Two runs of ${SCRIPT} left different ${output}.")
    endif()
endforeach()

if(RELOAD)
    set(folder ${WORK}/reload)
    file(REMOVE_RECURSE ${folder})
    file(COPY ${WORK}/first/card DESTINATION ${folder})
    # A level whose check is a walk keeps it in a script of its own beside the template.
    get_filename_component(templates ${RELOAD} DIRECTORY)
    if(EXISTS ${templates}/won_reload_${LEVEL}.script)
        file(READ ${templates}/won_reload_${LEVEL}.script CHECK)
    endif()
    configure_file(${RELOAD} ${folder}/reload.script @ONLY)
    run_quietly(status "The run from power-on on the card of ${SCRIPT}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/reload.script ${PROGRAM}
        WORKING_DIRECTORY ${folder})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The run from power-on on the card of ${SCRIPT} ended with ${status}.")
    endif()
endif()
