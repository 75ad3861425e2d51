// The things that must die with the level.
#pragma once

#include <vector>

namespace vorn {

class Thing;

/// A class whose objects belong to the level adds them in its constructor and removes them in its destructor.
/// Destroying the cleaner deletes none of them.
class ThingCleaner {
public:
    /// Does nothing for a thing that is already here.
    void addThing(Thing* thing);
    /// Does nothing for a thing that is not here.
    void removeThing(Thing* thing);
    /// Deletes every thing, oldest first. Their destructors may delete or add others.
    void purge();

    bool empty() const { return things.empty(); }

private:
    std::vector<Thing*> things;
};

}  // namespace vorn
