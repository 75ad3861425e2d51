# Starts every level of the disc by name under level_sounds.script and fails unless each run ends with 0 with its
# level's theme playing, leaves a recording in which something sounds, and never comes within a hair of full scale
# (where the mix would clip), and none warns of a missing file or node.
#   cmake -DPROGRAM=... -DDISC=... -DSCRIPT=... -DWORK=... -P LevelSounds.cmake

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)
# A sample is heard when it is at least 1/128 of full scale (about -42 dB), and close to clipping from 127/128 on:
# in 16-bit little-endian samples, whose high byte is not 00 or ff, or is 7f or 80.
set(heard_sample "^..(0[1-9a-f]|[1-7].|[89a-e].|f[0-9a-e])$")
set(near_full_scale "^..(7f|80)$")
# 40 ms of stereo at 32 kHz.
set(least_heard 2560)
set(wav_header_bytes 44)
# The front end plays a loop of its own rather than a theme of the music player.
set(levels_without_theme front_end)
file(READ ${SCRIPT} script)

file(GLOB level_files RELATIVE ${DISC}/levels/sample ${DISC}/levels/sample/*_german.res)
if(NOT level_files)
    message(FATAL_ERROR "The disc at ${DISC} has no sample levels.")
endif()
foreach(level_file IN LISTS level_files)
    string(REGEX REPLACE "_german\\.res$" "" level ${level_file})
    set(folder ${WORK}/${level})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    if(level IN_LIST levels_without_theme)
        file(WRITE ${folder}/level.drive "${script}")
    else()
        file(WRITE ${folder}/level.drive "${script}expect is_music_playing()\n")
    endif()
    run_quietly(status "levels/sample/${level}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card OSTRAVEL_DRIVE=${folder}/level.drive
                OSTRAVEL_SOUND_OUT=${folder}/sound.wav ${PROGRAM} levels/sample/${level}
        WORKING_DIRECTORY ${folder}
        TIMEOUT 120)
    if(NOT status EQUAL 0)
        message(SEND_ERROR "levels/sample/${level} ended with ${status}.")
        continue()
    endif()
    file(READ ${folder}/sound.wav samples OFFSET ${wav_header_bytes} HEX)
    string(REGEX MATCHALL "...." samples "${samples}")
    set(heard ${samples})
    list(FILTER heard INCLUDE REGEX "${heard_sample}")
    list(LENGTH heard heard_count)
    list(FILTER samples INCLUDE REGEX "${near_full_scale}")
    list(LENGTH samples loud_count)
    if(heard_count LESS least_heard)
        message(SEND_ERROR "levels/sample/${level} was silent: ${heard_count} samples were heard.")
    endif()
    if(loud_count GREATER 0)
        message(SEND_ERROR "levels/sample/${level} came close to clipping in ${loud_count} samples.")
    endif()
endforeach()
