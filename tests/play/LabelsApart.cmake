# Looks at the save question that the bopper range asks once it is won, in the picture that its play-through leaves:
# the page's prompt at the bottom right lies on none of the meter's paper (the edges of its white letters blend into a
# few dozen pixels of that colour; the meter under it gave more than a thousand), and the meter's caption stands 4.5:1
# from the paper.
#   cmake -DSEEN=... -DCONTRAST=... -DPICTURE=... -P LabelsApart.cmake

execute_process(COMMAND ${SEEN} ${PICTURE} --box 448 372 112 48 200 ecdeb1 RESULT_VARIABLE clear OUTPUT_VARIABLE paper
                OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "under the prompt: ${paper}")
execute_process(COMMAND ${CONTRAST} ${PICTURE} 205 378 230 20 4.5 RESULT_VARIABLE low OUTPUT_VARIABLE measured
                OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "the meter's caption: ${measured}")
if(NOT clear EQUAL 1)
    message(FATAL_ERROR "The save question's prompt is drawn over the meter.")
endif()
if(low)
    message(FATAL_ERROR "The meter's caption cannot be read.")
endif()
