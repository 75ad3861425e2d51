// The level at the start of the game that checks the controllers and the memory card before going on.
#pragma once

#include "main/levels/BaseLevel.h"

#include "main/levels/RetryFormatMenu.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

class HWCheckLevel final : public BaseLevel {
public:
    /// The check being made; `Proceed` switches to the entry's "nextLevel" on every tick until the switch is taken.
    enum class State { Controllers = 0, MemoryCardPresent = 1, MemoryCardHasSpace = 2, Proceed = 3 };

    /// Three save slots, as the card holds them.
    static constexpr std::size_t kSaveFileSize = 136'264;

    explicit HWCheckLevel(const char* name);
    ~HWCheckLevel() override;

    void updateTask() override;
    void render(float dt) override;
    bool shouldCheckControllerState() override { return false; }

    static bool checkMemoryCardPresent() { return true; }
    static bool checkMemoryCardHasSpace() { return true; }
    /// True once a pad is connected; the first call without one opens the help text that asks for one.
    static bool checkControllers();
    /// One of the buttons that skip or accept is newly pressed on any port. The test acknowledges it.
    static bool isButtonPressed();
    static bool isYesButtonPressed();
    static bool isNoButtonPressed();
    static bool isStartButtonPressed();

    void resetState() { promptWords = {}; }
    State getState() const { return state; }

    const char* const noControllerText = "never_controller";
    const char* const noCardText = "never_mem_card";
    const char* const noSpaceText = "never_space";

private:
    void proceed();

    std::vector<std::uint8_t> saveFile;
    std::array<int, 4> promptWords{};  ///< kept for the card prompts
    State state = State::Controllers;
    std::unique_ptr<RetryFormatMenu> promptMenu;  ///< the prompt page on screen, or null
};

/// Draws black frames while the display moves to progressive scan.
void enableProgressiveScanNoNotify();

}  // namespace game
