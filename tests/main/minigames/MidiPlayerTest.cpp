/*
 * Drives a MidiPlayer with small charts, given as Lua tables or as hand-built MIDI bytes, and
 * checks its notes, clock, scoring and drawing. Tests that play a song load a chart, run the
 * count-in out and then tick until song time passes a mark, so what they expect holds at the first
 * tick beyond that mark. The MIDI fixture builds on the first one and adds a disc, so the same
 * player can look a song up by name. Its tests inspect the notes right after reading and start no
 * song.
 */
#include "main/minigames/MidiPlayer.h"

#include "main/framework/GameLoop.h"
#include "mkdisc/RawDataWriter.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

class MidiPlayerTest : public support::WorldTest {
protected:
    // Puts the flag back even if a test ends while it is set, since a set flag holds the song
    // clock still.
    ~MidiPlayerTest() override { controllerPulled = false; }

    /// Notes one second apart at tempo 1: due at 1, 2 and 3 seconds of song.
    void readEvenChart() {
        // Note1 names no button and so takes the default of 1, while its neighbours ask for 2 and
        // 8.
        lua.run(R"(Song_Level = {tempo_level_0 = 1}
                   Song_even = {TotalNotes = 3, Note0 = {delta_time = 1, button = 2}, Note1 = {delta_time = 1},
                                Note2 = {delta_time = 1, button = 8}})");
        player.readLua("even");
    }

    /// Runs the count-in out, up to the first tick of song time.
    void startSong() {
        player.beginPlaySong();
        // The count-in is over within 32 ticks, so 40 is enough, and the bound keeps a player that
        // never starts from hanging the test. A failed assertion below leaves only this helper;
        // the calling test goes on.
        for (int i = 0; i < 40 && player.state != MidiPlayer::Playing; ++i)
            tick();
        ASSERT_EQ(player.state, MidiPlayer::Playing);
    }

    /// Ticks until the song time has passed `seconds`.
    void playTo(float seconds) {
        // The state is checked as well because a stopped song's clock may never reach the mark.
        // Song time ends strictly above `seconds`, by up to one tick.
        while (player.state == MidiPlayer::Playing && player.songTime <= seconds)
            tick();
    }

    MidiPlayer player;
};

TEST_F(MidiPlayerTest, AnEmptyNoteTableTakesTheDefaultsAndMissingTablesGiveNoNotes) {
    // Note0 is counted in TotalNotes but has no table, so it gets the default values. With no
    // Song_Level table either, tempo and timeframe are defaults too. The key 300.7 loses its
    // fraction and then keeps its low eight bits: 300 - 256 = 44.
    lua.run(R"(Song_bare = {TotalNotes = 2, Note1 = {key = 300.7, button = 4, delta_time = 0.5}})");
    player.readLua("bare");
    ASSERT_EQ(player.notes.size(), 2u);
    EXPECT_EQ(player.notes[0]->key, 70);
    EXPECT_EQ(player.notes[0]->button, 1);
    EXPECT_EQ(player.notes[0]->deltaTime, 0.0f);
    EXPECT_EQ(player.notes[1]->key, 300 - 256) << "the key keeps eight bits";
    EXPECT_EQ(player.notes[1]->button, 4);
    EXPECT_EQ(player.timeframe, 2.0f);
    EXPECT_EQ(player.tempo, 1.0f);
    EXPECT_EQ(player.sampleCount, 16);
    EXPECT_EQ(player.sampleKeys[15], 48);

    // Empties the player first, so that notes of the chart above cannot be mistaken for a result
    // of the next read.
    player.clean();
    player.readLua("nothing_by_this_name");
    EXPECT_TRUE(player.notes.empty());
    player.beginPlaySong();
    EXPECT_EQ(player.state, MidiPlayer::Stopped) << "an empty chart does not start";
    EXPECT_EQ(player.playSong_Wav(-1), MidiPlayer::kNoNote);
    EXPECT_FALSE(player.getButton(8));
}

TEST_F(MidiPlayerTest, TheCountInLastsASecondOfFramesAndThenTheSongClockRuns) {
    readEvenChart();
    player.beginPlaySong();
    EXPECT_EQ(player.state, MidiPlayer::CountIn);
    // The change is pinned to ticks 30 to 32 after the start: still counting in after 29, playing
    // after 32.
    tick(29);
    EXPECT_EQ(player.state, MidiPlayer::CountIn);
    tick(3);
    EXPECT_EQ(player.state, MidiPlayer::Playing);
    const float before = player.songTime;
    controllerPulled = true;
    tick(10);
    EXPECT_EQ(player.songTime, before) << "a pulled controller holds the song";
    controllerPulled = false;
    // One tick after the release the clock has moved by just one tick, so the ten held ticks are
    // not made up later.
    tick();
    EXPECT_NEAR(player.songTime, before + support::World::kSecondsPerTick, 1e-6f);
}

TEST_F(MidiPlayerTest, EachNoteOwnsTheTimeFromHalfwayAfterThePreviousToHalfwayBeforeTheNext) {
    readEvenChart();
    startSong();
    // About 30 ticks make a second, so this stops near 0.48, still short of the 0.5 at which the
    // first note's window opens.
    playTo(0.45f);
    EXPECT_FALSE(player.hasNoteInPlay()) << "the first window opens at half its delta";
    EXPECT_FALSE(player.getButton(9));
    EXPECT_EQ(player.calculateScore(0.0f), 0) << "a press before it is judged against no note";
    playTo(0.5f);
    ASSERT_EQ(player.noteIndex, 0);
    EXPECT_TRUE(player.getButton(9)) << "button 2 is the second press";
    EXPECT_FALSE(player.getButton(8));
    // The first note is due at 1, so the value is the time left until then, just under 0.5 here.
    EXPECT_NEAR(player.playSong_Wav(-1), 1.0f - player.songTime, 1e-6f);
    EXPECT_EQ(player.calculateScore(0.1f), 1);
    EXPECT_EQ(player.calculateScore(0.1f), 0) << "a note is judged once";
    // The windows change halfway between due times: note 1 takes over at 1.5 and note 2 at 2.5.
    // Note 0 was judged above, so its window closes without a miss.
    playTo(1.5f);
    EXPECT_EQ(player.noteIndex, 1);
    EXPECT_EQ(player.misses, 0.0f);
    EXPECT_NEAR(player.noteInPlayError(), 2.0f - player.songTime, 1e-6f);
    playTo(2.5f);
    EXPECT_EQ(player.noteIndex, 2);
    EXPECT_EQ(player.misses, 1.0f) << "the unjudged second note is a miss";
    // The song stops before this mark is reached. Note 2 was not judged either, which brings the
    // misses from 1 to 2.
    playTo(4.0f);
    EXPECT_EQ(player.state, MidiPlayer::Stopped) << "the end of the chart stops the song";
    EXPECT_EQ(player.misses, 2.0f);
    EXPECT_FALSE(player.isScheduled());
}

TEST_F(MidiPlayerTest, AnErrorAtTheToleranceIsAMiss) {
    readEvenChart();
    startSong();
    playTo(0.5f);
    const struct {
        float error;
        // The tolerance of 0.3 is exclusive and works on both sides: 0.29 early or late scores 1,
        // while 0.3 already scores -1.
        int score;
    } cases[] = {{0.29f, 1}, {-0.29f, 1}, {0.3f, -1}, {-0.3f, -1}, {MidiPlayer::kWrongNote, -1}};
    for (const auto& c : cases) {
        // A judged note would answer 0 from then on, so the mark is taken off to let each case
        // judge the same note.
        player.notes[0]->scored = false;
        const float missesBefore = player.misses;
        EXPECT_EQ(player.calculateScore(c.error), c.score) << c.error;
        EXPECT_EQ(player.misses - missesBefore, c.score < 0 ? 1.0f : 0.0f) << c.error;
    }
}

TEST_F(MidiPlayerTest, NotesAreDrawnOneTimeframeBeforeTheyAreDueAndVanishSoonAfter) {
    readEvenChart();
    startSong();
    playTo(0.0f);
    // Song time is set by hand from here on, so that the positions can be worked out exactly. A
    // drawn note stands at x = 1.22 - 3.52 * (due - songTime) / timeframe, with a timeframe of 2.
    // Note 0, due at 1, is half a timeframe away and stands at 1.22 - 1.76 = -0.54.
    player.songTime = 0.0f;
    player.render();
    EXPECT_FLOAT_EQ(player.notes[0]->position.x, 1.22f - 3.52f * 0.5f);
    EXPECT_FLOAT_EQ(player.notes[0]->position.z, 1.596f);
    // Its x is still the initial 0, which shows that rendering did not touch it.
    EXPECT_EQ(player.notes[1]->position.x, 0.0f) << "due in exactly one timeframe: not yet drawn";
    player.songTime = 0.01f;
    player.render();
    // With 1.99 of 2 seconds left, x is 1.22 - 3.52 * 0.995, about -2.28.
    EXPECT_NEAR(player.notes[1]->position.x, -2.3f, 0.02f) << "it enters at the left";
    player.songTime = 1.0f;
    player.render();
    EXPECT_FLOAT_EQ(player.notes[0]->position.x, 1.22f) << "on the line at its due time";
    // Both notes keep the x of the render at 1.0. Had they been moved again, note 0 would be near
    // 1.77 and note 1 near 0.01.
    player.songTime = 1.31f;
    player.notes[1]->hit = true;
    player.render();
    EXPECT_FLOAT_EQ(player.notes[0]->position.x, 1.22f) << "gone 0.3 seconds after it was due";
    EXPECT_NEAR(player.notes[1]->position.x, 1.22f - 3.52f * 0.5f, 0.01f) << "a hit note is no longer moved";
}

TEST_F(MidiPlayerTest, AutomaticPlayRunsThroughTheChartWithoutMisses) {
    readEvenChart();
    player.setPlayMode(MidiPlayer::Automatic);
    // The test gives no input in this mode, so zero misses at the end mean the player judged the
    // three notes by itself.
    startSong();
    playTo(0.5f);
    EXPECT_EQ(player.noteIndex, 0);
    playTo(5.0f);
    EXPECT_EQ(player.state, MidiPlayer::Stopped);
    EXPECT_EQ(player.misses, 0.0f);
}

/// A MIDI file: the header chunk and the tracks' bodies, each given its chunk header.
std::vector<std::uint8_t> midiFile(std::uint16_t division, const std::vector<std::vector<std::uint8_t>>& tracks,
                                   std::uint8_t headerLength = 6) {
    // Numbers in a MIDI file are big-endian, so a division of 480 (0x01E0) is written as 0x01,
    // 0xE0. Only the low byte of the track count is filled in, which limits a call to 255 tracks.
    std::vector<std::uint8_t> bytes = {'M',
                                       'T',
                                       'h',
                                       'd',
                                       0,
                                       0,
                                       0,
                                       headerLength,
                                       0,
                                       1,
                                       0,
                                       static_cast<std::uint8_t>(tracks.size()),
                                       static_cast<std::uint8_t>(division >> 8),
                                       static_cast<std::uint8_t>(division)};
    // Pads the header to the length it claims, so that the first track still begins where that
    // length says it does.
    for (int i = 6; i < headerLength; ++i)
        bytes.push_back(0);
    for (const auto& track : tracks) {
        const auto size = static_cast<std::uint32_t>(track.size());
        bytes.insert(bytes.end(),
                     {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                      static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
        bytes.insert(bytes.end(), track.begin(), track.end());
    }
    return bytes;
}

// Tempo 500,000 microseconds a quarter; note 60 after 0 ticks; a note-on of velocity 0 after 100, whose ticks go to
// the next note; a system-exclusive event and a text event with a two-byte length, both skipped; note 64 under
// running status 240 + 100 + 30 ticks after the first; the end.
const std::vector<std::uint8_t> kTrack = {
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // set tempo
    0x00, 0x90, 60,   100,                     // note on
    0x64, 0x90, 62,   0,                       // velocity 0: no note
    0x00, 0xF0, 0x03, 0x7E, 0x00, 0xF7,        // system exclusive
    0x1E, 0xFF, 0x01, 0x81, 0x00,              // a text of 128 bytes follows
};

// kTrack ends in the middle of a text event and is no whole track by itself. Its length bytes
// 0x81, 0x00 mean 1 * 128 + 0 = 128, and without just that many bytes here the events after them
// would be taken for text.
std::vector<std::uint8_t> longTrack() {
    std::vector<std::uint8_t> track = kTrack;
    track.insert(track.end(), 128, 'a');
    // The delta is 1 * 128 + 112 = 240. No status byte follows it, so 64 and 90 read as a note
    // only if the 0x90 of the velocity-0 event has stayed in force across the system-exclusive and
    // text events.
    track.insert(track.end(), {0x81, 0x70, 64, 90});  // 240 ticks, running status
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return track;
}

class MidiFileTest : public MidiPlayerTest {
protected:
    // The disc is loaded before the player reads, because the player finds the song by its name
    // there.
    void loadRaw(const std::vector<std::uint8_t>& bytes) {
        mkdisc::ResourceWriter file;
        mkdisc::addRawData(file, "songs/test", bytes);
        disc.load(file);
        player.readMidi("songs/test");
    }

    support::TestDisc disc;
};

TEST_F(MidiFileTest, NotesTakeTheirTicksFromTheLastNoteAndTheFirstTempoWins) {
    // A note-on for key 70 on another channel after 16 ticks, then a tempo of 0x0F4240 = 1,000,000
    // microseconds.
    std::vector<std::uint8_t> second = {0x10, 0x91, 70,   1,    0x00, 0xFF, 0x51, 0x03,
                                        0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    loadRaw(midiFile(480, {longTrack(), second}));
    ASSERT_EQ(player.notes.size(), 3u);
    EXPECT_EQ(player.notes[0]->key, 60);
    EXPECT_EQ(player.notes[0]->deltaTime, 0.0f);
    EXPECT_EQ(player.notes[1]->key, 64);
    EXPECT_EQ(player.notes[1]->deltaTime, 100.0f + 30.0f + 240.0f);
    EXPECT_EQ(player.notes[1]->button, 1);
    EXPECT_EQ(player.notes[2]->key, 70);
    EXPECT_EQ(player.notes[2]->deltaTime, 16.0f) << "each track is timed from its own start";
    EXPECT_EQ(player.division, 480);
    // 500,000 microseconds a quarter over 480 ticks a quarter gives the seconds per tick. The
    // second track's tempo would double it.
    EXPECT_NEAR(player.tempo, 0.5f / 480.0f, 1e-9f);
}

TEST_F(MidiFileTest, FilesThatCannotBeReadLoadNothing) {
    const std::vector<std::uint8_t> note = {0x00, 0x90, 60, 100};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each file is wrong in one respect only; the `note` body by itself is a readable track.
    const Case cases[] = {
        {"a header of seven bytes", midiFile(480, {note}, 7)},
        {"a division of 0", midiFile(0, {note})},
        {"a data byte with no status in force", midiFile(480, {{0x00, 60, 100}})},
    };
    for (const Case& c : cases) {
        // Gives the player a note beforehand, so an empty list after the read shows that a refused
        // file also drops the notes of the earlier song.
        lua.run("Song_old = {TotalNotes = 1}");
        player.readLua("old");
        loadRaw(c.bytes);
        EXPECT_TRUE(player.notes.empty()) << c.what;
        player.clean();
    }
    player.readMidi("songs/none");
    EXPECT_TRUE(player.notes.empty());
}

TEST_F(MidiFileTest, AFileCutAtAnyLengthGivesAPrefixOfItsNotes) {
    // The second track has no end event, and its note is still counted.
    const std::vector<std::uint8_t> whole = midiFile(96, {longTrack(), {0x00, 0x90, 72, 1}});
    loadRaw(whole);
    const std::size_t allNotes = player.notes.size();
    ASSERT_EQ(allNotes, 3u);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // A block of its own, so that a read past the cut is caught by the address sanitizer.
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        // The player is not cleaned between cuts, so each read must replace the notes of the last
        // one or the count would soon pass three.
        player.readMidiBytes(cut);
        EXPECT_LE(player.notes.size(), allNotes) << length;
        if (!player.notes.empty()) {
            EXPECT_EQ(player.notes[0]->key, 60) << length;
        }
    }
}

}  // namespace
}  // namespace game
