/*
 * Runs the fly state machine that the panels share. Requests merely record a state, and update
 * acts on it when the element is idle, one state per call, so each movement ends before the next
 * begins. A new request replaces one not yet acted on.
 */
#include "main/hud/HudInOutControl.h"

#include "main/menus/MenuItem.h"

namespace game {

Hud_InOutControl::~Hud_InOutControl() {
    element = nullptr;
}

bool Hud_InOutControl::readyToTransition() {
    return element && element->isIdle();
}

void Hud_InOutControl::flyOff(MenuItemDirection towards) {
    if (towards == direction)
        return;
    if (element)
        element->flyOff(towards);
    // Recorded even when there is no element to move, so a later call the same way returns early.
    direction = towards;
}

void Hud_InOutControl::setPopIn(float seconds) {
    popTime = seconds;
    state = State::PopInRequested;
}

void Hud_InOutControl::setPopInSpecial(float seconds) {
    popTime = seconds;
    state = State::SpecialPopInRequested;
}

void Hud_InOutControl::flyThenRest(MenuItemDirection towards) {
    flyOff(towards);
    state = State::Resting;
}

void Hud_InOutControl::update() {
    if (!element || !element->isIdle())
        return;
    switch (state) {
    case State::Constructed:
    case State::Resting: break;
    case State::FlyInRequested: flyThenRest(MenuItemDirection::FlyOn); break;
    case State::FlyOffRequested:
    case State::StayOver: flyThenRest(MenuItemDirection::FlyOff); break;
    case State::PopInRequested:
        flyOff(MenuItemDirection::FlyOn);
        state = State::PoppingIn;
        break;
    // Reached only once the element is idle again, so the fly-in does not count towards popTime:
    // with 2 seconds, the panel rests in view for 2 seconds.
    case State::PoppingIn:
        state = State::Staying;
        popTimer.start();
        break;
    case State::SpecialPopInRequested:
        flyOff(MenuItemDirection::FlyOn);
        state = State::SpecialPoppingIn;
        break;
    case State::SpecialPoppingIn:
        beginSpecial();
        state = State::Special;
        break;
    case State::Special:
        // Runs on each idle update until the panel reports that it is done; the stay is timed from
        // then.
        specialSequenceUpdate();
        if (isSpecialActionDone()) {
            state = State::Staying;
            popTimer.start();
        }
        break;
    case State::Staying:
        if (popTimer.getElapsedTime() > popTime)
            state = State::StayOver;
        break;
    case State::ScriptFlyInRequested:
        flyOff(MenuItemDirection::FlyOn);
        state = State::ScriptFlyingIn;
        break;
    case State::ScriptFlyingIn:
        // Called once, without asking isSpecialActionDone, and no timer starts: the panel stays
        // until another request.
        specialSequenceUpdate();
        state = State::Resting;
        break;
    }
}

}  // namespace game
