// The player-location node of the game: which children go to it, how, under whose control, and checkpoints.
#pragma once

#include "elem/vorn/nodes/PlayerLocationNode.h"
#include "elem/vorn/world/Features.h"

namespace game {

/// Moves the children that its name or its "veskLocator..." switches choose, by teleport or on foot, and records the
/// party there as the checkpoint while "veskLocatorCheckPointActive" is on.
class WendleTeleportNode : public vorn::PlayerLocationNode {
public:
    /// No control switch.
    static constexpr int kNoSwitch = -1;

    /// Whom the teleport moves, and how.
    struct Affected {
        vorn::FeatureMask mask;
        int switchTo = kNoSwitch;  ///< the party slot that takes control
        bool walk = false;
    };

    ~WendleTeleportNode() override;

    void updateNode(unsigned mask) override;
    void triggerTeleport() override;

    /// From the name: "FIRST_FEATURE_MODE" moves FEATURE, on foot when MODE is "puppet"; "Shape" and what follows
    /// it do not count.
    void getAffectedPlayersFromNodeName(int& mask, bool& walk) const;
    /// The switches, which override the name where they are on.
    void getAffectedPlayersFromCustomAttrs(int& mask, int& switchTo, bool& walk) const;
    Affected chooseAffected() const;

    /// The node that is the current checkpoint, or null.
    static WendleTeleportNode* currentCheckPoint() { return s_currentCheckPoint; }

private:
    void updateCheckPoint();
    /// The locator that "veskLocatorCameraLocation" names, or null; the camera goes there with the children.
    const vorn::LocatorNode* cameraLocation() const;

    static inline WendleTeleportNode* s_currentCheckPoint = nullptr;
};

}  // namespace game
