// Pushing a block: the child walks to its nearest face and shoves it in strokes while the action button is held; a
// block shoved over a ledge tips off it and drops.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/Message.h"
#include "main/ai/AIMission.h"

namespace vorn {
class Platform;
}

namespace game {

class WendlePlatform;
class WendlePlatformNode;
class WendleTransformNode;

/// Tells the two listeners (the followers' missions) when pushing starts (`HoldFollowing`) and ends
/// (`ResumeFollowing`), and drives the owner node's "wendleBeingPushed" for the level's graph.
class PlayerMissionPush : public AIMission, public vorn::MessageHandler {
public:
    /// Length of one tick of a stroke, whatever the scheduler's: block puzzles are laid out for it.
    static constexpr float kStrokeTick = 0.0333667f;

    /// What the last ground check under the block found.
    enum class Ground : int { None = 0, Tipping = 1, Unsupported = 2, Level = 3 };

    PlayerMissionPush(WendlePlatform* platform, vorn::MessageHandler* listenerA, vorn::MessageHandler* listenerB);
    ~PlayerMissionPush() override;

    kesh::FrameResult update() override;
    /// New followers' missions replace the listeners.
    void onMessage(const vorn::Message& message) override;

    /// Whether the block's middle has passed a ledge; sets `groundResult` and the corner flags.
    bool checkForGround();

    Ground getGroundResult() const { return groundResult; }
    int getState() const { return state; }
    const kesh::Vec3f& getPushNormal() const { return pushNormal; }
    const kesh::Vec3f& getStandPoint() const { return standPoint; }

private:
    enum Step : int {
        Setup = 0,
        Arrival = 1,
        Starting = 2,
        Pushing = 3,
        Holding = 5,
        Deciding = 7,
        Finishing = 8,
        BeginTipping = 9,
        Tipping = 10,
    };

    kesh::FrameResult setup();
    kesh::FrameResult arrive();
    kesh::FrameResult hold();
    kesh::FrameResult decide();
    kesh::FrameResult onUpdatePush();
    kesh::FrameResult onUpdatePushOff();
    /// The stick points into the block.
    bool pushStickTest() const;
    bool actionHeld() const;
    void playPushAnim();
    /// Moves the block's transform by `step`, and the child with it unless `blockOnly`.
    void moveBy(const kesh::Vec3f& step, bool blockOnly);
    /// Whether the block, moved by `step`, would run into something: anything at all with `anyContact`, else only
    /// what stands against the move.
    bool blocked(const kesh::Vec3f& step, bool anyContact) const;
    /// Ends a stroke or a tipping step that would pass `limit`: the step grows by the excess.
    kesh::Vec3f clampStroke(kesh::Vec3f step, float limit);
    void setBeingPushed(float value) const;
    /// The block, the stand point and the way the block goes, as the debug options ask.
    void drawDebug() const;
    void tellListeners(vorn::MessageType type) const;
    /// The probe's height, or `kNoHeight`.
    float probeDown(const kesh::Vec3f& from, const kesh::Vec3f& to) const;

    kesh::WeakPtr<vorn::Platform> platform;
    WendlePlatformNode* ownerNode = nullptr;
    WendleTransformNode* transformNode = nullptr;
    float pushMaxDistance = 0;
    float pushedDistance = 0;
    vorn::MessageHandler* listeners[2] = {};
    int inputAttr = -1;  ///< "wendleBeingPushed" on the owner node
    kesh::Vec3f axis;
    kesh::Vec3f pushNormal;  ///< out of the face, towards the child; the block moves along its negation
    kesh::Vec3f standPoint;
    Ground groundResult = Ground::None;
    bool cornerAUnsupported = false;  ///< never cleared
    bool cornerBUnsupported = false;
    vorn::EffectHandle jetEffect;
    float jetClock = 0;
    float nextJetTime = 0;
};

/// The push mission on `platform`, which must be a pushable game platform; null for anything else.
PlayerMissionPush* makePlayerMissionPush(vorn::Platform* platform, vorn::MessageHandler* listenerA,
                                         vorn::MessageHandler* listenerB);

}  // namespace game
