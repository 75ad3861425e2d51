// The base of the older children's states: the control as a `NewPlayerControl`, and the requests they share.
#pragma once

#include "main/critter/CritterAnim.h"
#include "main/player/CritterState.h"
#include "main/player/NewPlayerControl.h"

namespace game {

template <class T, int kId>
class PlayerState : public CritterStateTyped<T, kId> {
protected:
    NewPlayerControl& player() const { return *static_cast<NewPlayerControl*>(this->control); }
    float tickSeconds() const { return player().tickSeconds(); }
    /// Asks for `anim` with the usual blend of a quarter second.
    static void request(CSAnimationFrame* frame, int anim, unsigned flags, float weight = 1.0f, float tween = 0.25f) {
        frame->push({.tweenTime = tween, .blendWeight = weight, .rate = 1.0f, .playFlags = flags, .animId = anim});
    }
    void replaceWith(int id) const { player().signalTransition(TransitionType::Replace, id, nullptr); }
};

}  // namespace game
