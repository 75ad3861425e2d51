# Looks at the bopper range once it is won, in the picture that its play-through leaves there: the meter's caption
# stands 4.5:1 from the meter's paper. (The save question that the win offers is asked in the yard, off the meter.)
#   cmake -DCONTRAST=... -DPICTURE=... -P LabelsApart.cmake

execute_process(COMMAND ${CONTRAST} ${PICTURE} 205 378 230 20 4.5 RESULT_VARIABLE low OUTPUT_VARIABLE measured
                OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "the meter's caption: ${measured}")
if(low)
    message(FATAL_ERROR "The meter's caption cannot be read.")
endif()
