/*
 * Runs the two kinds of splash level on one shared piece of timing logic. On each tick a level
 * collects skip and pause presses from the controllers and hands them to `SplashLogic::update`.
 * That counts the timers down, starts a fade to black and, on a later tick when the fade is
 * complete, signals the level switch. Its two fading flags remember which way out was taken, and
 * once one is set no second fade is started.
 */
#include "main/levels/SplashLevel.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/TextureCache.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Game.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/framework/Localization.h"
#include "main/framework/PlaySound.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/UIQuad.h"
#include "main/levels/LevelType.h"

namespace game {
namespace {

const LevelType s_splash("SplashLevel", SplashLevel::factory);
const LevelType s_splash3D("SplashLevel3D", SplashLevel3D::factory);

constexpr float kFadeSeconds = 0.5f;
constexpr int kPorts = 4;

/// Newly pressed: down and not yet acknowledged. Testing acknowledges it.
bool newlyPressed(kesh::ControllerState& pad, kesh::Button button) {
    return pad.acknowledge(button);
}

void selectSound() {
    playSound("menus/sounds/select_fe");
}

// A level without a scheduler counts in simulation ticks instead, so its timers still run down.
float levelTickSeconds(const BaseLevel& level) {
    const kesh::Scheduler* scheduler = level.getScheduler();
    return scheduler ? scheduler->getFrameTime() : vorn::g_secondsPerUpdateTick;
}

}  // namespace

// The squelch flag is written on each call, so an entry without the key clears what an earlier
// splash had set. Without "preloadLevel" the next level itself is preloaded.
void startSplash(const vorn::ConfigTable& entry) {
    gSquelchControllerMessage = entry.getInt("squelchControllerMessage", 0) != 0;
    const char* next = entry.getString("nextLevel", "");
    gameStartLevelPreload(entry.getString("preloadLevel", next));
}

// Members are initialised in the order of their declaration, so `timeOut` must stay declared
// before `timeLeft`, and `minTime` before `minLeft`. A `timeOut` of -1 means that the splash never
// times out.
SplashLogic::SplashLogic(const vorn::ConfigTable& entry)
    : timeOut(entry.getFloat("timeOut", -1.0f)), timeLeft(timeOut), minTime(entry.getFloat("minTime", 0.0f)),
      minLeft(minTime), buttonReset(entry.getBool("buttonReset", false)), entry(entry),
      nextLevel(entry.getString("nextLevel", "")), nextStartspot(entry.getString("nextStartspot", "")) {}

// A key that the entry lacks falls back to `nextLevel`: with only "timeOutLevel1" present, any
// other draw goes there. Each call draws anew, so two calls may give different levels.
std::string SplashLogic::timeOutLevel() const {
    const std::string key = kesh::stringprintf("timeOutLevel%d", kesh::irand(1, 4));
    return entry.getString(key.c_str(), nextLevel.c_str());
}

void SplashLogic::switchTo(BaseLevel& level, const std::string& next) const {
    level.signalLevelSwitch(next.c_str(), nextStartspot.c_str());
}

// A pause press leaves the time-out alone, so that it can still lead to the skip level.
void SplashLogic::resetOnButtons(Buttons& buttons) {
    if (!buttonReset || buttons.pause)
        return;
    const kesh::Button watched[] = {BUTTON_CANCEL_CUT_SCENE, BUTTON_ATTACK, BUTTON_MENU,
                                    BUTTON_SWITCH_PLAYERS,   BUTTON_ACTION, BUTTON_JUMP};
    bool pressed = false;
    for (int port = 0; port < kPorts; ++port) {
        kesh::ControllerState& pad = kesh::getPhysicalController(port);
        // The test stands to the left of `||` so that it runs for each button even after one was
        // found. The other way round, the remaining presses would stay unacknowledged and count on
        // the next tick.
        for (kesh::Button button : watched)
            pressed = newlyPressed(pad, button) || pressed;
    }
    // A press found here only buys more time; clearing `skip` keeps the same tick from also
    // leaving the splash.
    if (pressed) {
        timeLeft = timeOut;
        buttons.skip = false;
    }
}

void SplashLogic::update(BaseLevel& level, Buttons buttons, float seconds, void (*onPauseFade)()) {
    idleTick = false;
    resetOnButtons(buttons);
    timeLeft -= seconds;
    minLeft -= seconds;
    // The time-out does not wait for `minTime`: with a `timeOut` of 5 and a `minTime` of 10 the
    // fade starts after 5 seconds. With the default `minTime` of 0, buttons count from the first
    // tick that has a length.
    const bool timedOut = timeOut != -1.0f && timeLeft < 0.0f;
    const bool minPassed = minLeft < 0.0f;

    // Read before a new fade can start below, so the tick that starts a fade never makes the
    // switch as well.
    const bool faded = vorn::g_sim->fader->fadeComplete();
    if (fadingToNext) {
        // The time-out level is drawn once, when the switch is made.
        if (faded)
            switchTo(level, skipped ? nextLevel : timeOutLevel());
    } else if (fadingToSkip) {
        if (faded)
            switchTo(level, entry.getString("skipLevel", nextLevel.c_str()));
    } else if ((minPassed && buttons.skip) || timedOut) {
        vorn::g_sim->fader->fadeOut(kFadeSeconds, kesh::Color4f::BLACK);
        // Decides the target later: a skip goes to `nextLevel`, a plain time-out to a drawn level.
        // If both fall on one tick, the skip wins.
        skipped = buttons.skip;
        fadingToNext = true;
    } else if (minPassed && buttons.pause) {
        vorn::g_sim->fader->fadeOut(kFadeSeconds, kesh::Color4f::BLACK);
        fadingToSkip = true;
        if (onPauseFade)
            onPauseFade();
    } else {
        idleTick = true;
    }
}

std::unique_ptr<BaseLevel> SplashLevel::factory(const char* name) {
    return std::make_unique<SplashLevel>(name);
}

SplashLevel::SplashLevel(const char* name) : BaseLevel(name), splash(getEntry()) {
    const vorn::ConfigTable entry = getEntry();
    startSplash(entry);
    initGameStates();
    const std::string file = entry.getString("splashLevelFile", "");
    if (!file.empty()) {
        // A "splashLevelFile" of "a/b" and a language string of "xx" give "a/b/xx.res". The path
        // is kept because the destructor must unload the same file, and loading comes before the
        // quad that shows a picture from it.
        splashFile = file + "/" + Localization::getLocalization().getLanguageString() + ".res";
        wendle::loadResFile(splashFile.c_str(), wendle::Cache::Level);
    }
    // The quad is centred on the origin: a 640 by 480 buffer puts its corner at (-320, -240).
    const kesh::Vec2f& size = gorel::getUpdateBufferSize();
    quad = std::make_unique<UIQuad>(-size.x / 2, -size.y / 2, size.x, size.y, entry.getString("splash", ""), 0,
                                    kesh::Vec2f{1, 1});
}

// The quad goes first and the texture cache next, so that neither still refers to the file's
// textures when it is unloaded. Left to the member's own destruction, the quad would outlive the
// file.
SplashLevel::~SplashLevel() {
    quad.reset();
    if (!splashFile.empty()) {
        gorel::invalidateTextureCache();
        wendle::unloadResFile(splashFile.c_str());
    }
}

void SplashLevel::updateTask() {
    BaseLevel::updateTask();
    SplashLogic::Buttons buttons;
    // With no game controller chosen yet, any of the four ports may press, and the search stops at
    // the first that does. Otherwise only the chosen controller counts.
    if (getGameControllerIndex() == -1) {
        for (int port = 0; port < kPorts && !buttons.skip && !buttons.pause; ++port) {
            kesh::ControllerState& pad = kesh::getPhysicalController(port);
            buttons.skip = newlyPressed(pad, BUTTON_JUMP);
            buttons.pause = newlyPressed(pad, BUTTON_PAUSE);
        }
    } else {
        kesh::ControllerState& pad = getGameController();
        buttons.skip = newlyPressed(pad, BUTTON_JUMP);
        buttons.pause = newlyPressed(pad, BUTTON_PAUSE);
    }
    splash.update(*this, buttons, levelTickSeconds(*this), nullptr);
    if (splash.idle()) {
        // Follows the buffer size on each idle tick, so a change of display size still leaves the
        // picture filling the screen.
        const kesh::Vec2f& size = gorel::getUpdateBufferSize();
        quad->move(-size.x / 2, -size.y / 2);
        quad->resize(size.x, size.y);
    }
}

void SplashLevel::render(float /*dt*/) {
    renderWithoutScene();
}

std::unique_ptr<BaseLevel> SplashLevel3D::factory(const char* name) {
    return std::make_unique<SplashLevel3D>(name);
}

SplashLevel3D::SplashLevel3D(const char* name) : GameLevel(name), splash(getEntry()) {
    clearGameStates();
    startSplash(getEntry());
    initGameStates();
    delete_Hud();
}

// Unlike `SplashLevel`, this one listens to all ports even when a controller is already chosen,
// and runs the splash logic before the level's own update.
void SplashLevel3D::updateTask() {
    SplashLogic::Buttons buttons;
    for (int port = 0; port < kPorts && !buttons.skip && !buttons.pause; ++port) {
        kesh::ControllerState& pad = kesh::getPhysicalController(port);
        buttons.skip = newlyPressed(pad, BUTTON_JUMP);
        buttons.pause = newlyPressed(pad, BUTTON_PAUSE);
        // The player who presses pause takes over as the game controller.
        if (buttons.pause)
            setGameController(port);
    }
    splash.update(*this, buttons, levelTickSeconds(*this), selectSound);
    GameLevel::updateTask();
}

}  // namespace game
