// The note chart of the piano game, played against the clock: falling notes, their samples, and the judging of each
// press. A chart comes from a Lua table or from a Standard MIDI File held in a raw resource.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/graph/EffectHandle.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace plim {
struct SoundDataResource;
}

namespace game {

/// One note of a chart, drawn by an effect of its button while it falls.
class MusicNote {
public:
    /// The piano buttons a note can ask for.
    enum Button : int { kTriangle = 1, kCircle = 2, kCross = 4, kSquare = 8 };

    MusicNote() = default;
    ~MusicNote() { hide(); }
    MusicNote(const MusicNote&) = delete;
    MusicNote& operator=(const MusicNote&) = delete;

    /// Starts the falling-note effect of the button unless it runs already.
    void showinit();
    void hide() { effect.stop(false); }
    bool hasinit() const { return !effect.empty(); }
    /// Moves a running effect to (x, 0.15, the lane's z).
    void render(float x, float unused);
    /// Moves a running effect to `at`, and remembers it.
    void place(const kesh::Vec3f& at);
    /// Starts the effect that shows the note was played, once, where it was last placed.
    void explode() const;

    /// The z of the lane of the button: the four piano buttons share one; anything else runs at 0.
    static float laneZ(int button);
    static const char* fallingEffect(int button);
    static const char* hitEffect(int button);

    std::uint8_t key = 0;
    int button = kTriangle;
    float deltaTime = 0.0f;  ///< after the previous note, in chart units (times `tempo` gives seconds)
    bool hit = false;
    bool scored = false;
    kesh::Vec3f position{0, 0, 0};
    vorn::EffectHandle effect;
};

/// Embedded in the piano game, which drives it; also a task of the world's menu scheduler that keeps the song time
/// once the song has begun.
class MidiPlayer : public kesh::Task {
public:
    enum MIDI_PLAYMODE : int { Automatic = 0, Player = 1 };
    enum State : int { Stopped = 0, CountIn = 1, Starting = 3, Playing = 4 };

    static constexpr int kPriority = 4;
    static constexpr float kCountInSeconds = 1.0f;
    /// The wrong-note samples sit at the presses of the four piano buttons.
    static constexpr int wrongnoteID[4] = {8, 9, 10, 11};
    /// What `playSong_Wav` returns for a press that no note was judged against.
    static constexpr float kNoNote = 10.0f;
    static constexpr float kWrongNote = -99.0f;

    MidiPlayer();
    ~MidiPlayer() override;

    /// The sample tables and the chart "Song_NAME". Old notes stay: `cleanNotes` first.
    void readLua(const char* song);
    /// A chart from the Standard MIDI File in the raw resource of that name; a missing one, a header that is not six
    /// bytes long or a division of 0 loads nothing.
    void readMidi(const char* name);
    /// The same for the bytes of such a file.
    void readMidiBytes(std::span<const std::uint8_t> bytes);
    /// Reads one track event at `cursor`, which must lie before `trackEnd`, and returns its size in bytes; 0 when the
    /// event runs past the end or cannot be read, which ends the track.
    int readMidiTracks(const std::uint8_t* const& cursor);
    /// Fills both sample maps; piano samples at their key plus `offset`.
    void mapchord(int offset);

    void beginPlaySong();
    void updateTask() override;
    /// Places the notes that are due within `timeframe`.
    void render();

    /// Whether `press` (8 to 11) is the button of the note in play.
    bool getButton(int press) const;
    /// A press of 0 or more plays its wrong-note sample and gives `kWrongNote`; -1 plays the note in play and gives
    /// its due time minus the song time (positive when early). `kNoNote` without a note.
    float playSong_Wav(int press);
    /// 1 for a hit within the tolerance, -1 for a miss, 0 when nothing is left to judge. A note is judged once.
    int calculateScore(float error);
    void hideCurrentNote();
    void clearNoteHasBeenPlayedFlag();
    void cleanNotes();
    void clean();
    bool hasNoteBeenPlayed();
    int getMissed() const;
    void decScore() { misses += 1.0f; }
    float getNoteTimeDifference() const { return noteDue - noteInterval - songTime; }
    void setPlayMode(MIDI_PLAYMODE mode) { playMode = mode; }
    void nextLevel();
    void resetLevel();

    /// The due time of the note in play minus the song time.
    float noteInPlayError() const;
    bool hasNoteInPlay() const { return noteIndex >= 0 && noteIndex < static_cast<int>(notes.size()); }
    /// "* piano minigame tolerance", seconds.
    static float tolerance();
    /// The tempo of `round` from `Song_Level`.
    static float tempoOfRound(int round);

    int round = 0;
    float tempo = 0.0f;  ///< seconds per chart unit
    int division = 0;    ///< MIDI ticks per quarter note
    float timeframe = 0.0f;
    /// Seconds of count-in; counted in the menu scheduler's frames, so that it follows the game's clock.
    float countInTimer = 0.0f;
    std::uint8_t runningStatus = 0;
    float pendingTicks = 0.0f;
    std::vector<kesh::FString<60>> sampleNames;
    std::vector<int> sampleKeys;
    std::vector<kesh::FString<60>> wrongNoteNames;
    int sampleCount = 0;
    float misses = 0.0f;
    int noteIndex = -1;
    float noteDue = 0.0f;
    float noteInterval = 0.0f;
    MIDI_PLAYMODE playMode = Player;
    State state = Stopped;
    std::vector<MusicNote*> notes;  ///< owned
    float songTime = 0.0f;
    std::unordered_map<int, const plim::SoundDataResource*> keySamples;
    std::unordered_map<int, const plim::SoundDataResource*> wrongSamples;

private:
    void readSampleTables();
    void readChart(const char* song);
    void advanceAutomatic();
    void advancePlayer();
    void stop();
    float chartSeconds(int index) const { return notes[index]->deltaTime * tempo; }
    void appendNote(std::uint8_t key, float deltaTime);

    const std::uint8_t* trackEnd = nullptr;
};

}  // namespace game
