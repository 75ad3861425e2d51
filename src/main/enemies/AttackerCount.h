// How many enemies of one kind attack at once, shared by every member of the kind in the level.
#pragma once

namespace game {

/// A program-wide counter that never goes below 0, so that a member that leaves twice cannot free a second slot.
class AttackerCount {
public:
    int get() const { return attackers; }
    void add() { ++attackers; }
    /// One fewer, unless there are none.
    void remove() {
        if (attackers > 0)
            --attackers;
    }
    void reset() { attackers = 0; }

private:
    int attackers = 0;
};

}  // namespace game
