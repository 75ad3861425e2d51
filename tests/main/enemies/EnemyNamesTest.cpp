#include "main/ai/AIDispatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The names by which levels place enemies and by which their messages are routed, unit by unit. Each unit that is
// built adds its row.
struct Unit {
    const char* name;
    std::vector<const char*> missions;
    std::vector<const char*> handlers;
};

const std::vector<Unit> kUnits = {
    {"hook throwers", {"hook_thrower_patrol", "hook_thrower_scarper"}, {}},
    {"egg thrower", {"thrower_patrol"}, {}},
    {"cannons", {"cannon", "cannon_attack"}, {}},
    {"stagehands", {"stagehand_patrol", "flashlight_patrol"}, {"stagehand_message"}},
    {"bellows lady", {"airblast_postup"}, {}},
    {"bees", {"bee_type3", "bee_critterbox"}, {"bee3_message"}},
    {"swordsmen", {"sword_patrol", "sword_idle"}, {"swordmen_message"}},
    {"seamstress", {"seamstress_patrol"}, {}},
};

TEST(EnemyNames, EveryUnitRegistersItsFactoriesAndHandlers) {
    for (const Unit& unit : kUnits) {
        SCOPED_TRACE(unit.name);
        for (const char* name : unit.missions)
            EXPECT_NE(AIDispatch::findMissionFactory(name), nullptr) << name;
        for (const char* name : unit.handlers)
            EXPECT_NE(AIDispatch::findMessageMissionFactory(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace game
