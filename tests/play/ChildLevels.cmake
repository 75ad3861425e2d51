# The levels where the pad moves a child, each started by its name.
set(CHILD_LEVELS yard workshop pim_path pim_slide music_room kite_shed menagerie crowd rats machine_hall boss_skellan
    boss_skellan_minion boss_skellan_pirate boss_tkb boss_tkb_hallway boss_mommy_spider boss_dnq_pair boss_dnq1_minion
    boss_dnq2_minion boss_grusk_wedding boss_finale_stage)
