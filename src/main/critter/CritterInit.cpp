/*
 * Turns a record into a live critter or leaves it with the sleep handler, and looks up species by
 * name.
 */
#include "main/critter/CritterInit.h"

#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/SleepHandler.h"
#include "main/critter/Species.h"

namespace game {

Critter* newCritter(const CritterInit& init, bool* ok) {
    // Checked before the sleep handler is asked, so a record without a species is not put to
    // sleep. This is the one path that sets `ok` to false.
    if (!init.species) {
        if (ok)
            *ok = false;
        return nullptr;
    }
    // A world without a sleep handler makes every critter at once.
    if (SleepHandler* handler = vorn::g_sim->sleepHandler; handler && handler->sleepOk(init)) {
        handler->addSleepingCritter(init);
        if (ok)
            *ok = true;
        return nullptr;
    }
    auto* critter = new Critter(init);
    if (ok)
        *ok = true;
    return critter;
}

Species* findSpecies(const char* name) {
    Species* species = Species::byName(name);
    if (species)
        species->mapResources();
    return species;
}

}  // namespace game
