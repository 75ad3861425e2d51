// The frame of every behaviour that a scripted character runs.
#pragma once

#include "elem/kesh/task/Dispatcher.h"

namespace game {

class AIDispatch;
class Critter;
class Species;

/// One level of a character's behaviour stack. Missions are made with `new` and pushed on a controller through
/// `AIDispatch::push` or `spawn`; the controller's dispatcher deletes them when they pop or their thread ends.
class AIMission : public kesh::DispatchFrame {
public:
    void setDispatch(AIDispatch* owner) { dispatch = owner; }
    AIDispatch* getDispatch() const { return dispatch; }

    /// The child that the player controls: the party's, or without a party the world's player reference; null in
    /// menu levels.
    static Critter* controlledChild();

protected:
    AIMission() = default;

    /// The controlled character; null once it has gone.
    Critter* critter() const;
    /// The seconds of one tick on the controller's scheduler.
    float tickSeconds() const;
    /// Ticks per second on the controller's scheduler.
    float tickRate() const;
    AIDispatch* dispatch = nullptr;
    int state = 0;  ///< each mission's own step counter
};

}  // namespace game
