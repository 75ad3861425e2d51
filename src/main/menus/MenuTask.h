// The base of every in-game menu and menu mini-game: a task of the world's menu scheduler that turns the game's pad
// into presses and stick moves, and a menu that can open the pause menu over itself.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/task/Task.h"

#include <array>
#include <memory>

namespace kesh {
class Scheduler;
struct ControllerState;
}  // namespace kesh

namespace game {

enum class ButtonPress { Accept = 1, Cancel = 2, Pause = 3, Menu = 4, SwitchPlayers = 5 };
enum class StickDirection { Up = 1, Down = 2, Left = 3, Right = 4 };

/// What every input handler returns.
enum class MenuResult { Stay = 23, Leave = 24 };

enum class MenuItemDirection { Up, Down, Left, Right, FlyOn, FlyOff, InPlace };

/// Runs on whatever menu scheduler is the world's when it is made. The level that it is pushed on draws it while it
/// is on top, and deletes it once `isDone`.
class MenuTask : public kesh::Task {
public:
    static constexpr int kPriority = 3;
    static constexpr int kMaxNameLength = 259;
    /// A held direction fires again each time its timer passes this many seconds.
    static constexpr float kRepeatSeconds = 0.33f;

    /// Null gives an empty name.
    explicit MenuTask(const char* name);
    ~MenuTask() override;

    void updateTask() override;

    /// For menus that rebuild their items for a new level of play.
    virtual void initLevel();
    virtual void unloadLevel();
    /// Makes the items; they must fly on again.
    virtual void loadMenuItems();
    virtual void unloadMenuItems() {}
    /// Reads the game's pad for one step of `dt` seconds.
    virtual MenuResult handleController(float dt, int port);
    virtual MenuResult handleButtonPress(ButtonPress press, int port);
    virtual MenuResult handleStickMove(StickDirection direction, int port);
    /// Asked each frame once a handler has left; true ends the menu.
    virtual bool readyToTransition() { return true; }
    virtual void flyOff(MenuItemDirection /*direction*/) {}
    virtual void updateFlyOnDone() { flyOnDone = true; }
    virtual void init();
    /// Nothing while the cover is open, the debug menu is up or the menu is leaving.
    virtual MenuResult handleInput(float dt);
    virtual void renderMenu() {}
    virtual bool isDone() { return done; }
    /// Whether a mini-game level holds its game while this menu is on top.
    virtual bool pauseGame() { return true; }

    const char* getName() const { return name.data(); }

protected:
    /// The four stick directions, in the order of `StickRead` and `repeatTimers`.
    static constexpr std::array<StickDirection, 4> kStickDirections = {StickDirection::Right, StickDirection::Left,
                                                                       StickDirection::Up, StickDirection::Down};
    /// The main stick with a pressed D-pad pushed to full travel, and which of `kStickDirections` it held at this read
    /// and at the port's last one.
    struct StickRead {
        kesh::Vec2f stick;
        std::array<bool, 4> now;
        std::array<bool, 4> was;
    };
    StickRead readStick(const kesh::ControllerState& pad, int port) const;

    float leftThreshold = -0.5f;
    float rightThreshold = 0.5f;
    float upThreshold = 0.5f;
    float downThreshold = -0.5f;
    std::array<kesh::Vec2f, 4> previousStick{};
    std::array<float, 4> inputAge{};
    /// Per port, in the order right, left, up, down.
    std::array<std::array<float, 4>, 4> repeatTimers{};
    MenuResult pendingTransition = MenuResult::Stay;
    std::array<char, kMaxNameLength + 1> name{};
    bool flyOnDone = false;
    bool done = false;
};

/// A menu that the pause button freezes, together with everything else on its menu scheduler, while the pause menu
/// is open over it.
class PausableMenuTask : public MenuTask {
public:
    explicit PausableMenuTask(const char* name);
    /// Puts the world's menu scheduler back if this menu's own is still installed.
    ~PausableMenuTask() override;

    /// Pause opens the pause menu; every press stays.
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    void restoreSchedulers();
    kesh::Scheduler* getPrivateScheduler() const { return privateScheduler.get(); }

private:
    friend class PauseMenuSchedulerRestorer;

    void openPauseMenu();

    kesh::Scheduler* savedMenuScheduler = nullptr;
    std::unique_ptr<kesh::Scheduler> privateScheduler;
    class PauseMenuSchedulerRestorer* restorer = nullptr;  ///< owned while the pause menu is open
};

/// Waits on the pausable menu's own scheduler until the pause menu has gone, and then restores the world's.
class PauseMenuSchedulerRestorer : public kesh::Task {
public:
    explicit PauseMenuSchedulerRestorer(PausableMenuTask* menu);
    ~PauseMenuSchedulerRestorer() override;
    void updateTask() override;

private:
    PausableMenuTask* menu;
};

/// The game-state variable "ignoreController": while it is not 0, menus take no input.
bool isControllerIgnored();

}  // namespace game
