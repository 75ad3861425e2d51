# Plays readable.script once and measures, in the pictures it leaves, the contrast of each number and chosen entry
# against what is behind it, at least 4.5:1, and of each entry not chosen, at least 3:1 (their texts are large). A chosen
# line also stands 3:1 from the lines not chosen, measured "--against" one of them. A box is x, y, width and height in
# the 640 x 480 picture, around one text and its background.
# ARRIVALS, a second script, leaves the pictures of rooms as the party arrives in them, in the folder "arrivals".
#   cmake -DPROGRAM=... -DCONTRAST=... -DDISC=... -DSCRIPT=... -DARRIVALS=... -DWORK=... -P Readable.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Failures.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/RunOnce.cmake)
run_once(${SCRIPT} ${WORK})
run_once(${ARRIVALS} ${WORK}/arrivals)

# picture | box | least | what it shows
set(texts
    "counts.png|562 94 46 28|4.5|the item counter's count"
    "counts.png|562 24 46 28|4.5|the token count"
    "pause.png|230 214 180 35|4.5|the pause page's chosen row"
    "pause.png|230 251 180 30|3|the pause page's row below it, not chosen"
    "pause.png|230 214 180 35 --against 230 251 180 30|3|the pause page's chosen row against the one below"
    "options.png|195 225 150 30|4.5|the options page's chosen row"
    "options.png|195 225 150 30 --against 195 275 150 30|3|the options page's chosen row against the one below"
    "quit_no.png|280 371 80 25|4.5|No, chosen, under Yes"
    "quit_no.png|280 340 80 25|3|Yes, not chosen"
    "quit_no.png|280 371 80 25 --against 280 340 80 25|3|No, chosen, against Yes"
    "quit_yes.png|280 340 80 25|4.5|Yes, chosen, above No"
    "quit_yes.png|280 340 80 25 --against 280 371 80 25|3|Yes, chosen, against No"
    "file.png|112 96 56 28|4.5|a count of the Society's File"
    "films.png|100 65 40 40|4.5|the chosen film's number"
    "front_end.png|130 90 150 28|4.5|New game, the front end's chosen button"
    "front_end.png|140 185 130 28|3|Load game, a button of the front end not chosen"
    "new_game.png|150 290 180 28|3|Try again, a button of a card page not chosen"
    "arrivals/music_room.png|70 275 76 18|4.5|the music room's piano rug, from where the party arrives"
    "arrivals/music_room.png|496 275 80 18|4.5|the music room's lock rug, from where the party arrives")
set(failed "")
foreach(text IN LISTS texts)
    string(REPLACE "|" ";" fields "${text}")
    list(GET fields 0 picture)
    list(GET fields 1 box)
    list(GET fields 2 least)
    list(GET fields 3 meaning)
    separate_arguments(box UNIX_COMMAND "${box}")
    execute_process(COMMAND ${CONTRAST} ${WORK}/${picture} ${box} ${least} RESULT_VARIABLE low OUTPUT_VARIABLE measured)
    message(STATUS "${meaning}: ${measured}")
    if(low)
        list(APPEND failed "${meaning}")
    endif()
endforeach()
fail_if_any(failed "Too little contrast")
