// The window that stands in for the TV, its OpenGL context and the host's event queue.
#pragma once

namespace platform::window {

enum class Mode {
    Visible,
    OffScreen,  ///< needs no display; for tests and unattended runs
};

/// Opens the window and makes its OpenGL 3.3 context current; does nothing when it is open already. Without a
/// display or a capable driver the program ends with one line of advice. `gx::init` calls this too, in
/// the mode that the host settings ask for.
void open(Mode mode);
/// Whether the environment names a display or a video driver for a visible window to open on.
bool isDisplayNamed();
/// Comes after `gx::shutdown`. A later `open` must ask for the same mode.
void close();
bool isOpen();
bool isVisible();

/// Serves the host's events: resizing, Alt+Enter, closing, the reset key (F12) and the controllers. Every wait for a
/// retrace does this, so the window stays alive during blocking loads.
void pumpEvents();

/// True once the user has closed the window or the process was asked to end. That also presses and releases the
/// reset button, whose handling shuts the game down in order.
bool closeRequested();
/// As the window's close button does, with a window or without.
void requestClose();

struct Size {
    int width = 0;
    int height = 0;
};

/// In pixels.
Size drawableSize();

/// Shows what was drawn to the window, without waiting for the monitor.
void swapBuffers();

}  // namespace platform::window
