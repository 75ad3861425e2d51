// The common base of the player's movement modes: the collision-aware move step, the field and touch messages, the
// ground ray and the easing step that every mode repeats each tick.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "elem/vorn/world/SimCollision.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/WendleAIBase.h"
#include "main/critter/TryMoveInfo.h"

namespace game {

class PlayerDispatch;

/// A mission on the controlled child's dispatch, or on a follower's plain `AIDispatch`. "The child" is the
/// dispatch's critter; every step does nothing once it has gone.
class ControlMode : public WendleAIBase {
public:
    /// Gravity of the falling, launched and knocked-back modes, in units per second squared.
    static constexpr float kGravity = 20.0f;

    /// `from` moved toward `to` by the fraction `rate` x `dt` of the distance, never past `to`.
    static kesh::Vec3f softMove(const kesh::Vec3f& from, const kesh::Vec3f& to, float rate, float dt);

protected:
    AIDispatch& owner() const { return *dispatch; }
    /// Null on a follower's dispatch.
    PlayerDispatch* playerDispatch() const;
    /// The pad of this tick; null on a follower's dispatch.
    kesh::ControllerState* pad() const;
    /// Takes a fresh press: true once for each press of the button that nobody has taken yet.
    bool takePress(kesh::Button button) const;
    bool isHeld(kesh::Button button) const;
    /// The main stick's heading plus the camera's, in the ground plane.
    float stickWorldHeading() const;

    /// Sends the fields that the child stands in and the touchable things around it their touch messages, and keeps
    /// the fields' ground type on the player dispatch.
    void handleFields();
    /// Touches the first item under the child.
    void handleItems();
    /// One tick of the child's move at `velocity` from `position`, with one tick of `gravity` taken off the vertical.
    void tryMoveP(TryMoveInfo& info, const kesh::Vec3f& velocity, const kesh::Vec3f& position, float gravity,
                  bool snapToGround);
    /// A vertical ray from the child to just below its feet.
    bool castRayToGround(vorn::SimCollisionResult* result);
    /// Moves the child over one tick, with no collision test.
    void moveChild(const kesh::Vec3f& position, const kesh::Quat4f& orientation) const;
};

}  // namespace game
