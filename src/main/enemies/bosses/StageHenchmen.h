// The finale's first round: henchmen in wedding costume who run and dance about the stage as a flock, scarper to an
// exit, or run to marks at the front of the stage and pose; and the mirror flash that reflects a shot at the camera.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"
#include "main/ai/Boid.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/enemies/LinkedListMember.h"

namespace vorn {
class AIPath;
class LocatorNode;
struct Message;
}  // namespace vorn

namespace game {

class StageHenchmanPose;

/// What every stage henchman shares: the list of them all, the hit flag and the per-tick step.
class StageHenchmanBoid : public AIBoidControl, public LinkedListMember<StageHenchmanBoid> {
public:
    StageHenchmanBoid(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control);
    ~StageHenchmanBoid() override;

    /// Movement, animation, orientation and the move under gravity; then yields.
    kesh::FrameResult update() override;
    /// Any exception is a hit: leaves the critter's id in "finale_r1_result".
    bool handleException(const char* name) override;

    float getTargetSpeed() const override { return getIdealSpeed(); }
    float getMaxSpeed() const override { return 2 * getIdealSpeed(); }
    virtual float getIdealSpeed() const;
    virtual void pickAnim() = 0;
    virtual void calculateRunMovenent() = 0;
    virtual kesh::Quat4f calcOrient() const;
    virtual StageHenchmanPose* isStageHenchmanPose() { return nullptr; }

    /// The push away from every stage henchman, this one included.
    HeadingPush steerFromOtherHenchmen() const;
    kesh::Vec2f avoidOtherHenchmen() const;
    /// Matches the animation's rate to the speed.
    void pickAnimRate(bool dancing);

    bool isHit() const { return hit; }

protected:
    /// Plays `anim` once at once, without blending.
    void playOnceUnblended(int anim);

    bool hit = false;
    /// The first update's work has run. A poser keeps its state here.
    int started = 0;
};

/// A dancer: a species with "wed_" animations dances at its dance speed, others run.
class StageHenchmanDance : public StageHenchmanBoid {
public:
    using StageHenchmanBoid::StageHenchmanBoid;
    float getIdealSpeed() const override;
    void pickAnim() override;
};

/// A dancer who meanders about its territory with the flock.
class StageHenchmanRun : public StageHenchmanDance {
public:
    StageHenchmanRun(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control);
    void calculateRunMovenent() override;
    float calculateMeander();

private:
    float meanderHeading;
};

/// Runs to an exit and leaves the stage there; also what a prop guy becomes when his prop breaks.
class StageHenchmanScarper : public StageHenchmanBoid {
public:
    StageHenchmanScarper(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control, float speedScale,
                         bool dropsHealth);

    kesh::FrameResult update() override;
    /// A hit; "finale_r1_result" is left alone.
    bool handleException(const char* name) override;
    float getMaxSpeed() const override;
    void pickAnim() override;
    void calculateRunMovenent() override;

    /// The territory's centre without `a`, `a` alone, or the nearer of the two.
    void chooseTargetPosn(AIDispatch* dispatch, const vorn::LocatorNode* a, const vorn::LocatorNode* b);

    kesh::Vec2f target;

private:
    float speedScale;
    bool dropsHealth;
};

/// Runs to a mark at the front of the stage, arriving with the other posers, turns to the audience and poses.
class StageHenchmanPose : public StageHenchmanDance {
public:
    enum State { New = 0, Running = 1, Posing = 2 };
    /// The front of the stage has this many marks.
    static constexpr int kStagePositions = 7;

    StageHenchmanPose(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control);

    kesh::FrameResult update() override;
    bool handleException(const char* name) override;
    float getMaxSpeed() const override;
    void calculateRunMovenent() override;
    kesh::Quat4f calcOrient() const override;
    StageHenchmanPose* isStageHenchmanPose() override { return this; }

    /// Every poser has posed for its pose and wobble time.
    static bool areAllPosersDone();

    float poseTime = 0;
    float wobbleTime = 0;
    kesh::Vec2f target;
    bool attachCert = false;
    bool attachMirror = false;
    kesh::Vec2f previousMovement;
    float runTime = 0;
    float elapsed = 0;
    float distance = 0;

private:
    /// Gives every poser its mark and the one run time that brings them all there together.
    void pickTarget();
    kesh::FrameResult updateRun();
    kesh::FrameResult updatePose();
    void startPose();
    void trackCameraHeading();
    kesh::Vec2f blendPreviousMovement() const;
    bool posedLongEnough() const { return elapsed >= poseTime + wobbleTime; }

    kesh::Vec2f toCamera;
    kesh::Vec2f cameraDirection;
    float cameraHeading = 0;
    bool exceptionFlag = false;
    bool assigned = false;
};

/// A mirror holder's flash, and a shot reflected towards the camera, while an animation plays facing the children.
class StageHenchmanFlash : public FaceChildrenForAnimMission {
public:
    explicit StageHenchmanFlash(int anim);

    kesh::FrameResult update() override;
    void setupParamValue(const std::string& key, const std::string& value) override;

    /// Seconds; -1 once fired, or never.
    float flashDelay = 0;
    float reflectDelay = -1;
    float reflectDistance = 0;
    float elapsed = 0;
};

void setupStageHenchmanRun(AIDispatch* dispatch, const char* args);
void setupStageHenchmanScarper(AIDispatch* dispatch, const char* args);
void setupStageHenchmanPose(AIDispatch* dispatch, const char* args);
void setupStageHenchmanFlash(AIDispatch* dispatch, const char* args);
/// Damage becomes an exception named by its amount on the henchman's missions.
void henchmanMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
