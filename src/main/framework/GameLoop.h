// The game's top object: it owns the world and the active level, runs their ticks and switches levels.
#pragma once

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/world/SimSignals.h"

#include <cstdint>
#include <memory>

namespace vorn {
class CameraStack;
class Fader;
class Renderer;
class Sim;
class ThingCleaner;
class ThingTree;
}  // namespace vorn

namespace game {

class BaseLevel;
class TextManager;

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
    static constexpr int kPriority = 11;

    /// Makes the world, `vorn::g_sim`.
    GameLoop();
    /// The level must have been unloaded.
    ~GameLoop() override;

    /// One game tick, as long as `ticks` ordinary ones. Takes the world's pending level switch.
    void update(int ticks);
    void updateTask() override;
    /// Draws the level, or the message that stands in its place. Returns the time base at the frame's end, or 0.
    std::int64_t renderFrame(float dt);

    /// Loads and starts a level while there is none. Null or empty names the default level or locator. With
    /// `keepState` it resumes at the checkpoint and leaves the music alone.
    void startPlaying(const char* levelName, const char* locator, bool keepState);
    /// The level's node states go into the save slot, unless that is `forced` or the party has died.
    void unloadLevel(bool forced);

    /// Loads the children that the level file needs and, with `wait`, the file itself. An empty name loads nothing.
    void loadLevelData(const kesh::PathString& file, bool wait);
    void unloadLevelData(const kesh::PathString& file);

    /// Loads the help texts of the level's group: "levels/act1/west_hallway/cin1a" has the group
    /// "act1/west_hallway". Names outside "levels/" have none, and a group that is loaded already is not loaded again.
    static void loadLevelStrings(const char* levelName);
    /// "" for a level without a file of its own; the level's name when `levels` has no entry for it.
    static kesh::PathString levelFileName(const char* levelName);
    static bool levelExists(const char* levelName) { return levelName && *levelName; }
    /// Empties the current save slot.
    static void clearSavedData();

    BaseLevel* getLevel() const { return level.get(); }

private:
    void runFrameSchedulers(int ticks);
    void switchLevel(const vorn::LevelSwitchRequest& request);
    bool levelWatchesController() const;
    bool dismissControllerMessage();
    void watchController();
    std::int64_t renderControllerMessage();
    std::unique_ptr<BaseLevel> createLevel(const char* levelName);
    void deletePendingThings();

    std::unique_ptr<vorn::Sim> sim;
    std::unique_ptr<kesh::Scheduler> gameScheduler;
    std::unique_ptr<kesh::Scheduler> menuScheduler;
    std::unique_ptr<kesh::Scheduler> fadeScheduler;
    std::unique_ptr<vorn::ThingCleaner> cleaner;
    std::unique_ptr<vorn::ThingTree> thingTree;
    std::unique_ptr<vorn::Renderer> renderer;
    std::unique_ptr<vorn::CameraStack> cameraStack;
    std::unique_ptr<vorn::Fader> fader;
    std::unique_ptr<TextManager> controllerPulledText;

    std::unique_ptr<BaseLevel> level;  ///< null between levels
    kesh::PathString previousLevelName;
    bool pulledMessageShown = false;
    bool levelJustStarted = false;
};

/// Deletes the world's finished effects.
void unloadUnusedEffects();

/// The party has died: the switch that reloads the level waits for the screen's fade to complete.
void switchLevelOnFade(const char* levelName, const char* locator);

}  // namespace game
