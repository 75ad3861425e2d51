// The control of the child under the player's hands: a dispatch whose missions are the player's modes and actions,
// hosting the older children's state machine while none of those runs.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "elem/records/CollisionResult.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/WendleAIBase.h"

namespace game {

class Projectile_Goo;

class CritterStateControl;
class GameLevel;
class NewPlayerControl;

/// To the controlled child's control: the party has just put the child there, facing so.
struct TeleportedMessage : vorn::Message {
    static constexpr vorn::MessageType kType = vorn::MessageType::Teleported;

    TeleportedMessage(vorn::Thing* sender, const kesh::Quat4f& orientation)
        : Message(kType, sender), orientation(orientation) {}

    kesh::Quat4f orientation;
};

/// To the controlled child's control after a switch: the missions of up to two followers, null where there is none.
/// They live as long as the followers' controls, which the party makes anew with every switch.
struct FollowerMissionsMessage : vorn::Message {
    static constexpr vorn::MessageType kType = vorn::MessageType::FollowerMissions;

    FollowerMissionsMessage(vorn::Thing* sender, vorn::MessageHandler* first, vorn::MessageHandler* second)
        : Message(kType, sender), missions{first, second} {}

    vorn::MessageHandler* missions[2];
};

/// From the child to a light field and to every critter outside the party: the field's light has found the child.
struct SeenInLightMessage : vorn::Message {
    static constexpr vorn::MessageType kType = vorn::MessageType::SeenInLight;

    SeenInLightMessage(vorn::Thing* sender, vorn::Thing* field) : Message(kType, sender), field(field) {}

    vorn::Thing* field;
};

/// To the controlled child: a goo shot has caught her.
struct StuckInGooMessage : vorn::Message {
    static constexpr vorn::MessageType kType = vorn::MessageType::StuckInGoo;

    StuckInGooMessage(vorn::Thing* sender, Projectile_Goo* goo) : Message(kType, sender), goo(goo) {}

    Projectile_Goo* goo;
};

class PlayerDispatch : public AIDispatch {
public:
    explicit PlayerDispatch(GameLevel* level);
    ~PlayerDispatch() override;

    void initCritter(Critter* critter, const CritterInit& init) override;
    void onMessage(const vorn::Message& message) override;
    void updateTask() override;
    void getCameraTargetInfo(vorn::CameraTargetInfo* info) const override;
    const kesh::Vec3f& getVelocity() const override;
    void setVelocity(const kesh::Vec3f& newVelocity) override;

    /// The child's own camera target point; its position without a body.
    virtual kesh::Vec3f getCameraTargetPoint() const;

    CritterStateControl* subControl = nullptr;  ///< owned by the mission that made it
    kesh::ControllerState idleController;       ///< the input while the player's is ignored
    plim::GroundType fieldGroundType;
    GameLevel* level;
    vorn::MessageHandler* followMissions[2] = {};
    mutable float targetHeight = 0;
    float heading = 0;  ///< radians, of the child's movement
    float previousAnimProgress = 0;
    float animProgress = 0;
    float cameraHeading = 0;
    kesh::ControllerState* controller = nullptr;  ///< what the modes read in this tick

private:
    void reportSeenInLight(Critter& self, vorn::Thing* field) const;
};

/// The older child's first mission: it makes and hosts the child's state machine while nothing is pushed over it.
class NastyHackMission : public WendleAIBase {
public:
    NastyHackMission(PlayerDispatch* dispatch, const char* name);
    ~NastyHackMission() override;

    kesh::FrameResult update() override;
    void handleSuspend() override;

    void createControl(const char* name);
    /// With `clearDispatch` the dispatch forgets it too.
    void freeControl(bool clearDispatch);
    /// The action button on the targeter's action target; true when an action was taken.
    bool probeAction();

private:
    PlayerDispatch* owner;
    NewPlayerControl* control = nullptr;
    int inventionCountdown = 0;  ///< ticks
    /// An action was taken: the action button must be let go before it counts again.
    static inline bool s_justActioned = false;
};

PlayerDispatch* makePlayerControl(GameLevel* level, const char* featureName);
void nastyHackMission(PlayerDispatch* dispatch, const char* featureName);

}  // namespace game
