# Fills the template stand.script.in in with one arena and runs the game under it once, in a fresh folder with its own
# memory card; fails unless the script ends with 0, that is with the party still in the arena and the fight in the
# picture.
# With -DIN_VIEW=true, the boss and Tobrek must also be in the picture in 95 % of the samples.
#   cmake -DPROGRAM=... -DDISC=... -DLEVEL=... -DTEMPLATE=... -DWORK=... [-DIN_VIEW=true] -P Stand.cmake

include(${CMAKE_CURRENT_LIST_DIR}/QuietRun.cmake)

# The species of each arena's boss, or of both where two fight together.
set(BOSSES_boss_tkb tkb_boss)
set(BOSSES_boss_tkb_hallway tkb_hallway)
set(BOSSES_boss_skellan skellan)
set(BOSSES_boss_skellan_minion skellan_min_act1)
set(BOSSES_boss_skellan_pirate skellan_pirate)
set(BOSSES_boss_mommy_spider mommy_spider)
set(BOSSES_boss_dnq_pair dunquelle1 dunquelle2)
set(BOSSES_boss_dnq1_minion dnq1_minion)
set(BOSSES_boss_dnq2_minion dnq2_minion)
set(BOSSES_boss_grusk_wedding grusk)
set(BOSSES_boss_finale_stage grusk_wed)
if(NOT DEFINED BOSSES_${LEVEL})
    message(FATAL_ERROR "No boss is named for ${LEVEL}.")
endif()
list(TRANSFORM BOSSES_${LEVEL} REPLACE "(.+)" "\"\\1\"")
list(JOIN BOSSES_${LEVEL} ", " BOSSES)
if(NOT IN_VIEW)
    set(IN_VIEW false)
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/card)
configure_file(${TEMPLATE} ${WORK}/stand.drive @ONLY)
run_quietly(status "${LEVEL} standing still"
    COMMAND ${CMAKE_COMMAND} -E env OSTRAVEL_DISC=${DISC} OSTRAVEL_CARD=${WORK}/card OSTRAVEL_DRIVE=${WORK}/stand.drive
            ${PROGRAM} levels/sample/${LEVEL}
    WORKING_DIRECTORY ${WORK})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Tobrek standing still in ${LEVEL} for 40 seconds ended with ${status}: the party left, or the picture lost the fight.")
endif()
