/*
 * Maps player state ids to fixed trace names through one switch.
 */
#include "main/player/PlayerStateId.h"

namespace game {

const char* stateName(int id) {
    switch (id) {
    case kCSWalk: return "CS_WALK";
    case kCSSkid: return "CS_SKID";
    case kCSFidget: return "CS_FIDGET";
    case kCSIdleReset: return "CS_IDLE_RESET";
    case kCSIdle: return "CS_IDLE";
    case kCSJump: return "CS_JUMP";
    case kCSJumpGlide: return "CS_JUMP_GLIDE";
    case kCSJumpLand: return "CS_JUMP_LAND";
    case kCSFall: return "CS_FALL";
    case kCSStrafe: return "CS_STRAFE";
    case kCSAttack: return "CS_ATTACK";
    case kCSStiltsIdle: return "CS_STILTS_IDLE";
    case kCSStiltsWalk: return "CS_STILTS_WALK";
    case kCSStiltsActivate: return "CS_STILTS_ACTIVATE";
    case kCSStiltsDeactivate: return "CS_STILTS_DEACTIVATE";
    case kCSCheat: return "CS_CHEAT";
    case kCSFreezePlayer: return "CS_FREEZEPLAYER";
    case kCSFirstPerson: return "CS_FIRSTPERSON";
    case kCSOuch: return "CS_OUCH";
    // Not only for bad ids: `kCSStiltsOuch` and the ids from `kCSSidleOuch` (21) upwards have no
    // case, so they read "unknown" too. A new id needs its own case to show up by name.
    default: return "unknown";
    }
}

}  // namespace game
