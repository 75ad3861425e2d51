// The animation ids that all species share. Each species maps an id to an animation of its own by the id's name.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/Flags.h"
#include "elem/vorn/body/BodyAnimState.h"

#include <cstdint>

namespace game {

/// The play flags that controllers, missions and states give an animation, as the bits of `vorn::AnimFlag`.
constexpr unsigned playFlags(vorn::AnimFlags flags) {
    return flags.bits();
}
/// Round and round, blended in; or once from the start, blended in.
inline constexpr unsigned kPlayLoop = playFlags(vorn::AnimFlag::Loop);
inline constexpr unsigned kPlayOnce = playFlags(vorn::AnimFlag::Restart);
/// The same at full weight at once, the others stopped.
inline constexpr unsigned kPlayLoopAtOnce = playFlags(vorn::AnimFlag::Immediate | vorn::AnimFlag::Loop);
inline constexpr unsigned kPlayOnceAtOnce = playFlags(vorn::AnimFlag::Immediate | vorn::AnimFlag::Restart);
/// Added to the above: starts at the fraction the current one has reached; or leaves the others playing.
inline constexpr unsigned kPlayKeepPhase = playFlags(vorn::AnimFlag::KeepPhase);
inline constexpr unsigned kPlayKeepOthers = playFlags(vorn::AnimFlag::KeepOthers);

/// What an animation shows, for code that picks or tests animations by kind.
enum class AnimKind : std::uint32_t {
    Attack = 0x1,
    Idle = 0x2,
    Holding = 0x4,
    Stilts = 0x8,
    Run = 0x10,
    Walk = 0x20,  ///< and other moving cycles
    MainIdle = 0x40,
    Jump = 0x80,
    Land = 0x100,
    Hurt = 0x200,
    Fall = 0x400,
    IdleReset = 0x800,
    HeldLow = 0x1000,   ///< the held thing points down
    Downward = 0x2000,  ///< jumps down, and the falling part of a jump
    KnockBack = 0x4000,
    Fidget = 0x8000,
    Forward = 0x20000,
    Back = 0x40000,
    Left = 0x80000,
    Right = 0x100000,
    Strafe = 0x200000,
    Skid = 0x400000,
    Caught = 0x800000,
    Jog = 0x1000000,
    Standing = 0x80000000,  ///< standing jumps and pivots
};
KESH_FLAGS(AnimKind);
using AnimKinds = kesh::Flags<AnimKind>;

namespace critteranim {

/// The built-in ids. Ids are passed as `int`, because data and scripts add more from `BuiltInCount` on.
enum BuiltIn : int {
    None = -1,
    Initial = 0,
    IdlePim,
    Idle,
    Idle1,
    Idle2,
    Idle3,
    Idle4,
    Idle5,
    Idle6,
    IdleActive1,
    IdleHolding1 = 10,
    IdleHolding2,
    Fidget,
    Fidget1,
    Fidget2,
    Fidget3,
    Fidget4,
    Fidget5,
    Fidget6,
    Fidget7,
    Fidget8 = 20,
    Fidget9,
    Fidget10,
    Fidget11,
    Fidget12,
    Fidget13,
    Fidget14,
    Fidget15,
    IdleReset,
    IdleReset1,
    IdleReset2 = 30,
    IdleReset3,
    IdleResetHolding,
    IdleResetHolding1,
    IdleResetHolding2,
    IdleResetHolding3,
    StuckIdle,
    StuckJump,
    Walk,
    WalkHolding,
    Run = 40,
    RunHolding,
    Jog,
    JogHolding,
    Stalk,
    RunPivot,
    Jumpland,
    JumplandStanding,
    JumplandHolding,
    JumplandStandingHolding,
    Slide = 50,
    SlideJump,
    SlideJumpDown,
    SlideJumpland,
    WalkBackwards,
    RunBackwards,
    Fly1,
    ActivatePush,
    PushStart,
    Push,
    PushFinish = 60,
    PushIdle,
    PushAnimReset,
    IdleMaren,
    Skid,
    SkidHolding,
    Turn,
    Wakeup,
    Gloating,
    Activate,
    Deactivate = 70,
    Jump,
    JumpStanding,
    JumpHolding,
    JumpStandingHolding,
    Jump2,
    JumpDown,
    JumpDownHolding,
    Fall,
    FallOuch,
    FallAttack = 80,
    FallBig,
    Hover,
    Die,
    Die1,
    Die2,
    Die3,
    RunBegin,
    RunEnd,
    SidestepLeft,
    SidestepRight = 90,
    Ball,
    Ouch,
    OuchHolding,
    OuchOnStilts,  ///< has the name of `StiltOuch`, which is the one that the name finds
    Ouch2,
    Ouch2Holding,
    Caught,
    CaughtHolding,
    Shoot,
    Attack = 100,
    Attack1,
    Attack2,
    Attack3,
    Attack4,
    Attack5,
    AttackLeft,
    AttackMiddle,
    AttackRight,
    Attack1Stilts,
    Attack2Stilts = 110,
    Use,
    StrafeLeft,
    StrafeRight,
    StrafeForward,
    StrafeBack,
    StrafeIdle,
    StrafeIdleDown,
    StrafeLeftDown,
    StrafeRightDown,
    Ascend = 120,
    Descend,
    Detect,
    AttackWindup,
    Defeat,
    HitFlight,
    HitFlightIdle,
    HitWall,
    HitSlump,
    HitSlumpIdle,
    HitGetup = 130,
    UpStilts,
    UpStiltsHolding,
    DownStilts,
    DownStiltsHolding,
    WalkStilts,
    WalkStiltsHolding,
    IdleStilts,
    IdleHoldingStilts,
    StiltIdle,
    StiltIdleResetLeft = 140,
    StiltIdleResetRight,
    StiltStepLeft,
    StiltStepRight,
    StiltStepBackLeft,
    StiltStepBackRight,
    StiltActivate,
    StiltDeactivate,
    StiltOuch,
    TurnLeft,
    TurnRight = 150,
    Turn180,
    OpenLow,
    OpenMid,
    OpenHigh,
    PickupLow,
    PickupMid,
    PickupHigh,
    ReleasePimLow,
    ReleasePimMid,
    ReleasePimHigh = 160,
    TeleportIn,
    TeleportOut,
    IdleHiddenBegin,
    IdleHidden,
    FidgetHidden,
    FidgetHidden1,
    FidgetHidden2,
    FidgetHidden3,
    Grab,
    ConductBegin = 170,
    Conduct,
    IdleHiddenEnd,
    JumpAnt,
    JumpAntHolding,
    JumpBegin,
    JumpBeginHolding,
    JumpFall,
    JumpFallHolding,
    JumpFallIdle,
    JumpFallIdleHolding = 180,
    JumpLand,
    JumpLandHolding,
    JumpLandRunning,
    JumpLandRunningHolding,
    PropShoesBegin,
    PropShoesIdle,
    PropShoesEnd,
    WalkHoldingDown,
    RunHoldingDown,
    IdleHolding1Down = 190,
    IdleResetHoldingDown,
    SidleOuch,
    SidleIdle,
    SidleFidget,
    SidleLeft,
    SidleCornerLeft,
    SidleLedgeLeft,
    SidleRight,
    SidleCornerRight,
    SidleLedgeRight = 200,
    AttackOverlay,
    Recoil,
    Retract,
    UmbrellaBegin,
    UmbrellaIdle,
    BuiltInCount
};

}  // namespace critteranim

struct CritterAnimInfo {
    kesh::FString<32> name;
    int cycleGroup = critteranim::None;  ///< animations of one group keep in step when one follows another
    AnimKinds flags;
};

namespace critteranim {

/// Fills the table with the built-in ids, unless an earlier call into the table has. It only ever grows.
void setupDefaultInfo();

/// `None` for a null or unknown name. Names are compared exactly.
int find(const char* name);
/// A name that is already there keeps its group and flags. `None` for a null name.
int findOrAdd(const char* name, int cycleGroup = None, AnimKinds flags = {});
/// The record stays where it is. An id outside the table has no name, group or flags.
const CritterAnimInfo& info(int anim);
int total();

inline bool isValid(int anim) {
    return anim >= 0 && anim < total();
}

}  // namespace critteranim
}  // namespace game
