// The world's mailbox, through which nodes, cameras and the game ask things of each other.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/FString.h"
#include "elem/records/CellID.h"

#include <cstdint>

namespace vorn {

/// A place to put the party, a character or the camera.
struct TeleportSignal {
    static constexpr std::int16_t kNoNavCell = -1;

    kesh::Vec3f position;
    kesh::Quat4f orientation;
    plim::CellID cell = plim::CellID::INVALID;
    std::int16_t navCell = kNoNavCell;  ///< index into the navigation mesh
    bool flag = false;                  ///< to the party controller, that the teleport is still pending
};

/// An empty name is one that was not given.
struct LevelSwitchRequest {
    kesh::PathString cutScene;
    kesh::PathString level;
    kesh::PathString location;
};

/// A request is posted by storing the address of a record that outlives it, usually a static, and its reader clears it.
struct SimSignals {
    /// Hides the interface and holds the pad. The active camera writes it on every update.
    bool suppressGUI = false;
    /// Cleared by the game level at the end of each tick.
    bool tickFlag = false;
    /// Where the party goes next.
    const TeleportSignal* pendingTeleport = nullptr;
    /// Makes the player camera cut to its place behind the player.
    const TeleportSignal* pendingCameraReset = nullptr;
    /// Where the player camera goes next.
    const TeleportSignal* pendingCameraLocation = nullptr;
    const LevelSwitchRequest* pendingLevelSwitch = nullptr;
};

}  // namespace vorn
