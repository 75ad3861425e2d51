// One state of a critter's state machine, and the movement and animation requests that a state makes in a tick.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "main/player/CSMessage.h"

#include <cstdint>
#include <vector>

namespace game {

class CritterStateControl;

/// What the top state asks of the move in one tick.
struct CSMovementFrame {
    enum Flag : std::uint32_t {
        kNoCollision = 0x02,       ///< moves by velocity x step, through walls
        kNoGroundSnap = 0x08,      ///< the probe leaves the feet where they are
        kRootTranslation = 0x10,   ///< the velocity comes from the animation's root motion
        kRootRotation = 0x20,      ///< so does the rotation
        kIgnoreOrientation = 0x40  ///< the critter's orientation counts as the identity
    };

    std::uint32_t flags = 0;
    kesh::Vec3f velocity;   ///< world units per second
    kesh::Quat4f rotation;  ///< turn of this tick, applied after the critter's orientation
    float gravity = 20.0f;  ///< units per second squared
};

/// One animation request. An id of -1 asks for nothing.
struct CSAnim {
    float tweenTime = 0;  ///< seconds of blend into it
    float blendWeight = 1;
    float rate = 1;
    std::uint32_t playFlags = 0;
    int spare = 0;
    int animId = -1;
};

/// The requests of one tick, applied in order, so that a later one wins.
struct CSAnimationFrame {
    void push(const CSAnim& anim) { anims.push_back(anim); }
    std::vector<CSAnim> anims;
};

/// A state is made by its creator with its control set and `init` called, and lives until its control pops it.
class CritterState {
public:
    virtual ~CritterState() = default;

    virtual void updateMovement(CSMovementFrame* frame) = 0;
    virtual void updateAnimation(CSAnimationFrame* frame) = 0;
    virtual void updateState() = 0;
    /// True when the state has dealt with the message. A transition signalled here takes effect at once.
    virtual bool handleMessage(const CSMessage&) { return false; }
    /// `params` may be null.
    virtual void init(const CSParamBlock* /*params*/) {}
    /// Another state is pushed above this one, and later popped again.
    virtual void suspend() {}
    virtual void resume() {}
    /// The state is about to be destroyed by a pop, a replace or a clear.
    virtual void terminate() {}
    /// Whether a verified transition to `id` may leave this state.
    virtual bool verifyTransition(int /*id*/) { return false; }
    virtual int getId() const = 0;

    int step = 0;  ///< the state's own count of its progress
    CritterStateControl* control = nullptr;
};

/// The base of every concrete state: its id, and the creator that its controls register.
template <class T, int kId>
class CritterStateTyped : public CritterState {
public:
    static constexpr int kStateId = kId;

    int getId() const override { return kId; }

    static CritterState* creator(CritterStateControl* control, const CSParamBlock* params) {
        T* state = new T;
        state->control = control;
        state->init(params);
        return state;
    }
};

}  // namespace game
