// The fly control of the HUD panels that come and go: in, out, in for a while, or in for a panel's own sequence.
#pragma once

#include "elem/kesh/util/Timer.h"
#include "main/menus/MenuTask.h"

namespace game {

class MenuItem;

/// Every request waits until the panel's element has finished its current transition.
class Hud_InOutControl {
public:
    enum class State {
        Constructed = 0,
        Resting = 6,  ///< on or off screen, as the direction says
        FlyInRequested = 8,
        FlyOffRequested = 9,
        PopInRequested = 10,
        PoppingIn = 11,
        SpecialPopInRequested = 12,
        SpecialPoppingIn = 13,
        Special = 14,
        Staying = 15,
        StayOver = 16,
        ScriptFlyInRequested = 17,
        ScriptFlyingIn = 18,
    };

    /// Before any pop-in asks for a time, a pop-in stays this long.
    static constexpr float kDefaultPopSeconds = 2.0f;

    Hud_InOutControl() = default;
    Hud_InOutControl(const Hud_InOutControl&) = delete;
    Hud_InOutControl& operator=(const Hud_InOutControl&) = delete;
    virtual ~Hud_InOutControl();

    /// The element exists and is idle.
    virtual bool readyToTransition();
    /// Moves the element unless it was last sent the same way.
    virtual void flyOff(MenuItemDirection direction);
    virtual void setPopIn(float seconds);
    virtual void setPopInSpecial(float seconds);
    virtual void beginSpecial() { specialDone = false; }
    virtual void specialSequenceUpdate() { specialDone = true; }
    virtual bool isSpecialActionDone() { return specialDone; }
    /// One step of the state machine; nothing while the element is absent or moving.
    virtual void update();
    virtual void setFlyIn() { state = State::FlyInRequested; }
    virtual void setFlyOff() { state = State::FlyOffRequested; }

    /// In, the panel's sequence once, and it stays.
    void luaSpecialFlyIn() { state = State::ScriptFlyInRequested; }

    State getState() const { return state; }
    MenuItemDirection getDirection() const { return direction; }
    float getPopTime() const { return popTime; }

protected:
    /// Fly there, then rest.
    void flyThenRest(MenuItemDirection towards);

    State state = State::Constructed;
    kesh::Timer popTimer;  ///< wall-clock: a pop-in keeps counting while the game is paused
    MenuItemDirection direction = MenuItemDirection::InPlace;
    MenuItem* element = nullptr;  ///< owned by the subclass
    bool specialDone = false;
    float popTime = kDefaultPopSeconds;
};

}  // namespace game
