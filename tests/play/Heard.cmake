# Plays a drive script as RunDrive.cmake does, and fails unless every second of the last SECONDS of the first run's
# recording has sound in it.
#   cmake -DPROGRAM=... -DDISC=... -DSCRIPT=... -DSECONDS=... -DWORK=... -P Heard.cmake

include(${CMAKE_CURRENT_LIST_DIR}/RunDrive.cmake)
# A sample is heard when it is at least 1/128 of full scale (about -42 dB): in 16-bit little-endian samples, one whose
# high byte is not 00 or ff. A second is heard when 40 ms of it are.
set(heard_sample "^..(0[1-9a-f]|[1-7].|[89a-e].|f[0-9a-e])$")
set(least_heard 2560)
# A second of stereo 16-bit samples at 32 kHz, behind the file's 44-byte header.
set(second_bytes 128000)
set(wav_header_bytes 44)

set(recording ${WORK}/first/sound.wav)
file(SIZE ${recording} size)
math(EXPR seconds_recorded "(${size} - ${wav_header_bytes}) / ${second_bytes}")
if(seconds_recorded LESS SECONDS)
    message(FATAL_ERROR "${SCRIPT} recorded ${seconds_recorded} s, less than the ${SECONDS} s to listen to.")
endif()
set(silent "")
foreach(back RANGE 1 ${SECONDS})
    math(EXPR offset "${size} - ${back} * ${second_bytes}")
    file(READ ${recording} samples OFFSET ${offset} LIMIT ${second_bytes} HEX)
    string(REGEX MATCHALL "...." samples "${samples}")
    list(FILTER samples INCLUDE REGEX "${heard_sample}")
    list(LENGTH samples heard)
    if(heard LESS least_heard)
        list(APPEND silent "${back} s before the end (${heard} samples heard)")
    endif()
endforeach()
if(silent)
    list(JOIN silent ", " silent)
    message(FATAL_ERROR "${SCRIPT} was silent ${silent}.")
endif()
