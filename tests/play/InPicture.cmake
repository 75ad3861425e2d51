# In each room seen through a fixed camera, starts the party at its spot again for each of eight directions, holds
# the stick that way, and fails unless the active child (Maren, told by her dress) shows in the picture after it, or in
# one of two taken a moment later: a child who has been hit blinks, and a boss may stand in front of her for a while.
# The stick is held long enough to take her close under the camera, short of the room's door. In every frame of each
# walk it also follows how far each child leans in the picture, the line from his feet to the top of his head against
# the picture's vertical, while either end of it is in the picture: a camera that looks steeply down draws a child
# who stands upright leaning, the more the farther from the middle. It fails when either leans more than the room's
# bound.
#   cmake -DPROGRAM=... -DSEEN=... -DDISC=... -DWORK=... -P InPicture.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

# level | frames the stick is held | most degrees a child may lean
set(rooms
    boss_skellan|44|20 boss_skellan_minion|44|20 boss_skellan_pirate|44|20 boss_tkb|44|20 boss_tkb_hallway|44|20
    boss_mommy_spider|44|20 boss_dnq_pair|44|20 boss_dnq1_minion|44|20 boss_dnq2_minion|44|20
    boss_grusk_wedding|44|20 boss_finale_stage|44|20
    workshop|11|20 kite_shed|12|20 music_room|14|20)
set(directions "0 1" "0.7 0.7" "1 0" "-0.7 0.7" "-1 0" "0.7 -0.7" "-0.7 -0.7" "0 -1")
# Maren's dress, lit and in shade.
set(dress 228d92 1d6675)

# `watch(n)` keeps the worst lean of Maren and of Tobrek in `worst` and is true on its nth frame, so that
# `until ... watch(n + 1)` waits n frames, as `wait n` does.
set(watch [=[
lua lean = function(id) local fx, fy, hx, hy = critter_in_picture(id or 0) if not fx then return 0 end local function inside(x, y) return x >= 0 and x <= 640 and y >= 0 and y <= 480 end if not inside(fx, fy) and not inside(hx, hy) then return 0 end return math.deg(math.atan2(math.abs(hx - fx), fy - hy)) end
lua frames, worst = 0, {0, 0}
lua watch = function(n) worst = {math.max(worst[1], lean(find_maren())), math.max(worst[2], lean(find_tobrek()))} frames = frames + 1 if frames < n then return false end frames = 0 return true end
]=])

set(missing "")
set(leaning "")
foreach(room IN LISTS rooms)
    string(REPLACE "|" ";" fields "${room}")
    list(GET fields 0 level)
    list(GET fields 1 frames)
    list(GET fields 2 bound)
    set(folder ${WORK}/${level})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/card)
    set(script "until 60 helptext.levelName == \"sample/${level}\"\nwait 30\n${watch}")
    math(EXPR held "${frames} + 1")
    set(index 0)
    foreach(direction IN LISTS directions)
        string(APPEND script "lua find_node(\"startspot\").teleport = 1 worst = {0, 0}\nuntil 30 watch(21)\n"
                             "stick main ${direction}\nuntil ${frames}0 watch(${held})\nstick main 0 0\n"
                             "expect helptext.levelName == \"sample/${level}\"\n"
                             "shot ${index}.png\nuntil 10 watch(6)\nshot ${index}b.png\nuntil 20 watch(16)\n"
                             "shot ${index}c.png\n"
                             "lua print(string.format(\"lean ${index} %.1f %.1f\", worst[1], worst[2]))\n")
        math(EXPR index "${index} + 1")
    endforeach()
    file(WRITE ${folder}/in_picture.drive "${script}")
    run_quietly(status "${level} walked about"
        COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${folder}/card
                OSTRAVEL_DRIVE=${folder}/in_picture.drive ${PROGRAM} levels/sample/${level}
        WORKING_DIRECTORY ${folder})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${level} walked about ended with ${status}.")
    endif()
    string(REGEX MATCHALL "lean [0-9]+ [0-9.]+ [0-9.]+" leans "${status_error}")
    foreach(line IN LISTS leans)
        string(REPLACE " " ";" figures "${line}")
        list(GET figures 1 shot)
        list(GET figures 2 maren)
        list(GET figures 3 tobrek)
        message(STATUS "${level} ${shot}: Maren leans ${maren} degrees at most, Tobrek ${tobrek}")
        foreach(child maren tobrek)
            if(${${child}} GREATER ${bound})
                list(APPEND leaning "${level} ${shot} ${child} ${${child}}")
            endif()
        endforeach()
    endforeach()
    list(LENGTH leans counted)
    if(NOT counted EQUAL 8)
        message(FATAL_ERROR "${level} walked about told the lean of ${counted} walks of 8.")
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
endforeach()
if(missing OR leaning)
    string(REPLACE ";" ", " missing "${missing}")
    string(REPLACE ";" ", " leaning "${leaning}")
    message(FATAL_ERROR "The child left the picture in: ${missing}.\nA child leant too far in: ${leaning}.")
endif()
