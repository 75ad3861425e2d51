# Plays readable.script once and measures, in the pictures it leaves, the contrast of each number and chosen entry
# against what is behind it; fails unless each is at least 4.5:1. A box is x, y, width and height in the 640 x 480
# picture, around one text and its background.
#   cmake -DPROGRAM=... -DCONTRAST=... -DDISC=... -DSCRIPT=... -DWORK=... -P Readable.cmake

file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
string(REGEX REPLACE "^#! *" "" arguments "${first_line}")
separate_arguments(arguments UNIX_COMMAND "${arguments}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/card)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${WORK}/card OSTRAVEL_DRIVE=${SCRIPT}
            ${PROGRAM} ${arguments}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} ended with ${status}.")
endif()

# picture | box | what it shows
set(texts
    "counts.png|562 94 46 28|the item counter's count"
    "counts.png|562 24 46 28|the token count"
    "pause.png|230 155 180 35|the pause page's chosen row"
    "options.png|190 168 150 30|the options page's chosen row"
    "quit_no.png|280 330 80 25|No, chosen, under Yes"
    "quit_yes.png|280 295 80 25|Yes, chosen, above No"
    "file.png|232 84 50 26|a count of the Society's File"
    "films.png|100 65 40 40|the chosen film's number")
set(failed "")
foreach(text IN LISTS texts)
    string(REPLACE "|" ";" fields "${text}")
    list(GET fields 0 picture)
    list(GET fields 1 box)
    list(GET fields 2 meaning)
    separate_arguments(box UNIX_COMMAND "${box}")
    execute_process(COMMAND ${CONTRAST} ${WORK}/${picture} ${box} 4.5 RESULT_VARIABLE low OUTPUT_VARIABLE measured)
    message(STATUS "${meaning}: ${measured}")
    if(low)
        list(APPEND failed "${meaning}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "Too little contrast: ${failed}")
endif()
