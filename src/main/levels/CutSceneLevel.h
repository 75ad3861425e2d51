// Game levels that play on their own: a scripted scene that a button skips, and a demonstration that a button ends.
#pragma once

#include "main/levels/GameLevel.h"

namespace game {

/// The player has no control; any of action, jump, pause, switch and attack skips to "nextLevel".
class CutSceneLevel : public GameLevel {
public:
    static std::unique_ptr<BaseLevel> factory(const char* name);

    using GameLevel::GameLevel;

    void updateTask() override;
    /// Always true. Asking it also looks for the skip.
    bool wantControllerPaused() override;

    bool skipRequested = false;
};

/// The demo-exit button fades out to "nextLevel".
class DemoLevel : public GameLevel {
public:
    static std::unique_ptr<BaseLevel> factory(const char* name);

    using GameLevel::GameLevel;

    void updateTask() override;

    bool fadingOut = false;
};

}  // namespace game
