#include "main/ai/AIMission.h"

#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/player/SquadController.h"

namespace game {

Critter* AIMission::critter() const {
    return dispatch ? dispatch->getCritter() : nullptr;
}

float AIMission::tickSeconds() const {
    return dispatch->tickSeconds();
}

float AIMission::tickRate() const {
    return dispatch->tickRate();
}

Critter* AIMission::controlledChild() {
    if (const SquadController* party = SquadController::getController())
        return party->getActivePlayer();
    // Without a party (a test world), the world's player reference names the child.
    vorn::Thing* player = vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
    return player ? player->isCritter() : nullptr;
}

}  // namespace game
