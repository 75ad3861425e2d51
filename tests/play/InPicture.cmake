# In each room seen through a fixed camera, starts the party at its spot again for each of eight directions, holds
# the stick that way, and fails unless the active child (Maren, told by her dress) shows in the picture after it, or in
# one of two taken a moment later: a child who has been hit blinks, and a boss may stand in front of her for a while.
# The stick is held long enough to take her close under the camera, short of the room's door, and the party must still
# be in the room when the last of the three is taken. In every frame of each
# walk it also follows how far each child leans in the picture, the line from his feet to the top of his head against
# the picture's vertical, while either end of it is in the picture: a camera that looks steeply down draws a child
# who stands upright leaning, the more the farther from the middle. It fails when either leans more than the room's
# bound. In a second run the stick is held towards the camera, which stands by the door, from the spot until the party
# has walked out or for 80 pictures, one every 7 frames; the lean is followed all the way, and the door's mat must
# show in at least two of the pictures taken in the room.
# With PART "away", each room is instead walked into and back out the way the party came, from three places: the stick
# held away from the camera for three seconds, then a second and a half west, east or not at all, then towards the
# camera for ten seconds, with a picture every 7 frames from the step aside on. It fails unless the party has left the
# room by then, the mat showed in at least two of the pictures taken in the room, the children leant no more than the
# room's bound, and Maren was always drawn longer than a child seen from straight above: her feet and the top of her
# head at least SHORTEST pixels apart whenever both are in the picture. A fourth walk back from the middle hops all the
# way, and fails unless that too takes the party out.
# ROOMS, where given, walks only those of the rooms in FixedCameraRooms.cmake.
#   cmake -DPROGRAM=... -DSEEN=... -DDISC=... -DWORK=... [-DPART=away] [-DROOMS=level;...] -P InPicture.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/FixedCameraRooms.cmake)
set(directions "0 1" "0.7 0.7" "1 0" "-0.7 0.7" "-1 0" "0.7 -0.7" "-0.7 -0.7" "0 -1")
# Maren's dress, lit and in shade.
set(dress 228d92 1d6675)
# The red of the mat before each room's door, unlit, and how many pixels of it make the mat seen.
set(mat 8c1f1a)
set(mat_seen 1500)
set(door_shots 80)

# `watch(n)` keeps the worst lean of Maren and of Tobrek in `worst`, and the shortest that Maren is drawn in
# `shortest`, and is true on its nth frame, so that `until ... watch(n + 1)` waits n frames, as `wait n` does.
# `report(walk)` prints them and starts again. Once the party has left the room, `left` stays true and nothing more is
# followed.
set(watch [=[
lua inside = function(x, y) return x >= 0 and x <= 640 and y >= 0 and y <= 480 end
lua lean = function(id) local fx, fy, hx, hy = critter_in_picture(id or 0) if not fx then return 0 end if not inside(fx, fy) and not inside(hx, hy) then return 0 end return math.deg(math.atan2(math.abs(hx - fx), fy - hy)) end
lua length = function(id) local fx, fy, hx, hy = critter_in_picture(id or 0) if not fx or not inside(fx, fy) or not inside(hx, hy) then return 1000 end return math.sqrt((hx - fx) ^ 2 + (hy - fy) ^ 2) end
lua frames, worst, shortest, room, left = 0, {0, 0}, 1000, helptext.levelName, false
lua watch = function(n) left = left or helptext.levelName ~= room if not left then worst = {math.max(worst[1], lean(find_maren())), math.max(worst[2], lean(find_tobrek()))} shortest = math.min(shortest, length(find_maren())) end frames = frames + 1 if frames < n then return false end frames = 0 return true end
lua report = function(walk) print(string.format("lean %s %.1f %.1f %.0f", walk, worst[1], worst[2], shortest)) worst, shortest = {0, 0}, 1000 end
lua find_node("startspot").teleport = 1
until 30 watch(21)
]=])
# The least distance in pixels between Maren's feet and the top of her head on the way out.
set(SHORTEST 30)

# Runs the game in `folder` under the drive script `script`, and leaves what it wrote in `output`.
function(walk folder script description output)
    file(WRITE ${folder}/${description}.drive "${script}")
    run_quietly(status "${description}"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/${description}.drive ${PROGRAM} levels/sample/${level}
        WORKING_DIRECTORY ${folder})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${level} ${description} ended with ${status}.")
    endif()
    set(${output} "${status_error}" PARENT_SCOPE)
endfunction()

# Appends to the variable `variable` the stick held at `stick` with a picture every 7 frames (4 and the shot's 3),
# PREFIX`first`.png to PREFIX`last`.png, each after a line that says whether the party is still in the room.
function(hold_stick variable stick prefix first last)
    set(text "${${variable}}stick main ${stick}\n")
    foreach(shot RANGE ${first} ${last})
        string(APPEND text "until 10 watch(5)\nlua print(\"${prefix} ${shot} \" .. (left and \"left\" or \"in\"))\n"
                           "shot ${prefix}${shot}.png\n")
    endforeach()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Counts the pictures PREFIX1.png and on that the party took in the room, by the lines that `hold_stick` printed
# in `out`, and appends "LEVEL WALK (MARKED of TAKEN)" to the list `unmarked` unless the mat shows in two of them.
function(count_mat out prefix walk)
    string(REGEX MATCHALL "${prefix} [0-9]+ in\n" inside "${out}")
    list(LENGTH inside pictures)
    message(STATUS "${level} ${walk}: ${pictures} pictures on the way out taken in the room")
    set(marked 0)
    foreach(shot RANGE 1 ${pictures})
        execute_process(COMMAND ${SEEN} ${folder}/${prefix}${shot}.png ${mat_seen} ${mat} RESULT_VARIABLE unseen
                        OUTPUT_VARIABLE counted)
        message(STATUS "${counted}")
        if(NOT unseen)
            math(EXPR marked "${marked} + 1")
        endif()
    endforeach()
    if(marked LESS 2)
        list(APPEND unmarked "${level} ${walk} (${marked} of ${pictures})")
        set(unmarked "${unmarked}" PARENT_SCOPE)
    endif()
endfunction()

# Checks the lines that `report` printed in `out`, `expected` of them: the lean of both children against `bound`,
# and with `short` the shortest that Maren was drawn against SHORTEST.
function(check_leans out expected short)
    string(REGEX MATCHALL "lean [0-9a-z_]+ [0-9.]+ [0-9.]+ [0-9]+" leans "${out}")
    foreach(line IN LISTS leans)
        string(REPLACE " " ";" figures "${line}")
        list(GET figures 1 walk)
        list(GET figures 2 maren)
        list(GET figures 3 tobrek)
        list(GET figures 4 length)
        message(STATUS "${level} ${walk}: Maren leans ${maren} degrees at most, Tobrek ${tobrek}; Maren is drawn "
                       "${length} pixels long at the shortest")
        foreach(child maren tobrek)
            if(${${child}} GREATER ${bound})
                list(APPEND leaning "${level} ${walk} ${child} ${${child}}")
            endif()
        endforeach()
        if(short AND length LESS SHORTEST)
            list(APPEND overhead "${level} ${walk} (${length} pixels)")
        endif()
    endforeach()
    list(LENGTH leans counted)
    if(NOT counted EQUAL expected)
        message(FATAL_ERROR "${level}'s walks told the lean of ${counted} walks of ${expected}.")
    endif()
    set(leaning "${leaning}" PARENT_SCOPE)
    set(overhead "${overhead}" PARENT_SCOPE)
endfunction()

set(missing "")
set(leaning "")
set(unmarked "")
set(overhead "")
set(stuck "")
foreach(room IN LISTS FIXED_CAMERA_ROOMS)
    string(REPLACE "|" ";" fields "${room}")
    list(GET fields 0 level)
    list(FIND ROOMS ${level} listed)
    if(DEFINED ROOMS AND listed EQUAL -1)
        continue()
    endif()
    list(GET fields 1 frames)
    list(GET fields 2 bound)
    set(folder ${WORK}/${level})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    set(start "until 60 helptext.levelName == \"sample/${level}\"\nwait 30\n${watch}")

    if(PART STREQUAL "away")
        # Three seconds in, a second and a half aside, ten seconds back.
        foreach(aside "middle|0 0" "west|-1 0" "east|1 0")
            string(REPLACE "|" ";" aside "${aside}")
            list(GET aside 0 walk)
            list(GET aside 1 stick)
            set(script "${start}stick main 0 1\nuntil 100 watch(91)\n")
            hold_stick(script "${stick}" ${walk} 1 6)
            hold_stick(script "0 -1" ${walk} 7 49)
            string(APPEND script "lua print(\"${walk} \" .. (left and \"out\" or \"stuck\"))\n"
                                 "lua report(\"${walk}\")\n")
            walk(${folder} "${script}" ${walk} told)
            if(NOT told MATCHES "\n${walk} out\n")
                list(APPEND stuck "${level} ${walk}")
            endif()
            check_leans("${told}" 1 TRUE)
            count_mat("${told}" ${walk} ${walk})
        endforeach()
        # The same walk back from the middle, hopping all the way: wherever a jump lands her, she is out.
        set(script "${start}stick main 0 1\nuntil 100 watch(91)\nstick main 0 -1\n")
        foreach(hop RANGE 1 20)
            string(APPEND script "press A 4\nuntil 20 watch(11)\n")
        endforeach()
        string(APPEND script "lua print(\"hopping \" .. (left and \"out\" or \"stuck\"))\n")
        walk(${folder} "${script}" hopping told)
        if(NOT told MATCHES "(^|\n)hopping out\n")
            list(APPEND stuck "${level} hopping")
        endif()
        continue()
    endif()

    set(script "${start}")
    math(EXPR held "${frames} + 1")
    set(index 0)
    foreach(direction IN LISTS directions)
        string(APPEND script "stick main ${direction}\nuntil ${frames}0 watch(${held})\nstick main 0 0\n"
                             "expect helptext.levelName == \"sample/${level}\"\n"
                             "shot ${index}.png\nuntil 10 watch(6)\nshot ${index}b.png\nuntil 20 watch(16)\n"
                             "shot ${index}c.png\nexpect helptext.levelName == \"sample/${level}\"\n"
                             "lua report(${index})\n"
                             "lua find_node(\"startspot\").teleport = 1\nuntil 30 watch(21)\n")
        math(EXPR index "${index} + 1")
    endforeach()
    walk(${folder} "${script}" walked_about about)

    set(script "${start}")
    hold_stick(script "0 -1" door 1 ${door_shots})
    string(APPEND script "lua report(\"out\")\n")
    walk(${folder} "${script}" walked_out out)

    check_leans("${about}${out}" 9 FALSE)

    foreach(shot RANGE 7)
        set(lost 1)
        foreach(picture ${shot} ${shot}b ${shot}c)
            if(lost)
                execute_process(COMMAND ${SEEN} ${folder}/${picture}.png 80 ${dress} RESULT_VARIABLE lost
                                OUTPUT_VARIABLE counted)
                message(STATUS "${counted}")
            endif()
        endforeach()
        if(lost)
            list(APPEND missing "${level} ${shot}")
        endif()
    endforeach()

    count_mat("${out}" door out)
endforeach()

set(faults "")
foreach(fault missing leaning unmarked overhead stuck)
    string(REPLACE ";" ", " ${fault} "${${fault}}")
endforeach()
if(stuck)
    string(APPEND faults "Ten seconds towards the camera did not take the party out of: ${stuck}.\n")
endif()
if(missing)
    string(APPEND faults "The child left the picture in: ${missing}.\n")
endif()
if(leaning)
    string(APPEND faults "A child leant too far in: ${leaning}.\n")
endif()
if(overhead)
    string(APPEND faults "Maren was seen from straight above on the way out of: ${overhead}.\n")
endif()
if(unmarked)
    string(APPEND faults "The mat before the door was out of the picture on the way out of: ${unmarked}.\n")
endif()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
