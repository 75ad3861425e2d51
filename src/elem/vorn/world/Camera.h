// The base of all cameras, and the one that node graphs move.
#pragma once

#include "elem/vorn/world/Thing.h"

namespace vorn {

/// Half the diagonal of a 4:3 near plane at 0.25 with a 70 degree view: 1.25 x 0.25 x tan(35 degrees).
inline constexpr float NEAR_PLANE_RADIUS = 1.25f * 0.25f * 0.70020754f;

/// Looks along its +Y, with +Z up. In the thing tree it is a cube of half-size `NEAR_PLANE_RADIUS`.
class Camera : public Thing {
public:
    static constexpr float kDefaultFOV = 70.0f;

    Camera();
    ~Camera() override;

    kesh::Vec3f worldToLocal(const kesh::Vec3f& point) const override;
    kesh::Vec3f localToWorld(const kesh::Vec3f& point) const override;
    kesh::Vec3f getPos() const override { return position; }
    kesh::Quat4f getOrient() const override { return orientation; }
    /// The thing it follows, if any.
    Thing* getFocus() const override = 0;

    /// Horizontal, in degrees.
    virtual float getFOV() const { return fov; }
    virtual kesh::Vec3f getEyePos() const { return position; }
    virtual void resetOrient(const kesh::Quat4f& orient) { orientation = orient; }
    /// Runs once per picture while the camera is on top; `dt` is in seconds.
    virtual void update(float dt) = 0;
    /// Whether the stack may fall back to this camera.
    virtual bool isDefault() const = 0;
    virtual bool isFreeCam() const { return false; }
    virtual bool suppressGUI() const = 0;
    /// The sound listener stands at the focus if there is one, else at the eye, and is turned as the camera is.
    virtual void getListenerPosition(kesh::Vec3f* pos, kesh::Quat4f* orient) const;
    /// The camera has come to the top of the stack, after `previous` (which may be null, or this camera).
    virtual void onActivate(Camera* /*previous*/) {}

    /// Puts the camera on top of the world's stack.
    virtual void activate();
    /// Takes it off the stack, if it is there.
    virtual void deactivate();
    void setActive(bool on);
    /// True while it is anywhere on the stack.
    bool isActive() const { return active; }

    void setFOV(float degrees) { fov = degrees; }
    void warp(const kesh::Vec3f& pos, const kesh::Quat4f& orient, Cell* newCell);
    /// Centres the bounds on the cell position.
    void updateBounds();

protected:
    friend class CameraStack;

    kesh::Vec3f position;
    kesh::Quat4f orientation;
    float fov = kDefaultFOV;
    bool active = false;
};

class EffectCamera : public Camera {
public:
    /// With `warpMoves`, `move` keeps the camera in its cell instead of following portals.
    explicit EffectCamera(bool warpMoves) : warpMoves(warpMoves) {}

    Thing* getFocus() const override;
    void update(float dt) override;
    bool isDefault() const override { return false; }
    bool suppressGUI() const override { return suppressInterface; }

    /// `orient` is ignored while the camera looks at the focus.
    void move(const kesh::Vec3f& pos, const kesh::Quat4f& orient);
    void changeRendererCell(plim::CellID id);

    bool suppressInterface = true;
    bool lookAtFocus = false;  ///< turns to the world's player focus on every update

private:
    bool warpMoves;
};

}  // namespace vorn
