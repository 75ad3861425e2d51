# The rooms seen through a camera of the level's own, which the party comes into from the yard and leaves by a door
# under that camera: the level, how many frames a stick is held in the picture test, and the most degrees a child may
# lean in the picture.
set(FIXED_CAMERA_ROOMS
    boss_skellan|20|20 boss_skellan_minion|20|20 boss_skellan_pirate|20|20 boss_tkb|20|20 boss_tkb_hallway|20|20
    boss_mommy_spider|20|20 boss_dnq_pair|20|20 boss_dnq1_minion|20|20 boss_dnq2_minion|20|20
    boss_grusk_wedding|20|20 boss_finale_stage|20|20
    workshop|11|20 kite_shed|12|20 music_room|20|20)
