// The level type under which a level script opens the two menu mini-games, the piano and the lock-pick game.
#pragma once

#include "elem/vorn/script/GameStateVar.h"
#include "main/levels/GameLevel.h"

#include <memory>

namespace game {

/// What a level script writes into "minigame_mission_launcher" to open a game.
enum class MiniGameRequest : int { None = 0, Piano = 1, LockPick = 2 };

/// An ordinary game level that watches "minigame_mission_launcher": a request (1 or 2) opens its game as a menu on
/// the first update at which the launcher reads 0 again. The game reports through "mini_mission_score", which the
/// level sets to `kScoreBuilt` when it is made.
class MiniGameLevel : public GameLevel {
public:
    static constexpr float kScoreBuilt = -3.0f;

    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit MiniGameLevel(const char* name);
    ~MiniGameLevel() override;

    /// Opens a requested game; while any menu is open only re-queues itself, skipping the game level's own work.
    void updateTask() override;
    /// Held by a top menu that asks for it (the piano game does not), the cheat menu, blocking help text, a pulled
    /// controller or an open cover. An open menu alone does not hold it.
    bool wantGamePaused() override;
    virtual MiniGameLevel* isMiniGameLevel() { return this; }

    int getPendingRequest() const { return pendingRequest; }

private:
    void openRequestedGame();

    vorn::GameStateVar launcher{"minigame_mission_launcher"};
    int pendingRequest = 0;
};

}  // namespace game
