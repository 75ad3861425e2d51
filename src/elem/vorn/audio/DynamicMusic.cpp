/*
 * A single task on the system scheduler keeps the music stream fed and sets its volume. Requests
 * to play, end or stop are recorded in the player's fields, and the next ticks act on them: volume
 * first, then a stop in progress, then the state machine. In Changing, the new theme joins on to
 * the queue once that is low or, with nothing sounding, starts afresh with its fade in. Playing
 * then tops up the queue whenever it runs low. A stop runs beside the states, in its own flags,
 * and holds a change back until it is over.
 */
#include "elem/vorn/audio/DynamicMusic.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/audio/Decibels.h"
#include "elem/vorn/audio/DynamicTheme.h"
#include "elem/vorn/audio/Streaming.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"

#include <utility>

namespace vorn {
namespace {

constexpr int kPlayerPriority = 5;
/// With less than this queued, the next segment is chosen.
constexpr float kLowQueueSeconds = 0.75f;

GameStateVar s_volumeAdjust("* audio/music volume adjust", -6);

/// A value that moves evenly to its target.
class DynamicVar {
public:
    // Starts from the value reached so far, so a new target in mid-fade causes no jump. A time of
    // 0 arrives at once, without waiting for an update.
    void setVar(float newTarget, float seconds) {
        target = newTarget;
        delta = target - value;
        elapsed = 0;
        duration = seconds;
        if (hasArrived())
            value = target;
    }

    void update(float seconds) {
        elapsed += seconds;
        // The target is set outright on arrival, so no rounding error remains and a test for
        // exactly 0 works. From 1 to 0 in 2 seconds, steps of 0.5 give 0.75, 0.5, 0.25 and 0.
        value = hasArrived() ? target : value + seconds / duration * delta;
    }

    float get() const { return value; }
    bool hasArrived() const { return !(elapsed < duration); }

private:
    float value = 1;
    float target = 1;
    float delta = 0;
    float elapsed = 0;
    float duration = 0;
};

bool isQueueLow() {
    return streaming::queueLengthSeconds() < kLowQueueSeconds;
}

kesh::PathString themePath(const char* table, int index) {
    return kesh::PathString::formatted("%s.theme%d", table, index);
}

class DynamicMusicImpl : public kesh::Task {
public:
    DynamicMusicImpl() : Task(&kesh::getSystemScheduler(), kPlayerPriority) {}

    void addTheme(std::shared_ptr<DynamicTheme> theme) { themes.try_emplace(theme->getName(), theme); }
    void unloadTheme(const char* name) { themes.erase(name); }
    void unloadAllThemes();
    void playTheme(const char* name);
    void endTheme();
    void stopMusic(float seconds);
    void setVolume(float decibels, float seconds);
    const char* currentTheme() const { return current ? current->getName().c_str() : nullptr; }

    void updateTask() override;

private:
    enum class State { Idle, Changing, StartingFadeOut, FadingOut, Playing, StartingEnd, Ending };

    /// Tracks that a stop has cancelled stay in the queue for a tick or two, but nothing can be joined on to them.
    bool isThemeSounding() const { return current && DynamicMusic::isPlaying() && streaming::playRequested(); }

    void updateVolume();
    void finishStopping();
    void getNextTheme();
    void changeTheme();
    void startFadeOut();
    void fadeOut();
    void continueTheme();

    std::map<std::string, std::shared_ptr<DynamicTheme>, std::less<>> themes;
    State state = State::Idle;
    std::shared_ptr<DynamicTheme> current;
    std::shared_ptr<DynamicTheme> previous;
    kesh::PathString nextThemeName;
    float baseVolume = 1;  ///< both are gains
    DynamicVar volume;
    bool stopping = false;
    // Set when a theme is asked for during a stop, so that the end of the stop leaves that request
    // standing.
    bool playAfterStopping = false;
};

DynamicMusicImpl& player() {
    static kesh::NeverDestroyed<DynamicMusicImpl> s_player;
    return *s_player;
}

void DynamicMusicImpl::unloadAllThemes() {
    themes.clear();
    current = previous = nullptr;
    state = State::Idle;
}

void DynamicMusicImpl::playTheme(const char* name) {
    // The current theme may be asked for again while it is stopping, since the stop is about to
    // drop it.
    if (!name || !*name || (current && current->getName() == name && !stopping))
        return;
    nextThemeName = name;
    // A level can be loaded, and ask for its theme, before the last level's music has faded out.
    playAfterStopping = stopping;
    // No fade is begun during a stop, which is already bringing the volume down.
    const bool fadeFirst = current && current->usesFades() && DynamicMusic::isPlaying() && !stopping;
    state = fadeFirst ? State::StartingFadeOut : State::Changing;
}

void DynamicMusicImpl::endTheme() {
    if (!DynamicMusic::isPlaying())
        return;
    nextThemeName.clear();
    playAfterStopping = false;
    state = State::StartingEnd;
}

// The stream itself is stopped later, by the task, even when `seconds` is 0. With the flag
// cleared, a fade that reaches 0 also cancels a theme asked for earlier.
void DynamicMusicImpl::stopMusic(float seconds) {
    volume.setVar(0, seconds);
    stopping = true;
    playAfterStopping = false;
}

void DynamicMusicImpl::setVolume(float decibels, float seconds) {
    baseVolume = decibelsToGain(decibels);
    volume.setVar(baseVolume, seconds);
}

void DynamicMusicImpl::updateTask() {
    // Comes first because the states below return early.
    scheduleIn(1);
    updateVolume();
    // Done before the states are looked at, so a theme that waited for the stop can start in the
    // same tick.
    if (stopping && (volume.hasArrived() || !DynamicMusic::isPlaying()))
        finishStopping();

    switch (state) {
    case State::Idle: return;
    case State::Changing: return changeTheme();
    case State::StartingFadeOut: return startFadeOut();
    case State::FadingOut: return fadeOut();
    case State::Playing: return continueTheme();
    case State::StartingEnd:
        if (current && isQueueLow()) {
            current->end();
            state = State::Ending;
        }
        return;
    case State::Ending:
        if (!DynamicMusic::isPlaying()) {
            current = nullptr;
            state = State::Idle;
        }
        return;
    }
}

// Fades run evenly in gain and become decibels only here, where the adjustment is added: a gain of
// 0.5 is about -6 dB, and with an adjustment of -6 the stream gets about -12.
void DynamicMusicImpl::updateVolume() {
    volume.update(getScheduler()->getScaledFrameTime());
    const float decibels = gainToDecibels(volume.get()) + s_volumeAdjust.get();
    streaming::setVolume(decibels, decibels);
}

void DynamicMusicImpl::finishStopping() {
    // An exact 0 means that the fade ran its course. If the queue emptied before that, the gain
    // may still be above 0 and there is nothing left to stop.
    if (volume.get() == 0) {
        streaming::stop(0);
        if (!playAfterStopping)
            state = State::Idle;
    }
    // Without a current theme, `changeTheme` starts the next one afresh instead of joining it to
    // the cancelled tracks.
    current = nullptr;
    stopping = false;
    volume.setVar(baseVolume, 0);
}

// Makes the theme asked for the current one and remembers the one it replaces. A name that is not
// loaded leaves both as they were.
void DynamicMusicImpl::getNextTheme() {
    if (nextThemeName == kPreviousTheme) {
        if (previous)
            std::swap(current, previous);
    } else if (const auto found = themes.find(nextThemeName.view()); found != themes.end()) {
        previous = std::exchange(current, found->second);
    }
}

void DynamicMusicImpl::changeTheme() {
    // Asked before `getNextTheme` replaces the theme that the question is about.
    const bool joining = isThemeSounding();
    if (stopping || (joining && !isQueueLow()))
        return;
    getNextTheme();
    // The state stays Changing, so the name is looked up again on the next tick, and a theme
    // loaded in the meantime can start then.
    if (!current)
        return;

    if (joining) {
        current->doTransition(previous.get());
        nextThemeName.clear();
    } else {
        current->start();
        // The first call drops the gain to 0 at once, so that the second rises from there: towards
        // a base of 0.8 in 2 seconds, it is 0.2 after half a second.
        volume.setVar(0, 0);
        volume.setVar(baseVolume, current->getFadeInTime());
    }
    state = State::Playing;
}

void DynamicMusicImpl::startFadeOut() {
    state = isThemeSounding() ? State::FadingOut : State::Changing;
    if (state == State::FadingOut)
        volume.setVar(0, current->getFadeOutTime());
}

void DynamicMusicImpl::fadeOut() {
    // The old theme goes on queuing segments, or a fade longer than the queue would break off in
    // silence.
    if (DynamicMusic::isPlaying())
        continueTheme();
    if (volume.get() <= 0) {
        streaming::stop(0);
        state = State::Changing;
    }
}

void DynamicMusicImpl::continueTheme() {
    // `doTransition` comes before the test of `stopping`, so a theme that is fading to a stop
    // still gets its next segments; only the return to the previous theme is held off.
    if (current && isQueueLow() && !current->doTransition() && !stopping)
        playTheme(kPreviousTheme);
}

}  // namespace

void DynamicMusic::init() {
    player().scheduleSoon();
}

void DynamicMusic::terminate() {
    player().unschedule();
}

bool DynamicMusic::loadThemes(const char* table) {
    if (!ConfigTable().findTable(table))
        return false;
    // Numbering starts at 1 and ends at the first entry that cannot be loaded: with theme1, theme2
    // and theme4, the last is never reached.
    for (int index = 1; auto theme = DynamicTheme::load(themePath(table, index)); ++index)
        player().addTheme(std::move(theme));
    return true;
}

void DynamicMusic::unloadTheme(const char* name) {
    player().unloadTheme(name);
}

void DynamicMusic::unloadThemes(const char* table) {
    ConfigTable theme;
    // An entry without an id is passed over here; only a missing table ends the loop.
    for (int index = 1; theme.findTable(themePath(table, index)); ++index) {
        if (const char* id = theme.getString("id", nullptr))
            unloadTheme(id);
    }
}

void DynamicMusic::unloadAllThemes() {
    player().unloadAllThemes();
}

void DynamicMusic::playTheme(const char* name) {
    player().playTheme(name);
}

void DynamicMusic::endTheme() {
    player().endTheme();
}

void DynamicMusic::stopMusic(float fadeSeconds) {
    player().stopMusic(fadeSeconds);
}

void DynamicMusic::setVolume(float decibels, float fadeSeconds) {
    player().setVolume(decibels, fadeSeconds);
}

bool DynamicMusic::isPlaying() {
    return streaming::queueLength() > 0;
}

const char* DynamicMusic::currentTheme() {
    return player().currentTheme();
}

}  // namespace vorn
