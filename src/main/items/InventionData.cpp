#include "main/items/InventionData.h"

#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Sim.h"
#include "main/items/TableKeys.h"

namespace game {

namespace {

InventionData s_inventions;

int ticks(float seconds) {
    return static_cast<int>(vorn::g_updateTicksPerSecond * seconds);
}

}  // namespace

void InventionData::init() {
    if (tableKeys("inventions").empty())
        return;
    const vorn::ConfigTable inhalerTable("inventions.inhaler");
    Inhaler& inhaler = s_inventions.inhaler;
    inhaler.refireTime = inhalerTable.getFloat("refireTime", 1.0f);
    inhaler.maxInhaleTime = static_cast<int>(inhalerTable.getFloat("maxInhaleTime", static_cast<float>(ticks(5))));
    inhaler.inhalerRadius = inhalerTable.getFloat("inhalerRadius", 0.25f);
    inhaler.inhalerRange = inhalerTable.getFloat("inhalerRange", 4.0f);
    inhaler.exhaleSpeed = inhalerTable.getFloat("exhaleSpeed", 20.0f);
    inhaler.ocularSpeed = inhalerTable.getFloat("ocularSpeed", 80.0f);
    inhaler.exhalePitch = inhalerTable.getFloat("exhalePitch", 3.0f);
    inhaler.maxPullSpeed = inhalerTable.getFloat("maxPullSpeed", 10.0f);
    inhaler.inhaleDelay = static_cast<int>(inhalerTable.getFloat("inhaleDelay", static_cast<float>(ticks(1))));
    inhaler.targetAngle = inhalerTable.getFloat("targetAngle", 0.2617994f);
    inhaler.targetRange = inhalerTable.getFloat("targetRange", 15.0f);

    const vorn::ConfigTable bopperTable("inventions.bopper");
    Bopper& bopper = s_inventions.bopper;
    bopper.bopperRadius = bopperTable.getFloat("bopperRadius", 0.25f);
    bopper.refireDelay = bopperTable.getFloat("refireDelay", 1.0f);
    bopper.damage = static_cast<int>(bopperTable.getFloat("damage", 1.0f));
    bopper.targetAngle = bopperTable.getFloat("targetAngle", 1.0471976f);
    bopper.targetRange = bopperTable.getFloat("targetRange", 3.0f);
}

const InventionData& InventionData::getInventionData() {
    return s_inventions;
}

}  // namespace game
