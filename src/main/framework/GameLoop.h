// The game's top object: it owns the world and the active level, runs their ticks and switches levels.
#pragma once

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/world/SimSignals.h"

#include <cstdint>
#include <memory>

namespace game {

class BaseLevel;

/// Makes the next level switch resume at the checkpoint, with sounds and music left playing.
extern bool g_forceCheckpoint;

/// The screen that asks for the controller to be plugged in again is up. No level asks for it.
extern bool controllerPulled;
/// Keeps that screen away.
extern bool gSquelchControllerMessage;

inline bool isControllerMessageUp() {
    return controllerPulled && !gSquelchControllerMessage;
}

/// As a task of the game scheduler it does the housekeeping that stops while the game is paused.
class GameLoop final : public kesh::Task {
public:
    /// Makes the world, `vorn::g_sim`.
    GameLoop();
    /// The level must have been unloaded.
    ~GameLoop() override;

    /// One game tick, as long as `ticks` ordinary ones. Takes the world's pending level switch.
    void update(int ticks);
    void updateTask() override;
    /// Draws the level, or the message that stands in its place.
    std::int64_t renderFrame(float dt);

    /// Loads and starts a level while there is none. With `keepState` it resumes at the checkpoint and leaves the
    /// music alone.
    void startPlaying(const char* levelName, const char* locator, bool keepState);
    /// The level's node states go into the save slot, unless that is `forced` or the party has died.
    void unloadLevel(bool forced);
    /// Holds the world still until the screen's fade is complete, and then switches.
    void switchLevelOnFade(const char* levelName, const char* locator);

    static bool levelExists(const char* levelName) { return levelName && *levelName; }
    /// Empties the current save slot.
    static void clearSavedData();

private:
    struct World;

    void runUnpausedSchedulers(int ticks);
    void switchLevel(const vorn::LevelSwitchRequest& request);
    bool levelWatchesController() const;
    bool dismissControllerMessage();
    void raiseControllerMessage();
    std::int64_t renderControllerMessage();
    std::unique_ptr<BaseLevel> createLevel(const char* levelName);

    std::unique_ptr<World> world;
    std::unique_ptr<BaseLevel> level;  ///< null between levels
    kesh::PathString previousLevelName;
    vorn::LevelSwitchRequest levelSwitchOnFade;
    bool doLevelSwitchOnFade = false;
    bool levelJustStarted = false;
    bool pulledMessageShown = false;
    bool audioInterrupted = false;  ///< by a disc error or a pulled controller
};

/// Deletes the world's finished effects.
void unloadUnusedEffects();

}  // namespace game
