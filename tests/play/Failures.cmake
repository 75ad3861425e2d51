# How the play tests that look at several runs or pictures fail: once, at the end, naming every one that fell short.
#   include(Failures.cmake)  then  fail_if_any(LIST_NAME MESSAGE)

# Fails with `message` and the entries of the list named `entries`, unless it is empty.
function(fail_if_any entries message)
    if(${entries})
        list(JOIN ${entries} ", " joined)
        message(FATAL_ERROR "${message}: ${joined}.")
    endif()
endfunction()
