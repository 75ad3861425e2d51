// Loading the game from the card in a test, without the title's pages.
#pragma once

#include "elem/vorn/gamecube/MemCard.h"
#include "main/save/CardChecks.h"

namespace game {

/// Checks the cards for loading and, once the check has started, polls the load to its end, waiting for each card
/// result in between: what the title's wait page does a tick at a time.
inline CardStatus loadFromCard() {
    const CardStatus started = checkCardsForLoading();
    if (started != CardStatus::Busy)
        return started;
    bool done = false;
    CardStatus status;
    while ((status = pollLoadGame(&done)) == CardStatus::Busy)
        vorn::mc::getResultBlocking();
    return status;
}

}  // namespace game
