// The four controller ports in the game's terms, read once a frame by a task of the system scheduler.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <array>
#include <cstddef>

namespace kesh {

/// Scripts know the buttons by these numbers.
enum class Button { A, B, X, Y, Z, L, R, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Unmapped };

constexpr int kButtonCount = 13;
constexpr int kControllerCount = 4;

/// The button that a script or table means by `number`; `Button::Unmapped` when there is none.
constexpr Button buttonFromNumber(int number) {
    return number >= 0 && number < kButtonCount ? static_cast<Button>(number) : Button::Unmapped;
}

/// One value for each button.
template <typename T>
struct ButtonArray : std::array<T, kButtonCount> {
    T& operator[](Button button) { return this->data()[static_cast<std::size_t>(button)]; }
    const T& operator[](Button button) const { return this->data()[static_cast<std::size_t>(button)]; }
};

/// One port as of the last update. Sticks have x to the right and y up, and a length of at most 1.
/// Buttons read 0 or 1, except that L and R give their travel.
struct ControllerState {
    Vec2f mainStick{};
    Vec2f cStick{};
    Vec2f dpad{};  ///< each component is -1, 0 or 1

    // An injected component or button value that is not 0 replaces the pad's, until its writer clears it.
    Vec2f injectedMainStick{};
    Vec2f injectedCStick{};
    Vec2f injectedDpad{};

    ButtonArray<float> buttons{};
    ButtonArray<float> previousButtons{};
    ButtonArray<float> injectedButtons{};

    float rumble = 0.0f;  ///< the motor runs while this is above 0.1
    ButtonArray<bool> acknowledged{};
    bool connected = false;
    bool wasConnected = false;
    int port = 0;

    bool isDown(Button button) const { return buttons[button] > 0.0f; }
    bool wasDown(Button button) const { return previousButtons[button] > 0.0f; }
    /// Whether the button went down with the last update, whoever has acknowledged it.
    bool justPressed(Button button) const { return isDown(button) && !wasDown(button); }

    /// Uses up a press: true once, and not again until the button has been released.
    bool acknowledge(Button button) {
        if (!isDown(button) || acknowledged[button])
            return false;
        acknowledged[button] = true;
        return true;
    }

    /// Uses up the press of every button that is down.
    void acknowledgeAll();
    /// Clears everything but the port number.
    void initControllerState() { *this = {.port = port}; }

    /// Rounds off a raw deflection: the scale goes from `axisScale` on an axis to `diagonalScale` on a diagonal.
    static Vec2f scaleStick(const Vec2f& raw, float axisScale, float diagonalScale);
};

/// Clears the ports and starts their update task.
void controllerInit();
ControllerState& getPhysicalController(int port);

/// What an update does before the pads are read: the present state becomes the previous one.
void controllerCommonPreUpdate();
/// What an update does after the pads are read: injection, released acknowledgements and unplugged ports.
void controllerCommonPostUpdate();

/// Whether a port is cleared when its controller is unplugged. It is at first.
void controllerSetOptions(bool resetWhenUnplugged);
bool controllerGetOptions();

}  // namespace kesh
