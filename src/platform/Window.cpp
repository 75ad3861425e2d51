/*
 * Owns the one SDL window with its OpenGL context and turns the host's events into reset presses,
 * full-screen switches and redraws. `open` starts the video driver, then makes the window, its
 * context and last the `Window` object, whose retrace listener runs `pumpEvents` during waits for
 * a retrace. `close` undoes this but leaves the driver loaded. A request to close is only recorded
 * and passed on as a reset press; nothing here ends the game for it.
 */
#include "platform/Window.h"

#include "platform/Os.h"
#include "platform/Retrace.h"
#include "platform/Video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::window {
namespace {

constexpr const char* kTitle = "Ostravel";
constexpr Size kStartSize{960, 720};
constexpr Size kSmallestSize{320, 240};
constexpr SDL_Scancode kResetKey = SDL_SCANCODE_F12;

struct Window {
    Mode mode;
    SDL_Window* handle;
    SDL_GLContext context;
    Size windowedSize;  ///< the size to go back to from full screen
    // Registers itself when the `Window` is made and leaves when it is deleted, so events are
    // pumped on retraces just while a window exists.
    RetraceListener eventPump{pumpEvents};
};

Window* s_window = nullptr;  // never destroyed at exit: the driver may be gone by then
bool s_closeRequested = false;

[[noreturn]] void giveUp(const char* what, const char* reason, const char* advice) {
    OSReport("%s (%s). %s\n", what, reason, advice);
    std::exit(EXIT_FAILURE);
}

// A variable that is set but empty counts as not set.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

void startVideo(Mode mode) {
    if (mode == Mode::OffScreen) {
        // The override priority makes this win over an SDL_VIDEODRIVER in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // SDL would otherwise turn SIGINT and SIGTERM into quit events, which `pumpEvents` does
        // not read for an off-screen window.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    const bool driverChosen = isSet("SDL_VIDEODRIVER") || mode == Mode::OffScreen;
    // Without a display SDL falls back on a driver that shows nothing; asked to, it also prints its own complaints.
    bool blind = !driverChosen && !isDisplayNamed();
    const bool started = !blind && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // `started` is tested first because the driver's name is null until video has started. A dummy
    // driver that the user chose is accepted; one that SDL fell back on is not.
    blind |= started && !driverChosen &&
             (!std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") || !std::strcmp(SDL_GetCurrentVideoDriver(), "dummy"));
    if (!started || blind)
        giveUp("No display to open a window on", blind ? "looked at DISPLAY and WAYLAND_DISPLAY" : SDL_GetError(),
               "Start the game from a desktop session, or set OSTRAVEL_DRIVE to run it unattended.");
    // The driver stays loaded for good, even without a window: unloading it leaks.
    SDL_GL_LoadLibrary(nullptr);
}

// Installed only while a visible window is open, so `s_window` is not null here.
void showFatalMessage(const char* message) {
    SDL_SetWindowFullscreen(s_window->handle, 0);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, message, s_window->handle);
}

/// Without a window manager full screen is never granted, and SDL, which took the screen's size for the window's, is
/// told the window's size again on the way back, so that the picture fills it.
void toggleFullScreen() {
    SDL_Window* handle = s_window->handle;
    const bool wasFull = SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN;
    if (!wasFull)
        SDL_GetWindowSize(handle, &s_window->windowedSize.width, &s_window->windowedSize.height);
    SDL_SetWindowFullscreen(handle, wasFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (wasFull)
        SDL_SetWindowSize(handle, s_window->windowedSize.width, s_window->windowedSize.height);
    SDL_ShowCursor(wasFull ? SDL_ENABLE : SDL_DISABLE);
}

void handleKey(const SDL_KeyboardEvent& key) {
    // A held key sends repeated presses, which would flip full screen back and forth while
    // Alt+Enter is down.
    if (key.repeat)
        return;
    const bool down = key.state == SDL_PRESSED;
    if (key.keysym.scancode == kResetKey)
        setResetButton(down);
    else if (down && key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT))
        toggleFullScreen();
}

}  // namespace

void open(Mode mode) {
    if (s_window)
        return;
    startVideo(mode);

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const Size size = mode == Mode::Visible ? kStartSize : kSmallestSize;
    SDL_Window* handle =
        SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the context null too, so the one test below catches both failures.
    const SDL_GLContext context = handle ? SDL_GL_CreateContext(handle) : nullptr;
    if (!context)
        giveUp("No OpenGL 3.3 driver", SDL_GetError(), "Install the packages in packages.txt, as ./play does.");
    SDL_SetWindowMinimumSize(handle, kSmallestSize.width, kSmallestSize.height);
    SDL_GL_SetSwapInterval(0);  // the game keeps its own time
    SDL_StopTextInput();

    s_window = new Window{mode, handle, context, size};
    // A request left from an earlier window must not close this one.
    s_closeRequested = false;
    if (mode == Mode::Visible)
        setFatalDisplay(showFatalMessage);
}

bool isDisplayNamed() {
    return isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void close() {
    if (!s_window)
        return;
    // Comes first, because `showFatalMessage` uses `s_window`, which is about to go.
    setFatalDisplay(nullptr);
    SDL_GL_DeleteContext(s_window->context);
    SDL_DestroyWindow(s_window->handle);
    delete std::exchange(s_window, nullptr);
}

bool isOpen() {
    return s_window;
}

bool isVisible() {
    return s_window && s_window->mode == Mode::Visible;
}

void pumpEvents() {
    if (!isVisible())
        return;
    // However many resize and expose events are queued, the picture is redrawn once, after the
    // last of them, at the final size.
    bool stale = false;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        switch (event.type) {
        case SDL_QUIT: requestClose(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(event.key); break;
        case SDL_WINDOWEVENT:
            stale |=
                event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
            break;
        }
    }
    if (stale)
        video::present();
}

bool closeRequested() {
    return s_closeRequested;
}

void requestClose() {
    // Set before the button is pressed, so that whatever handles the reset already finds
    // `closeRequested` true.
    s_closeRequested = true;
    setResetButton(true);
    setResetButton(false);
}

// Without a window this is 0 by 0, from which `video::present` works out an empty picture area.
Size drawableSize() {
    Size size;
    if (s_window)
        SDL_GL_GetDrawableSize(s_window->handle, &size.width, &size.height);
    return size;
}

void swapBuffers() {
    if (s_window)
        SDL_GL_SwapWindow(s_window->handle);
}

}  // namespace platform::window
