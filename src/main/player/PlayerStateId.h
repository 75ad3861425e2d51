// The ids of the player states, shared by every player control; a control registers those that it uses.
#pragma once

namespace game {

enum PlayerStateId : int {
    kCSWalk = 1,
    kCSSkid = 2,
    kCSFidget = 3,
    kCSIdleReset = 4,
    kCSIdle = 5,
    kCSJump = 6,
    kCSJumpGlide = 7,
    kCSJumpLand = 8,
    kCSFall = 9,
    kCSStrafe = 10,
    kCSAttack = 11,
    kCSStiltsIdle = 12,
    kCSStiltsWalk = 13,
    kCSStiltsActivate = 14,
    kCSStiltsDeactivate = 15,
    kCSStiltsOuch = 16,
    kCSCheat = 17,
    kCSFreezePlayer = 18,
    kCSFirstPerson = 19,
    kCSOuch = 20,
    kCSSidleOuch = 21,
    kCSSidleIdle = 22,
    kCSSidleFidget = 23,
    kCSSidleMove = 24,
    kCSSidleOneshot = 25,
    kCSPlayAnim = 27,
    kCSUmbrellaOpen = 28,
    kCSDefeat = 30,
    kCSActivateInvention = 31,
    kCSDeactivateInvention = 32,
    kCSPush = 33,  ///< no state; the push mission asks whether it may start
    kCSPimPackHide = 34,
    kCSPimPackConduct = 35,
    kCSPimPackReach = 36,
    kCSBopperRecoil = 37,
};

/// The trace name of a state id: "CS_WALK" and the like, or "unknown".
const char* stateName(int id);

}  // namespace game
