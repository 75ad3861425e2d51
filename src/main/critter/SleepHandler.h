// Keeps distant characters out of the world until the camera comes near.
#pragma once

namespace game {

class Critter;
struct CritterInit;

/// A level makes one when it loads, puts it in `Sim::sleepHandler`, and destroys it when it unloads. A critter that
/// wakes is a new one, which has only its species, owner and placement from the old.
class SleepHandler {
public:
    /// It looks for sleepers to wake on every fifth tick of the game scheduler.
    static SleepHandler* make();
    /// The sleepers go with it. Ignores null.
    static void destroy(SleepHandler* handler) { delete handler; }

    virtual ~SleepHandler() = default;

    virtual void addSleepingCritter(const CritterInit& init) = 0;
    /// Whether its species ever sleeps.
    virtual bool sleepOk(Critter* critter) const = 0;
    /// Whether the record should be put to sleep instead of being made into a critter.
    virtual bool sleepOk(const CritterInit& init) const = 0;
    virtual int getSleeperCount() const = 0;
};

}  // namespace game
