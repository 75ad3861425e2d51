// The shared values and debug options that the game level's files read between them.
#pragma once

#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/levels/GameLevel.h"

namespace game::gamelevel {

/// Scripts force a child by writing it.
class SwitchTriggerGameState : public vorn::GameStateVar {
public:
    SwitchTriggerGameState() { init("*triggerPlayerSwitch", static_cast<float>(kSlotMaren)); }

    void sharedValueChanged() override;
};

/// What `applyFog` hands to the renderer.
struct FogValues {
    vorn::GameStateVar start;
    vorn::GameStateVar end;
    vorn::GameStateVar red;
    vorn::GameStateVar green;
    vorn::GameStateVar blue;
};

struct LevelGameStates {
    vorn::GameStateVar s_cellEntries;
    FogValues s_fogValues;
    vorn::GameStateVar sPlayersCanSwitch;
    vorn::GameStateVar allowFirstPersonCamera;
    SwitchTriggerGameState triggerPlayerSwitch;

    LevelGameStates() {
        s_cellEntries.init("* CellEntry pool size", 2000.0f);
        s_fogValues.start.init("FogStartDistance", 0.0f);
        s_fogValues.end.init("FogEndDistance", 0.0f);
        s_fogValues.red.init("FogColorR", 1.0f);
        s_fogValues.green.init("FogColorG", 1.0f);
        s_fogValues.blue.init("FogColorB", 1.0f);
        sPlayersCanSwitch.init("playersCanSwitch", 1.0f);
        allowFirstPersonCamera.init("AllowFirstPersonCamera", 1.0f);
    }
};

/// Made on first use, and never destroyed: the shared values may go first at exit.
LevelGameStates& gameStates();

struct LevelDebugOptions {
    kesh::DebugOption s3dHUDToggle{" Turn Hud ON: ", 1, 0, 2};
    kesh::DebugOption cameraFocusFollower{"navigation/camera focus follower", 0, 0, 2,
                                          GameLevel::cbCameraFocusFollower};
    kesh::DebugOption showNavMesh{"navigation/show navigation mesh", 0, 0, 2};
    kesh::DebugOption showPimPaths{"navigation/show pim paths", 0, 0, 2};
    kesh::DebugOption s_switchCamera{"navigation/camera switches", 1, 0, 2};
    kesh::DebugOption orthoBroken{"orthographic projections broken", 0, 0, 2};
};

LevelDebugOptions& debugOptions();

}  // namespace game::gamelevel
