/*
 * Plays the movie its entry names, with timed subtitles, and then fades to the next level. start()
 * opens the movie and the subtitles together. A tick advances both and reads the buttons, until
 * the end, a skip, an open disc cover, a controller message or a reset starts the fade; once the
 * fade is complete, leave() asks for the switch. A level whose movie does not open takes the same
 * way out from its first tick.
 */
#include "main/levels/MovieLevel.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/Drawing.h"
#include "elem/gorel/TextureCache.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/audio/BinkWrapper.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/DiscError.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/framework/Localization.h"
#include "main/framework/Reset.h"
#include "main/frontend/TitleOptions.h"
#include "main/hud/TextWidget.h"
#include "main/levels/GameLevel.h"
#include "main/levels/LevelType.h"

#include <array>
#include <cstring>
#include <string>

namespace game {
namespace {

const LevelType s_type("MovieLevel", LevelType::factory<MovieLevel>, LevelType::Loading::NoFile);

constexpr const char* kEnglishMovies = "loc/movies/english";
constexpr float kFadeSeconds = 0.5f;
constexpr float kMutedVolume = -100.0f;
constexpr float kDefaultControllerPauseSeconds = 1.0f;

/// "loc/movies/english/dawn" is played from the language's own folder.
std::string localisedMoviePath(const std::string& name) {
    // A name outside the English folder is returned unchanged. Otherwise everything up to the end
    // of the folder is replaced, and the rest keeps its slash, as in "/dawn".
    const std::size_t english = name.find(kEnglishMovies);
    if (english == std::string::npos)
        return name;
    return Localization::getLocalization().getMoviePath() + name.substr(english + std::strlen(kEnglishMovies));
}

// Tests the whole list without stopping at a hit, so that two buttons pressed together are both
// used up and neither counts as a second press later.
bool anyNewlyPressed(kesh::ControllerState& pad, std::initializer_list<kesh::Button> buttons) {
    bool pressed = false;
    for (kesh::Button button : buttons)
        pressed |= pad.acknowledge(button);
    return pressed;
}

}  // namespace

// The track is found by the last part of the movie's name, "dawn" for "loc/movies/english/dawn",
// and alternates times in milliseconds from now with texts. The elements 1000, "a", 3000, "b",
// 5000 give three times and two widgets; the empty widget added at the end then clears the screen
// at 5000. Without the last time, "b" stays up.
BinkTextManager::BinkTextManager(kesh::Scheduler* scheduler, const char* movieName)
    : scheduler(scheduler), startTime(static_cast<std::uint32_t>(scheduler->getTimeMs())) {
    const char* slash = std::strrchr(movieName, '/');
    const char* shortName = slash ? slash + 1 : movieName;
    vorn::ConfigTable track;
    if (track.findTable("cutscene_text") && track.findSubTable(shortName)) {
        const int count = track.getElementCount();
        times.reserve(static_cast<std::size_t>(count / 2 + 1));
        widgets.reserve(static_cast<std::size_t>(count / 2 + 1));
        for (int i = 0; i < count; i += 2) {
            times.push_back(kesh::truncateTo<std::uint32_t>(track.getElementAsFloat(i, kNever)));
            const char* text = track.getElementAsString(i + 1, nullptr);
            if (!text)
                break;
            auto widget = std::make_unique<TextWidget>();
            // A text that cannot be enabled leaves an empty widget in its place, which keeps times
            // and widgets in step.
            if (!widget->enable(text, vorn::HelpTextManager::kDefaultButton, true))
                widget.reset();
            widgets.push_back(std::move(widget));
        }
    }
    widgets.emplace_back();
}

BinkTextManager::~BinkTextManager() = default;

// Moves on by at most one subtitle a call. Once the times are used up, kNever stands in for the
// next one.
void BinkTextManager::update() {
    const std::uint32_t due = startTime + (next < times.size() ? times[next] : kNever);
    if (static_cast<std::uint32_t>(scheduler->getTimeMs()) >= due)
        advance();
    if (current)
        current->update();
}

void BinkTextManager::advance() {
    if (current)
        current->disable();
    // Null past the last widget, which shows nothing.
    current = next < widgets.size() ? widgets[next].get() : nullptr;
    ++next;
}

void BinkTextManager::render() {
    if (current)
        current->render();
}

MovieLevel::MovieLevel(const char* name) : BaseLevel(name), moviePool(wendle::borrowFreePool()) {}

MovieLevel::~MovieLevel() {
    // The movie was opened with this pool set as its memory, so it has to be gone before the pool
    // is returned.
    subtitles.reset();
    movie.reset();
    wendle::returnFreePool(moviePool);
}

void MovieLevel::load(kesh::BitUnpacker* state) {
    BaseLevel::load(state);
    initGameStates();
}

void MovieLevel::start(const char* /*locator*/, bool /*keepState*/) {
    vorn::DynamicMusic::stopMusic(0);
    const vorn::ConfigTable entry = getEntry();
    // With a reset pending the movie is not opened, and isMovieDone() is true at once.
    if (const char* name = entry.getString("movie", nullptr); name && !gResetPending) {
        // The name is cut to 259 characters before the folder is replaced.
        const std::string path = localisedMoviePath(std::string(name).substr(0, 259));
        vorn::BinkWrapper::setPool(moviePool);
        movie = vorn::BinkWrapper::open(path.c_str());
        if (movie) {
            // Takes the name from the entry, not the localised path, so that a track has one key
            // in every language.
            subtitles = std::make_unique<BinkTextManager>(getScheduler(), name);
            vorn::BinkWrapper::setVolume(g_TitleOptions.soundEffectsVolume);
        }
    }
    const float pauseSeconds =
        vorn::ConfigTable().getFloat("MOVIE_LEVEL_CONTROLLER_PAUSE", kDefaultControllerPauseSeconds);
    // Seconds into ticks: the default of 1.0 at 60 frames a second gives 60.
    controllerPauseTicks = kesh::truncateTo(pauseSeconds * getScheduler()->getFrameRate());
}

// True without a movie, which is what lets updateTask() use the pointer otherwise. The fade counts
// as done too, so the movie stands still and no buttons are read during it.
bool MovieLevel::isMovieDone() const {
    return !movie || movie->atEnd() || discCoverOpened || isControllerMessageUp() || fadingOut || gResetPending;
}

// Until a game controller is chosen, all ports are read. Pause or menu makes that port the game
// controller and sets `skippedByMenu`, with a result of false; the other buttons return true and
// choose no controller.
bool MovieLevel::readSkipButtons() {
    const auto skipButtons = {BUTTON_CANCEL_CUT_SCENE, BUTTON_ATTACK, BUTTON_JUMP, BUTTON_SWITCH_PLAYERS,
                              BUTTON_ACTION};
    bool done = false;
    if (getGameControllerIndex() == kNoGameController) {
        for (int port = 0; port < kesh::kControllerCount; ++port) {
            kesh::ControllerState& pad = kesh::getPhysicalController(port);
            if (anyNewlyPressed(pad, {BUTTON_PAUSE, BUTTON_MENU})) {
                setGameController(port);
                skippedByMenu = true;
                break;
            }
            if (anyNewlyPressed(pad, skipButtons)) {
                done = true;
                break;
            }
        }
    }
    kesh::ControllerState& pad = getGameController();
    if (anyNewlyPressed(pad, {BUTTON_PAUSE, BUTTON_MENU}))
        skippedByMenu = true;
    else if (anyNewlyPressed(pad, skipButtons))
        done = true;
    return done;
}

void MovieLevel::updateTask() {
    BaseLevel::updateTask();
    bool done = isMovieDone();
    if (!done) {
        movie->update();
        if (subtitles)
            subtitles->update();
        if (movie->atEnd())
            movie->stop();
        done = readSkipButtons();
    }
    // Tested before the fade is started, so leaving happens on a later tick. It repeats on each
    // tick until the level is switched.
    if (fadingOut && vorn::g_sim->fader->fadeComplete()) {
        leave();
    } else if ((done || skippedByMenu) && !fadingOut) {
        vorn::BinkWrapper::setVolume(kMutedVolume);
        const bool fade = skippedByMenu || getEntry().getBool("fadeAtEnd", true);
        // A cut is a fade of 0 seconds, so that it too leaves through fadeComplete(). The sound is
        // muted at once in both cases, and a skip by menu fades even when "fadeAtEnd" is false.
        vorn::g_sim->fader->fadeOut(fade ? kFadeSeconds : 0.0f, kesh::Color4f::BLACK);
        fadingOut = true;
    }
}

void MovieLevel::leave() {
    const vorn::ConfigTable entry = getEntry();
    const char* nextLevel = entry.getString("nextLevel", nullptr);
    if (skippedByMenu)
        nextLevel = entry.getString("skipLevel", nextLevel);
    const char* startSpot = entry.getString("nextStartspot", nullptr);
    // The value is truncated, so 0.5 does not ask for a save and 1 does.
    if (kesh::truncateTo(entry.getFloat("saveAfterMovie", 0)) > 0)
        gSaveInNextLevel = true;
    signalLevelSwitch(nextLevel, startSpot);
}

void MovieLevel::onCoverOpen() {
    // The disc-error frame has closed the movie already; the player is reset only for one that is open.
    if (movie)
        vorn::BinkWrapper::reset();
}

void MovieLevel::render(float /*dt*/) {
    const kesh::Vec2f size = gorel::getUpdateBufferSize();
    gorel::beginScene();
    gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    gorel::firstClearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    if (movie) {
        vorn::ui::setupTransform();
        vorn::ui::setOrigin(vorn::ui::Anchor::LeftEdge | vorn::ui::Anchor::BottomEdge, {1, 1});
        movie->render(gorel::getViewport());
        vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
        // Needs no test of its own: the subtitles are made whenever a movie opens.
        subtitles->render();
    }
    // Drawn last, so that the fade covers the subtitles as well as the movie.
    drawScreenFade();
    gorel::endScene(true);
    gorel::invalidateTextureCache();
}

}  // namespace game
