// The base of every kind of level.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/task/Task.h"
#include "elem/vorn/script/ConfigTable.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kesh {
class BitPacker;
class BitUnpacker;
}  // namespace kesh

namespace vorn {
class Cell;
class EffectGraph;
}  // namespace vorn

namespace game {

class BobbleHeadGameLevel;
class CheatHandler;
class GameLevel;
class MenuTask;
class UIQuad;

/// Exactly one level is active. The game loop makes it and calls `load` and `start`, then `runScheduler` every tick and
/// `render` every frame, and at the end `unload`. It is a task of the world's game scheduler, which it runs itself.
class BaseLevel : public kesh::Task {
public:
    /// The priority of the level's own node graph on the game scheduler.
    static constexpr int kLevelGraphPriority = 4;

    explicit BaseLevel(const char* name);
    ~BaseLevel() override;

    /// Null between levels.
    static BaseLevel* activeLevel() { return s_activeLevel; }
    float getNearClip() const { return nearClip; }

    /// `state` is what `save` wrote on the last visit, or null.
    virtual void load(kesh::BitUnpacker* state);
    /// With `keepState` the game resumes at its checkpoint.
    virtual void start(const char* /*locator*/, bool /*keepState*/) {}
    virtual void save(kesh::BitPacker* /*state*/) {}
    virtual void unload();

    /// One tick, as long as `ticks` ordinary ones: runs the game scheduler unless the game is paused, and then
    /// deletes the menus that are done.
    virtual void runScheduler(int ticks);
    /// Runs on every tick on which the game is not paused.
    void updateTask() override;
    /// First thing in every tick.
    virtual void recordingUpdate() {}
    /// Just before the game scheduler runs.
    virtual void onBeforeUpdate() {}
    /// On every tick that an open disc cover holds up.
    virtual void onCoverOpen() {}

    virtual bool wantGamePaused();
    /// Each call counts `controllerPauseTicks` down.
    virtual bool wantControllerPaused();
    /// Makes the game's pad read idle for this tick, but for what is injected into it. A button held meanwhile counts
    /// as acknowledged until it is let go.
    virtual void handleControllerPause();
    /// Whether unplugging the pad holds the game.
    virtual bool shouldCheckControllerState() { return false; }

    /// Draws a whole frame, from `gorel::beginScene` to `gorel::endScene`. `dt` is in seconds.
    virtual void render(float dt) = 0;
    /// Clears the screen, and then narrows the viewport as the "* viewport" tunables say.
    virtual void setupViewport();
    virtual void onFirstRender();
    /// The last drawing of a frame: menus, screen quads, help text and the fade.
    virtual void onFinalRender();
    /// The fixed camera through which the 3D parts of menus and of the HUD are seen, from `kOverlayEye`.
    void setupOrthoTransform();
    /// The 3D parts of a menu or of the HUD in `cell` (null: none) over the picture, then the 2D transform for
    /// their text, centred.
    void renderOverlayCell(vorn::Cell* cell);
    void drawSafeZones();
    /// Stops the sounds and parks the world's effects behind a full-screen menu. Thawing deletes the effects that
    /// were started meanwhile.
    void SetFreezeFrame(bool freeze);

    virtual bool hasNodegraph() { return true; }
    virtual GameLevel* isGameLevel() { return nullptr; }
    virtual bool isRatLevel() { return false; }
    virtual BobbleHeadGameLevel* isBobbleHeadGameLevel() { return nullptr; }

    virtual void switchStreamingMusic(const char* theme);
    virtual void playDefaultMusic();

    /// A switch is on its way: holds the pad, and fades the music unless the level stays the same.
    virtual void onLevelSwitchPending(const char* levelName, const char* locator);
    /// Switches on the next tick. Null or empty stands for the default level, or the level's default locator.
    virtual void signalLevelSwitch(const char* levelName, const char* locator);
    /// Starts this level again at its default locator; with `clearProgress`, as in a new game.
    virtual void reloadCurrentLevel(bool clearProgress);

    /// Null is ignored. The level owns its menus, and deletes each once it is done.
    void pushNewMenu(std::unique_ptr<MenuTask> menu);
    /// The top menu, or null.
    MenuTask* getActiveMenu() const { return menuStack.empty() ? nullptr : menuStack.back().get(); }
    virtual bool isMenuPresent() { return !menuStack.empty(); }
    bool isCheatMenuUp() const;

    const char* getName() const { return name.c_str(); }
    /// Its entry in the Lua table `levels`; an empty table when it has none.
    vorn::ConfigTable getEntry() const;
    /// The kind of the puzzle pieces that lie here, 1 to 5; 0 for none.
    int puzzleType() const;

    /// Puts the game-state variables that each level starts with to their defaults, and then sets those that the
    /// entry lists. Level types call it as they load.
    void initGameStates();
    /// Forgets which variables the levels' entries have set.
    static void clearDynamicGamestates();
    /// Creates the variable unless a level has made it already.
    static void SetGamestateOnce(const char* name, float value);
    static void SetGamestateAlways(const char* name, float value);
    /// Calls `apply` with each key and number of the table `table` in the level's entry.
    static void ProcessGameStateTable(const char* levelName, const char* table, void (*apply)(const char*, float));

    static constexpr kesh::Vec3f kOverlayEye{0.0f, 6.2f, 0.0f};

    const std::unique_ptr<CheatHandler> cheatHandler;
    /// The pad as it was before `handleControllerPause`, with acknowledgements of its own.
    kesh::ControllerState controllerCopy{};
    /// Holds the pad until `wantControllerPaused` has counted it down to 0.
    int controllerPauseTicks = 0;
    /// Set while a script runs a cut scene.
    bool inCutscene = false;

protected:
    /// The fader's colour over the whole viewport.
    static void drawScreenFade();
    /// Sends the party to the locator of that name; to the origin of cell 0 when no node has the name.
    static void teleportToLocator(const char* locator);
    /// A frame without a world in it: what `onFirstRender` and `onFinalRender` draw, and nothing between.
    void renderWithoutScene();

    const std::string name;
    std::string musicTheme;
    std::deque<std::unique_ptr<MenuTask>> menuStack;  ///< top last
    float nearClip = 0.25f;
    float farClip = 10000.0f;
    bool switchPending = false;
    bool freezeFrame = false;

private:
    void copyController();
    void runGameScheduler(int ticks);
    void followFadeRequest();
    void retireFinishedMenus();
    void renderActiveMenu();

    static inline BaseLevel* s_activeLevel = nullptr;

    std::vector<vorn::EffectGraph*> frozenEffects;  ///< owned
    std::unique_ptr<UIQuad> diskQuad;
    std::unique_ptr<UIQuad> recordQuad;
    std::unique_ptr<UIQuad> playQuad;
    bool faderOut = false;
};

}  // namespace game
