/*
 * Streams steady tones from the disc and listens to what comes out, first through the streaming
 * functions and then through DynamicMusic, which plays such tracks as the segments of themes from
 * Lua tables. The pitch heard tells which track is playing, and since tones of whole cycles join
 * smoothly, a fault at a join shows as silence or as a click. Tracks go into the archive first;
 * opening writes it to the disc and starts streaming. The streaming state and the themes outlive a
 * test, so the fixtures clear them in their destructors.
 */
#include "elem/vorn/audio/DynamicMusic.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/records/MusicResource.h"
#include "elem/records/RawDataResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/audio/Streaming.h"
#include "mkdisc/SoundWriter.h"
#include "platform/audio/Mixer.h"
#include "support/LuaState.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorn {
namespace {

using mkdisc::SampleFormat;
using testing::ElementsAre;

// Half of full scale in decibels: 20 * log10(0.5).
constexpr double kHalfScale = -6.02;
constexpr double kSilence = -200;

/// At 32 kHz, an octave higher on the right. It has no fades, so tracks of whole cycles join into one steady tone.
mkdisc::Audio tone(double hertz, double seconds, bool stereo = false) {
    const mkdisc::SoundLayer left{.pitch = hertz, .seconds = seconds, .pan = -1, .attack = 0, .release = 0};
    mkdisc::Score score{{left}, 32000, stereo};
    if (stereo)
        score.layers.push_back({.pitch = 2 * hertz, .seconds = seconds, .pan = 1, .attack = 0, .release = 0});
    return mkdisc::synthesise(score);
}

class StreamingTest : public testing::Test {
protected:
    // Streaming is state of the program and not of the fixture, so a stream, a pause and a volume
    // left by one test are undone for the next. The members are destroyed only after this body, so
    // the disc and the speakers still exist while it runs.
    ~StreamingTest() override {
        streaming::terminate();
        streaming::resume();
        streaming::setVolume(0, 0);
    }

    void add(const char* name, const mkdisc::Audio& audio, SampleFormat format = SampleFormat::Pcm16) {
        mkdisc::addMusic(archive, name, audio, format);
    }

    // The archive is written here as it stands, so tracks have to be added before; init comes
    // second, to find the file.
    void open() {
        disc.write("streams.res", archive);
        streaming::init();
    }

    static void play(std::initializer_list<const char*> names, float fadeIn = 0) {
        for (const char* name : names)
            EXPECT_TRUE(streaming::queue(name));
        streaming::play(fadeIn);
    }

    mkdisc::ResourceWriter archive;
    support::TestDisc disc;
    support::Speakers speakers;
};

TEST_F(StreamingTest, TracksOfOneFormatRunThroughManyLapsOfTheRingWithoutAClick) {
    struct Case {
        const char* name;
        SampleFormat format;
        bool stereo;
        double noise;
    };
    const Case cases[] = {{"a", SampleFormat::Pcm16, true, 0.0002},
                          {"b", SampleFormat::Pcm16, false, 0.0002},
                          {"c", SampleFormat::Pcm8, true, 0.02},
                          {"d", SampleFormat::Adpcm, true, 0.002}};
    for (const Case& c : cases)
        add(c.name, tone(250, 2.1, c.stereo), c.format);
    open();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play({c.name, c.name, c.name});
        EXPECT_NEAR(streaming::queueLengthSeconds(), 6.3, 0.001);
        const support::Recording heard = speakers.listen(7);
        const support::Signal left = heard.left.during(0.3, 6.3), right = heard.right.during(0.3, 6.3);
        EXPECT_NEAR(left.pitch(), 250, 0.01);
        // A mono track is heard on both sides, so its right side has the pitch of the left.
        EXPECT_NEAR(right.pitch(), c.stereo ? 500 : 250, 0.01);
        EXPECT_NEAR(left.level(), kHalfScale, 0.05);
        // The first frame of an ADPCM track does without history, and so is coarse.
        EXPECT_LT(left.largestClick(250), c.format == SampleFormat::Adpcm ? 0.125 : c.noise);
        // Each window lies inside one of the three tracks, clear of the joins at 2.1 s and 4.2 s,
        // so the coarse first frames of ADPCM do not count here.
        for (const double start : {0.3, 2.3, 4.4})
            EXPECT_LT(heard.left.during(start, start + 1.8).largestClick(250), c.noise);
        EXPECT_NEAR(heard.left.end() - heard.left.onset(), 6.3, 0.05);
        EXPECT_EQ(streaming::queueLength(), 0);
    }
}

TEST_F(StreamingTest, ATrackOfAnotherFormatWaitsUntilTheLastHasPlayedOut) {
    add("first", tone(400, 1.0003));
    add("second", tone(900, 1, true), SampleFormat::Adpcm);
    open();
    play({"first", "second"});
    const support::Signal heard = speakers.listen(2.6).left;
    const double start = heard.onset();
    EXPECT_NEAR(heard.during(start, start + 0.95).pitch(), 400, 0.1);
    // The first track ends 1.0003 s after the onset. The window opens 0.7 ms later, so old samples
    // still running from the ring would be heard in it.
    EXPECT_EQ(heard.during(start + 1.001, start + 1.03).level(), kSilence);
    EXPECT_NEAR(heard.during(start + 1.2, start + 2).pitch(), 900, 0.1);
}

TEST_F(StreamingTest, ItWaitsForPlayFadesInAndOutAndFollowsItsBus) {
    add("long", tone(500, 8));
    open();
    streaming::queue("long");
    EXPECT_EQ(speakers.listen(0.5).left.level(), kSilence);
    streaming::play(1);
    // The window is the middle of the one-second fade, where the amplitude is half, 6 dB down.
    EXPECT_NEAR(speakers.listen(1.2).left.during(0.47, 0.57).level(), kHalfScale - 6, 0.6);

    streaming::setVolume(-3, 20);
    setMixingChannelVolume(plim::MusicChannel, -5);
    const support::Recording heard = speakers.sample();
    // Left: -3 - 5 = -8 dB. Right: 20 - 5 = 15 dB, which is limited to 0. The limit applies to the
    // sum; limiting the 20 first would give -5.
    EXPECT_NEAR(heard.left.level(), kHalfScale - 8, 0.05);
    EXPECT_NEAR(heard.right.level(), kHalfScale, 0.05);

    streaming::pause();
    speakers.tick();
    const float remaining = streaming::queueLengthSeconds();
    EXPECT_EQ(speakers.listen(1).left.level(), kSilence);
    EXPECT_EQ(streaming::queueLengthSeconds(), remaining);
    streaming::resume();

    // 5 - 5 brings both sides to 0 dB, so the fade below starts from the full level.
    streaming::setVolume(5, 5);
    // A second track waits behind the fading one, and the stop must clear both.
    streaming::queue("long");
    streaming::stop(2);
    const support::Signal fading = speakers.listen(2.3).right;
    EXPECT_NEAR(fading.during(0.97, 1.07).level(), kHalfScale - 6, 0.6);
    EXPECT_NEAR(fading.end(), 2, 0.07);
    EXPECT_EQ(streaming::queueLength(), 0);
    EXPECT_FALSE(streaming::isreadytoPlay());
}

TEST_F(StreamingTest, NothingOfAStoppedTrackIsHeardBeforeTheNext) {
    add("old", tone(400, 0.9));
    add("new", tone(900, 1));
    open();
    play({"old"});
    speakers.listen(0.3);
    streaming::stop(0);
    play({"new"});
    const support::Signal heard = speakers.listen(1.5).left;
    EXPECT_LT(heard.during(0.03, 1.5).levelAt(400), -70);
    EXPECT_NEAR(heard.during(0.3, 1).pitch(), 900, 0.1);
}

TEST_F(StreamingTest, AStalledDiscGivesSilenceAndThenTheRestOfTheTrack) {
    add("long", tone(500, 4));
    open();
    play({"long"});
    speakers.listen(0.3);
    platform::setDiscCoverOpen(true);
    const support::Signal before = speakers.listen(4).left;
    EXPECT_EQ(before.during(2, 4).level(), kSilence);
    platform::setDiscCoverOpen(false);
    const support::Signal after = speakers.listen(3).left;
    // The stretches heard before, during and after the stall add up to the 4 s of the track, so
    // the stream goes on where it stopped and skips nothing.
    EXPECT_NEAR(0.2 + before.end() + after.end() - after.onset(), 4, 0.1);
    // A hundredth of a second is cut off each end, since a tone that starts or stops abruptly is a
    // click itself.
    EXPECT_LT(after.during(after.onset() + 0.01, after.end() - 0.01).largestClick(500), 0.0002);
    EXPECT_EQ(streaming::queueLength(), 0);
}

TEST_F(StreamingTest, ItWaitsForVoicesAndThenPlays) {
    add("long", tone(500, 3));
    open();
    std::vector<platform::audio::Voice*> hogs;
    while (auto* voice = platform::audio::acquireVoice(31, nullptr, nullptr))
        hogs.push_back(voice);
    play({"long"});
    EXPECT_EQ(speakers.listen(0.3).left.level(), kSilence);
    std::ranges::for_each(hogs, platform::audio::freeVoice);
    // The end at 3 s shows that the track starts from its beginning once voices are free and loses
    // nothing to the wait.
    EXPECT_NEAR(speakers.listen(3.5).left.end(), 3, 0.1);
}

TEST_F(StreamingTest, ItRefusesWhatItCannotPlayAndOutlivesATrackWithoutData) {
    // No archive has been written yet, so streaming starts without its file and refuses the track.
    streaming::init();
    EXPECT_FALSE(streaming::queue("good"));
    streaming::terminate();

    // Writes a bare record with no samples, so that its channels, rate and offset can be set
    // freely.
    const auto addRecord = [&](const char* name, std::uint16_t channels, std::uint32_t rate, int offset) {
        mkdisc::RecordBuilder record;
        record.add<plim::MusicResource>() = {plim::MusicResource::Format::Pcm8, channels, rate, 1000, offset};
        archive.add(plim::MusicResource::kTypeCode, name, record);
    };
    addRecord("three", 3, 8000, 0);
    addRecord("none", 0, 8000, 0);
    addRecord("still", 1, 0, 0);
    // An offset of 1 << 24 lies far past the end of the data. The queue accepts such a track all
    // the same, so the failure comes later and must not stop the stream.
    addRecord("beyond", 1, 8000, 1 << 24);
    add("good", tone(500, 0.5));
    mkdisc::addSound(archive, "sound", tone(500, 0.1));
    open();
    for (const char* name : {"three", "none", "still", "sound", "missing"})
        EXPECT_FALSE(streaming::queue(name)) << name;

    // The track without data stands before and after the good one, so the stream must both get
    // past it and finish with it.
    play({"beyond", "good", "beyond"});
    EXPECT_NEAR(speakers.listen(1.2).left.during(0.3, 0.5).pitch(), 500, 0.1);
    EXPECT_EQ(streaming::getStreamingStats(),
              "pending=0, s.openFile==0, fmtCompat=false, buffered=0\n"
              "s.fade=1.00, s.readyToPlay=true\n"
              "bufsize=0x00000000, play=0x00000000, end=0x00000000, cleared=0x00000000");
    // The queue holds 16 tracks, and the 17th is refused. No tick passes in the loop, so none
    // leaves it meanwhile.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(streaming::queue("good"), i < 16);
}

TEST_F(StreamingTest, ATrackAtTheLowestOrHighestRatePlaysUnlessItFillsNoByteASecond) {
    // ADPCM packs 14 samples into 8 bytes: at one sample a second that is no whole byte, at two it is one.
    const struct {
        SampleFormat format;
        int rate;
        bool playable;
    } cases[] = {
        {SampleFormat::Pcm8, 1, true},   {SampleFormat::Pcm8, 2, true},  {SampleFormat::Pcm8, 512'000, true},
        {SampleFormat::Pcm16, 1, true},  {SampleFormat::Pcm16, 2, true}, {SampleFormat::Pcm16, 512'000, true},
        {SampleFormat::Adpcm, 1, false}, {SampleFormat::Adpcm, 2, true}, {SampleFormat::Adpcm, 512'000, true},
    };
    for (const auto& edge : cases) {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(edge.format) << " at " << edge.rate);
        const bool fast = edge.rate == 512'000;
        // The fast tracks last 0.4 s and end before the listening does; the slow ones, of 28 samples, do not.
        const mkdisc::SoundLayer layer{
            .pitch = 500, .seconds = fast ? 0.4 : 28.0 / edge.rate, .attack = 0, .release = 0};
        archive = {};
        add("edge", mkdisc::synthesise({{layer}, edge.rate, false}), edge.format);
        open();
        EXPECT_EQ(streaming::queue("edge"), edge.playable);
        streaming::play(0);
        const support::Signal heard = speakers.listen(3).left;
        // At the highest rate the rings hold too little for a tick, so the stream has gaps; it is heard all the same.
        if (fast) {
            EXPECT_GT(heard.level(), kSilence);
        }
        // The slow tracks last 28 s or 14 s, longer than the 3 s of listening, so they are still
        // in the queue.
        EXPECT_EQ(streaming::queueLength(), edge.playable && !fast ? 1 : 0);
        streaming::terminate();
    }
}

/// Each track lasts a second and is named for its pitch.
class DynamicMusicTest : public StreamingTest {
protected:
    static constexpr double kLevel = kHalfScale - 6;

    DynamicMusicTest() {
        for (int hertz = 200; hertz <= 900; hertz += 100)
            add(std::to_string(hertz).c_str(), tone(hertz, 1));
        open();
        DynamicMusic::init();
        // The theme calm begins at a, not at its first segment, and goes back and forth between
        // 200 and 300 Hz until it is ended with coda. A change to chase depends on where it comes:
        // from a by the rule of the theme, to 600 Hz; from b by the segment's own rule, to 700 Hz.
        // The id calm is there twice, in theme1 and theme6.
        lua.run(R"(
            themes = {
                theme1 = {
                    id = "calm", theme_start = "a", theme_end = "coda",
                    on_change_theme1 = {to_theme = "chase", transition_to1 = "general"},
                    segment1 = {id = "coda", resource = "400"},
                    segment2 = {id = "a", resource = "200", transition_to1 = "b"},
                    segment3 = {id = "b", resource = "300", transition_to1 = "a",
                                on_change_theme1 = {to_theme = "chase", transition_to1 = "special"}},
                },
                theme2 = {
                    id = "chase",
                    segment1 = {id = "run", resource = "500", transition_to1 = "run"},
                    segment2 = {id = "general", resource = "600", transition_to1 = "run"},
                    segment3 = {id = "special", resource = "700", transition_to1 = "run"},
                },
                theme3 = {id = "sting", segment1 = {id = "s", resource = "800", transition_to1 = "[previous_theme]"}},
                theme4 = {id = "boss", fade_transition = 1, fade_out = 2, fade_in = 1,
                          segment1 = {id = "s", resource = "900", transition_to1 = "s"}},
                theme5 = {id = "once", segment1 = {id = "s", resource = "400"}},
                theme6 = {id = "calm", segment1 = {id = "s", resource = "900"}},
            }
            load_music_themes("themes"))");
    }

    // Two ticks pass between the stop and terminate, so that the stop can be carried out. The base
    // destructor runs after this one, so streaming is still up while the music is shut down.
    ~DynamicMusicTest() override {
        DynamicMusic::unloadAllThemes();
        DynamicMusic::setVolume(0, 0);
        DynamicMusic::stopMusic(0);
        speakers.tick(2);
        DynamicMusic::terminate();
    }

    /// Starts the theme and goes on to a moment early in its first segment, before the second is chosen.
    void start(const char* theme) {
        DynamicMusic::playTheme(theme);
        speakers.listen(0.2);
    }

    /// After `start`: the pitch in each of the next seconds, 0 for silence.
    std::vector<int> segments(int count) {
        const support::Signal heard = speakers.listen(count).left;
        std::vector<int> pitches;
        // Listening began 0.2 s into a segment, so the window from 0.1 to 0.7 covers 0.3 to 0.9 s
        // of it, clear of both joins. A call ends 0.2 s into the next segment, where another call
        // can go on.
        for (int second = 0; second < count; ++second)
            pitches.push_back(static_cast<int>(std::lround(heard.during(second + 0.1, second + 0.7).pitch())));
        return pitches;
    }

    support::LuaState lua;
};

TEST_F(DynamicMusicTest, AThemeRunsFromItsStartThroughItsTransitionsToItsEnd) {
    start("calm");
    EXPECT_THAT(segments(3), ElementsAre(200, 300, 200));
    EXPECT_EQ(lua.eval("is_music_playing()"), "true");
    // Asking again for the theme that is running does not take back its end: the fourth segment,
    // 300, plays out, and coda follows instead of 200.
    lua.run("end_music_theme() play_music_theme('calm')");
    EXPECT_THAT(segments(3), ElementsAre(300, 400, 0));
    EXPECT_EQ(DynamicMusic::currentTheme(), nullptr);
    // With no music the binding returns no value at all, not false, so the results are counted.
    EXPECT_EQ(lua.eval("select('#', is_music_playing())"), "0");
}

TEST_F(DynamicMusicTest, AChangeComesAtTheEndOfTheSegmentByTheRuleForThatSegment) {
    start("calm");
    lua.run("play_music_theme('chase')");
    // One recording from the start: a recording begins at the first whole frame of the mix after its tick, so two of
    // them would put the onset and the change a frame apart in some phases of the clock and not in others.
    speakers.tick(60);
    const support::Signal heard = speakers.heard().left;
    // The voices start at the level that the stream has before its fade has been updated, silence, and are heard from
    // the next tick on; so the first segment is heard for a tick less than it lasts.
    const double firstEnds = heard.onset() - 1 / 29.97 + 1;
    EXPECT_NEAR(heard.during(firstEnds - 0.05, firstEnds - 0.01).pitch(), 200, 0.5);
    // The change was asked for during a, so the rule of the theme applies and general, 600 Hz,
    // follows.
    EXPECT_NEAR(heard.during(firstEnds + 0.01, firstEnds + 0.05).pitch(), 600, 0.5);
    EXPECT_NEAR(heard.during(firstEnds - 0.01, firstEnds + 0.01).level(), kLevel, 0.1);

    DynamicMusic::playTheme("calm");
    EXPECT_THAT(segments(2), ElementsAre(500, 200));
    // The music is now 0.2 s into b, whose own rule leads to special, 700 Hz, and from there to
    // run.
    DynamicMusic::playTheme("chase");
    EXPECT_THAT(segments(3), ElementsAre(300, 700, 500));
    DynamicMusic::playTheme("sting");
    EXPECT_THAT(segments(3), ElementsAre(500, 800, 500));
    EXPECT_STREQ(DynamicMusic::currentTheme(), "chase");
}

TEST_F(DynamicMusicTest, AThemeWithFadesFadesInAndKeepsPlayingWhileItFadesOut) {
    DynamicMusic::playTheme("boss");
    EXPECT_NEAR(speakers.listen(1.5).left.during(0.45, 0.55).level(), kLevel - 6, 0.7);
    DynamicMusic::playTheme("chase");
    const support::Signal heard = speakers.listen(3).left;
    // The fade starts at the request. After 1.5 s of its 2 s a quarter of the amplitude is left,
    // 12 dB down. The theme is still heard here only because its one-second segment repeats during
    // the fade.
    EXPECT_NEAR(heard.during(1.45, 1.6).levelAt(900), kLevel - 12, 0.8);
    EXPECT_NEAR(heard.during(2.3, 3).levelAt(500), kLevel, 0.1);
    EXPECT_LT(heard.during(2.1, 3).levelAt(900), -70);
}

TEST_F(DynamicMusicTest, DeadEndsLeaveThePlayerInWorkingOrder) {
    start("sting");
    EXPECT_THAT(segments(2), ElementsAre(800, 800)) << "there is no previous theme to go back to";
    DynamicMusic::playTheme("once");
    EXPECT_THAT(segments(3), ElementsAre(800, 400, 0));

    start("calm");
    lua.run("unload_music_theme('chase') unload_music_theme('calm') play_music_theme('chase')");
    // 300 Hz belongs only to the first of the two themes called calm, so that one is still there
    // after the id has been unloaded once. The request for chase, no longer loaded, is not
    // followed.
    EXPECT_THAT(segments(3), ElementsAre(200, 200, 300));
    lua.run("unload_all_music_themes()");
    EXPECT_EQ(DynamicMusic::currentTheme(), nullptr);
    EXPECT_THAT(segments(2), ElementsAre(200, 0));
}

TEST_F(DynamicMusicTest, UnloadingATablesThemesLeavesThoseOfOtherTables) {
    lua.run(R"(more = {theme1 = {id = "more", segment1 = {id = "s", resource = "500", transition_to1 = "s"}}}
               load_music_themes("more"))");
    DynamicMusic::unloadThemes("themes");
    start("calm");
    EXPECT_THAT(segments(1), ElementsAre(0)) << "no longer loaded";
    start("more");
    EXPECT_THAT(segments(2), ElementsAre(500, 500));
}

TEST_F(DynamicMusicTest, ScriptsSetTheVolumeAndStopTheMusic) {
    lua.run("set_music_volume(-4)");
    // Each stop is timed by when the sound ends. An argument that is not a number gives a fade of
    // 0.25 s.
    for (const auto& [call, seconds] :
         {std::pair{"stop_music(0)", 0.0}, {"stop_music('x')", 0.25}, {"stop_music(1)", 1.0}}) {
        start("chase");
        EXPECT_NEAR(speakers.sample().left.level(), kLevel - 4, 0.1);
        lua.run(call);
        EXPECT_NEAR(speakers.listen(1.3).left.end(), seconds, 0.07) << call;
        EXPECT_FALSE(DynamicMusic::isPlaying());
    }
}

TEST_F(DynamicMusicTest, AThemeAskedForDuringAStopStartsAfterItButNotOneAskedForBefore) {
    start("chase");
    DynamicMusic::stopMusic(1);
    DynamicMusic::playTheme("chase");
    // The old music fades until second 1; after that, 500 Hz at full level must be the theme asked
    // for during the fade.
    EXPECT_NEAR(speakers.listen(2).left.during(1.3, 2).levelAt(500), kLevel, 0.1);

    DynamicMusic::playTheme("calm");
    // The stop also drops the request made just before it.
    DynamicMusic::stopMusic(0);
    EXPECT_THAT(segments(1), ElementsAre(0));
}

TEST_F(DynamicMusicTest, BadCallsReturnNothingAndTheDebugOptionTurnsTheBindingsOff) {
    // An error or a yield in one of the calls would keep the word from coming back.
    EXPECT_EQ(lua.eval(R"(coroutine.wrap(function()
                              load_music_themes() load_music_themes("missing") unload_music_theme() play_music_theme({})
                              return "finished"
                          end)())"),
              "finished");
    kesh::DebugOption music("background music");
    music.set(0);
    lua.run("play_music_theme('calm')");
    // The option is on again before listening, so the silence shows that the call was dropped and
    // not put off.
    music.set(1);
    EXPECT_THAT(segments(1), ElementsAre(0));
}

/// The sample disc's own music and themes, played as the game plays them.
class SampleDiscMusicTest : public StreamingTest {
protected:
    SampleDiscMusicTest() {
        disc.describe(R"(assert(loadstring(disc.read("music/streams.lua")))())");
        disc.load(R"(file:raw{name = "themes", data = disc.read("music/scripts/dynamic_wendle.lua")})");
        // Called directly, since open would write the fixture's empty archive to the disc as
        // streams.res.
        streaming::init();
        DynamicMusic::init();
        const auto text = findResource<plim::RawDataResource>("themes")->bytes();
        lua.run(std::string(text.begin(), text.end()));
        lua.run("load_music_themes('dynamic_wendle')");
    }

    ~SampleDiscMusicTest() override {
        DynamicMusic::unloadAllThemes();
        DynamicMusic::stopMusic(0);
        speakers.tick(2);
        DynamicMusic::terminate();
    }

    /// The quietest hundredth of a second, in steps of half that: silence between segments would show here.
    static double quietest(const support::Signal& signal, double from, double to) {
        double level = 0;
        // Windows overlap by half, so a gap of 0.015 s holds at least one whole window wherever it
        // falls.
        for (double start = from; start + 0.01 <= to; start += 0.005)
            level = std::min(level, signal.during(start, start + 0.01).level());
        return level;
    }

    support::LuaState lua;
};

TEST_F(SampleDiscMusicTest, ThemesRunOnWithoutAGapAndChangeWhenAsked) {
    lua.run("play_music_theme('wander')");
    const support::Signal wander = speakers.listen(12).left;
    const double onset = wander.onset();
    EXPECT_LT(onset, 0.2);
    EXPECT_GT(quietest(wander, onset + 0.05, 12), -60);
    EXPECT_STREQ(DynamicMusic::currentTheme(), "wander");

    lua.run("play_music_theme('danger')");
    const support::Signal change = speakers.listen(6).left;
    EXPECT_STREQ(DynamicMusic::currentTheme(), "danger");
    EXPECT_GT(quietest(change, 0, 6), -60);

    lua.run("stop_music(1)");
    const support::Signal stopping = speakers.listen(1.5).left;
    EXPECT_NEAR(stopping.end(), 1, 0.1);
    EXPECT_EQ(lua.eval("select('#', is_music_playing())"), "0");
}

TEST_F(SampleDiscMusicTest, EveryThemeStartsAtOnceAndRunsOnWithoutAGap) {
    for (const char* theme : {"wander", "danger", "house", "slide", "boss", "game"}) {
        SCOPED_TRACE(theme);
        lua.run(std::string("play_music_theme('") + theme + "')");
        const support::Signal music = speakers.listen(14).left;
        const double onset = music.onset();
        EXPECT_LT(onset, 0.2);
        EXPECT_GT(quietest(music, onset + 0.6, 14), -60);
        EXPECT_STREQ(DynamicMusic::currentTheme(), theme);
        // The next theme must start from silence: asked for while another plays, it could wait for
        // the end of a segment, and the onset would be that of the old music.
        lua.run("stop_music(0)");
        speakers.tick(2);
    }
}

}  // namespace
}  // namespace vorn
