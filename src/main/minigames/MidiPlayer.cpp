/*
 * Runs the song of the piano game: it builds the note list, keeps song time and judges presses
 * against the note in play. Tables supply notes and samples through readLua, and mapchord then
 * ties samples to keys, which has to happen before a note can sound. beginPlaySong starts the
 * count-in, after which updateTask advances songTime and moves noteIndex along; render places the
 * falling notes from the same songTime, so picture and judgement agree. The scoring methods and
 * the miss count share each note's `scored` flag, so a note is judged once.
 */
#include "main/minigames/MidiPlayer.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameLoop.h"
#include "main/menus/MenuText.h"
#include "main/minigames/MiniGameTables.h"

#include <cmath>

namespace game {
namespace {

vorn::GameStateVar s_tolerance("* piano minigame tolerance", 0.3f);

constexpr kesh::Vec3f kNoteStart{10.0f, 0.15f, 8.0f};
constexpr float kNoteY = 0.15f;
constexpr float kLaneZ = 1.596f;
/// Notes enter at x = -2.3 one `timeframe` before they are due and cross the line at x = 1.22.
constexpr float kLineX = 1.22f;
constexpr float kTravelX = 3.52f;
constexpr float kVanishSeconds = 0.3f;
/// Automatic play sounds a note this many game ticks early, so that it is not late by a tick.
constexpr float kLookAheadTicks = 2.5f;
constexpr int kMapBuckets = 100;

plim::CellSet menuCells() {
    return plim::CellSet::of(menuCellID());
}

void playSample(const plim::SoundDataResource* sample) {
    if (sample)
        vorn::Sound::playAndRelease(sample);
}

}  // namespace

float MusicNote::laneZ(int button) {
    switch (button) {
    case kTriangle:
    case kCircle:
    case kCross:
    case kSquare: return kLaneZ;
    }
    return 0.0f;
}

const char* MusicNote::fallingEffect(int button) {
    switch (button) {
    case kTriangle: return "menus/pianogame/fx_note_triangle";
    case kCircle: return "menus/pianogame/fx_note_circle";
    case kCross: return "menus/pianogame/fx_note_x";
    case kSquare: return "menus/pianogame/fx_note_square";
    }
    return "";
}

const char* MusicNote::hitEffect(int button) {
    switch (button) {
    case kTriangle: return "menus/pianogame/fx_note_triangle_correct";
    case kCircle: return "menus/pianogame/fx_note_circle_correct";
    case kCross: return "menus/pianogame/fx_note_x_correct";
    }
    return "menus/pianogame/fx_note_square_correct";
}

void MusicNote::showinit() {
    if (hasinit() || !vorn::g_sim)
        return;
    kesh::Mat4f origin;
    origin.setTranslation(kNoteStart);
    effect.init(fallingEffect(button), menuCells(), {}, nullptr, &origin, vorn::g_sim->menuScheduler,
                vorn::EffectHandle::kEffectPriority);
}

void MusicNote::render(float x, float) {
    if (hasinit())
        place({x, kNoteY, laneZ(button)});
}

void MusicNote::place(const kesh::Vec3f& at) {
    // Kept because explode() starts its effect here, even after the falling effect is hidden.
    position = at;
    kesh::Mat4f origin;
    origin.setTranslation(at);
    effect.setEffectOrigin(origin);
}

void MusicNote::explode() const {
    if (!vorn::g_sim)
        return;
    kesh::Mat4f origin;
    origin.setTranslation(position);
    // Released at once, which asks the graph to end when it has played.
    vorn::EffectHandle once;
    once.init(hitEffect(button), menuCells(), vorn::EffectFlag::StopOnRelease, nullptr, &origin,
              vorn::g_sim->menuScheduler, vorn::EffectHandle::kEffectPriority);
}

MidiPlayer::MidiPlayer() : kesh::Task(nullptr, kPriority) {
    keySamples.reserve(kMapBuckets);
    wrongSamples.reserve(kMapBuckets);
}

MidiPlayer::~MidiPlayer() {
    clean();
}

float MidiPlayer::tolerance() {
    return s_tolerance.get();
}

float MidiPlayer::tempoOfRound(int round) {
    const auto key = kesh::FString<32>::formatted("tempo_level_%d", round);
    return tableOrEmpty("Song_Level").getFloat(key.c_str(), 1.0f);
}

// Both readers append to their lists, so clean() has to come first when another song was loaded.
void MidiPlayer::readLua(const char* song) {
    if (!song)
        return;
    readSampleTables();
    tempo = tempoOfRound(0);
    readChart(song);
}

void MidiPlayer::readSampleTables() {
    const vorn::ConfigTable files = tableOrEmpty("pianoWavFileMapName");
    const vorn::ConfigTable keys = tableOrEmpty("MidiKeyToWaveFileMap");
    sampleCount = std::max(files.getInt("numofFiles", 16), 0);
    for (int i = 0; i < sampleCount; ++i) {
        sampleNames.emplace_back(files.getString(kesh::FString<16>::formatted("wav%d", i).c_str(), ""));
        sampleKeys.push_back(keys.getInt(kesh::FString<16>::formatted("key%d", i).c_str(), 48));
    }
    const vorn::ConfigTable wrong = tableOrEmpty("PianoWrongNoteName");
    for (int i = 0; i < 4; ++i)
        wrongNoteNames.emplace_back(wrong.getString(kesh::FString<16>::formatted("wrong%d", i).c_str(), ""));
}

void MidiPlayer::readChart(const char* song) {
    const vorn::ConfigTable chart = tableOrEmpty(kesh::FString<80>::formatted("Song_%s", song).c_str());
    const int total = chart.getInt("TotalNotes", 0);
    timeframe = chart.getFloat("timeframe", 2.0f);
    for (int i = 0; i < total; ++i) {
        const vorn::ConfigTable entry = subTableOrEmpty(chart, kesh::FString<16>::formatted("Note%d", i).c_str());
        auto* note = new MusicNote;
        note->key = static_cast<std::uint8_t>(entry.getInt("key", 70));
        note->button = entry.getInt("button", MusicNote::kTriangle);
        note->deltaTime = entry.getFloat("delta_time", 0.0f);
        notes.push_back(note);
    }
}

// Rebuilds both maps from the names kept by readSampleTables, so it can be called again with
// another offset. A sample listed for key 48 with offset 12 answers to key 60; when two land on
// the same key, the later one wins.
void MidiPlayer::mapchord(int offset) {
    keySamples.clear();
    wrongSamples.clear();
    for (std::size_t i = 0; i < sampleNames.size() && i < sampleKeys.size(); ++i) {
        if (const auto* sample = vorn::findResource<plim::SoundDataResource>(sampleNames[i].c_str()))
            keySamples[sampleKeys[i] + offset] = sample;
    }
    for (std::size_t i = 0; i < wrongNoteNames.size() && i < std::size(wrongnoteID); ++i) {
        if (const auto* sample = vorn::findResource<plim::SoundDataResource>(wrongNoteNames[i].c_str()))
            wrongSamples[wrongnoteID[i]] = sample;
    }
}

// With an empty list nothing changes. The notes' hit and scored flags are left alone, so a replay
// goes through resetLevel.
void MidiPlayer::beginPlaySong() {
    if (notes.empty())
        return;
    noteIndex = 0;
    misses = 0.0f;
    noteDue = noteInterval = chartSeconds(0);
    if (playMode == Player)
        noteIndex = -1;
    if (vorn::g_sim) {
        setScheduler(vorn::g_sim->menuScheduler);
        setPriority(kPriority);
        scheduleSoon();
    }
    countInTimer = 0.0f;
    state = CountIn;
    songTime = 0.0f;
}

void MidiPlayer::updateTask() {
    // Rescheduled before anything else, because stop() further down must be able to cancel it.
    scheduleIn(1);
    const float tick = getScheduler()->getScaledFrameTime();
    switch (state) {
    case Stopped: return;
    case CountIn:
        countInTimer += getScheduler()->getFrameTime();
        if (countInTimer > kCountInSeconds)
            state = Starting;
        return;
    case Starting:
        state = Playing;
        countInTimer = 0.0f;
        songTime = 0.0f;
        [[fallthrough]];
    case Playing:
        if (controllerPulled)
            return;
        songTime += tick;
        if (playMode == Automatic)
            advanceAutomatic();
        else
            advancePlayer();
        return;
    }
}

void MidiPlayer::advanceAutomatic() {
    // A loop, since notes with a gap of 0 sound together in one tick. Here noteDue is the due time
    // of noteIndex itself, unlike in advancePlayer.
    while (noteDue <= songTime + kLookAheadTicks * vorn::g_secondsPerUpdateTick) {
        playSong_Wav(-1);
        if (++noteIndex >= static_cast<int>(notes.size()))
            return stop();
        noteInterval = chartSeconds(noteIndex);
        noteDue += noteInterval;
    }
}

/// The note in play owns the time from halfway after the note before it to halfway before the note after it;
/// `noteDue` is the due time of the note after it.
void MidiPlayer::advancePlayer() {
    // With gaps of 2, 1 and 1 seconds the notes are due at 2, 3 and 4. Note 0 comes into play
    // after 1, note 1 after 2.5 and note 2 after 3.5. The last note has no successor, so its
    // interval is used again and the song stops after 4.5.
    while (songTime > noteDue - noteInterval * 0.5f) {
        if (hasNoteInPlay() && !notes[noteIndex]->scored)
            misses += 1.0f;
        if (++noteIndex >= static_cast<int>(notes.size()))
            return stop();
        if (noteIndex + 1 < static_cast<int>(notes.size()))
            noteInterval = chartSeconds(noteIndex + 1);
        noteDue += noteInterval;
    }
}

void MidiPlayer::stop() {
    unschedule();
    state = Stopped;
}

// Positive is early, negative late. In Player mode one interval is taken off to get back to the
// note in play: with that note due at 2 and the next at 3, a press at 2.2 gives -0.2.
float MidiPlayer::noteInPlayError() const {
    const float due = playMode == Player ? noteDue - noteInterval : noteDue;
    return due - songTime;
}

void MidiPlayer::render() {
    if (state != Playing)
        return;
    float due = 0.0f;
    for (int i = 0; i < static_cast<int>(notes.size()); ++i) {
        MusicNote& note = *notes[i];
        due += chartSeconds(i);
        const float ahead = due - songTime;
        if (ahead >= timeframe)
            return;
        if (note.hit || ahead < -kVanishSeconds) {
            note.hide();
            continue;
        }
        note.showinit();
        // With a timeframe of 2, a note 1 second ahead sits at 1.22 - 1.76 = -0.54, and one 0.3
        // seconds late at 1.748, past the line.
        note.place({kLineX - kTravelX * ahead / timeframe, kNoteY, MusicNote::laneZ(note.button)});
    }
}

bool MidiPlayer::getButton(int press) const {
    if (!hasNoteInPlay())
        return false;
    // Press codes run on from wrongnoteID[0] and buttons are single bits: the third code has index
    // 2 and matches button 4.
    const int index = press - wrongnoteID[0];
    return index >= 0 && index < 4 && notes[noteIndex]->button == 1 << index;
}

// A press of 0 or more sounds that code's wrong-note sample; a negative one sounds the note in
// play and returns its timing error. Nothing is scored here.
float MidiPlayer::playSong_Wav(int press) {
    if (notes.empty())
        return kNoNote;
    if (press >= 0) {
        playSample(wrongSamples[press]);
        return kWrongNote;
    }
    if (!hasNoteInPlay())
        return kNoNote;
    playSample(keySamples[notes[noteIndex]->key]);
    return noteInPlayError();
}

// Returns 1 for a hit, -1 for a miss and 0 when there is nothing to judge.
int MidiPlayer::calculateScore(float error) {
    if (!hasNoteInPlay() || notes[noteIndex]->scored)
        return 0;
    // Marked for a miss too, so that advancePlayer doesn't count the same note again.
    notes[noteIndex]->scored = true;
    if (std::fabs(error) < tolerance())
        return 1;
    decScore();
    return -1;
}

void MidiPlayer::hideCurrentNote() {
    if (!hasNoteInPlay())
        return;
    MusicNote& note = *notes[noteIndex];
    note.hit = true;
    note.explode();
}

void MidiPlayer::clearNoteHasBeenPlayedFlag() {
    for (MusicNote* note : notes) {
        note->hide();
        note->hit = note->scored = false;
    }
}

void MidiPlayer::cleanNotes() {
    for (MusicNote* note : notes)
        delete note;
    notes.clear();
    // updateTask and render touch no note while Stopped, so a task still scheduled can't reach the
    // deleted ones.
    state = Stopped;
}

void MidiPlayer::clean() {
    cleanNotes();
    keySamples.clear();
    wrongSamples.clear();
    sampleNames.clear();
    sampleKeys.clear();
    wrongNoteNames.clear();
}

// Asking also claims the note: the first call returns false and marks it scored, so later calls,
// and calculateScore, treat it as done.
bool MidiPlayer::hasNoteBeenPlayed() {
    if (!hasNoteInPlay() || notes[noteIndex]->scored)
        return true;
    notes[noteIndex]->scored = true;
    return false;
}

int MidiPlayer::getMissed() const {
    return kesh::truncateTo<int>(misses);
}

void MidiPlayer::nextLevel() {
    ++round;
    vorn::GameStateVar::set("mini_mission_score", static_cast<float>(round));
    // The tempo comes before resetLevel, because that starts the song and works out the first due
    // time.
    tempo = tempoOfRound(round);
    resetLevel();
}

void MidiPlayer::resetLevel() {
    state = Stopped;
    clearNoteHasBeenPlayedFlag();
    misses = 0.0f;
    beginPlaySong();
}

// The list owns the note until cleanNotes deletes it. The MIDI reader passes deltaTime in ticks.
void MidiPlayer::appendNote(std::uint8_t key, float deltaTime) {
    auto* note = new MusicNote;
    note->key = key;
    note->deltaTime = deltaTime;
    notes.push_back(note);
}

}  // namespace game
