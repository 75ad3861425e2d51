// Title and attract screens: one picture, or a whole 3D level, shown until a button or a time-out, then a fade to the
// next level.
#pragma once

#include "main/levels/GameLevel.h"

#include <string>

namespace game {

class UIQuad;

/// The timing and the way out that both kinds of splash read from their entry in `levels`.
class SplashLogic {
public:
    explicit SplashLogic(const vorn::ConfigTable& entry);

    /// What the buttons did this tick.
    struct Buttons {
        bool skip = false;
        bool pause = false;
    };

    /// One tick of `seconds`. `onPauseFade` runs when the pause starts the fade.
    void update(BaseLevel& level, Buttons buttons, float seconds, void (*onPauseFade)());
    /// With "buttonReset", every press of these restarts the time-out.
    void resetOnButtons(Buttons& buttons);
    /// Whether the picture should still be kept up to date: nothing else happened this tick.
    bool idle() const { return idleTick; }

    bool fadingToNext = false;
    bool fadingToSkip = false;
    float timeOut = -1.0f;
    float timeLeft = -1.0f;
    float minTime = 0.0f;
    float minLeft = 0.0f;
    bool skipped = false;
    bool buttonReset = false;

private:
    void switchTo(BaseLevel& level, const std::string& next) const;
    std::string timeOutLevel() const;

    vorn::ConfigTable entry;
    std::string nextLevel;
    std::string nextStartspot;
    bool idleTick = false;
};

/// A full-screen picture from "splash" in the file "splashLevelFile".
class SplashLevel : public BaseLevel {
public:
    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit SplashLevel(const char* name);
    ~SplashLevel() override;

    void updateTask() override;
    bool hasNodegraph() override { return false; }
    void render(float dt) override;
    bool shouldCheckControllerState() override { return false; }

    const SplashLogic& logic() const { return splash; }

private:
    SplashLogic splash;
    std::string splashFile;
    std::unique_ptr<UIQuad> quad;
};

/// A whole game level, shown as a splash.
class SplashLevel3D : public GameLevel {
public:
    static std::unique_ptr<BaseLevel> factory(const char* name);

    explicit SplashLevel3D(const char* name);

    void updateTask() override;
    bool shouldCheckControllerState() override { return false; }

    const SplashLogic& logic() const { return splash; }

private:
    SplashLogic splash;
};

/// Sets the controller-message squelch and starts preloading the next level; both kinds do it as they are made.
void startSplash(const vorn::ConfigTable& entry);

}  // namespace game
