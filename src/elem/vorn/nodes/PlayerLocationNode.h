#pragma once

#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/nodes/FadeCountdown.h"

namespace vorn {

struct TeleportSignal;

/// A place that the player is brought to when `teleport` rises. The node only posts a request for the game.
class PlayerLocationNode : public LocatorNode {
public:
    enum Attr { Teleport = LocatorNode::AttrCount, Teleported, ClearTeleported, AttrCount };

    void updateNode(unsigned mask) override;
    PlayerLocationNode* isPlayerLocationNode() override { return this; }

    /// Posts the teleport now and fades in. All nodes share one request, so the latest wins.
    virtual void triggerTeleport();

protected:
    /// The node's place, its rotation without scale and its first cell.
    TeleportSignal destination() const;
    /// Sets `teleported`, fades in and ends the countdown.
    void finishTeleport();

private:
    FadeCountdown countdown;
};

}  // namespace vorn
