// The host's game controllers and keyboard, as the console's controllers.
#pragma once

#include "platform/Pad.h"

#include <SDL.h>

#include <array>
#include <bitset>

namespace platform {

/// Controllers take the lowest free port, and each is told its port (a pad may show it in its lights). The keyboard is
/// port 0 too, so that port answers even without a controller; once the controller on port 0 has been pulled out, the
/// port is empty until a key is pressed or another controller takes it. The window's event pump keeps the devices'
/// state fresh.
class HostPads {
public:
    HostPads();

    PadReports read();
    void openNewControllers();
    void setRumble(int port, bool on);

private:
    static int watchEvent(void* self, SDL_Event* event);
    void addKeyboard(PadReport& report);

    std::array<SDL_GameController*, kPadCount> controllers{};
    /// Keys that went down since the last read, so that a tap shorter than a frame still counts.
    std::bitset<SDL_NUM_SCANCODES> tapped;
    /// Keys that were down while Alt was: they belong to the window until they are let go.
    std::bitset<SDL_NUM_SCANCODES> heldForWindow;
    bool keyboardAnswers = true;
};

}  // namespace platform
