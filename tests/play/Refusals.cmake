# Runs the game where it cannot start, and fails unless each time it ends at once with the status given and one line
# on standard error that says what it looked for. A line of "-" stands for a run that must say nothing at all. Then a
# screenshot that cannot be written, at a link to a full device: the run fails on that line and the link stays.
#   cmake -DPROGRAM=... -DDISC=... -DWORK=... -P Refusals.cmake

cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty_disc)
# A run that got as far as playing would fail this script.
file(WRITE ${WORK}/failing.drive "expect false\n")
file(WRITE ${WORK}/short.drive "wait 3\n")
# A line whose Lua never ends, and one whose loop takes every error that would end it.
file(WRITE ${WORK}/runaway.drive "wait 1\nlua while true do end\n")
file(WRITE ${WORK}/stubborn.drive "expect pcall(function() while true do end end) or true\n")
file(WRITE ${WORK}/stubborn_loop.drive "lua while true do pcall(function() while true do end end) end\n")
file(MAKE_DIRECTORY ${WORK}/folder.drive)
file(CREATE_LINK ${WORK}/gone ${WORK}/dangling SYMBOLIC)
string(REPEAT "x" 300 long_part)
# A pipe that nobody reads, and a script just larger than a drive script may be.
execute_process(COMMAND mkfifo ${WORK}/pipe)
string(REPEAT "#\n" 524289 too_long)
file(WRITE ${WORK}/long.drive "${too_long}")
set(no_home "OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/short.drive,--unset=OSTRAVEL_CARD")
set(no_folder_line "^The memory card has no folder, since neither XDG_DATA_HOME nor HOME is set to an absolute path: nothing can be saved\\. Set OSTRAVEL_CARD to a folder that you may write to\\.\n$")
set(no_display "--unset=DISPLAY,--unset=WAYLAND_DISPLAY,--unset=SDL_VIDEODRIVER,--unset=OSTRAVEL_DRIVE")

# name | environment | arguments | status | what the line says; lists within a field are separated by commas
set(cases
    "no disc|OSTRAVEL_DISC=${WORK}/missing||1|^No disc folder at ${WORK}/missing\\."
    "no start-up file|OSTRAVEL_DISC=${WORK}/empty_disc||1|^The disc folder ${WORK}/empty_disc has no startup\\.res\\."
    "no display|OSTRAVEL_DISC=${DISC},${no_display}||1|^No display to open a window on"
    "unknown switch|OSTRAVEL_DISC=${DISC},${no_display}|-nosound,-bogus|1|^Unknown switch -bogus\\. .* -norender, "
    "unknown level|OSTRAVEL_DISC=${DISC},${no_display}|levels/sample/nosuch|1|^The disc holds no level \"levels/sample/nosuch\"\\. The levels in levels/sample are: .*levels/sample/yard\\."
    "drive script a folder|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/folder.drive||3|^Cannot read the drive script ${WORK}/folder\\.drive. OSTRAVEL_DRIVE must name a readable file\\.\n$"
    "statistics to a full disc|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/short.drive,OSTRAVEL_STATS=/dev/full|levels/sample/yard|0|^Warning: the frame statistics cannot be written to /dev/full \\(No space left on device\\)\\.\n$"
    "card folder a link to nowhere|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/short.drive,OSTRAVEL_CARD=${WORK}/dangling/card|levels/sample/yard|0|^The memory card folder ${WORK}/dangling/card cannot be used \\(${WORK}/dangling is a link to ${WORK}/gone, which is not there\\)"
    "card folder with a part too long|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/short.drive,OSTRAVEL_CARD=${WORK}/${long_part}/card|levels/sample/yard|0|^The memory card folder ${WORK}/x+/card cannot be used \\(File name too long\\)"
    "drive script's Lua runs away|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/runaway.drive|levels/sample/yard|3|^${WORK}/runaway\\.drive:2: lua while true do end: it ran for more than 20000000 Lua instructions\n$"
    "drive script's Lua runs away through pcall|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/stubborn.drive|levels/sample/yard|3|^${WORK}/stubborn\\.drive:1: expect pcall\\(function\\(\\) while true do end end\\) or true: it ran for more than 20000000 Lua instructions\n$"
    "drive script's Lua runs away in a loop of pcalls|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/stubborn_loop.drive|levels/sample/yard|3|^${WORK}/stubborn_loop\\.drive:1: lua while true do pcall\\(function\\(\\) while true do end end\\) end: it ran for more than 20000000 Lua instructions\n$"
    "drive script too large|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/long.drive||3|^The drive script ${WORK}/long\\.drive is larger than 1 MB, the most that a drive script may be\\.\n$"
    "statistics to a pipe nobody reads|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/short.drive,OSTRAVEL_STATS=${WORK}/pipe|levels/sample/yard|0|^Cannot write the frame statistics to ${WORK}/pipe \\(no program reads that pipe\\)[;] check OSTRAVEL_STATS\\.\n$"
    "sound to a pipe nobody reads|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/short.drive,OSTRAVEL_SOUND_OUT=${WORK}/pipe|levels/sample/yard|0|^Warning: the sound cannot be written to \"${WORK}/pipe\" \\(no program reads that pipe\\)\\.\n$"
    "no home|${no_home},--unset=HOME,--unset=XDG_DATA_HOME|levels/sample/yard|0|${no_folder_line}"
    "relative homes|${no_home},HOME=home,XDG_DATA_HOME=data|levels/sample/yard|0|${no_folder_line}"
    "record types walked|OSTRAVEL_DISC=${DISC},OSTRAVEL_DRIVE=${WORK}/failing.drive|-nosound,-DumpVersions|0|-")

foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 environment)
    list(GET fields 2 arguments)
    list(GET fields 3 expected_status)
    list(GET fields 4 expected_line)
    string(REPLACE "," ";" environment "${environment}")
    string(REPLACE "," ";" arguments "${arguments}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_CARD=${WORK}/card ${environment} ${PROGRAM} ${arguments}
        WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE error
        TIMEOUT 60)
    string(REGEX MATCHALL "\n" line_ends "${error}")
    list(LENGTH line_ends lines)
    if(NOT status STREQUAL expected_status)
        message(SEND_ERROR "With ${name} the game ended with ${status}, not ${expected_status}: ${error}")
    elseif(expected_line STREQUAL "-")
        if(NOT error STREQUAL "" OR NOT output STREQUAL "")
            message(SEND_ERROR "With ${name} the game said \"${output}${error}\", not nothing.")
        endif()
    elseif(NOT lines EQUAL 1 OR NOT error MATCHES "${expected_line}")
        message(SEND_ERROR "With ${name} the game said \"${error}\", not one line that matches \"${expected_line}\".")
    endif()
endforeach()

file(CREATE_LINK /dev/full ${WORK}/full.png SYMBOLIC)
file(WRITE ${WORK}/shot.drive "wait 3\nshot full.png\n")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_CARD=${WORK}/card OSTRAVEL_DISC=${DISC} OSTRAVEL_DRIVE=${WORK}/shot.drive
            ${PROGRAM} levels/sample/yard
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    ERROR_VARIABLE error
    TIMEOUT 60)
set(said "^Cannot write the picture full\\.png \\(No space left on device\\); ")
string(APPEND said "what stands at that name is left as it was\\.\n")
string(APPEND said ".*shot\\.drive:2: shot full\\.png: the screenshot could not be written\n$")
if(NOT status EQUAL 3 OR NOT error MATCHES "${said}")
    message(SEND_ERROR "A screenshot at a link to /dev/full ended the game with ${status}, saying \"${error}\".")
endif()
if(NOT IS_SYMLINK ${WORK}/full.png)
    message(SEND_ERROR "A screenshot at a link to /dev/full took the link away.")
else()
    file(READ_SYMLINK ${WORK}/full.png target)
    if(NOT target STREQUAL "/dev/full")
        message(SEND_ERROR "A screenshot at a link to /dev/full left a link to ${target}.")
    endif()
endif()
