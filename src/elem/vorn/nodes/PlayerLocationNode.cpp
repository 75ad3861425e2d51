/*
 * Waits out a fade when `Teleport` rises, then posts the teleport request and fades back in. The
 * request lives in a static object that the game's signals point to, so it stays valid if the node
 * is destroyed first.
 */
#include "elem/vorn/nodes/PlayerLocationNode.h"

#include "elem/records/LevelNodeData.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>

namespace vorn {
namespace {

const BuiltInNodeType<PlayerLocationNode> s_type("playerLocation");

/// Outlives the node that posts it.
TeleportSignal s_teleportRequest;

}  // namespace

void PlayerLocationNode::updateNode(unsigned mask) {
    if (countdown.update(*this, wasSwitchedOn(mask, Teleport), getRecord<plim::PlayerLocationNodeData>().fadeOut))
        triggerTeleport();
    // Checked after the teleport, so if both happen in one update `Teleported` ends at 0.
    if (isOn(ClearTeleported))
        setInputAttr(Teleported, 0);
}

void PlayerLocationNode::triggerTeleport() {
    // The request is filled in before the pointer to it is published.
    s_teleportRequest = destination();
    g_sim->signals.pendingTeleport = &s_teleportRequest;
    finishTeleport();
}

TeleportSignal PlayerLocationNode::destination() const {
    return {.position = getWorldPosition(),
            .orientation = kesh::Quat4f::fromMatrixUScale(getParentWorldTransform()),
            .cell = getCells().first()};
}

void PlayerLocationNode::finishTeleport() {
    setInputAttr(Teleported, 1);
    const plim::NodeFade& fade = getRecord<plim::PlayerLocationNodeData>().fadeIn;
    // A negative fade time counts as 0 seconds.
    g_sim->fader->fadeIn(std::max(fade.seconds.get(), 0.0f), fade.color);
    // `triggerTeleport` can also be called directly, so a countdown that is still running is ended
    // here.
    countdown.cancel();
}

}  // namespace vorn
