// Tobrek's sidle along a wall with his back to it: standing, edging sideways, one-shots at the wall's ends, and
// the hit that knocks him out of it.
#pragma once

#include "main/player/PlayerState.h"
#include "main/player/PlayerStateId.h"
#include "main/player/PlayerSteering.h"

namespace game {

class CritterStateControl;

/// The damage rule of the sidle and the stilts: a hit costs the party health, resets the level when that is gone,
/// and always replaces the state with `hurtState`. False, with nothing done, for any other message.
bool hurtInStance(NewPlayerControl& player, const CSMessage& message, int hurtState);

/// While sidling, a hit leads to the sidling hurt state.
inline bool sidleHandleMessage(NewPlayerControl& player, const CSMessage& message) {
    return hurtInStance(player, message, kCSSidleOuch);
}

/// Registers the five sidle states.
void registerSidleStates(CritterStateControl& control);

class CSSidleOuch : public PlayerState<CSSidleOuch, kCSSidleOuch> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
};

/// Stands with the back to the wall behind, drawn in to it.
class CSSidleIdle : public PlayerState<CSSidleIdle, kCSSidleIdle> {
public:
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override { return sidleHandleMessage(player(), message); }
};

/// A placeholder: nothing asks for it, and it stays until it is replaced.
class CSSidleFidget : public PlayerState<CSSidleFidget, kCSSidleFidget> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override {}
};

/// Edges along the wall the way the stick points, until the wall or the floor ends on that side.
class CSSidleMove : public PlayerState<CSSidleMove, kCSSidleMove> {
public:
    /// The state's step.
    enum Mode : int {
        MovingLeft = 0,  ///< along the child's -x
        MovingRight = 1,
        CornerLeft = 2,  ///< the wall ends
        CornerRight = 3,
        LedgeLeft = 4,  ///< the floor ends
        LedgeRight = 5,
        Released = 6,  ///< the stick is let go
    };

    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override { return sidleHandleMessage(player(), message); }

private:
    /// Of the stick's input: a light push still moves at half speed.
    float speedScale() const;
};

/// One animation played against the wall: a corner, a ledge, a peek.
class CSSidleOneshot : public PlayerState<CSSidleOneshot, kCSSidleOneshot> {
public:
    struct ParamBlock {
        CSAnim anim{
            .tweenTime = 0.25f, .blendWeight = 1.0f, .rate = 1.0f, .playFlags = kPlayOnce, .spare = 0, .animId = -1};
        int interruptible = 1;  ///< the stick ends it once it is half played
    };
    /// The step once the animation is over.
    static constexpr int kDone = 100;

    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override { return sidleHandleMessage(player(), message); }

private:
    AnimSteering steering;  ///< kept, though the movement is the animation's own
    ParamBlock block;
};

}  // namespace game
