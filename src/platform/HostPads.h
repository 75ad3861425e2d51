// The host's game controllers and keyboard, as the console's controllers.
#pragma once

#include "platform/Pad.h"

#include <SDL.h>

#include <array>
#include <bitset>

namespace platform {

/// Controllers take the lowest free port. The keyboard is port 0 too, so that port always answers.
/// The window's event pump keeps the devices' state fresh.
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
};

}  // namespace platform
