/*
 * Keeps a duplicate-free list of raw pointers in the order they were added, and drains it from the
 * front on purge.
 */
#include "elem/vorn/world/ThingCleaner.h"

#include "elem/vorn/world/Thing.h"

#include <algorithm>

namespace vorn {

void ThingCleaner::addThing(Thing* thing) {
    if (std::ranges::find(things, thing) == things.end())
        things.push_back(thing);
}

void ThingCleaner::removeThing(Thing* thing) {
    std::erase(things, thing);
}

void ThingCleaner::purge() {
    while (!things.empty()) {
        Thing* oldest = things.front();
        // Unlisted before the delete, so that the destructor's own `removeThing` finds nothing and
        // may change the list freely.
        things.erase(things.begin());
        delete oldest;
    }
}

}  // namespace vorn
