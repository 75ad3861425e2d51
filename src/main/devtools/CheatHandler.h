// Every level's watcher for the one cheat sequence, and the owner of its debug menu stack and free camera.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace kesh {
struct ControllerState;
}
namespace vorn {
class MenuStack;
}

namespace kesh {
class DebugOption;
}

namespace game {

/// "enable cheat buttons": while it is not 0 the cheat-flight button flies the child.
extern kesh::DebugOption g_cheatButtons;

class FreeCamera;

/// Bits of a cheat token. A button bit asks for that button down and a clear one for it up; a direction bit asks
/// for at least 0.1 of deflection that way, and a clear one asks nothing.
namespace cheattoken {
inline constexpr std::uint32_t A = 1u << 0, B = 1u << 1, X = 1u << 2, Y = 1u << 3;
inline constexpr std::uint32_t StickLeft = 1u << 20, StickRight = 1u << 21, StickUp = 1u << 22, StickDown = 1u << 23;
inline constexpr std::uint32_t CLeft = 1u << 24, CRight = 1u << 25, CUp = 1u << 26, CDown = 1u << 27;
inline constexpr std::uint32_t DpadLeft = 1u << 28, DpadRight = 1u << 29, DpadUp = 1u << 30, DpadDown = 1u << 31;
}  // namespace cheattoken

class CheatHandler {
public:
    enum class Mode { Watching = 0, FreeCamera = 1, Menu = 2, CloseAll = 3 };

    static constexpr float cheatTimeOut = 5.0f;
    /// The sequence runs up to the first 0.
    static const std::array<std::uint32_t, 13> cheatTokens;

    CheatHandler();
    ~CheatHandler();

    /// One tick of `dt` seconds, on the level's copy of the pad.
    void handleInput(float dt);
    void checkForCheats(float dt);
    static bool checkToken(const kesh::ControllerState& state, std::uint32_t token);
    void handleCheats(float) {}
    bool inMenu() const { return mode == Mode::Menu; }
    bool cheatingActive() const;
    void renderUI();
    void activateCheat(unsigned index);

    vorn::MenuStack& getMenuStack() { return *menuStack; }
    int getProgress() const { return progress; }
    float getTimer() const { return timer; }

    Mode mode = Mode::Watching;
    FreeCamera* freeCamera = nullptr;

private:
    void destroyFreeCamera();

    int progress = 0;
    int sequence = 0;
    float timer = 0;
    std::unique_ptr<vorn::MenuStack> menuStack;
};

}  // namespace game
