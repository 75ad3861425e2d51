// The playable level: a world with cells, a node graph, navigation, collision, the party and its camera.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "main/levels/BaseLevel.h"
#include "main/player/SquadController.h"

#include <cstdint>
#include <string>

namespace kesh {
class Scheduler;
}

namespace plim {
struct LevelResource;
}

namespace vorn {
class Cell;
class Sim;
}  // namespace vorn

namespace game {

class PlayerCamera;

/// Which children a level starts with, and which of them the player controls.
struct PartySelection {
    unsigned mask = 0;  ///< bit n for slot n
    int activeSlot = -1;
};

/// Chooses the party for a start locator. A locator with "_" names its children after the first "_"
/// ("start_pim_maren"); the level's entry can switch children off; `lastActive` is kept when it is in the party, and a
/// saved `checkpointActive` other than 255 overrides it. The mask is empty, and the slot -1, when no child is left.
PartySelection chooseParty(const char* locator, const vorn::ConfigTable& entry, int lastActive, int checkpointActive);

class GameLevel : public BaseLevel {
public:
    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit GameLevel(const char* name);
    ~GameLevel() override;

    void load(kesh::BitUnpacker* state) override;
    void start(const char* locator, bool keep) override;
    /// Restarts the packer: the level's form always begins the stream.
    void save(kesh::BitPacker* state) override;
    void unload() override;
    void updateTask() override;
    void render(float dt) override;
    bool wantControllerPaused() override;
    GameLevel* isGameLevel() override { return this; }
    /// The party controller calls it after a switch.
    virtual void notifyPlayerSwitch();

    /// Once per rendered frame: the camera, the projection, the view, fog and the sound listener.
    void cameraUpdate(float dt);
    /// Half the field of view, as tangents, for the active camera (60 degrees without one).
    void getFrustumTangents(float& tanX, float& tanY) const;
    void getLastFrameFrustumTangents(float& tanX, float& tanY) const;
    void setProjection();
    static void applyFog(vorn::Sim* world);

    void initSquadController(const char* locator);
    /// Makes the level's player camera, the stack's default, following the controlled child.
    void startPlayerCamera();
    /// Between the two older children, when the active one stands on something.
    void switchActiveCritter();
    void updateActiveCritterGameState();
    /// The child is invulnerable from now until the tick after the mini-game's menu is up. Null or empty does nothing.
    void activateInventionMinigame(const char* name);
    void activatePickupMenu(const char* item, const char* text);
    static void resetActivePlayer();
    static void cbCameraFocusFollower(int value);

    /// Flag i is bit (i mod 8) of byte (i div 8).
    std::uint8_t collectibleFlags[4] = {};

    const std::string& getPendingMiniGame() const { return pendingMiniGame; }
    int getSaveDelay() const { return saveDelay; }
    const plim::LevelResource* getLevelResource() const { return levelResource; }

    /// Marks the mini-game's menu as up: the child turns vulnerable on the next tick.
    static constexpr const char* kClearInvulnerableMarker = "wait_a_tick_then_clear_invulnerable";
    static constexpr int kSaveDelayTicks = 30;

protected:
    /// The length of one tick of the scheduler that runs the level.
    float tickSeconds() const;

    PlayerCamera* playerCamera = nullptr;
    SquadController* squadController = nullptr;
    float frustumTangentX = 0.0f;
    float frustumTangentY = 0.0f;
    std::string pendingMiniGame;
    float miniGameDelay = 0.0f;
    int saveDelay = -1;

    /// Tells each save point of the level graph whether it is the one the game was restored at.
    void markSavePoints();

private:
    const plim::LevelResource* findLevelResource() const;
    void loadWorld(kesh::BitUnpacker* state);
    void teleportToStart(const char* locator, bool keep);
    void updateDebugDisplays();
    void updatePendingMiniGame();
    /// While an invention mini-game is armed the controlled child can be neither hurt nor targeted, and never flashes.
    void setActivePlayerInvulnerable(bool safe);
    void updatePlayerSwitch();
    void updatePause();
    void updateRequestedSave();
    void updateRumble();
    void setupCameraView(const kesh::Vec3f& eye, kesh::Quat4f orientation, vorn::Cell* cell);
    bool letterBoxRetracted() const;
    void renderHud();

    const plim::LevelResource* levelResource = nullptr;
};

/// A request to open the save menu as soon as a game level is idle.
extern bool gSaveInNextLevel;
/// The party slot that was under control when the last game level ended.
extern int sLastActivePlayer;

}  // namespace game
