// The base of the cameras that a level graph's camera nodes make.
#pragma once

#include "elem/vorn/world/Camera.h"

namespace game {

/// An effect camera that looks at the focus plus an offset while it follows, and that the C-stick turns while
/// `readController` is set. Not a default camera.
class WendleCamera : public vorn::EffectCamera {
public:
    /// Of the C-stick, on either axis.
    static constexpr float kStickDeadZone = 0.1f;
    /// The most that the stick tilts the view, in radians.
    static constexpr float kStickTurn = 70.0f * 0.0174533f;
    /// Of the turn's soft move.
    static constexpr float kStickTurnSpeed = 2.0f;

    explicit WendleCamera(bool warpMoves = false) : vorn::EffectCamera(warpMoves) {}

    /// `dt` in seconds.
    void update(float dt) override;
    /// Onto the stack; a following camera then looks at its focus at once.
    void activate() override;
    /// Turns to the focus's camera target plus `offset`, unless that is nearer than 0.1.
    void updateFollowPlayer(float dt);

    virtual void setXOffset(float x) { offset.x = x; }
    virtual void setYOffset(float y) { offset.y = y; }
    virtual void setZOffset(float z) { offset.z = z; }

    /// `from` moved towards `to` by the fraction dt x speed of the way, never past it, and not at all when that is
    /// not positive.
    static kesh::Vec3f softMove(const kesh::Vec3f& from, const kesh::Vec3f& to, float dt, float speed);

    kesh::Vec3f offset;            ///< added to the focus's camera target point
    float offsetAlongPath = 0.0f;  ///< for cameras that run along a path
    bool readController = false;   ///< the C-stick turns the camera

private:
    void turnWithStick(float dt);
};

}  // namespace game
