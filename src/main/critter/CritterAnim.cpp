/*
 * Keeps one table, shared by the whole program, that gives animation names integer ids and stores
 * a cycle group and kind flags for each. The table is built by the first call that reaches
 * `table()`: the built-in rows go in first, so that their ids equal the enumerators, then a few
 * sword names. Later names are appended through `findOrAdd`, which looks a name up before adding
 * it. A name leads through a map to an id, and the id is an index into the records. Records are
 * never removed or moved, so ids and record references stay good once handed out.
 */
#include "main/critter/CritterAnim.h"

#include "elem/kesh/util/NeverDestroyed.h"

#include <deque>
#include <iterator>
#include <map>
#include <string>

namespace game::critteranim {
namespace {

using Kind = AnimKind;

// The id is not stored, because a row's position gives it. A row with a name alone, such as
// `initial`, has no flags and no group.
struct BuiltInAnim {
    const char* name;
    AnimKinds flags = {};
    // A group is labelled with the id of one of its members. `run` and `jog` both carry 38, the id
    // of `walk`, while `jumpland_standing` and its holding form carry 47. In the rows,
    // `Kind::Walk` is a flag and the bare `Walk` is this label.
    int cycleGroup = None;
};

/// In the order of `BuiltIn`.
constexpr BuiltInAnim baseCritterAnimInfo[] = {
    {"initial"},
    {"idle_pim", Kind::Idle},
    {"idle", Kind::Idle | Kind::MainIdle},
    {"idle_1", Kind::Idle},
    {"idle_2", Kind::Idle},
    {"idle_3", Kind::Idle},
    {"idle_4", Kind::Idle},
    {"idle_5", Kind::Idle},
    {"idle_6", Kind::Idle},
    {"idle_active_1", Kind::Idle | Kind::MainIdle},
    {"idle_holding_1", Kind::Idle | Kind::Holding | Kind::MainIdle},
    {"idle_holding_2", Kind::Idle | Kind::Holding | Kind::MainIdle},
    {"fidget", Kind::Fidget},
    {"fidget_1", Kind::Fidget},
    {"fidget_2", Kind::Fidget},
    {"fidget_3", Kind::Fidget},
    {"fidget_4", Kind::Fidget},
    {"fidget_5", Kind::Fidget},
    {"fidget_6", Kind::Fidget},
    {"fidget_7", Kind::Fidget},
    {"fidget_8", Kind::Fidget},
    {"fidget_9", Kind::Fidget},
    {"fidget_10", Kind::Fidget},
    {"fidget_11", Kind::Fidget},
    {"fidget_12", Kind::Fidget},
    {"fidget_13", Kind::Fidget},
    {"fidget_14", Kind::Fidget},
    {"fidget_15", Kind::Fidget},
    {"idle_reset", Kind::Idle | Kind::IdleReset},
    {"idle_reset_1", Kind::Idle | Kind::IdleReset},
    {"idle_reset_2", Kind::Idle | Kind::IdleReset},
    {"idle_reset_3", Kind::Idle | Kind::IdleReset},
    {"idle_reset_holding", Kind::Idle | Kind::Holding | Kind::IdleReset},
    {"idle_reset_holding_1", Kind::Idle | Kind::Holding | Kind::IdleReset},
    {"idle_reset_holding_2", Kind::Idle | Kind::Holding | Kind::IdleReset},
    {"idle_reset_holding_3", Kind::Idle | Kind::Holding | Kind::IdleReset},
    {"stuck_idle", Kind::Idle},
    {"stuck_jump", Kind::Downward},
    {"walk", Kind::Walk, Walk},
    {"walk_holding", Kind::Holding | Kind::Walk, Walk},
    {"run", Kind::Run, Walk},
    {"run_holding", Kind::Holding | Kind::Run, Walk},
    {"jog", Kind::Jog, Walk},
    {"jog_holding", Kind::Holding | Kind::Jog, Walk},
    {"stalk", Kind::Run, Walk},
    {"run_pivot", Kind::Run | Kind::Standing, Walk},
    {"jumpland", Kind::Land, Walk},
    {"jumpland_standing", Kind::Land, JumplandStanding},
    {"jumpland_holding", Kind::Holding | Kind::Land, Walk},
    {"jumpland_standing_holding", Kind::Holding | Kind::Land, JumplandStanding},
    {"slide"},
    {"slide_jump"},
    {"slide_jump_down"},
    {"slide_jumpland"},
    {"walk_backwards", Kind::Walk, WalkBackwards},
    {"run_backwards", Kind::Walk, WalkBackwards},
    {"fly_1", Kind::Walk, Walk},
    {"activate_push", Kind::Walk, ActivatePush},
    {"push_start", Kind::Walk, ActivatePush},
    {"push", Kind::Walk, ActivatePush},
    {"push_finish", Kind::Walk, ActivatePush},
    {"push_idle", Kind::Walk, ActivatePush},
    {"push_anim_reset", Kind::Walk, ActivatePush},
    {"idle_maren"},
    {"skid", Kind::Skid},
    {"skid_holding", Kind::Holding | Kind::Skid},
    {"turn", Kind::Walk},
    {"wakeup"},
    {"gloating"},
    {"activate"},
    {"deactivate"},
    {"jump", Kind::Jump, Jump},
    {"jump_standing", Kind::Jump | Kind::Standing, Jump},
    {"jump_holding", Kind::Holding | Kind::Jump, Jump},
    {"jump_standing_holding", Kind::Holding | Kind::Jump | Kind::Standing, Jump},
    {"jump_2", Kind::Jump, Jump},
    {"jump_down", Kind::Jump | Kind::Downward, Jump},
    {"jump_down_holding", Kind::Holding | Kind::Jump | Kind::Downward, Jump},
    {"fall", Kind::Fall},
    {"fall_ouch", Kind::Hurt | Kind::Fall},
    {"fall_attack", Kind::Attack | Kind::Fall},
    {"fall_big", Kind::Fall},
    {"hover", Kind::Fall},
    {"die"},
    {"die_1"},
    {"die_2"},
    {"die_3"},
    {"run_begin"},
    {"run_end"},
    {"sidestep_left", Kind::Walk},
    {"sidestep_right", Kind::Walk},
    {"ball"},
    {"ouch", Kind::Hurt},
    {"ouch_holding", Kind::Holding | Kind::Hurt},
    {"stilt_ouch", Kind::Stilts | Kind::Hurt},
    {"ouch_2", Kind::Hurt | Kind::KnockBack},
    {"ouch_2_holding", Kind::Holding | Kind::Hurt | Kind::KnockBack},
    {"caught", Kind::Caught},
    {"caught_holding", Kind::Holding | Kind::Caught},
    {"shoot", Kind::Attack},
    {"attack", Kind::Attack},
    {"attack_1", Kind::Attack},
    {"attack_2", Kind::Attack},
    {"attack_3", Kind::Attack},
    {"attack_4", Kind::Attack},
    {"attack_5", Kind::Attack},
    {"attack_left", Kind::Attack},
    {"attack_middle", Kind::Attack},
    {"attack_right", Kind::Attack},
    {"attack_1_stilts", Kind::Attack | Kind::Stilts},
    {"attack_2_stilts", Kind::Attack | Kind::Stilts},
    {"use", {}, Use},
    {"strafe_left", Kind::Left | Kind::Strafe, StrafeLeft},
    {"strafe_right", Kind::Right | Kind::Strafe, StrafeRight},
    {"strafe_forward", Kind::Forward | Kind::Strafe, StrafeForward},
    {"strafe_back", Kind::Back | Kind::Strafe, StrafeBack},
    {"strafe_idle", Kind::Idle | Kind::Strafe, StrafeIdle},
    {"strafe_idle_down", Kind::Idle | Kind::HeldLow | Kind::Strafe, StrafeIdleDown},
    {"strafe_left_down", Kind::HeldLow | Kind::Left | Kind::Strafe, StrafeLeftDown},
    {"strafe_right_down", Kind::HeldLow | Kind::Right | Kind::Strafe, StrafeRightDown},
    {"ascend"},
    {"descend"},
    {"detect"},
    {"attack_windup"},
    {"defeat"},
    {"hit_flight", Kind::KnockBack},
    {"hit_flight_idle", Kind::KnockBack},
    {"hit_wall", Kind::KnockBack},
    {"hit_slump", Kind::KnockBack},
    {"hit_slump_idle", Kind::KnockBack},
    {"hit_getup", Kind::KnockBack},
    {"up_stilts", Kind::Stilts},
    {"up_stilts_holding", Kind::Holding | Kind::Stilts},
    {"down_stilts", Kind::Stilts},
    {"down_stilts_holding", Kind::Holding | Kind::Stilts},
    {"walk_stilts", Kind::Stilts | Kind::Walk, WalkStilts},
    {"walk_stilts_holding", Kind::Holding | Kind::Stilts | Kind::Walk, WalkStilts},
    {"idle_stilts", Kind::Idle | Kind::Stilts, IdleStilts},
    {"idle_holding_stilts", Kind::Idle | Kind::Holding | Kind::Stilts, IdleStilts},
    {"stilt_idle", Kind::Stilts},
    {"stilt_idle_reset_left", Kind::Stilts},
    {"stilt_idle_reset_right", Kind::Stilts},
    {"stilt_step_left", Kind::Stilts},
    {"stilt_step_right", Kind::Stilts},
    {"stilt_step_back_left", Kind::Stilts},
    {"stilt_step_back_right", Kind::Stilts},
    {"stilt_activate", Kind::Stilts},
    {"stilt_deactivate", Kind::Stilts},
    {"stilt_ouch", Kind::Stilts},
    {"turn_left"},
    {"turn_right"},
    {"turn_180"},
    {"open_low"},
    {"open_mid"},
    {"open_high"},
    {"pickup_low"},
    {"pickup_mid"},
    {"pickup_high"},
    {"release_pim_low"},
    {"release_pim_mid"},
    {"release_pim_high"},
    {"teleport_in"},
    {"teleport_out"},
    {"idle_hidden_begin"},
    {"idle_hidden"},
    {"fidget_hidden"},
    {"fidget_hidden_1"},
    {"fidget_hidden_2"},
    {"fidget_hidden_3"},
    {"grab"},
    {"conduct_begin"},
    {"conduct"},
    {"idle_hidden_end"},
    {"jump_ant", Kind::Jump | Kind::Standing},
    {"jump_ant_holding", Kind::Holding | Kind::Jump | Kind::Standing},
    {"jump_begin", Kind::Jump},
    {"jump_begin_holding", Kind::Holding | Kind::Jump},
    {"jump_fall", Kind::Jump | Kind::Downward},
    {"jump_fall_holding", Kind::Holding | Kind::Jump | Kind::Downward},
    {"jump_fall_idle", Kind::Idle | Kind::Jump | Kind::Downward},
    {"jump_fall_idle_holding", Kind::Idle | Kind::Holding | Kind::Jump | Kind::Downward},
    {"jump_land", Kind::Land},
    {"jump_land_holding", Kind::Holding | Kind::Land},
    {"jump_land_running", Kind::Walk | Kind::Land},
    {"jump_land_running_holding", Kind::Holding | Kind::Walk | Kind::Land},
    {"prop_shoes_begin"},
    {"prop_shoes_idle"},
    {"prop_shoes_end"},
    {"walk_holding_down", Kind::Holding | Kind::Walk | Kind::HeldLow, Walk},
    {"run_holding_down", Kind::Holding | Kind::Run | Kind::HeldLow, Walk},
    {"idle_holding_1_down", Kind::Idle | Kind::Holding | Kind::MainIdle | Kind::HeldLow},
    {"idle_reset_holding_down", Kind::Idle | Kind::Holding | Kind::IdleReset | Kind::HeldLow},
    {"sidle_ouch"},
    {"sidle_idle"},
    {"sidle_fidget"},
    {"sidle_left"},
    {"sidle_corner_left"},
    {"sidle_ledge_left"},
    {"sidle_right"},
    {"sidle_corner_right"},
    {"sidle_ledge_right"},
    {"attack_overlay"},
    {"recoil"},
    {"retract"},
    {"umbrella_begin"},
    {"umbrella_idle"},
};
// This checks the number of rows, not their order. Two swapped rows still compile, and each
// enumerator would then give the other's name and flags, so a new row has to go in at the same
// place as its enumerator.
static_assert(std::size(baseCritterAnimInfo) == BuiltInCount);

struct Table {
    Table() {
        // The built-in rows have to go in first, since ids are handed out by position. The 206
        // rows take 0 to 205, so the swings below get 206 to 208 and the sword idles 209 to 211.
        for (const BuiltInAnim& anim : baseCritterAnimInfo)
            add(anim.name, anim.cycleGroup, anim.flags);
        // The sword henchmen test these by kind, and the first registration of a name keeps its flags.
        for (const char* swing : {"sword_attack_1", "sword_attack_2", "sword_attack_3"})
            add(swing, None, AnimKind::Attack);
        for (const char* idle : {"sword_idle", "sword_idle_1", "sword_idle_2"})
            add(idle, None, AnimKind::Idle);
    }

    // Appends without looking whether the name is there; `findOrAdd` does that first. For a
    // repeated name the map moves on to the newer id, and the older record can be reached only by
    // its id. The built-in `stilt_ouch` comes twice, as 94 and 148, and the name finds 148, which
    // has `Stilts` but not `Hurt`.
    int add(const char* name, int cycleGroup, AnimKinds flags) {
        const int id = static_cast<int>(records.size());
        records.push_back({name, cycleGroup, flags});
        return ids[name] = id;
    }

    // A deque keeps references to its elements good when more are added at the end, which callers
    // of `info` rely on. A vector would move the records as it grew.
    std::deque<CritterAnimInfo> records;
    // `std::less<>` lets `find` search with a `string_view`, without building a `std::string` for
    // each lookup.
    std::map<std::string, int, std::less<>> ids;  ///< by the whole name, which a record may have had to cut
};

// A local static, so the table is built at the first call, even one made while other globals are
// still being set up. The constructor must not call `find` or `info`, which would come back here
// before the table is ready.
Table& table() {
    static kesh::NeverDestroyed<Table> s_table;
    return *s_table;
}

}  // namespace

// The reference is dropped, as the call itself builds the table. A lookup that comes first builds
// it too, so this only settles when the work is done.
void setupDefaultInfo() {
    table();
}

int find(const char* name) {
    if (!name)
        return None;
    const auto entry = table().ids.find(std::string_view(name));
    return entry == table().ids.end() ? None : entry->second;
}

// The group and flags count only for a new name. `findOrAdd("walk")` returns 38 and leaves that
// record alone, whereas the first name that the fresh table lacks gets 212.
int findOrAdd(const char* name, int cycleGroup, AnimKinds flags) {
    const int anim = find(name);
    // For a null name `anim` is already `None`, and the test of `name` keeps null from reaching
    // `add`, which makes a map key of it.
    return anim != None || !name ? anim : table().add(name, cycleGroup, flags);
}

const CritterAnimInfo& info(int anim) {
    // One shared empty record that lasts as long as the program, so the answer for a bad id is
    // also a reference that the caller can keep.
    static constexpr CritterAnimInfo kNoAnim;
    // The range has to be tested here, as `operator[]` of a deque does not test it. With 212
    // records, -1 and 212 both give the empty record.
    return isValid(anim) ? table().records[anim] : kNoAnim;
}

// Counts records, not names: a fresh table has 212 records but 211 names, because of the doubled
// `stilt_ouch`. The total is also the id that the next new name gets.
int total() {
    return static_cast<int>(table().records.size());
}

}  // namespace game::critteranim
