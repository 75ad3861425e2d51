// The third-person camera that follows the controlled child, and the steering that moves it.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/Message.h"
#include "main/camera/RoomSearch.h"

#include <optional>

namespace kesh {
struct ControllerState;
}

namespace vorn {
class LocatorNode;
struct CameraTargetInfo;
}  // namespace vorn

namespace game {

/// To the player camera: lock on to `target`, as a script's set_lock_on_thing does.
struct LockOnMessage : vorn::Message {
    static constexpr vorn::MessageType kType = vorn::MessageType::LockOn;

    LockOnMessage(vorn::Thing* sender, vorn::Thing* target) : Message(kType, sender), target(target) {}

    vorn::Thing* target;
};

/// Keeps a desired position, steered by accelerations towards a spot behind and above the focus and away from walls,
/// and puts the eye on the line from the focus to it, nearer where something is in the way. It is the default camera
/// of the game's stack. Angles are radians but for the turn rate, which is in degrees per second.
class PlayerCamera : public vorn::Camera {
public:
    enum class Mode : int { Automatic = 0, Manual = 1, Reset = 2, RotateToStop = 3, LockOn = 4 };

    PlayerCamera();
    ~PlayerCamera() override;

    vorn::Thing* getFocus() const override { return focus.get(); }
    bool collideBox(const kesh::BoundingBox& box, std::uint32_t mask, vorn::SimCollisionResult* result) const override;
    bool collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                       vorn::SimCollisionResult* result) const override;
    void onMessage(const vorn::Message& message) override;
    kesh::Vec3f getEyePos() const override { return position; }
    void update(float dt) override;
    bool isDefault() const override { return true; }
    bool suppressGUI() const override { return false; }

    /// A new focus puts the camera behind it.
    void setFocus(vorn::Thing* thing);
    void resetPosition();
    /// Straight behind the target for that orientation.
    void resetToOrient(const kesh::Quat4f& orient);
    /// Swings to `heading`; with `check`, a swing of more than 90 degrees is a cut behind the target instead.
    void startCameraReset(float heading, bool check);
    void lockOnThing(vorn::Thing* thing);
    void lockOnLocator(vorn::LocatorNode* node);
    void endLockOn();

    Mode getMode() const { return mode; }
    vorn::Thing* getLockOnTarget() const { return lockOnTarget.get(); }
    vorn::LocatorNode* getLockOnNode() const { return lockOnNode; }
    const kesh::Vec3f& getDesiredPosition() const { return desiredPosition; }
    float getRadius() const { return radius; }

private:
    void handleInput(const vorn::CameraTargetInfo& target, float dt, kesh::ControllerState& pad);
    void updateLockOnCamera(const kesh::Vec3f& target, float dt);
    void updateResetCamera(const kesh::Vec3f& target, float dt);
    void updateRotateToStop(const kesh::Vec3f& target, float dt);
    void updateAutoCamera(const kesh::Vec3f& target, float dt);
    void updateManualRotation(const kesh::Vec3f& target, float dt);
    void updateOrientation(const kesh::Vec3f& target, float dt, bool snap);
    void updatePosition(const kesh::Vec3f& target, float dt);
    /// While the followed character is in the air, raises the look point until her top is within the picture.
    void keepHeadInPicture();
    /// The near plane of the picture: its distance ahead of the eye and its half-sizes there.
    struct NearPlane {
        /// How far behind a plane facing along `normal` the near plane reaches, past the eye's own distance from
        /// it, for an eye at `eye` looking at `lookAt`; 0 when all of it is in front of the eye's own distance.
        float reachBehind(const kesh::Vec3f& eye, const kesh::Vec3f& lookAt, const kesh::Vec3f& normal) const;

        float distance;
        float halfWidth;
        float halfHeight;
    };
    NearPlane nearPlane() const;
    /// After a long occlusion, starts a swing towards the child's heading unless the camera already looks that way;
    /// true when it did.
    bool swingBehindAfterOcclusion();
    /// The radius, no longer than `from`, at which the eye on the line to `desired`, and its near plane, stand in front
    /// of the surface through `point` that faces the target along `normal`.
    float radiusInFrontOf(const kesh::Vec3f& target, const kesh::Vec3f& desired, const kesh::Vec3f& point,
                          const kesh::Vec3f& normal, float from) const;
    /// Whether the eye `r` from the target on the line to `desired`, looking at the target, stands with its near plane
    /// in front of that surface; always where the line does not run towards it.
    bool standsInFront(const kesh::Vec3f& target, const kesh::Vec3f& desired, const kesh::Vec3f& point,
                       const kesh::Vec3f& normal, float r) const;
    /// How far along the line from the target the eye must stand for the followed thing's size: out of its column (a
    /// character's drawn extents, reaching up and down without end, by the distance within which it fades from the
    /// picture; anything else's bounds), and as far across the ground as the picture takes to hold its height. Where
    /// there is room, the eye is never nearer.
    float leastRadius(const kesh::Vec3f& target, const kesh::Vec3f& along) const;
    /// Whether the line of sight to `desired` leaves room for the eye `least` from the target and, when `outward`, for
    /// the eye on its way out as far as the line lets it grow.
    bool hasRoom(const kesh::Vec3f& target, const kesh::Vec3f& desired, float least, bool outward = true) const;
    /// Whether no corner of the near plane meets anything with the eye `r` out on the line to the desired position.
    bool nearPlaneClear(const kesh::Vec3f& target, float r) const;
    /// What the line `line`, `length` long where the eye's size asks no more, offers the eye.
    LineRoom lineRoom(const kesh::Vec3f& target, const SightLine& line, float length, bool outward = true) const;
    /// Where the eye has no room on its line, `offset` from the target, in the automatic mode: keeps the line being
    /// swung to while it has room from `target`, or looks for the nearest that has and swings to it.
    void seekRoom(const kesh::Vec3f& target, const kesh::Vec3f& offset);
    /// Turns the desired position about the target towards the line being swung to, no faster than a reset turns, and
    /// holds it there until the desired position's own line has room.
    void swingToRoom(const kesh::Vec3f& target, float dt);
    /// A reset towards a heading whose line has no room goes to the nearest heading that has.
    void aimResetAtRoom(const kesh::Vec3f& target);
    void dropLostLockOn(const kesh::Vec3f& target);
    void findLockOn(const kesh::Vec3f& target);
    /// Turns the heading towards `goal` at an accelerating rate that `accelScale` multiplies.
    void swingTowards(float goal, float accelScale, float dt);
    void placeEye(const kesh::Vec3f& target);
    float heading() const;
    bool targetInfo(vorn::CameraTargetInfo* info) const;

    kesh::WeakPtr<vorn::Thing> focus;
    kesh::Vec3f velocity;
    kesh::Vec3f desiredPosition;
    float radius;
    float radialSpeed = 0;
    float radialMaxSpeed;
    float radialMaxAccel;
    float radialSlowDist;
    float turnRate = 0;  ///< degrees per second
    float targetHeading = 0;
    float resetHeading = 0;
    kesh::Vec3f lookPoint;
    kesh::Vec3f lookOffset{0, 0, -0.5f};
    bool heightTest = false;
    Mode mode = Mode::Automatic;
    kesh::WeakPtr<vorn::Thing> lockOnTarget;
    vorn::LocatorNode* lockOnNode = nullptr;
    bool explicitLockOn = false;
    /// Frames in a row that a wall no lift sees over has held the eye nearer to the child than her size.
    int pressedFrames = 0;
    /// The line with room that the camera swings to, kept until it has none.
    std::optional<SightLine> roomLine;
    bool roomReached = false;
    /// Which way round the last swing turned (+1 to greater headings), and for how many more frames that counts.
    int lastSwingWay = 0;
    int swingMemory = 0;
    /// How far out the line of sight was clear at the last frame.
    float lastClearLength = 0;
    std::optional<kesh::Vec3f> lastTarget;
    /// Frames to wait before the next search where the last found no line with room.
    int roomSearchWait = 0;
    /// The reset heading whose room was last looked at.
    float checkedResetHeading = 0;
    bool resetChecked = false;
};

/// The acceleration that brings `position`, moving at `velocity`, to rest at `target`: full speed further than
/// `slowDist`, and no more than `maxAccel`.
kesh::Vec3f arrivalAccel(const kesh::Vec3f& target, const kesh::Vec3f& position, const kesh::Vec3f& velocity,
                         float slowDist, float maxSpeed, float maxAccel, float time);
float arrivalAccel(const float& target, const float& position, const float& velocity, float slowDist, float maxSpeed,
                   float maxAccel, float time);

/// Reads "playerCamera.AUTO_RESET_TIME" at game start.
void initPlayerCameraAttributes();
/// Ticks; nothing in the camera depends on it.
extern int AUTO_RESET_TIME;

}  // namespace game
