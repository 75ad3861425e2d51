// The look-around camera: the player's first-person view, and the first-person views that level graphs place.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/camera/WendleCamera.h"

namespace vorn {
class CameraNode;
}

namespace game {

class Critter;

/// The tuning of first-person cameras, read from the table "firstPersonCamera" whenever one is made.
struct FirstPersonCameraConstants {
    float maxPitch = 90.0f;  ///< of the look offset, in degrees
    float maxYaw = 70.0f;
    float pitchDelta = 1.0f;  ///< the look speed scales, handed on to the game state
    float yawDelta = 1.0f;
    float galleryXDelta = 10.0f;  ///< reticle speed of the shooting gallery
    float galleryYDelta = 10.0f;
    float galleryXDeadZone = 0.0f;
    float galleryYDeadZone = 0.0f;
};

extern FirstPersonCameraConstants CAM_CONST;

/// Where a first-person view stands and looks before the player's look offsets.
class FirstPersonPositioner {
public:
    virtual ~FirstPersonPositioner() = default;
    virtual kesh::Vec3f getPosition() const = 0;
    virtual kesh::Quat4f getOrient() const = 0;
};

/// The eyes of a character: its position raised by its collision half-height. A character that has gone leaves the
/// view where it last was.
class CritterCamPositioner : public FirstPersonPositioner {
public:
    explicit CritterCamPositioner(Critter* critter);
    kesh::Vec3f getPosition() const override;
    kesh::Quat4f getOrient() const override;

private:
    kesh::WeakPtr<Critter> critter;
    mutable kesh::Vec3f lastPosition;
    mutable kesh::Quat4f lastOrient;
};

/// A camera node's own pose. Asking for it marks a node-graph first-person view as alive.
class NodeGraphCamPositioner : public FirstPersonPositioner {
public:
    explicit NodeGraphCamPositioner(const vorn::CameraNode* node) : node(node) {}
    kesh::Vec3f getPosition() const override;
    kesh::Quat4f getOrient() const override;

private:
    const vorn::CameraNode* node;
};

/// Stands at the positioner's pose, turned by look offsets that the main stick steers within limits. The reticle
/// variant shows a reticle and marks whether a target lies under it.
class FirstPersonCamera : public WendleCamera, public vorn::EffectDriver {
public:
    static constexpr const char* kReticleEffect = "interface/fx_reticule";
    static constexpr const char* kOcularEffect = "inventions/ocular/fx_ocular";
    /// The reach of the ray under the reticle.
    static constexpr float kReticleRange = 20.0f;

    /// The camera owns the positioner.
    FirstPersonCamera(FirstPersonPositioner* positioner, bool showReticle);
    /// With the look limits of a camera node, in degrees.
    FirstPersonCamera(FirstPersonPositioner* positioner, bool showReticle, float maxPitch, float maxYaw);
    ~FirstPersonCamera() override;

    void update(float dt) override;
    vorn::Thing* getFocus() const override { return focus; }
    bool isDefault() const override { return false; }
    bool isFreeCam() const override { return false; }
    bool suppressGUI() const override { return false; }
    void onActivate(vorn::Camera* previous) override;
    /// Hands back to the third-person view: the player camera and the child turn to where the player looked. The
    /// camera stays on the stack until it is destroyed.
    void deactivate() override;
    /// Steers the look offsets with the main stick and sets the eye and orientation.
    virtual void handleInput(float dt);

    /// The world point under the reticle at the near distance of the active level.
    kesh::Vec3f getReticlePos() const;
    /// The unit vector from `from` towards `getReticlePos`.
    kesh::Vec3f getPointToReticleVector(const kesh::Vec3f& from) const;
    /// Places the reticle at `screenPos`, pixels from the centre with y up, starting its effect the first time.
    void showInterfaceComponent(const kesh::Vec2f& screenPos);

    void getEffectCells(plim::CellSet* cells) const override;
    /// Input 0 is 1 while a target lies under the reticle.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void getEffectOrigin(kesh::Mat4f*) const override {}

    float getPitch() const { return pitch; }
    float getYaw() const { return yaw; }
    bool isTargetUnderReticle() const { return targetUnderReticle; }
    /// An older child that holds an invention aims it through the reticle.
    void setShowReticle(bool show) { showReticle = show; }

protected:
    /// Half the width and height of the picture, in pixels.
    static kesh::Vec2f halfScreen();

    FirstPersonPositioner* positioner;
    kesh::Vec2f reticle;  ///< pixels from the centre of the screen, x right and y up
    float maxPitch;
    float maxYaw;

private:
    int updates = 0;
    bool showReticle;
    float pitch = 0.0f;  ///< look offsets, in degrees
    float yaw = 0.0f;
    vorn::Thing* focus = nullptr;
    vorn::EffectHandle ocularEffect;
    vorn::EffectHandle reticleEffect;
    float lastDt = 0.0f;
    bool targetUnderReticle = false;
};

/// The view of the shooting gallery does not turn: the stick moves the reticle across the screen.
class ShootingGalleryCamera : public FirstPersonCamera {
public:
    ShootingGalleryCamera(FirstPersonPositioner* positioner, bool showReticle);
    void handleInput(float dt) override;

private:
    float deadZoneX;
    float deadZoneY;
};

/// Whether the player's controls should enter first person: a script's "goFirstPerson", else a camera reset button
/// held for more than 10 ticks (at once while a node-graph first-person view is alive).
bool wantFirstPersonCamera();

void setNodegraphFPCamAlive(bool alive);
bool isNodegraphFPCamAlive();

}  // namespace game
