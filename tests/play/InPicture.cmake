# In each room seen through a fixed camera, starts the party at its spot again for each of eight directions, holds
# the stick that way, and fails unless the active child (Maren, told by her dress) shows in the picture after it, or in
# one of two taken a moment later: a child who has been hit blinks, and a boss may stand in front of her for a while.
# The stick is held long enough to take her close under the camera, short of the room's door. In every frame of each
# walk it also follows how far each child leans in the picture, the line from his feet to the top of his head against
# the picture's vertical, while either end of it is in the picture: a camera that looks steeply down draws a child
# who stands upright leaning, the more the farther from the middle. It fails when either leans more than the room's
# bound. In a second run the stick is held towards the camera, which stands by the door, from the spot until the party
# has walked out or for 80 pictures, one every 7 frames; the lean is followed all the way, and the door's mat must
# show in at least two of the pictures taken in the room.
#   cmake -DPROGRAM=... -DSEEN=... -DDISC=... -DWORK=... -P InPicture.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

# level | frames the stick is held | most degrees a child may lean
set(rooms
    boss_skellan|40|20 boss_skellan_minion|40|20 boss_skellan_pirate|40|20 boss_tkb|40|20 boss_tkb_hallway|40|20
    boss_mommy_spider|40|20 boss_dnq_pair|40|20 boss_dnq1_minion|40|20 boss_dnq2_minion|40|20
    boss_grusk_wedding|40|20 boss_finale_stage|40|20
    workshop|11|20 kite_shed|12|20 music_room|14|20)
set(directions "0 1" "0.7 0.7" "1 0" "-0.7 0.7" "-1 0" "0.7 -0.7" "-0.7 -0.7" "0 -1")
# Maren's dress, lit and in shade.
set(dress 228d92 1d6675)
# The red of the mat before each room's door, unlit, and how many pixels of it make the mat seen.
set(mat 8c1f1a)
set(mat_seen 1500)
set(door_shots 80)

# `watch(n)` keeps the worst lean of Maren and of Tobrek in `worst` and is true on its nth frame, so that
# `until ... watch(n + 1)` waits n frames, as `wait n` does. `report(walk)` prints the worst and starts again. Once
# the party has left the room, `left` stays true and the lean is no longer followed.
set(watch [=[
lua lean = function(id) local fx, fy, hx, hy = critter_in_picture(id or 0) if not fx then return 0 end local function inside(x, y) return x >= 0 and x <= 640 and y >= 0 and y <= 480 end if not inside(fx, fy) and not inside(hx, hy) then return 0 end return math.deg(math.atan2(math.abs(hx - fx), fy - hy)) end
lua frames, worst, room, left = 0, {0, 0}, helptext.levelName, false
lua watch = function(n) left = left or helptext.levelName ~= room if not left then worst = {math.max(worst[1], lean(find_maren())), math.max(worst[2], lean(find_tobrek()))} end frames = frames + 1 if frames < n then return false end frames = 0 return true end
lua report = function(walk) print(string.format("lean %s %.1f %.1f", walk, worst[1], worst[2])) worst = {0, 0} end
lua find_node("startspot").teleport = 1
until 30 watch(21)
]=])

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

set(missing "")
set(leaning "")
set(unmarked "")
foreach(room IN LISTS rooms)
    string(REPLACE "|" ";" fields "${room}")
    list(GET fields 0 level)
    list(GET fields 1 frames)
    list(GET fields 2 bound)
    set(folder ${WORK}/${level})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    set(start "until 60 helptext.levelName == \"sample/${level}\"\nwait 30\n${watch}")

    set(script "${start}")
    math(EXPR held "${frames} + 1")
    set(index 0)
    foreach(direction IN LISTS directions)
        string(APPEND script "stick main ${direction}\nuntil ${frames}0 watch(${held})\nstick main 0 0\n"
                             "expect helptext.levelName == \"sample/${level}\"\n"
                             "shot ${index}.png\nuntil 10 watch(6)\nshot ${index}b.png\nuntil 20 watch(16)\n"
                             "shot ${index}c.png\nlua report(${index})\n"
                             "lua find_node(\"startspot\").teleport = 1\nuntil 30 watch(21)\n")
        math(EXPR index "${index} + 1")
    endforeach()
    walk(${folder} "${script}" walked_about about)

    set(script "${start}stick main 0 -1\n")
    foreach(shot RANGE 1 ${door_shots})
        string(APPEND script "until 10 watch(5)\nlua print(\"door ${shot} \" .. (left and \"left\" or \"in\"))\n"
                             "shot door${shot}.png\n")
    endforeach()
    string(APPEND script "lua report(\"out\")\n")
    walk(${folder} "${script}" walked_out out)

    string(REGEX MATCHALL "lean [0-9a-z]+ [0-9.]+ [0-9.]+" leans "${about}${out}")
    foreach(line IN LISTS leans)
        string(REPLACE " " ";" figures "${line}")
        list(GET figures 1 walk)
        list(GET figures 2 maren)
        list(GET figures 3 tobrek)
        message(STATUS "${level} ${walk}: Maren leans ${maren} degrees at most, Tobrek ${tobrek}")
        foreach(child maren tobrek)
            if(${${child}} GREATER ${bound})
                list(APPEND leaning "${level} ${walk} ${child} ${${child}}")
            endif()
        endforeach()
    endforeach()
    list(LENGTH leans counted)
    if(NOT counted EQUAL 9)
        message(FATAL_ERROR "${level}'s walks told the lean of ${counted} walks of 9.")
    endif()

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

    string(REGEX MATCHALL "door [0-9]+ in\n" inside "${out}")
    list(LENGTH inside pictures)
    message(STATUS "${level}: ${pictures} pictures on the way out taken in the room")
    set(marked 0)
    foreach(shot RANGE 1 ${pictures})
        execute_process(COMMAND ${SEEN} ${folder}/door${shot}.png ${mat_seen} ${mat} RESULT_VARIABLE unseen
                        OUTPUT_VARIABLE counted)
        message(STATUS "${counted}")
        if(NOT unseen)
            math(EXPR marked "${marked} + 1")
        endif()
    endforeach()
    if(marked LESS 2)
        list(APPEND unmarked "${level} (${marked} of ${pictures})")
    endif()
endforeach()

set(faults "")
foreach(fault missing leaning unmarked)
    string(REPLACE ";" ", " ${fault} "${${fault}}")
endforeach()
if(missing)
    string(APPEND faults "The child left the picture in: ${missing}.\n")
endif()
if(leaning)
    string(APPEND faults "A child leant too far in: ${leaning}.\n")
endif()
if(unmarked)
    string(APPEND faults "The mat before the door was out of the picture on the way out of: ${unmarked}.\n")
endif()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
